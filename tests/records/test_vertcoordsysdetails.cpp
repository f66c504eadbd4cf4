/*
 * Unit tests for CVertCoordSysDetails and CVertCoordSysInfo, covering XML writing and reading,
 * equality, the tree and text descriptions, and conversion of details to info. Every case starts
 * from the one fixture system that balticHeights builds. The changedSystem and changedInfo helpers
 * copy that fixture and apply a lambda, so each data row differs from it in a single field.
 * Equality is always checked in both operand orders. An empty geoid ID turns the system invalid:
 * it writes as an empty record, is unequal even to itself, and leaves the info it is converted
 * into cleared.
 */
#include "definitionfixtures.h"
#include "recordfixtures.h"

#include "records/vertcoordsysdetails.h"
#include "values/transforminfo.h"
#include "values/vertcoordsysinfo.h"

#include <QtTest>

// Registering both types with QMetaType lets them be columns of QTest data tables and be read back
// with QFETCH.
Q_DECLARE_METATYPE(CVertCoordSysDetails)
Q_DECLARE_METATYPE(CVertCoordSysInfo)

namespace {

// Reference system that every test compares against. It fills every field, including a transform
// list from the transformList fixture and a nonzero EPSG code, so each optional XML element and
// description line is present.
CVertCoordSysDetails balticHeights()
{
    CVertCoordSysDetails system;
    system.name = QStringLiteral("Балтийская 1977");
    system.description = QStringLiteral("Нормальные высоты");
    system.shortName = QStringLiteral("БСВ-77");
    system.geoidId = QStringLiteral("EGM2008-RU");
    system.transformList = std::make_shared<CTransformListDetails>(transformList(4, QStringLiteral("BSV")));
    system.epsgCode = 5705;
    return system;
}

// The fixture builds a new shared transform list on each call, so an edit made through
// transformList here never reaches the system of another call or row.
template <class Change>
CVertCoordSysDetails changedSystem(Change change)
{
    CVertCoordSysDetails system = balticHeights();
    change(system);
    return system;
}

// The info is whatever toInfo copies from the fixture, so the info tests follow the conversion
// rather than a hand-built value.
CVertCoordSysInfo balticInfo()
{
    CVertCoordSysInfo info;
    balticHeights().toInfo(info);
    return info;
}

template <class Change>
CVertCoordSysInfo changedInfo(Change change)
{
    CVertCoordSysInfo info = balticInfo();
    change(info);
    return info;
}

} // namespace

class TestVertCoordSysDetails : public QObject
{
    Q_OBJECT

private slots:
    void xmlForm();
    void roundTrip();
    void reading();
    void invalidWithoutGeoid();
    void equality_data();
    void equality();
    void descriptions();
    void descriptionsWithoutTransforms();
    void toInfo();
    void infoEquality_data();
    void infoEquality();
};

// The written child tags are compared in exact order, and the transform list must end with its
// Transforms element. Clearing the list name and the EPSG code drops both the TransformList and
// EpsgCode elements: an unnamed list is not written, and a zero code counts as absent.
void TestVertCoordSysDetails::xmlForm()
{
    QDomDocument document;
    const QDomElement element = balticHeights().toXml(document, QStringLiteral("vertcoordsys"));
    QCOMPARE(childTags(element), (QStringList{"Name", "Description", "ShortName", "GeoidID",
                                              "TransformList", "EpsgCode"}));
    QCOMPARE(childTags(element.firstChildElement(QStringLiteral("TransformList"))).last(),
             QStringLiteral("Transforms"));

    const CVertCoordSysDetails unnamedList =
        changedSystem([](CVertCoordSysDetails& s) { s.transformList->name.clear(); s.epsgCode = 0; });
    QCOMPARE(childTags(unnamedList.toXml(document, QStringLiteral("vertcoordsys"))),
             (QStringList{"Name", "Description", "ShortName", "GeoidID"}));
}

// The global fixture is qualified with :: so the call does not resolve to this slot of the same
// name. The flag it receives is checked before the copy is compared by equality and by its written
// XML text.
void TestVertCoordSysDetails::roundTrip()
{
    bool read = false;
    const CVertCoordSysDetails copy = ::roundTrip(balticHeights(), &read);
    QVERIFY(read);
    QVERIFY(copy == balticHeights());
    QCOMPARE(xmlText(copy), xmlText(balticHeights()));
    // Parameter 7 of the first transform must come back as the exact text "0.35", not as a
    // reformatted number.
    QCOMPARE(copy.transformList->transforms.at(0).paramValues.value(7).value, QStringLiteral("0.35"));
    QCOMPARE(copy.kindName(), QStringLiteral("vertcoordsys"));
}

// The input repeats TransformList, adds a lowercase geoidID and gives a non-numeric EpsgCode. The
// checks show that neither the second, unnamed list nor the lowercase tag replaces what was read
// first, and that the bad code reads as 0.
void TestVertCoordSysDetails::reading()
{
    CVertCoordSysDetails system;
    QVERIFY(readXml(system, QStringLiteral(
        "<v><Name>H</Name><GeoidID>G</GeoidID><TransformList><Name>L</Name></TransformList>"
        "<TransformList><Description>no name</Description></TransformList>"
        "<geoidID>other</geoidID><EpsgCode>x</EpsgCode></v>")));
    QCOMPARE(system.geoidId, QStringLiteral("G"));
    QVERIFY(system.transformList);
    QCOMPARE(system.transformList->name, QStringLiteral("L"));
    QCOMPARE(system.epsgCode, 0);

    // A record without GeoidID fails to read, yet fields read before the failure, such as
    // shortName, stay set in the target.
    QVERIFY(!readXml(system, QStringLiteral("<v><Name>H</Name><ShortName>h</ShortName></v>")));
    QCOMPARE(system.shortName, QStringLiteral("h"));
}

// Because toInfo returns false and clears the info it was handed, a caller cannot keep a previous
// info when conversion fails.
void TestVertCoordSysDetails::invalidWithoutGeoid()
{
    const CVertCoordSysDetails system = changedSystem([](CVertCoordSysDetails& s) { s.geoidId.clear(); });
    QVERIFY(!system.isValid());
    QCOMPARE(xmlText(system), QStringLiteral("<record/>"));
    QVERIFY(!(system == system));
    CVertCoordSysInfo info = balticInfo();
    QVERIFY(!system.toInfo(info));
    QVERIFY(info.name.empty());
    QVERIFY(!info.transform_list);
}

// Equality ignores a copied list with equal content and a trailing "[2]" on the name. Any change
// to the geoid, even blanks around it, and changes to the EPSG code, a missing list or a list
// built with another tag all make the systems unequal.
void TestVertCoordSysDetails::equality_data()
{
    QTest::addColumn<CVertCoordSysDetails>("other");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << balticHeights() << true;
    QTest::newRow("copy of the list") << changedSystem([](CVertCoordSysDetails& s) {
        s.transformList = std::make_shared<CTransformListDetails>(*s.transformList);
    }) << true;
    // A "[n]" suffix, like the "[1]" that storage adds to clashing names, does not affect
    // equality.
    QTest::newRow("numbered name")
        << changedSystem([](CVertCoordSysDetails& s) { s.name += QStringLiteral("[2]"); }) << true;
    QTest::newRow("geoid") << changedSystem([](CVertCoordSysDetails& s) { s.geoidId = "G"; }) << false;
    QTest::newRow("geoid with blanks around")
        << changedSystem([](CVertCoordSysDetails& s) { s.geoidId = " " + s.geoidId + " "; }) << false;
    QTest::newRow("EPSG code") << changedSystem([](CVertCoordSysDetails& s) { s.epsgCode = 0; }) << false;
    QTest::newRow("no list")
        << changedSystem([](CVertCoordSysDetails& s) { s.transformList.reset(); }) << false;
    QTest::newRow("other list") << changedSystem([](CVertCoordSysDetails& s) {
        s.transformList = std::make_shared<CTransformListDetails>(transformList(4, "BSV2"));
    }) << false;
}

void TestVertCoordSysDetails::equality()
{
    QFETCH(CVertCoordSysDetails, other);
    QFETCH(bool, equal);
    QCOMPARE(balticHeights() == other, equal);
    QCOMPARE(other == balticHeights(), equal);
}

// treeLines gives the indented tree: the top fields first, then a transforms group whose entries
// are indented by two and four spaces, and last an export group holding the EPSG code. infoText
// flattens the same data into one newline-ended line per field, and the group heading there has ":
// " followed by an empty value.
void TestVertCoordSysDetails::descriptions()
{
    const QStringList lines = treeLines(balticHeights());
    QCOMPARE(lines.mid(0, 6), (QStringList{"Название: Балтийская 1977", "Описание: Нормальные высоты",
                                           "Краткое название: БСВ-77",
                                           "Идентификатор модели геоида: EGM2008-RU",
                                           "Преобразования", "  Название: Список BSV"}));
    QVERIFY(lines.contains(QStringLiteral("    Сдвиг БСВ: Сдвиг высот")));
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"Экспорт", "  Код EPSG (GeoTIFF): 5705"}));
    QCOMPARE(balticHeights().infoText(),
             QStringLiteral("Название: Балтийская 1977\nОписание: Нормальные высоты\n"
                            "Краткое название: БСВ-77\nИдентификатор модели геоида: EGM2008-RU\n"
                            "Преобразования: \n    Сдвиг БСВ: Сдвиг высот\n"
                            "Код EPSG (GeoTIFF): 5705\n"));
}

// Empty groups and empty fields produce no lines at all. The list still has its name here, yet
// with no transforms neither the group heading nor the list name is printed.
void TestVertCoordSysDetails::descriptionsWithoutTransforms()
{
    const CVertCoordSysDetails system = changedSystem([](CVertCoordSysDetails& s) {
        s.transformList->transforms.clear();
        s.epsgCode = 0;
        s.description.clear();
    });
    QCOMPARE(treeLines(system), (QStringList{"Название: Балтийская 1977", "Краткое название: БСВ-77",
                                             "Идентификатор модели геоида: EGM2008-RU"}));
    QCOMPARE(system.infoText(), QStringLiteral("Название: Балтийская 1977\nКраткое название: БСВ-77\n"
                                               "Идентификатор модели геоида: EGM2008-RU\n"));
}

// A full conversion copies the names, geoid and EPSG code, plus a list with one transform that
// keeps the string value of parameter 7.
void TestVertCoordSysDetails::toInfo()
{
    CVertCoordSysInfo info;
    QVERIFY(balticHeights().toInfo(info));
    QCOMPARE(info.name, std::string("Балтийская 1977"));
    QCOMPARE(info.short_name, std::string("БСВ-77"));
    QCOMPARE(info.geoid, std::string("EGM2008-RU"));
    QCOMPARE(info.epsg, 5705);
    QVERIFY(info.transform_list);
    QCOMPARE(info.transform_list->transforms.size(), std::size_t(1));
    QCOMPARE(info.transform_list->transforms.at(0).param_values.at(7).value, std::string("0.35"));

    // The info still holds a list from the first conversion, so the missing list afterwards shows
    // that toInfo overwrites the info rather than merging into it.
    QVERIFY(changedSystem([](CVertCoordSysDetails& s) { s.transformList.reset(); }).toInfo(info));
    QVERIFY(!info.transform_list);

    // A unit whose name has been emptied makes the list conversion fail. That fails the whole
    // toInfo and clears the info, its geoid included.
    const CVertCoordSysDetails brokenList = changedSystem([](CVertCoordSysDetails& s) {
        s.transformList = std::make_shared<CTransformListDetails>(transformList(4, "BSV"));
        s.transformList->transforms[0].paramValues[7].unit = arcSecond();
        s.transformList->transforms[0].paramValues[7].unit->name.clear();
    });
    QVERIFY(!brokenList.toInfo(info));
    QVERIFY(info.geoid.empty());
    QVERIFY(!info.transform_list);
}

// Description, short name, EPSG code, geoid, list presence and list identifier each take part in
// info equality. A cleared info does not equal the fixture.
void TestVertCoordSysDetails::infoEquality_data()
{
    QTest::addColumn<CVertCoordSysInfo>("other");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << balticInfo() << true;
    QTest::newRow("copy") << CVertCoordSysInfo(balticInfo()) << true;
    QTest::newRow("description")
        << changedInfo([](CVertCoordSysInfo& i) { i.description = "d"; }) << false;
    QTest::newRow("short name") << changedInfo([](CVertCoordSysInfo& i) { i.short_name.clear(); }) << false;
    QTest::newRow("EPSG code") << changedInfo([](CVertCoordSysInfo& i) { i.epsg = 1; }) << false;
    QTest::newRow("no list") << changedInfo([](CVertCoordSysInfo& i) { i.transform_list.reset(); }) << false;
    QTest::newRow("other list") << changedInfo([](CVertCoordSysInfo& i) {
        i.transform_list = std::make_shared<CTransformListInfo>(*i.transform_list);
        i.transform_list->identifier = "X";
    }) << false;
    QTest::newRow("no geoid") << changedInfo([](CVertCoordSysInfo& i) { i.geoid.clear(); }) << false;
    QTest::newRow("cleared") << changedInfo([](CVertCoordSysInfo& i) { i.clear(); }) << false;
}

// The last checks pin two edge cases. Infos without lists compare equal to their copies, but
// default-constructed infos, whose geoid is empty, never compare equal, even to each other.
void TestVertCoordSysDetails::infoEquality()
{
    QFETCH(CVertCoordSysInfo, other);
    QFETCH(bool, equal);
    QCOMPARE(balticInfo() == other, equal);
    QCOMPARE(other == balticInfo(), equal);

    CVertCoordSysInfo withoutLists = balticInfo();
    withoutLists.transform_list.reset();
    QVERIFY(withoutLists == CVertCoordSysInfo(withoutLists));
    QVERIFY(!(CVertCoordSysInfo() == CVertCoordSysInfo()));
}

QTEST_MAIN(TestVertCoordSysDetails)
#include "test_vertcoordsysdetails.moc"
