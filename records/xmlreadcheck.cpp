/*
 * Collects the first problem met while records are read from XML below one root element. Each
 * CXmlReadCheck makes itself the thread's current check while it lives and restores the outer one
 * when destroyed, so checks nest like a stack. The static note functions are called from reading
 * code; each does nothing when no check is current, and otherwise builds a path of tags below the
 * root and passes a reason to note, which keeps only the first non-empty one. CListIdentifiers
 * feeds the same check with identifiers that are blank or repeated across one list.
 */
#include "records/xmlreadcheck.h"

#include "records/abstractdetails.h"
#include "records/unitdetails.h"

namespace {

// One current check per thread. Each check keeps the one it replaced in m_outer, which forms a
// stack.
thread_local CXmlReadCheck* currentCheck = nullptr;

// Examples: ("A", "B") gives "A/B", ("", "B") gives "B", and ("A", "") gives "A".
QString joinedPath(const QString& path, const QString& below)
{
    if (path.isEmpty())
        return below;
    return below.isEmpty() ? path : path + QLatin1Char('/') + below;
}

// Why the text is not taken as the number it must be; empty when it is.
QString numberFault(const CNumberText& number)
{
    // A blank text is a fault only for a number that must be given. An optional one that is left
    // blank is simply absent.
    if (number.text.trimmed().isEmpty())
        return number.required ? QStringLiteral("значение не задано") : QString();
    // Otherwise unreadInUnit gives the reason why the text does not read in the number's unit, or
    // an empty string when it does.
    return unreadInUnit(number.text, number.unit);
}

} // namespace

CXmlReadCheck::CXmlReadCheck(const QDomElement& root)
    : m_root(root)
    , m_outer(currentCheck)
{
    // Installed as current so that every static note made during the reading reaches this check.
    currentCheck = this;
}

CXmlReadCheck::~CXmlReadCheck()
{
    // Puts back the check that was current before, so checks must be destroyed in reverse order of
    // construction.
    currentCheck = m_outer;
}

bool CXmlReadCheck::hasContent(const QDomElement& element)
{
    return !element.firstChildElement().isNull() || !element.text().trimmed().isEmpty();
}

void CXmlReadCheck::noteWholeNumber(const QDomElement& element, bool read)
{
    // Nothing is noted outside a check, for a number that did read, or for a blank text, which
    // stands for no value.
    if (!currentCheck || read || element.text().trimmed().isEmpty())
        return;
    currentCheck->note(currentCheck->pathOf(element),
                       QStringLiteral("«%1» не является целым числом").arg(element.text()));
}

void CXmlReadCheck::noteRecord(const CAbstractDetails& record, const QDomElement& element, bool valid)
{
    // An element without content stands for no record, so neither its number texts nor its
    // validity is judged.
    if (!currentCheck || !hasContent(element))
        return;
    const QString path = currentCheck->pathOf(element);
    // Number texts are noted before validity. Because only the first fault is kept, a bad number
    // is reported in preference to the record's general invalidity.
    for (const CNumberText& number : record.numberTexts())
        currentCheck->note(joinedPath(path, number.path), numberFault(number));
    // The invalidity of the root's own record is not noted here; only records below the root are.
    if (!valid && element != currentCheck->m_root)
        currentCheck->note(path, record.invalidReason(element, QString()));
}

void CXmlReadCheck::noteEmptyLink(const QDomElement& element)
{
    if (currentCheck && !hasContent(element))
        currentCheck->note(currentCheck->pathOf(element), QStringLiteral("пустой элемент вместо записи"));
}

void CXmlReadCheck::noteDropped(const QDomElement& element, const QString& reason)
{
    if (currentCheck && hasContent(element))
        currentCheck->note(currentCheck->pathOf(element), reason);
}

void CXmlReadCheck::noteRepeated(const QDomElement& element, const QString& path)
{
    if (currentCheck)
        currentCheck->note(joinedPath(currentCheck->pathOf(element), path),
                           QStringLiteral("параметр задан повторно"));
}

void CXmlReadCheck::noteRepeatedIdentifier(const QDomElement& list, const QString& identifier,
                                           const QString& firstName, const QString& secondName)
{
    if (currentCheck)
        currentCheck->note(currentCheck->pathOf(list),
                           QStringLiteral("идентификатор «%1» задан повторно: «%2» и «%3»")
                               .arg(identifier, firstName, secondName));
}

QString CXmlReadCheck::paramPath(int code, const QString& definedName, const std::string& tableName)
{
    // The name defined in the file wins over the code table's name. For example, code 6 with no
    // defined name and the table name "B2" gives ParamValues/Param[code=6, «B2»].
    const QString name = definedName.isEmpty() ? QString::fromStdString(tableName) : definedName;
    const QString path = QStringLiteral("ParamValues/Param[code=%1").arg(code);
    return name.isEmpty() ? path + QLatin1Char(']') : QStringLiteral("%1, «%2»]").arg(path, name);
}

void CXmlReadCheck::note(const QString& path, const QString& reason)
{
    // First fault wins: later notes, and any note with an empty reason, leave m_fault unchanged.
    if (m_fault.isEmpty() && !reason.isEmpty())
        m_fault = QStringLiteral("Элемент «%1»: %2").arg(path, reason);
}

QString CXmlReadCheck::pathOf(const QDomElement& element) const
{
    QStringList tags;
    // Walks up through element parents until the root or a non-element is reached, adding each tag
    // to the front. The root itself gives an empty path.
    for (QDomElement step = element; !step.isNull() && step != m_root; step = step.parentNode().toElement())
        tags.prepend(step.tagName());
    return tags.join(QLatin1Char('/'));
}

void CListIdentifiers::add(const QDomElement& container, const QDomElement& child, const QString& identifier,
                           const QString& name)
{
    // A blank identifier drops the record, noted on the child with the reason that
    // m_withoutIdentifier gives for its name.
    if (identifier.trimmed().isEmpty()) {
        CXmlReadCheck::noteDropped(child, m_withoutIdentifier(name));
        return;
    }
    QString earlier;
    // m_names.add fails for an identifier it already holds and gives back the earlier name, so the
    // note names both records. The identifier is shown trimmed.
    if (!m_names.add(identifier, name, earlier))
        CXmlReadCheck::noteRepeatedIdentifier(container, identifier.trimmed(), earlier, name);
}
