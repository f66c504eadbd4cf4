/*
 * Checks CCoordSysDetails on its own, with no database: which field combinations are valid, how a
 * record is written to XML and read back (element order, links left out, refusals with a reason),
 * how two records compare, how a record converts into CCoordSysInfo, and the text and tree it
 * shows. Three fixtures build a geodetic, a projected and a topocentric record, and the projected
 * one starts from the geodetic one. Table-driven tests pass a Change lambda that alters a fresh
 * copy of a fixture, so each row states only its difference from the base record and the expected
 * result.
 */
#include "definitionfixtures.h"
#include "recordfixtures.h"

#include "records/coordsysdetails.h"
#include "values/coordsysinfo.h"

#include <QtTest>

#include <functional>

using Change = std::function<void(CCoordSysDetails&)>;
// QTest data columns can only hold registered metatypes, so both the lambda type and the record
// type are declared for the _data tables.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(CCoordSysDetails)

namespace {

// Builds a record with a datum read from a test file, the Greenwich meridian, angle and height
// units and three axis abbreviations, but no projection and no length unit. The plain type and the
// type record's code get the same value, and the validity rows show that the two must agree.
CCoordSysDetails geodetic()
{
    CCoordSysDetails record;
    record.name = QStringLiteral("Пулково");
    record.type = 4;
    record.coordSysType.setCode(4);
    record.datum = std::make_shared<CDatumDetails>(datumFromFile(QStringLiteral("pulkovo1942.xml")));
    record.primeMeridian = std::make_shared<CPrimeMeridianDetails>(greenwich());
    record.angleUnit = degree();
    record.heightUnit = metre();
    record.coord1Abbr = QStringLiteral("B");
    record.coord2Abbr = QStringLiteral("L");
    record.coord3Abbr = QStringLiteral("H");
    record.coord3Desc = QStringLiteral("Высота");
    return record;
}

CCoordSysDetails projected()
{
    // Built on the geodetic record, so it keeps that record's datum, meridian, height unit and
    // axis texts. The angle unit is dropped, and a projection, a length unit, an own transform
    // list and one pairwise list are added.
    CCoordSysDetails record = geodetic();
    record.name = QStringLiteral("СК-42, зона 7");
    record.type = 5;
    record.coordSysType.setCode(5);
    record.angleUnit.reset();
    record.mapProjection = std::make_shared<CMapProjDetails>(gaussKrugerZone7());
    record.lengthUnit = metre();
    record.transformList = std::make_shared<CTransformListDetails>(transformList(1, QString()));
    // The map key and the list's own identifier are both "A". Reading keys pairwise lists by the
    // identifier the list carries, as the flags test shows, so here the two agree.
    record.pairwiseTransforms.insert(QStringLiteral("A"),
                                     std::make_shared<CTransformListDetails>(transformList(2, "A")));
    record.epsgCode = 28407;
    return record;
}

CCoordSysDetails topocentric()
{
    // Starts from an empty record and sets only the origin, the azimuth, the axis swap and the
    // length unit, with no datum or meridian link.
    CCoordSysDetails record;
    record.name = QStringLiteral("Местная");
    record.type = 6;
    record.coordSysType.setCode(6);
    record.originCoord1 = QStringLiteral("55.75");
    record.originCoord2 = QStringLiteral("37.61");
    record.originCoord3 = QStringLiteral("150");
    record.originAngleUnit = degree();
    // The origin angle unit gets a short name, and the origin length unit loses its own. The text
    // and tree tests expect the short name after the angle value and the full unit name in
    // parentheses after the height.
    record.originAngleUnit->shortName = QStringLiteral("°");
    record.originLengthUnit = metre();
    record.originLengthUnit->shortName.clear();
    record.azimuth = QStringLiteral("30");
    record.azimuthUnit = degree();
    record.swapCoords = true;
    record.lengthUnit = metre();
    return record;
}

// Returns the root element of the parsed text; the tests pass it output of xmlText, sometimes with
// one edit.
QDomElement element(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document.documentElement();
}

} // namespace

class TestCoordSysDetails : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void invalidRecordWritesEmptyElement();
    void xmlRoundTrip_data();
    void xmlRoundTrip();
    void xmlOrder();
    void invalidLinkedUnitIsNotWritten();
    void readingFlagsAndPairwiseLists();
    void equality_data();
    void equality();
    void toInfo();
    void toInfoFailsOnInvalidLink();
    void topocentricText();
    void treeFollowsType();
    void readingTakesWhatTheFileGives_data();
    void readingTakesWhatTheFileGives();
};

void TestCoordSysDetails::validity_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("valid");

    // The row with no change is the baseline: the projected fixture as built must be valid.
    QTest::newRow("projected") << Change([](CCoordSysDetails&) {}) << true;
    // A bare ellipsoid in place of the datum still gives a valid projected system.
    QTest::newRow("projected on an ellipsoid") << Change([](CCoordSysDetails& r) {
        r.datum.reset();
        r.ellipsoid = std::make_shared<CEllipsoidDetails>(krassowsky());
    }) << true;
    QTest::newRow("projected without height unit")
        << Change([](CCoordSysDetails& r) { r.heightUnit.reset(); }) << false;
    QTest::newRow("projected without datum or ellipsoid")
        << Change([](CCoordSysDetails& r) { r.datum.reset(); }) << false;
    QTest::newRow("projected without projection")
        << Change([](CCoordSysDetails& r) { r.mapProjection.reset(); }) << false;
    // Clearing the type record, or giving it code 2 while the type stays as built, makes the
    // record invalid, so both fields are checked against each other.
    QTest::newRow("type 4 without type record")
        << Change([](CCoordSysDetails& r) {
               r.type = 4;
               r.coordSysType.clear();
           })
        << false;
    QTest::newRow("type record 2") << Change([](CCoordSysDetails& r) {
        r.coordSysType.code = 2;
    }) << false;
    QTest::newRow("type 0") << Change([](CCoordSysDetails& r) { r.type = 0; }) << false;
    QTest::newRow("no name") << Change([](CCoordSysDetails& r) { r.name.clear(); }) << false;
    // Replaces the whole record: a type-3 system with only a name and a matching type record is
    // valid, so which links are required depends on the type.
    QTest::newRow("geocentric needs nothing more") << Change([](CCoordSysDetails& r) {
        r = CCoordSysDetails();
        r.name = QStringLiteral("G");
        r.type = 3;
        r.coordSysType.setCode(3);
    }) << true;
}

void TestCoordSysDetails::validity()
{
    QFETCH(Change, change);
    // Each row starts from a fresh projected record, so no change carries over into the next row.
    CCoordSysDetails record = projected();
    change(record);
    QTEST(record.isValid(), "valid");
}

void TestCoordSysDetails::invalidRecordWritesEmptyElement()
{
    CCoordSysDetails record = geodetic();
    // Clearing only the type record makes the record invalid. An invalid record writes an empty
    // element with the requested tag and no children.
    record.coordSysType.clear();
    QCOMPARE(xmlText(record, QStringLiteral("coordsys")), QStringLiteral("<coordsys/>"));
}

void TestCoordSysDetails::xmlRoundTrip_data()
{
    QTest::addColumn<CCoordSysDetails>("record");
    QTest::newRow("geodetic") << geodetic();
    QTest::newRow("projected with lists") << projected();
    QTest::newRow("topocentric") << topocentric();
}

void TestCoordSysDetails::xmlRoundTrip()
{
    QFETCH(CCoordSysDetails, record);
    bool read = false;
    // The record goes to XML and back, and read reports whether reading succeeded. Equality is
    // checked with == and also by writing both records again, so fields that == does not weigh
    // must survive too.
    const CCoordSysDetails back = roundTrip(record, &read);
    QVERIFY(read);
    QVERIFY(back == record);
    QCOMPARE(xmlText(back), xmlText(record));
    QCOMPARE(back.kindName(), QStringLiteral("coordsys"));
}

void TestCoordSysDetails::xmlOrder()
{
    CCoordSysDetails record = projected();
    // The projected fixture leaves these two fields unset. Unset fields such as the angle unit or
    // the ellipsoid get no element, and the expected list fixes the written order, for example
    // PositiveLongitude between MapProjection and TransformList.
    record.positiveLongitude = true;
    record.description = QStringLiteral("Описание");
    const QStringList tags = childTags(element(xmlText(record)));
    QCOMPARE(tags, QStringList({"Name", "Description", "Type", "CoordSysType", "Datum",
                                "PrimeMeridian", "MapProjection", "PositiveLongitude",
                                "TransformList", "PairwiseTransforms", "LengthUnit", "HeightUnit",
                                "Coord1Abbreviation", "Coord2Abbreviation", "Coord3Abbreviation",
                                "Coord3Description", "EpsgCode"}));
    // Each pairwise list is written as a TransformList child that carries its map key in the
    // identifier attribute.
    const QDomElement pairwise =
        element(xmlText(record)).firstChildElement(QStringLiteral("PairwiseTransforms"));
    QCOMPARE(pairwise.firstChildElement().tagName(), QStringLiteral("TransformList"));
    QCOMPARE(pairwise.firstChildElement().attribute(QStringLiteral("identifier")),
             QStringLiteral("A"));
}

void TestCoordSysDetails::invalidLinkedUnitIsNotWritten()
{
    CCoordSysDetails record = geodetic();
    // A default-constructed unit is not valid. The link is left out of the XML rather than written
    // empty, so reading it back gives no unit at all.
    record.angleUnit = std::make_shared<CUnitDetails>();
    QVERIFY(!childTags(element(xmlText(record))).contains(QStringLiteral("AngleUnit")));
    QVERIFY(!roundTrip(record).angleUnit);
}

void TestCoordSysDetails::readingFlagsAndPairwiseLists()
{
    CCoordSysDetails record;
    // Takes the geodetic record's XML, then adds flags with unusual texts and a hand-built
    // PairwiseTransforms element before the closing record tag.
    QString xml = xmlText(geodetic());
    const CTransformListDetails first = transformList(2, QStringLiteral("A"));
    CTransformListDetails second = first;
    second.name = QStringLiteral("Второй");
    QDomDocument lists;
    QDomElement pairwise = lists.createElement(QStringLiteral("PairwiseTransforms"));
    // Both lists carry identifier "A" inside; only the first also gets the attribute "B".
    QDomElement firstElement = first.toXml(lists, QStringLiteral("TransformList"));
    firstElement.setAttribute(QStringLiteral("identifier"), QStringLiteral("B"));
    pairwise.appendChild(firstElement);
    pairwise.appendChild(second.toXml(lists, QStringLiteral("TransformList")));
    lists.appendChild(pairwise);
    // The identifier attribute is not read; the later list of one identifier wins.
    const QString extra = QStringLiteral("<PositiveLongitude>2</PositiveLongitude>"
                                         "<SwapCoords>yes</SwapCoords>")
        + lists.toString(-1);
    xml.replace(QStringLiteral("</record>"), extra + QStringLiteral("</record>"));
    QVERIFY(readXml(record, xml));
    // The text "2" reads as a set PositiveLongitude, while "yes" does not set SwapCoords.
    QVERIFY(record.positiveLongitude);
    QVERIFY(!record.swapCoords);
    // The two lists with the same identifier collapse into one key. The renamed second list is the
    // one that remains.
    QCOMPARE(record.pairwiseTransforms.keys(), QStringList({"A"}));
    QCOMPARE(record.pairwiseTransforms.value(QStringLiteral("A"))->name, QStringLiteral("Второй"));
}

void TestCoordSysDetails::equality_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("equal");

    QTest::newRow("copy") << Change([](CCoordSysDetails&) {}) << true;
    QTest::newRow("numbered name") << Change([](CCoordSysDetails& r) {
        // Equality ignores a numbered suffix on the name, so a copy kept under a numbered name
        // still compares equal.
        r.name += QStringLiteral(" [2]");
    }) << true;
    QTest::newRow("azimuth") << Change([](CCoordSysDetails& r) { r.azimuth = "1"; }) << false;
    QTest::newRow("third axis description")
        << Change([](CCoordSysDetails& r) { r.coord3Desc = "H"; }) << false;
    QTest::newRow("pairwise list under another identifier") << Change([](CCoordSysDetails& r) {
        // The same list under another key makes the records unequal, so map keys take part in
        // equality.
        r.pairwiseTransforms.insert(QStringLiteral("B"), r.pairwiseTransforms.take("A"));
    }) << false;
    QTest::newRow("pairwise lists equal but separate") << Change([](CCoordSysDetails& r) {
        // Lists are compared by content, not by pointer. A separate copy that is equal in every
        // field keeps the records equal.
        r.pairwiseTransforms["A"] = std::make_shared<CTransformListDetails>(*r.pairwiseTransforms["A"]);
    }) << true;
    QTest::newRow("own list dropped") << Change([](CCoordSysDetails& r) {
        r.transformList.reset();
    }) << false;
    QTest::newRow("height unit in feet") << Change([](CCoordSysDetails& r) {
        r.heightUnit = std::make_shared<CUnitDetails>(*metre());
        r.heightUnit->factorB = QStringLiteral("0.3048");
    }) << false;
    QTest::newRow("vertical system on one side") << Change([](CCoordSysDetails& r) {
        r.vertCoordSys = std::make_shared<CVertCoordSysDetails>();
        r.vertCoordSys->name = QStringLiteral("Балтийская");
        r.vertCoordSys->geoidId = QStringLiteral("egm");
    }) << false;
}

void TestCoordSysDetails::equality()
{
    QFETCH(Change, change);
    const CCoordSysDetails record = projected();
    CCoordSysDetails other = record;
    change(other);
    // Both directions are checked, so equality has to be symmetric in every row.
    QTEST(record == other, "equal");
    QTEST(other == record, "equal");

    CCoordSysDetails invalid = record;
    // An invalid record is not equal even to itself, so == also requires validity.
    invalid.coordSysType.clear();
    QVERIFY(!(invalid == invalid));
}

void TestCoordSysDetails::toInfo()
{
    CCoordSysDetails record = projected();
    record.vertCoordSys = std::make_shared<CVertCoordSysDetails>();
    record.vertCoordSys->name = QStringLiteral("Балтийская");
    record.vertCoordSys->geoidId = QStringLiteral("egm");
    CCoordSysInfo info;
    // The vertical system is added so that every link of CCoordSysInfo is filled. Qt strings
    // become std::string, and unit factors become double.
    QVERIFY(record.toInfo(info));
    QCOMPARE(info.name, std::string("СК-42, зона 7"));
    QCOMPARE(info.type, 5);
    QCOMPARE(info.type_info.code, 5);
    QCOMPARE(info.datum->name, std::string("Пулково 1942"));
    QVERIFY(info.prime_meridian && info.map_proj && info.length_unit && info.height_unit);
    // The projected fixture dropped its angle unit and links a datum rather than an ellipsoid, so
    // both pointers stay null.
    QVERIFY(!info.angle_unit && !info.ellipsoid);
    // Projection parameter values are carried over as text; only the sixth value is compared.
    QCOMPARE(info.map_proj->param_values.at(5), std::string("7500000"));
    QCOMPARE(info.transform_list->transforms.size(), size_t(1));
    QCOMPARE(info.pairwise_transforms.size(), size_t(1));
    QCOMPARE(info.pairwise_transforms.at("A")->identifier, std::string("A"));
    QCOMPARE(info.vert_coordsys->geoid, std::string("egm"));
    QCOMPARE(info.coord3_abbr, std::string("H"));
    QCOMPARE(info.coord3_desc, std::string("Высота"));
    QCOMPARE(info.epsg, 28407);
    QCOMPARE(info.length_unit->factor, 1.0);

    CCoordSysInfo topo;
    QVERIFY(topocentric().toInfo(topo));
    QCOMPARE(topo.origin_coord2, std::string("37.61"));
    QVERIFY(topo.swap_coords);
    QVERIFY(topo.origin_angle_unit->format);
}

void TestCoordSysDetails::toInfoFailsOnInvalidLink()
{
    CCoordSysDetails record = geodetic();
    record.angleUnit = std::make_shared<CUnitDetails>(*degree());
    // A factor text of "0" makes the linked unit fail to convert, and with it the whole record.
    record.angleUnit->factorB = QStringLiteral("0");
    CCoordSysInfo info;
    info.name = "old";
    QVERIFY(!record.toInfo(info));
    // A failed conversion resets the target: the preset name is cleared, the links are null and
    // the type is 0, so no partial result is left.
    QVERIFY(info.name.empty() && !info.datum && info.type == 0);

    record.angleUnit = degree();
    record.coordSysType.clear();
    // With a valid unit again, a missing type record alone also makes toInfo fail.
    QVERIFY(!record.toInfo(info));
}

void TestCoordSysDetails::topocentricText()
{
    // The expected block pins how units are shown: a unit with a short name follows the number
    // directly, and a unit without one appears by full name in parentheses.
    const QString text = topocentric().infoText();
    const QString expected = QStringLiteral("Координаты начала отсчета: \n"
                                            "    Широта: 55.75 °\n"
                                            "    Долгота: 37.61 °\n"
                                            "    Высота: 150 (Метр)\n"
                                            "Азимут: 30 (Градус)\n"
                                            "Ориентация осей координат: левая\n"
                                            "Единица измерения координат: Метр\n");
    // The check uses contains because the text also holds the name and type lines, which the
    // prefix check below covers.
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("Название: Местная\nТип: ")));
}

void TestCoordSysDetails::treeFollowsType()
{
    const QStringList geodeticLines = treeLines(geodetic());
    // Child lines are indented by two spaces per level, and the geodetic tree has a
    // signed-longitude line and an angle-unit line.
    QVERIFY(geodeticLines.contains(QStringLiteral("Долготы: со знаком")));
    QVERIFY(geodeticLines.contains(QStringLiteral("Единица измерения широты и долготы: Градус")));
    CCoordSysDetails withoutAngle = geodetic();
    withoutAngle.angleUnit.reset();
    // Without an angle unit, no line of the joined tree mentions latitude and longitude units at
    // all.
    QVERIFY(!treeLines(withoutAngle).join('\n').contains(QStringLiteral("широты и долготы")));

    const QStringList projectedLines = treeLines(projected());
    QVERIFY(projectedLines.contains(QStringLiteral("Преобразования")));
    QVERIFY(projectedLines.contains(QStringLiteral("Попарные преобразования")));
    QVERIFY(projectedLines.contains(QStringLiteral("  Список A: идентификатор A")));
    QVERIFY(projectedLines.contains(QStringLiteral("Оси координат")));
    QVERIFY(projectedLines.contains(QStringLiteral("  Третья координата: H")));
    QVERIFY(projectedLines.contains(QStringLiteral("    Описание: Высота")));
    QVERIFY(projectedLines.contains(QStringLiteral("  Код EPSG (GeoTIFF): 28407")));

    const QStringList topoLines = treeLines(topocentric());
    // The trailing space after the unit's short name is part of the expected line.
    QVERIFY(topoLines.contains(QStringLiteral("  Широта: 55.75 ° ")));
    QVERIFY(topoLines.contains(QStringLiteral("  Высота: 150 (Метр)")));
    QVERIFY(topoLines.contains(QStringLiteral("Ориентация осей координат: левая")));
}

// QTEST_MAIN generates main(). The slots defined below it still run, because the class declares
// them.
QTEST_MAIN(TestCoordSysDetails)

void TestCoordSysDetails::readingTakesWhatTheFileGives_data()
{
    QTest::addColumn<CCoordSysDetails>("record");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("reason");
    // Empty written and changed texts leave the XML as it is, so this row checks that the record
    // as written reads back with no fault.
    QTest::newRow("as written") << topocentric() << QString() << QString() << QString();
    // A decimal comma in a value that is read in a unit is refused. The reason names the element,
    // the value and the unit.
    QTest::newRow("origin with a decimal comma")
        << topocentric() << "<OriginCoord1>55.75" << "<OriginCoord1>55,75"
        << "Элемент «OriginCoord1»: «55,75» не является числом в единице «Градус»";
    QTest::newRow("height in a word") << topocentric() << "<OriginCoord3>150" << "<OriginCoord3>сто"
                                      << "Элемент «OriginCoord3»: «сто» не является числом в единице «Метр»";
    // Degrees and minutes separated by a space are accepted for an angle.
    QTest::newRow("azimuth in degrees and minutes") << topocentric() << "<Azimuth>30" << "<Azimuth>30 15"
                                                    << QString();
    // A number beyond the range of double counts as not a number, the same as a decimal comma.
    QTest::newRow("azimuth beyond double") << topocentric() << "<Azimuth>30" << "<Azimuth>1e400"
                                           << "Элемент «Azimuth»: «1e400» не является числом в единице «Градус»";
    // Elements of the system itself, at its end.
    const QString end = QStringLiteral("</coordsys>");
    // Origin elements in a projected system are not read, so even a comma value there is no fault.
    // The same holds for an element the reader does not know.
    QTest::newRow("origin of a system that is not topocentric")
        << projected() << end << "<OriginCoord1>55,75</OriginCoord1>" + end << QString();
    QTest::newRow("element that the reading does not know")
        << projected() << end << "<Origin>55,75</Origin>" + end << QString();
    // An empty or blank linked element is a fault, not an absent link.
    QTest::newRow("empty linked element") << projected() << end << "<VertCoordSys/>" + end
                                          << "Элемент «VertCoordSys»: пустой элемент вместо записи";
    QTest::newRow("empty unit") << projected() << end << "<LengthUnit> </LengthUnit>" + end
                                << "Элемент «LengthUnit»: пустой элемент вместо записи";
    // Replaces the first FactorC in the written text, which lies inside the datum's ellipsoid
    // unit. The reason gives the whole path from the system down to that element.
    QTest::newRow("first fault, deepest first")
        << projected() << "<FactorC>1</FactorC>" << "<FactorC>1,0</FactorC>"
        << "Элемент «Datum/Ellipsoid/Unit/FactorC»: «1,0» не является числом";
}

// A file is read whole, or refused with the first element at fault and its text.
void TestCoordSysDetails::readingTakesWhatTheFileGives()
{
    QFETCH(CCoordSysDetails, record);
    QFETCH(QString, written);
    QFETCH(QString, changed);
    QFETCH(QString, reason);
    // Written with root tag coordsys, which matches the end marker the table rows use.
    QString xml = xmlText(record, QStringLiteral("coordsys"));
    QVERIFY2(xml.contains(written), qPrintable(xml));
    // Replaces only the first occurrence. With empty written text, indexOf gives 0 and the length
    // is 0, and empty changed text inserts nothing, so the as-written row reads the XML untouched.
    xml.replace(xml.indexOf(written), written.size(), changed);
    CCoordSysDetails read;
    QString fault;
    // Reading succeeds exactly when the row expects no reason, and on success the fault string
    // must stay empty.
    QCOMPARE(read.readXml(element(xml), fault), reason.isEmpty());
    QCOMPARE(fault, reason);
}

#include "test_coordsysdetails.moc"
