/*
 * Implements the prime meridian record. Every other operation rests on validity, which needs a
 * name, a longitude text and a valid unit: equality, conversion to CPrimeMeridianInfo, XML output
 * and both info displays. The longitude stays text throughout, and numberTexts pairs it with its
 * unit for readers that work through CAbstractDetails. An EPSG code of 0 means none, both when it
 * is cleared and when it is written.
 */
#include "records/primemeridiandetails.h"

#include "database/novalue.h"
#include "database/names.h"
#include "database/tablecatalogue.h"
#include "database/xmlwriters.h"
#include "values/primemeridianinfo.h"

#include <QTreeWidgetItem>

CPrimeMeridianDetails::CPrimeMeridianDetails()
    : CAbstractDetails(QStringLiteral("primemeridian"))
{
}

void CPrimeMeridianDetails::clear()
{
    name.clear();
    description.clear();
    longitude.clear();
    unit.reset();
    // 0 is the unset EPSG code, the value toXml and addExportItems pass on as unset.
    epsgCode = 0;
}

bool CPrimeMeridianDetails::isValid() const
{
    // unit is tested for null before it is dereferenced.
    return !name.isEmpty() && unit && unit->isValid() && !longitude.isEmpty();
}

bool CPrimeMeridianDetails::operator==(const CPrimeMeridianDetails& other) const
{
    // isValid is checked first, so *unit never dereferences null; two invalid records are unequal
    // even to themselves. Names are compared through sameBaseName, while every other field must
    // match exactly.
    return isValid() && other.isValid() && sameBaseName(name, other.name)
        && description == other.description && longitude == other.longitude
        && *unit == *other.unit && epsgCode == other.epsgCode;
}

bool CPrimeMeridianDetails::toInfo(CPrimeMeridianInfo& info) const
{
    // info is cleared first and cleared again when the unit fails, so a false result never leaves
    // a partial info.
    info.clear();
    if (!isValid())
        return false;
    info.name = name.toStdString();
    info.description = description.toStdString();
    info.longitude = longitude.toStdString();
    info.epsg = epsgCode;
    info.unit = std::make_shared<CUnitInfo>();
    if (unit->toInfo(*info.unit))
        return true;
    info.clear();
    return false;
}

QDomElement CPrimeMeridianDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    // An invalid record gives an element that holds only its tag.
    if (!isValid())
        return element;
    appendTextElement(document, element, QStringLiteral("Name"), name, true);
    appendTextElement(document, element, QStringLiteral("Description"), description, true);
    appendTextElement(document, element, QStringLiteral("Longitude"), longitude, true);
    element.appendChild(unit->toXml(document, QStringLiteral("Unit")));
    appendNumberElementIfSet(document, element, QStringLiteral("EpsgCode"), epsgCode, 0);
    return element;
}

bool CPrimeMeridianDetails::fromXml(const QDomNode& node)
{
    // Clearing first keeps fields that are missing from the XML from holding earlier values; the
    // result is validity, not whether every field was present.
    clear();
    CXmlFields()
        .text(QStringLiteral("Name"), name)
        .text(QStringLiteral("Description"), description)
        .text(QStringLiteral("Longitude"), longitude)
        .unit(QStringLiteral("Unit"), unit, TableUnitAngle)
        .number(QStringLiteral("EpsgCode"), epsgCode)
        .read(node);
    return isValid();
}

QVector<QStringList> CPrimeMeridianDetails::requiredLinks() const
{
    return {{QStringLiteral("Unit")}};
}

QVector<CNumberText> CPrimeMeridianDetails::numberTexts() const
{
    return {{QStringLiteral("Longitude"), longitude, unit}};
}

void CPrimeMeridianDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    addNameItems(parent, name, description);
    if (!longitude.isEmpty())
        addInfoLine(parent, QStringLiteral("Долгота"), longitude);
    // The unit's own subtree hangs under the line that names it.
    if (unit)
        unit->fillInfoTree(addInfoLine(parent, QStringLiteral("Единица измерения долготы"),
                                       unit->getName()));
    // A prime meridian keeps no MapInfo code, so NoValue is passed for it.
    addExportItems(parent, epsgCode, NoValue);
}

// The longitude line names the unit in parentheses; without a unit the value
// stands alone.
QString CPrimeMeridianDetails::infoText() const
{
    QString text = nameInfoText(name, description);
    if (unit)
        text += QStringLiteral("%1: %2 (%3)\n").arg(QStringLiteral("Долгота"), longitude, unit->getName());
    else
        text += infoLine(QStringLiteral("Долгота"), longitude);
    // The export lines follow the longitude line, with NoValue given for the MapInfo code as in
    // fillInfoTree.
    return text + exportInfoText(epsgCode, NoValue);
}
