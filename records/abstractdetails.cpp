/*
 * Reads records from XML and describes them. CXmlFields maps child element tags to reader
 * functions, and read calls the matching reader for each child in document order, so a later
 * element of a tag overwrites an earlier one. Linked records and units go through readRecord and
 * readLinked, which report to CXmlReadCheck what was read, given empty or dropped;
 * CAbstractDetails::readXml combines that check with fromXml into a reason text. The base class
 * also supplies helpers that format descriptions as tree items or text lines, and the two
 * functions that bind empty text or a none number as SQL NULL.
 */
#include "records/abstractdetails.h"

#include "database/novalue.h"
#include "database/tablecatalogue.h"
#include "records/recordstorage.h"
#include "records/unitdetails.h"
#include "records/xmlreadcheck.h"

#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// "нет элемента «A»" for each set of tags of which the node gives no element.
QStringList lackedElements(const QDomNode& node, const QVector<QStringList>& required)
{
    QStringList lacked;
    for (const QStringList& tags : required) {
        // A set is given when any one of its tags has a child element, e.g. the set Datum,
        // Ellipsoid is met by either.
        const bool given = std::any_of(tags.cbegin(), tags.cend(),
                                       [&node](const QString& tag) { return !node.firstChildElement(tag).isNull(); });
        if (!given)
            lacked.append(QStringLiteral("нет элемента «%1»").arg(tags.join(QStringLiteral("» или «"))));
    }
    return lacked;
}

// Text that does not read gives 0 from toInt, and the failure is passed to
// CXmlReadCheck::noteWholeNumber.
int elementInt(const QDomElement& element)
{
    bool read = false;
    const int value = element.text().toInt(&read, 10);
    CXmlReadCheck::noteWholeNumber(element, read);
    return value;
}

} // namespace

CXmlFields& CXmlFields::text(const QString& tag, QString& field)
{
    return element(tag, [&field](const QDomElement& element) { field = element.text(); });
}

CXmlFields& CXmlFields::identifier(const QString& tag, QString& field)
{
    return element(tag, [&field](const QDomElement& element) { field = element.text().trimmed(); });
}

// check is captured by value because the stored reader outlives this call; field is captured by
// reference, so each bound field must still exist when read runs.
CXmlFields& CXmlFields::number(const QString& tag, int& field,
                               const std::function<int(int)>& check)
{
    return element(tag, [&field, check](const QDomElement& element) {
        const int value = elementInt(element);
        field = check ? check(value) : value;
    });
}

CXmlFields& CXmlFields::flag(const QString& tag, bool& field)
{
    return element(tag, [&field](const QDomElement& element) { field = elementInt(element) != 0; });
}

// A unit that does not read valid leaves the field as it was. One that reads is stored whatever
// tableFault gives for the table id; that result only goes to noteDropped.
CXmlFields& CXmlFields::unit(const QString& tag, std::shared_ptr<CUnitDetails>& field, int tableId)
{
    return element(tag, [&field, tableId](const QDomElement& element) {
        auto unit = std::make_shared<CUnitDetails>();
        if (!readLinked(*unit, element))
            return;
        CXmlReadCheck::noteDropped(element, unit->tableFault(tableId));
        field = unit;
    });
}

// QHash::insert replaces an earlier reader of the same tag.
CXmlFields& CXmlFields::element(const QString& tag, const Reader& read)
{
    m_readers.insert(tag, read);
    return *this;
}

// Children that are not elements, such as text, give a null element and are skipped, as are
// elements with no reader.
void CXmlFields::read(const QDomNode& node) const
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement element = child.toElement();
        const auto reader = m_readers.constFind(element.tagName());
        if (!element.isNull() && reader != m_readers.constEnd())
            (*reader)(element);
    }
}

CAbstractDetails::CAbstractDetails(const QString& kindName)
    : m_kindName(kindName)
{
}

CAbstractDetails::~CAbstractDetails() = default;

// The validity returned by fromXml is handed to noteRecord with the element, then returned.
bool CXmlFields::readRecord(CAbstractDetails& record, const QDomElement& element)
{
    const bool valid = record.fromXml(element);
    CXmlReadCheck::noteRecord(record, element, valid);
    return valid;
}

// The element is offered to noteEmptyLink before the record itself is read.
bool CXmlFields::readLinked(CAbstractDetails& record, const QDomElement& element)
{
    CXmlReadCheck::noteEmptyLink(element);
    return readRecord(record, element);
}

// The CXmlReadCheck built on the element is active while the record reads. The result is true only
// when the reason is empty, so a valid record with a noted fault still fails, with that fault as
// its reason.
bool CAbstractDetails::readXml(const QDomNode& node, QString& reason)
{
    const QDomElement element = node.toElement();
    const CXmlReadCheck check(element);
    const bool valid = CXmlFields::readRecord(*this, element);
    reason = valid ? check.fault() : invalidReason(node, check.fault());
    return reason.isEmpty();
}

QString CAbstractDetails::kindTitle() const
{
    return tableTitle(tableIdOfName(m_kindName));
}

QVector<CNumberText> CAbstractDetails::numberTexts() const
{
    return {};
}

// Order of reasons: the noted fault, then a missing name, then incompleteReason followed by the
// lacked link sets, e.g. reason R with the Datum, Ellipsoid set lacking gives R, a colon, and «нет
// элемента «Datum» или «Ellipsoid»».
QString CAbstractDetails::invalidReason(const QDomNode& node, const QString& fault) const
{
    if (!fault.isEmpty())
        return fault;
    if (getName().isEmpty())
        return QStringLiteral("Не задано название (элемент Name)");
    const QString reason = RecordStorage::incompleteReason(*this);
    const QStringList lacked = lackedElements(node, requiredLinks());
    return lacked.isEmpty() ? reason : reason + QStringLiteral(": ") + lacked.join(QStringLiteral(", "));
}

QVector<QStringList> CAbstractDetails::requiredLinks() const
{
    return {};
}

QString CAbstractDetails::getName() const
{
    return QString();
}

void CAbstractDetails::fillInfoTree(QTreeWidgetItem*) const
{
}

QString CAbstractDetails::infoText() const
{
    return QString();
}

// A QTreeWidgetItem constructed with a parent is appended to it and owned by it.
QTreeWidgetItem* CAbstractDetails::addInfoItem(QTreeWidgetItem* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setData(0, Qt::DisplayRole, text);
    return item;
}

QTreeWidgetItem* CAbstractDetails::addInfoLine(QTreeWidgetItem* parent, const QString& label,
                                               const QString& value)
{
    return addInfoItem(parent, QStringLiteral("%1: %2").arg(label, value));
}

QTreeWidgetItem* CAbstractDetails::addInfoLine(QTreeWidgetItem* parent, const QString& label,
                                               int value)
{
    return addInfoLine(parent, label, QString::number(value));
}

// Each line ends in a line feed so that lines can be concatenated into infoText.
QString CAbstractDetails::infoLine(const QString& label, const QString& value)
{
    return QStringLiteral("%1: %2\n").arg(label, value);
}

QString CAbstractDetails::infoLine(const QString& label, int value)
{
    return infoLine(label, QString::number(value));
}

void CAbstractDetails::addNameItems(QTreeWidgetItem* parent, const QString& name,
                                    const QString& description, const QString& shortName)
{
    addInfoLine(parent, QStringLiteral("Название"), name);
    if (!description.isEmpty())
        addInfoLine(parent, QStringLiteral("Описание"), description);
    if (!shortName.isEmpty())
        addInfoLine(parent, QStringLiteral("Краткое название"), shortName);
}

QString CAbstractDetails::nameInfoText(const QString& name, const QString& description,
                                       const QString& shortName)
{
    QString text = infoLine(QStringLiteral("Название"), name);
    if (!description.isEmpty())
        text += infoLine(QStringLiteral("Описание"), description);
    if (!shortName.isEmpty())
        text += infoLine(QStringLiteral("Краткое название"), shortName);
    return text;
}

// The two codes have different none values: EPSG 0, MapInfo NoValue. The heading is added only
// when at least one code is set.
void CAbstractDetails::addExportItems(QTreeWidgetItem* parent, int epsgCode, int mapinfoCode)
{
    if (epsgCode == 0 && mapinfoCode == NoValue)
        return;
    QTreeWidgetItem* heading = addInfoItem(parent, QStringLiteral("Экспорт"));
    if (epsgCode != 0)
        addInfoLine(heading, QStringLiteral("Код EPSG (GeoTIFF)"), epsgCode);
    if (mapinfoCode != NoValue)
        addInfoLine(heading, QStringLiteral("Код MapInfo"), mapinfoCode);
}

// The same lines without a heading; empty when neither code is set.
QString CAbstractDetails::exportInfoText(int epsgCode, int mapinfoCode)
{
    QString text;
    if (epsgCode != 0)
        text += infoLine(QStringLiteral("Код EPSG (GeoTIFF)"), epsgCode);
    if (mapinfoCode != NoValue)
        text += infoLine(QStringLiteral("Код MapInfo"), mapinfoCode);
    return text;
}

// A QVariant built from a type alone is null, so it binds as a NULL of that type.
QVariant sqlTextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

QVariant sqlNumberOrNull(int value, int nullValue)
{
    return value == nullValue ? QVariant(QVariant::Int) : QVariant(value);
}
