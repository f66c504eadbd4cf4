/*
 * Holds a datum record (names, codes, a linked ellipsoid and shift to WGS 84, and three keyed
 * collections of pairwise shifts and of geographic and vertical transform lists) and moves it
 * between XML, the value record CDatumInfo, an info tree and plain text. XML output and conversion
 * first check isValid, which needs only a name. An invalid datum yields an empty XML element and a
 * false conversion, and is never equal to anything. The geographic and vertical collections are Qt
 * maps, turned into std maps with toStdMap so that the same templates serve all three collections
 * as key and pointer pairs. fromXml clears the record before reading, so elements missing from the
 * node leave their fields at the cleared values.
 */
#include "records/datumdetails.h"

#include "database/names.h"
#include "database/xmlwriters.h"
#include "records/infoconversion.h"
#include "records/xmlreadcheck.h"
#include "values/datuminfo.h"
#include "values/valuecompare.h"


namespace {

// Headings of the three collections, shared by the tree and the text output so both label them
// alike.
const QString pairwiseHeading = QStringLiteral("Попарные преобразования датумов");
const QString geographicHeading = QStringLiteral("Плановые преобразования датумов");
const QString verticalHeading = QStringLiteral("Высотные преобразования датумов");

// "name: идентификатор key" of a linked shift or transform list.
QString linkLine(const QString& name, const QString& key)
{
    // Example: a link named N stored under key K gives "N: идентификатор K"; the key comes from
    // the collection, not from the link.
    return QStringLiteral("%1: идентификатор %2").arg(name, key);
}

// Writes the link with its own toXml and then sets its identifier as an attribute, so the
// attribute is present whatever toXml wrote.
template <class Link>
void appendLink(QDomDocument& document, QDomElement& parent, const QString& tag, const Link& link)
{
    QDomElement element = link.toXml(document, tag);
    element.setAttribute(QStringLiteral("identifier"), link.identifier);
    parent.appendChild(element);
}

// A collection element with one child per link, each carrying its identifier.
template <class Map>
void appendLinks(QDomDocument& document, QDomElement& parent, const QString& tag,
                 const QString& childTag, const Map& links)
{
    // An empty collection writes no element at all, so a reader sees an empty collection and a
    // missing one alike.
    if (links.empty())
        return;
    QDomElement element = document.createElement(tag);
    for (const auto& entry : links)
        appendLink(document, element, childTag, *entry.second);
    parent.appendChild(element);
}

// Each link converted into a new value record under the same key.
template <class Map, class InfoMap>
bool convertLinks(const Map& links, InfoMap& infos)
{
    for (const auto& entry : links) {
        // operator[] creates the value record for each key before converting, so on a failure the
        // entries already made, the failing one included, stay in infos.
        if (!convertLink(entry.second, infos[entry.first.toStdString()]))
            return false;
    }
    return true;
}

} // namespace

template <class Map>
void CDatumDetails::addLinkItems(QTreeWidgetItem* parent, const QString& heading, const Map& links)
{
    // Nothing is added for an empty collection; otherwise one heading item with one child per
    // link, each filled by the link's own fillInfoTree.
    if (links.empty())
        return;
    QTreeWidgetItem* headingItem = addInfoItem(parent, heading);
    for (const auto& entry : links)
        entry.second->fillInfoTree(addInfoItem(headingItem, linkLine(entry.second->name, entry.first)));
}

template <class Map>
QString CDatumDetails::linksText(const QString& heading, const Map& links)
{
    if (links.empty())
        return QString();
    // The heading line carries an empty value; each link follows on its own line, indented by four
    // spaces and ended with a newline.
    QString text = infoLine(heading, QString());
    for (const auto& entry : links)
        text += QStringLiteral("    ") + linkLine(entry.second->name, entry.first) + QLatin1Char('\n');
    return text;
}

CDatumDetails::CDatumDetails()
    : CAbstractDetails(QStringLiteral("datum"))
{
}

void CDatumDetails::clear()
{
    // Every field returns to its unset value, zero for the EPSG code and NoValue for the MapInfo
    // code, the same values toXml leaves out.
    name.clear();
    description.clear();
    shortName.clear();
    datumShift.reset();
    ellipsoid.reset();
    epsgCode = 0;
    mapinfoCode = NoValue;
    pairwiseDatumShifts.clear();
    geographicDatumShifts.clear();
    verticalDatumShifts.clear();
}

bool CDatumDetails::isValid() const
{
    // Only the name decides validity; a datum without an ellipsoid or a shift is still valid.
    return !name.isEmpty();
}

bool CDatumDetails::operator==(const CDatumDetails& other) const
{
    // Both sides must be valid, so an empty record is not equal even to itself; names compare by
    // sameBaseName rather than exactly, while description and short name must match exactly.
    return isValid() && other.isValid() && sameBaseName(name, other.name)
        && description == other.description && shortName == other.shortName
        && epsgCode == other.epsgCode && mapinfoCode == other.mapinfoCode
        && isSameLink(ellipsoid, other.ellipsoid) && isSameLink(datumShift, other.datumShift)
        && isSameMap(pairwiseDatumShifts, other.pairwiseDatumShifts)
        && isSameMap(geographicDatumShifts.toStdMap(), other.geographicDatumShifts.toStdMap())
        && isSameMap(verticalDatumShifts.toStdMap(), other.verticalDatumShifts.toStdMap());
}

bool CDatumDetails::toInfo(CDatumInfo& info) const
{
    return fillOrClear(info, [&] { return fillInfo(info); });
}

bool CDatumDetails::fillInfo(CDatumInfo& info) const
{
    if (!isValid())
        return false;
    // Texts are copied before the links convert, so a failing link conversion returns false with
    // these fields already set.
    info.name = name.toStdString();
    info.description = description.toStdString();
    info.short_name = shortName.toStdString();
    info.epsg = epsgCode;
    info.mapinfo = mapinfoCode;
    if (!convertLink(datumShift, info.datum_shift) || !convertLink(ellipsoid, info.ellipsoid))
        return false;
    // Collections convert in the order pairwise, geographic, vertical, stopping at the first link
    // that fails.
    return convertLinks(pairwiseDatumShifts, info.pairwise_shifts)
        && convertLinks(geographicDatumShifts.toStdMap(), info.geographic_shifts)
        && convertLinks(verticalDatumShifts.toStdMap(), info.vertical_shifts);
}

QDomElement CDatumDetails::toXml(QDomDocument& document, const QString& tag) const
{
    QDomElement element = document.createElement(tag);
    // An invalid datum still returns the element, empty, so the caller always has a node to
    // append.
    if (!isValid())
        return element;
    appendTextElement(document, element, QStringLiteral("Name"), name, true);
    appendTextElement(document, element, QStringLiteral("Description"), description, true);
    appendTextElement(document, element, QStringLiteral("ShortName"), shortName, true);
    // A link is written only when present and valid; an invalid linked record is left out of the
    // XML rather than written empty.
    if (ellipsoid && ellipsoid->isValid())
        element.appendChild(ellipsoid->toXml(document, QStringLiteral("Ellipsoid")));
    if (datumShift && datumShift->isValid())
        element.appendChild(datumShift->toXml(document, QStringLiteral("DatumShift")));
    appendLinks(document, element, QStringLiteral("PairwiseDatumShifts"),
                QStringLiteral("DatumShift"), pairwiseDatumShifts);
    appendLinks(document, element, QStringLiteral("GeographicDatumShifts"),
                QStringLiteral("GeographicDatumShift"), geographicDatumShifts.toStdMap());
    appendLinks(document, element, QStringLiteral("VerticalDatumShifts"),
                QStringLiteral("VerticalDatumShift"), verticalDatumShifts.toStdMap());
    // The codes are written only when they differ from their unset values, 0 and NoValue.
    appendNumberElementIfSet(document, element, QStringLiteral("EpsgCode"), epsgCode, 0);
    appendNumberElementIfSet(document, element, QStringLiteral("MapinfoCode"), mapinfoCode, NoValue);
    return element;
}

bool CDatumDetails::fromXml(const QDomNode& node)
{
    // Clearing first makes fromXml replace the whole record instead of merging into it.
    clear();
    // Each collection gets its own reader, given the function that builds the message for an entry
    // without an identifier: the shift message for pairwise shifts, the list message for the two
    // transform-list collections.
    CListIdentifiers pairwise(shiftWithoutIdentifier);
    CListIdentifiers geographic(datumListWithoutIdentifier);
    CListIdentifiers vertical(datumListWithoutIdentifier);
    // Each field is bound to its member and filled by read(node); a MapinfoCode of 0 is stored as
    // NoValue, so 0 and a missing element both leave the code unset, matching toXml, which omits
    // NoValue.
    CXmlFields()
        .text(QStringLiteral("Name"), name)
        .text(QStringLiteral("Description"), description)
        .text(QStringLiteral("ShortName"), shortName)
        .link(QStringLiteral("Ellipsoid"), ellipsoid)
        .link(QStringLiteral("DatumShift"), datumShift)
        .element(QStringLiteral("PairwiseDatumShifts"),
                 [this, &pairwise](const QDomElement& element) {
                     // The child tag must match the one toXml writes for pairwise shifts,
                     // otherwise the collection reads back empty.
                     pairwise.read(element, QStringLiteral("DatumShift"), pairwiseDatumShifts);
                 })
        .element(QStringLiteral("GeographicDatumShifts"),
                 [this, &geographic](const QDomElement& element) {
                     geographic.read(element, QStringLiteral("GeographicDatumShift"), geographicDatumShifts);
                 })
        .element(QStringLiteral("VerticalDatumShifts"),
                 [this, &vertical](const QDomElement& element) {
                     vertical.read(element, QStringLiteral("VerticalDatumShift"), verticalDatumShifts);
                 })
        .number(QStringLiteral("EpsgCode"), epsgCode)
        .number(QStringLiteral("MapinfoCode"), mapinfoCode,
                [](int code) { return code == 0 ? NoValue : code; })
        .read(node);
    // The result reflects only whether a name was read; fields or collections that did not read
    // leave it true.
    return isValid();
}

void CDatumDetails::fillInfoTree(QTreeWidgetItem* parent) const
{
    // Links are shown only when present, each as a line with its name under which the linked
    // record adds its own items.
    addNameItems(parent, name, description, shortName);
    if (ellipsoid)
        ellipsoid->fillInfoTree(addInfoLine(parent, QStringLiteral("Эллипсоид"), ellipsoid->getName()));
    if (datumShift)
        datumShift->fillInfoTree(
            addInfoLine(parent, QStringLiteral("Преобразование в WGS 84"), datumShift->getName()));
    addLinkItems(parent, pairwiseHeading, pairwiseDatumShifts);
    addLinkItems(parent, geographicHeading, geographicDatumShifts.toStdMap());
    addLinkItems(parent, verticalHeading, verticalDatumShifts.toStdMap());
    addExportItems(parent, epsgCode, mapinfoCode);
}

QString CDatumDetails::infoText() const
{
    // Same order as the tree, but linked records give only their names and each collection lists
    // one line per link.
    QString text = nameInfoText(name, description, shortName);
    if (ellipsoid)
        text += infoLine(QStringLiteral("Эллипсоид"), ellipsoid->name);
    if (datumShift)
        text += infoLine(QStringLiteral("Преобразование в WGS-84"), datumShift->name);
    text += linksText(pairwiseHeading, pairwiseDatumShifts);
    text += linksText(geographicHeading, geographicDatumShifts.toStdMap());
    text += linksText(verticalHeading, verticalDatumShifts.toStdMap());
    return text + exportInfoText(epsgCode, mapinfoCode);
}
