/*
 * Holds a transform list: name, description, scope, identifier and the transforms in list order.
 * It converts to a CTransformListInfo, to XML and back, to an info tree, and to plain text.
 * Validity rests on the name alone. toXml and fromXml use the same tags (Name, Description, Scope,
 * Identifier, and Transforms holding Transform children), so a written list reads back. The tree
 * and text forms share the labels and the "name: type name" heading of each transform.
 */
#include "records/transformlistdetails.h"

#include "database/codetablesaxes.h"
#include "database/names.h"
#include "database/xmlwriters.h"
#include "values/transforminfo.h"

#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// Labels shared by fillInfoTree and infoText/transformsText, so both forms show the same wording.
const QString transformsLabel = QStringLiteral("Преобразования");
const QString scopeLabel = QStringLiteral("Область применения");
const QString identifierLabel = QStringLiteral("Идентификатор");

// "name: type name" of a transform in a list.
QString transformHeading(const CTransformDetails& transform)
{
    // Used both as the tree item text and as one indented line of transformsText.
    return QStringLiteral("%1: %2").arg(transform.name, transform.transformType.name);
}

} // namespace

CTransformListDetails::CTransformListDetails()
    : CAbstractDetails(QStringLiteral("transformlist"))
{
}

void CTransformListDetails::clear()
{
    name.clear();
    description.clear();
    // Zero is the unset scope; toXml skips Scope at that value.
    scope = 0;
    identifier.clear();
    transforms.clear();
}

bool CTransformListDetails::isValid() const
{
    return !name.isEmpty();
}

bool CTransformListDetails::operator==(const CTransformListDetails& other) const
{
    // An invalid list never compares equal, not even to itself. Names are compared by
    // sameBaseName, not exactly. The sizes are compared first because the three-iterator
    // std::equal assumes other has at least as many transforms, which it then compares pairwise in
    // order.
    return isValid() && other.isValid() && sameBaseName(name, other.name)
        && description == other.description && identifier == other.identifier
        && scope == other.scope && transforms.size() == other.transforms.size()
        && std::equal(transforms.cbegin(), transforms.cend(), other.transforms.cbegin());
}

bool CTransformListDetails::toInfo(CTransformListInfo& info) const
{
    // Cleared first, so an invalid list returns false with an empty info.
    info.clear();
    if (!isValid())
        return false;
    info.name = name.toStdString();
    info.description = description.toStdString();
    info.identifier = identifier.toStdString();
    info.scope = scope;
    bool converted = true;
    // A transform that does not convert is left out but the loop goes on, so the result is false
    // while info still holds the transforms that did convert.
    for (const CTransformDetails& transform : transforms) {
        CTransformInfo transformInfo;
        if (transform.toInfo(transformInfo))
            info.transforms.push_back(transformInfo);
        else
            converted = false;
    }
    return converted;
}

QDomElement CTransformListDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    // An invalid list yields a bare element carrying only the tag.
    if (!isValid())
        return element;
    appendTextElement(document, element, QStringLiteral("Name"), name, true);
    appendTextElement(document, element, QStringLiteral("Description"), description, true);
    appendNumberElementIfSet(document, element, QStringLiteral("Scope"), scope, 0);
    appendTextElement(document, element, QStringLiteral("Identifier"), identifier, true);
    // No Transforms element for an empty list; fromXml then leaves transforms empty, so the round
    // trip matches.
    if (transforms.isEmpty())
        return element;
    QDomElement list = document.createElement(QStringLiteral("Transforms"));
    for (const CTransformDetails& transform : transforms)
        list.appendChild(transform.toXml(document, QStringLiteral("Transform")));
    element.appendChild(list);
    return element;
}

void CTransformListDetails::readTransforms(const QDomElement& element)
{
    const QString tag = QStringLiteral("Transform");
    // Only direct children tagged Transform are read, in document order; other children are
    // ignored.
    for (QDomElement child = element.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        CTransformDetails transform;
        // A transform for which readLinked returns false is not appended; the remaining transforms
        // still are.
        if (CXmlFields::readLinked(transform, child))
            transforms.append(transform);
    }
}

bool CTransformListDetails::fromXml(const QDomNode& node)
{
    // Cleared first, so fields missing from the XML keep their defaults; the result depends only
    // on whether a name was read.
    clear();
    CXmlFields()
        .text(QStringLiteral("Name"), name)
        .text(QStringLiteral("Description"), description)
        .number(QStringLiteral("Scope"), scope)
        .identifier(QStringLiteral("Identifier"), identifier)
        .element(QStringLiteral("Transforms"), [this](const QDomElement& element) { readTransforms(element); })
        .read(node);
    return isValid();
}

QString CTransformListDetails::scopeName() const
{
    int known = 0;
    // known stays 0 unless setTransformListScope sets it, and then scopeName is empty and no scope
    // line is shown.
    setTransformListScope(known, scope);
    return known == 0 ? QString() : QString::fromStdString(transformListScopeName(known));
}

void CTransformListDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    addNameItems(parent, name, description);
    // The scope line appears only when the scope has a name.
    if (!scopeName().isEmpty())
        addInfoLine(parent, scopeLabel, scopeName());
    if (!identifier.isEmpty())
        addInfoLine(parent, identifierLabel, identifier);
    // An empty list gets no Transforms heading at all.
    if (transforms.isEmpty())
        return;
    QTreeWidgetItem* heading = addInfoItem(parent, transformsLabel);
    // Each transform fills its own details under its heading item.
    for (const CTransformDetails& transform : transforms)
        transform.fillInfoTree(addInfoItem(heading, transformHeading(transform)));
}

QString CTransformListDetails::infoText() const
{
    QString text = nameInfoText(name, description);
    if (!scopeName().isEmpty())
        text += infoLine(scopeLabel, scopeName());
    if (!identifier.isEmpty())
        text += infoLine(identifierLabel, identifier);
    // Unlike the tree, the text form lists only each transform's heading, not its details.
    return text + transformsText();
}

QString CTransformListDetails::transformsText() const
{
    if (transforms.isEmpty())
        return QString();
    QString text = infoLine(transformsLabel, QString());
    for (const CTransformDetails& transform : transforms)
        text += QStringLiteral("    ") + transformHeading(transform) + QLatin1Char('\n');
    return text;
}
