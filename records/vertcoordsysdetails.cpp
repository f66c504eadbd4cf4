/*
 * Holds a vertical coordinate system (name, description, short name, geoid ID, EPSG code and an
 * optional shared transform list) and converts it to the other forms the program uses. A record is
 * valid only with both a name and a geoid ID, and toXml, fillInfo and operator== all test that
 * first. fromXml clears the record and then reads the named child elements through CXmlFields.
 * toInfo fills the value type with the same fields plus the converted list. fillInfoTree and
 * infoText render the same fields, as tree rows and as plain text.
 */
#include "records/vertcoordsysdetails.h"

#include "database/names.h"
#include "database/novalue.h"
#include "database/xmlwriters.h"
#include "records/infoconversion.h"
#include "values/transforminfo.h"
#include "values/valuecompare.h"
#include "values/vertcoordsysinfo.h"


namespace {

// Captions shared by the tree view and the text view, so the two list the geoid and the transforms
// under the same words.
const QString geoidLabel = QStringLiteral("Идентификатор модели геоида");
const QString transformsLabel = QStringLiteral("Преобразования");

} // namespace

// The kind name passed to the base class is "vertcoordsys".
CVertCoordSysDetails::CVertCoordSysDetails()
    : CAbstractDetails(QStringLiteral("vertcoordsys"))
{
}

// Resets every field, including the list pointer and the EPSG code (back to 0), so fromXml never
// keeps values from an earlier read.
void CVertCoordSysDetails::clear()
{
    name.clear();
    description.clear();
    shortName.clear();
    geoidId.clear();
    transformList.reset();
    epsgCode = 0;
}

bool CVertCoordSysDetails::isValid() const
{
    // Only the name and the geoid ID are required. The description, short name, transform list and
    // EPSG code may all be empty.
    return !geoidId.isEmpty() && !name.isEmpty();
}

bool CVertCoordSysDetails::operator==(const CVertCoordSysDetails& other) const
{
    // Two invalid records never compare equal, not even a record with itself. Names go through
    // sameBaseName rather than exact comparison, and the lists through isSameLink, while the other
    // fields must match exactly.
    return isValid() && other.isValid() && sameBaseName(name, other.name)
        && description == other.description && shortName == other.shortName && geoidId == other.geoidId
        && epsgCode == other.epsgCode && isSameLink(transformList, other.transformList);
}

bool CVertCoordSysDetails::toInfo(CVertCoordSysInfo& info) const
{
    // fillOrClear runs fillInfo against the info, which is why the work is split into a private
    // fillInfo.
    return fillOrClear(info, [&] { return fillInfo(info); });
}

bool CVertCoordSysDetails::fillInfo(CVertCoordSysInfo& info) const
{
    // An invalid record fills nothing and fails.
    if (!isValid())
        return false;
    info.name = name.toStdString();
    info.description = description.toStdString();
    info.short_name = shortName.toStdString();
    info.geoid = geoidId.toStdString();
    info.epsg = epsgCode;
    // Every scalar field is copied first; the overall result is then whether the transform list
    // converts.
    return convertLink(transformList, info.transform_list);
}

QDomElement CVertCoordSysDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    // An invalid record still yields an element of the tag, but with no children.
    if (!isValid())
        return element;
    appendTextElement(document, element, QStringLiteral("Name"), name, true);
    appendTextElement(document, element, QStringLiteral("Description"), description, true);
    appendTextElement(document, element, QStringLiteral("ShortName"), shortName, true);
    appendTextElement(document, element, QStringLiteral("GeoidID"), geoidId, true);
    // The list is written only when it is present and reads valid, so an invalid list leaves no
    // TransformList element.
    if (transformList && transformList->isValid())
        element.appendChild(transformList->toXml(document, QStringLiteral("TransformList")));
    // An EPSG code of 0 stands for none and writes no element.
    appendNumberElementIfSet(document, element, QStringLiteral("EpsgCode"), epsgCode, 0);
    return element;
}

bool CVertCoordSysDetails::fromXml(const QDomNode& node)
{
    // Cleared first, so an element the node lacks leaves the field at its empty default.
    clear();
    CXmlFields()
        .text(QStringLiteral("Name"), name)
        .text(QStringLiteral("Description"), description)
        .text(QStringLiteral("ShortName"), shortName)
        .text(QStringLiteral("GeoidID"), geoidId)
        .link(QStringLiteral("TransformList"), transformList)
        .number(QStringLiteral("EpsgCode"), epsgCode)
        .read(node);
    // The result is the validity of what was read, not whether every element was present.
    return isValid();
}

bool CVertCoordSysDetails::hasTransforms() const
{
    // A list that exists but holds no transforms counts as none here.
    return transformList && !transformList->transforms.isEmpty();
}

void CVertCoordSysDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    addNameItems(parent, name, description, shortName);
    if (!geoidId.isEmpty())
        addInfoLine(parent, geoidLabel, geoidId);
    // The tree gets a transforms branch only when the list has transforms. infoText, by contrast,
    // asks any present list for its text.
    if (hasTransforms())
        transformList->fillInfoTree(addInfoItem(parent, transformsLabel));
    // The EPSG code is passed with NoValue as the second code.
    addExportItems(parent, epsgCode, NoValue);
}

QString CVertCoordSysDetails::infoText() const
{
    QString text = nameInfoText(name, description, shortName);
    if (!geoidId.isEmpty())
        text += infoLine(geoidLabel, geoidId);
    if (transformList)
        text += transformList->transformsText();
    return text + exportInfoText(epsgCode, NoValue);
}
