/*
 * Stores CCoordSysDetails records in the test database and reads them back. The tests check that a
 * stored system is found again instead of stored twice, that links such as datum, meridian,
 * projection and units are shared between systems, that transform lists belong to each system row,
 * and that a refused insert writes nothing. Fixtures are built with storedFormatDegree() and
 * withStoredDefinitions(), and round-trip tests expect records read back to compare equal to them.
 * The stored() helper, changes() and rowCounts() let each test prove that a repeated insert wrote
 * nothing: the returned key, the found flag, the table counts and the connection's change count
 * are compared before and after.
 */
#include "definitionfixtures.h"
#include "recordfixtures.h"
#include "storagefixture.h"

#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"
#include "records/detailsdocument.h"
#include "records/ellipsoidstorage.h"
#include "records/primemeridianstorage.h"
#include "records/storagereadcheck.h"
#include "records/transformliststorage.h"
#include "records/wkt/wktparser.h"

#include "database/codetablestypes.h"
#include "database/tablecatalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets QTest data tables hold whole records.
Q_DECLARE_METATYPE(CCoordSysDetails)

namespace {

std::shared_ptr<CPrimeMeridianDetails> storedGreenwich()
{
    // Greenwich with its unit replaced by storedFormatDegree(). Every fixture here that links a
    // meridian uses this one.
    auto meridian = std::make_shared<CPrimeMeridianDetails>(greenwich());
    meridian->unit = storedFormatDegree();
    return meridian;
}

// A transform list whose list and transform names no other row holds.
std::shared_ptr<CTransformListDetails> ownList(int scope, const QString& identifier)
{
    // The scope number goes into both the list name and each transform name, so lists built with
    // different scopes never share a name.
    auto list = std::make_shared<CTransformListDetails>(withStoredDefinitions(transformList(scope, identifier)));
    list->name = QStringLiteral("Собственный список %1").arg(scope);
    for (CTransformDetails& transform : list->transforms)
        transform.name = QStringLiteral("Собственное преобразование %1").arg(scope);
    return list;
}

// Keeps the plain type and the type record's code equal. The failure rows below change only one of
// them and expect a refusal.
CCoordSysDetails system(int type, const QString& name)
{
    CCoordSysDetails record;
    record.name = name;
    record.type = type;
    record.coordSysType.setCode(type);
    return record;
}

CCoordSysDetails wgs84Geodetic()
{
    // A geodetic system with no datum or ellipsoid link: only a meridian, units, two axis
    // abbreviations and an EPSG code.
    CCoordSysDetails record = system(CoordSysGeodetic, QStringLiteral("WGS 84 (географические)"));
    record.primeMeridian = storedGreenwich();
    record.angleUnit = storedFormatDegree();
    record.heightUnit = metre();
    record.coord1Abbr = QStringLiteral("B");
    record.coord2Abbr = QStringLiteral("L");
    record.epsgCode = 4326;
    return record;
}

// Gauss-Kruger zone 7 on Pulkovo 1942 with every kind of link: its own transform list, a
// pairwise list and a vertical system.
CCoordSysDetails gaussKruger7()
{
    CCoordSysDetails record = system(CoordSysProjected, QStringLiteral("СК-42, зона 7"));
    record.description = QStringLiteral("Гаусс-Крюгер");
    record.shortName = QStringLiteral("СК-42/7");
    record.datum = std::make_shared<CDatumDetails>(datumFromFile(QStringLiteral("pulkovo1942.xml")));
    // Loops over pointers to both shift vectors and replaces each list element in place with its
    // withStoredDefinitions copy.
    for (auto* lists : {&record.datum->geographicDatumShifts, &record.datum->verticalDatumShifts}) {
        for (auto& list : *lists)
            list = std::make_shared<CTransformListDetails>(withStoredDefinitions(*list));
    }
    record.primeMeridian = storedGreenwich();
    CMapProjDetails projection = gaussKrugerZone7();
    projection.angleUnit = storedFormatDegree();
    // The projection and the system each carry their own axis swap.
    projection.swapCoords = 1;
    record.mapProjection = std::make_shared<CMapProjDetails>(projection);
    record.swapCoords = true;
    record.lengthUnit = metre();
    record.heightUnit = metre();
    record.coord1Abbr = QStringLiteral("X");
    record.coord2Abbr = QStringLiteral("Y");
    record.coord3Abbr = QStringLiteral("H");
    record.coord1Desc = QStringLiteral("Север");
    record.epsgCode = 28407;
    // Three transform lists in all: the own list with an empty identifier, the pairwise list keyed
    // and identified "MSK50", and the vertical system's list. Scopes 1, 2 and 4 keep their names
    // apart.
    record.transformList = ownList(1, QString());
    record.pairwiseTransforms.insert(QStringLiteral("MSK50"), ownList(2, QStringLiteral("MSK50")));
    auto vertical = std::make_shared<CVertCoordSysDetails>();
    vertical->name = QStringLiteral("Балтийская 1977");
    vertical->geoidId = QStringLiteral("EGM2008");
    vertical->transformList = ownList(4, QStringLiteral("BSV"));
    record.vertCoordSys = vertical;
    return record;
}

CCoordSysDetails topocentric()
{
    CCoordSysDetails record = system(CoordSysTopocentric, QStringLiteral("Площадка"));
    // Origin and azimuth are degree-minute-second texts separated by spaces; the azimuth unit uses
    // storedFormatDegree(3).
    record.originCoord1 = QStringLiteral("55 45 00");
    record.originCoord2 = QStringLiteral("37 37 00");
    record.originCoord3 = QStringLiteral("150");
    record.originAngleUnit = storedFormatDegree();
    record.originLengthUnit = metre();
    record.azimuth = QStringLiteral("12 30 00");
    record.azimuthUnit = storedFormatDegree(3);
    record.positiveLongitude = true;
    record.lengthUnit = metre();
    return record;
}

CCoordSysDetails fromWktFile(const QString& name)
{
    // TESTDATA_DIR is a string literal joined at compile time. A missing file stops the whole run
    // with qFatal.
    QFile file(QStringLiteral(TESTDATA_DIR "/wkt/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(name));
    CCoordSysDetails record;
    // parseWkt returns an owning pointer, and fromWkt gets the raw pointer while that temporary
    // still lives. Callers check isValid on the result.
    record.fromWkt(parseWkt(QString::fromUtf8(file.readAll())).get());
    return record;
}

CCoordSysDetails readBack(const CCoordSysDetails& record)
{
    CCoordSysDetails copy;
    // Sends the record through XML text with root tag coordsys instead of copying it.
    readXml(copy, xmlText(record, QStringLiteral("coordsys")));
    return copy;
}

int stored(const CCoordSysDetails& record, bool alwaysInsert = false, bool* found = nullptr)
{
    QString error;
    // alwaysInsert forces a new row even when an equal system is stored. found, when given,
    // reports whether an existing row was returned. A NoValue key is logged with the storage error
    // and still returned, so the test can check it.
    const int key = insertCoordSysDetails(record, alwaysInsert, found, &error);
    if (key == NoValue)
        qWarning("not stored: %s", qPrintable(error));
    return key;
}

// Rows changed on the connection so far.
int changes()
{
    // SQLite's total_changes() counts every row inserted, updated or deleted on the connection. An
    // unchanged count after a call proves the call wrote nothing.
    return CTestDatabase::value(QStringLiteral("SELECT total_changes();")).toInt();
}

// The key under which the coordinate system of the exchange file is stored, as an import of
// the file stores it; NoValue when the file holds none or it is not stored.
int importedFrom(const QString& path, bool* found)
{
    QList<QDomElement> elements;
    CCoordSysDetails record;
    // The file must hold exactly one coordinate-system element. With none or several, the function
    // returns NoValue without storing anything.
    if (!readDetailsElements(path, record.kindName(), elements) || elements.size() != 1
        || !record.fromXml(elements.first()))
        return NoValue;
    return stored(record, false, found);
}

} // namespace

class TestCoordSysStorage : public CStorageTestCase
{
    Q_OBJECT

private slots:
    void typesFoundByCode();
    void typeStoredWhenItsCodeIsFree();
    void roundTrip_data();
    void roundTrip();
    void missingLinksWriteNull();
    void importedTwiceFromWktAndXml_data();
    void importedTwiceFromWktAndXml();
    void codeTableTextsOfTheFileDoNotMatter_data();
    void codeTableTextsOfTheFileDoNotMatter();
    void systemsOnOneDatumShareItsRow();
    void duplicateMakesOwnedRowsAndReusesLinked();
    void readMissingKeyLeavesRecord();
    void readFailsWithoutLinkedRecord_data();
    void readFailsWithoutLinkedRecord();
    void pairwiseListsByIdentifier();
    void namesTakenByOtherRows_data();
    void namesTakenByOtherRows();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void faultsRefusedAlthoughAnEqualSystemIsStored_data();
    void faultsRefusedAlthoughAnEqualSystemIsStored();
};

void TestCoordSysStorage::typesFoundByCode()
{
    CCoordSysTypeDetails type;
    QVERIFY(readCoordSysTypeDetails(CoordSysProjected, type));
    CCoordSysTypeDetails builtIn;
    builtIn.setCode(CoordSysProjected);
    QVERIFY(type == builtIn);

    const auto before = rowCounts();
    type.name = QStringLiteral("Другое название");
    // Find and insert match by code alone. A changed name still yields the projected code, and
    // insert adds no row.
    QCOMPARE(findCoordSysTypeDetails(type), int(CoordSysProjected));
    QCOMPARE(insertCoordSysTypeDetails(type), int(CoordSysProjected));
    // No row has code 2, so find and insert both return NoValue, insert gives an error text and
    // the row counts stay the same.
    type.code = 2;
    QCOMPARE(findCoordSysTypeDetails(type), int(NoValue));
    QString error;
    QCOMPARE(insertCoordSysTypeDetails(type, &error), int(NoValue));
    QVERIFY(!error.isEmpty());
    QCOMPARE(rowCounts(), before);

    CCoordSysTypeDetails untouched;
    untouched.name = QStringLiteral("как было");
    // A failed read leaves the target untouched, its name included.
    QVERIFY(!readCoordSysTypeDetails(2, untouched));
    QCOMPARE(untouched.name, QStringLiteral("как было"));
}

void TestCoordSysStorage::typeStoredWhenItsCodeIsFree()
{
    // Deleting the row frees code 6. Insert then stores the record under its own code rather than
    // under a new key.
    QVERIFY(CTestDatabase::exec(QStringLiteral("DELETE FROM coordsystype WHERE code=6;")));
    CCoordSysTypeDetails type;
    type.setCode(CoordSysTopocentric);
    // An apostrophe, double quotes and a %1 placeholder in the name must be stored and read back
    // exactly as written.
    type.name = QStringLiteral("Д'Аламбер \"%1\"");
    QCOMPARE(insertCoordSysTypeDetails(type), int(CoordSysTopocentric));
    CCoordSysTypeDetails read;
    QVERIFY(readCoordSysTypeDetails(CoordSysTopocentric, read));
    QVERIFY(read == type);
}

void TestCoordSysStorage::roundTrip_data()
{
    QTest::addColumn<CCoordSysDetails>("record");

    QTest::newRow("projected with every kind of link") << gaussKruger7();
    QTest::newRow("geodetic") << wgs84Geodetic();
    QTest::newRow("topocentric") << topocentric();
    for (const QString& name : awkwardNames()) {
        CCoordSysDetails awkward = wgs84Geodetic();
        awkward.name = name;
        awkward.description = name;
        // Only the first 16 characters of the awkward name go into the abbreviation.
        awkward.coord1Abbr = name.left(16);
        QTest::newRow(qPrintable(name)) << awkward;
    }
}

void TestCoordSysStorage::roundTrip()
{
    QFETCH(CCoordSysDetails, record);
    QVERIFY(record.isValid());
    // found starts as true, so the check below proves that the insert cleared it.
    bool found = true;
    const int key = stored(record, false, &found);
    QVERIFY(key != NoValue);
    QVERIFY(!found);

    CCoordSysDetails read;
    QVERIFY(readCoordSysDetails(key, read));
    QVERIFY(read == record);
    QCOMPARE(read.name, record.name);
    QCOMPARE(read.pairwiseTransforms.keys(), record.pairwiseTransforms.keys());
    QCOMPARE(findCoordSysDetails(record), key);

    // A second insert of the record and an insert of its read-back copy both find the row. The
    // unchanged total_changes proves that neither wrote, not even an update.
    const int before = changes();
    QCOMPARE(stored(record, false, &found), key);
    QVERIFY(found);
    QCOMPARE(stored(read), key);
    QCOMPARE(changes(), before);
}

void TestCoordSysStorage::missingLinksWriteNull()
{
    // A geocentric system with only a name and a type: no link is set, so every link column, the
    // EPSG code and the text columns are NULL.
    CCoordSysDetails record = system(CoordSysGeocentric, QStringLiteral("Геоцентрическая"));
    const int key = stored(record);
    QVERIFY(key != NoValue);

    // The AND chain yields 1 only when every listed column is NULL.
    const QVariant nulls = CTestDatabase::value(
        QStringLiteral("SELECT datum IS NULL AND ellipsoid IS NULL AND prime_meridian IS NULL AND map_proj IS NULL "
                       "AND length_unit IS NULL AND height_unit IS NULL AND epsg IS NULL AND coord1_abbr IS NULL "
                       "AND azimuth IS NULL FROM coordsys WHERE autokey=?;"),
        {key});
    QCOMPARE(nulls.toInt(), 1);
}

void TestCoordSysStorage::importedTwiceFromWktAndXml_data()
{
    QTest::addColumn<QString>("file");

    QTest::newRow("geographic") << "geographic_wgs84.wkt";
    QTest::newRow("Gauss-Kruger, northing first") << "pulkovo_1942_gk_zone_7.wkt";
    QTest::newRow("UTM") << "utm_zone_33n.wkt";
}

void TestCoordSysStorage::importedTwiceFromWktAndXml()
{
    QFETCH(QString, file);
    // The same system arrives three ways: a first WKT import stores it, while a second WKT import
    // and the stored row read, sent through XML and stored again must all find the same key.
    const CCoordSysDetails record = fromWktFile(file);
    QVERIFY(record.isValid());
    bool found = true;
    const int key = stored(record, false, &found);
    QVERIFY(key != NoValue);
    QVERIFY(!found);
    const auto before = rowCounts();
    const int changed = changes();

    QCOMPARE(stored(fromWktFile(file), false, &found), key);
    QVERIFY(found);
    CCoordSysDetails read;
    QVERIFY(readCoordSysDetails(key, read));
    found = false;
    QCOMPARE(stored(readBack(read), false, &found), key);
    QVERIFY(found);
    // Both the table counts and the connection's change count stay the same, so none of the later
    // imports wrote.
    QCOMPARE(rowCounts(), before);
    QCOMPARE(changes(), changed);
}

void TestCoordSysStorage::codeTableTextsOfTheFileDoNotMatter_data()
{
    QTest::addColumn<CCoordSysDetails>("record");
    // Builds a geodetic record with a decimal angle format and an own transform list, then lets
    // each row change the texts of one code-table record.
    const auto changed = [](const auto& change) {
        CCoordSysDetails record = wgs84Geodetic();
        record.angleUnit = storedFormatDegree(AngleFormatDecimal);
        record.transformList = ownList(1, QString());
        change(record);
        return record;
    };
    QTest::newRow("angle format") << changed([](CCoordSysDetails& r) {
        r.angleUnit->angleFormat->name = QStringLiteral("Десятичные градусы");
    });
    QTest::newRow("transform type") << changed([](CCoordSysDetails& r) {
        r.transformList->transforms[0].transformType.name = QStringLiteral("Другое название");
        r.transformList->transforms[0].transformType.description = QStringLiteral("Другое описание");
    });
    QTest::newRow("coordinate system type") << changed([](CCoordSysDetails& r) {
        r.coordSysType.name = QStringLiteral("Географическая");
    });
}

// An exchange file whose code-table records carry other texts than the database's for their
// codes: imported twice, its system is stored once and nothing is stored under a new name.
void TestCoordSysStorage::codeTableTextsOfTheFileDoNotMatter()
{
    QFETCH(CCoordSysDetails, record);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("system.xml"));
    // The record goes to a real exchange file, so importedFrom reads it back through
    // readDetailsElements and fromXml.
    QVERIFY(writeDetailsDocument(path, record, record.kindName()));
    bool found = true;
    const int key = importedFrom(path, &found);
    QVERIFY(key != NoValue);
    QVERIFY(!found);
    const auto before = rowCounts();

    QCOMPARE(importedFrom(path, &found), key);
    QVERIFY(found);
    QCOMPARE(rowCounts(), before);
}

void TestCoordSysStorage::systemsOnOneDatumShareItsRow()
{
    const int geographic = stored(fromWktFile(QStringLiteral("geographic_wgs84.wkt")));
    const int utm33 = stored(fromWktFile(QStringLiteral("utm_zone_33n.wkt")));
    const int utm37 = stored(fromWktFile(QStringLiteral("utm_zone_37n.wkt")));
    QVERIFY(geographic != NoValue && utm33 != NoValue && utm37 != NoValue);
    // The three systems get three different keys but share one row each in datum, datumshift,
    // ellipsoid and primemeridian. Only the two UTM zones add projection rows.
    QCOMPARE(QSet<int>({geographic, utm33, utm37}).size(), 3);

    const auto counts = rowCounts();
    QCOMPARE(counts["datum"], 1);
    QCOMPARE(counts["datumshift"], 1);
    QCOMPARE(counts["ellipsoid"], 1);
    QCOMPARE(counts["primemeridian"], 1);
    QCOMPARE(counts["mapproj"], 2);
    // Every coordinate-system row points at the same datum row.
    QCOMPARE(CTestDatabase::column(QStringLiteral("SELECT DISTINCT datum FROM coordsys;")).size(), 1);
}

void TestCoordSysStorage::duplicateMakesOwnedRowsAndReusesLinked()
{
    const CCoordSysDetails record = gaussKruger7();
    const int key = stored(record);
    const auto before = rowCounts();

    bool found = true;
    // alwaysInsert stores a second row although the record is already stored. The copy's name gets
    // "[1]" appended, and found stays false.
    const int copy = stored(record, true, &found);
    QVERIFY(copy != NoValue && copy != key);
    QVERIFY(!found);
    QCOMPARE(CTestDatabase::value(QStringLiteral("SELECT name FROM coordsys WHERE autokey=?;"), {copy}).toString(),
             record.name + QStringLiteral("[1]"));

    auto after = rowCounts();
    QCOMPARE(after["coordsys"], before["coordsys"] + 1);
    // Two new transform lists appear, the copy's own list and its pairwise list. The vertical
    // system's list is not copied.
    QCOMPARE(after["transformlist"], before["transformlist"] + 2);
    // Owned tables are set back to their earlier counts, so the comparison shows that every other
    // table gained no row.
    for (const char* owned : {"coordsys", "transformlist", "transform", "transformparamvalue"})
        after[owned] = before[owned];
    QCOMPARE(after, before);

    CCoordSysDetails original;
    CCoordSysDetails read;
    QVERIFY(readCoordSysDetails(key, original));
    QVERIFY(readCoordSysDetails(copy, read));
    // Linked records read through the copy equal those read through the original.
    QVERIFY(*read.datum == *original.datum && *read.mapProjection == *original.mapProjection
            && *read.vertCoordSys == *original.vertCoordSys);
    // The copied own list also gets a numbered name, while the pairwise keys stay the same.
    QCOMPARE(read.transformList->name, record.transformList->name + QStringLiteral("[1]"));
    QCOMPARE(read.pairwiseTransforms.keys(), record.pairwiseTransforms.keys());
    // find still returns the original row, not the copy.
    QCOMPARE(findCoordSysDetails(record), key);
}

void TestCoordSysStorage::readMissingKeyLeavesRecord()
{
    CCoordSysDetails record = wgs84Geodetic();
    // No row has this key, and a failed read must leave the record as it was.
    QVERIFY(!readCoordSysDetails(12345, record));
    QVERIFY(record == wgs84Geodetic());
    // The name is compared on its own, because equal records may still differ by a numbered suffix
    // on the name.
    QCOMPARE(record.name, wgs84Geodetic().name);
}

void TestCoordSysStorage::readFailsWithoutLinkedRecord_data()
{
    QTest::addColumn<QString>("column");

    for (const char* column : {"datum", "prime_meridian", "map_proj", "transform_list", "vert_coordsys",
                               "height_unit"})
        QTest::newRow(column) << column;
}

void TestCoordSysStorage::readFailsWithoutLinkedRecord()
{
    QFETCH(QString, column);
    const CCoordSysDetails record = gaussKruger7();
    const int key = stored(record);
    // Points the column, in every coordsys row, at a key that no row holds.
    QVERIFY(CTestDatabase::exec(QString("UPDATE coordsys SET %1=9999;").arg(column)));

    CCoordSysDetails read;
    QVERIFY(!readCoordSysDetails(key, read));
    // The read fails, yet the name from the row is already in the target.
    QCOMPARE(read.name, record.name);
    QVERIFY(CTestDatabase::exec(QString("UPDATE coordsys SET %1=NULL;").arg(column)));
    // With NULL instead, only the own transform list and the vertical system are optional. The
    // read then succeeds for those two and still fails for a NULL datum, meridian, projection or
    // height unit.
    QCOMPARE(readCoordSysDetails(key, read), column == "transform_list" || column == "vert_coordsys");
}

// An identifier stands once among the lists of a system: a second list of it is not stored, and
// one written past the storage makes the system refuse to read, naming both lists.
void TestCoordSysStorage::pairwiseListsByIdentifier()
{
    const int key = stored(gaussKruger7());
    // Spaces around the identifier are ignored in the comparison, so it clashes with the stored
    // "MSK50", and the refusal names the list that already holds it.
    CTransformListDetails later = *ownList(2, QStringLiteral(" MSK50 "));
    later.name = QStringLiteral("Позже добавленный");
    QString refusal;
    // The lambda copies the error text out, so the exact refusal can be compared after
    // verifyInsertFails.
    verifyInsertFails([&](QString* error) {
        const int inserted = TransformListStorage::InsertDetails(later, key, QStringLiteral("coordsys"), error);
        refusal = *error;
        return inserted;
    });
    QCOMPARE(refusal, QStringLiteral("Идентификатор «MSK50» уже задан в преобразованиях системы координат: "
                                     "«Собственный список 2»"));
    later.identifier = QStringLiteral("MSK50-2");
    // A different identifier is accepted, so the system now has two pairwise lists.
    QVERIFY(TransformListStorage::InsertDetails(later, key, QStringLiteral("coordsys")) != NoValue);

    CCoordSysDetails read;
    QVERIFY(readCoordSysDetails(key, read));
    QCOMPARE(read.pairwiseTransforms.size(), 2);
    // The raw UPDATE bypasses storage and gives the second list an identifier with a trailing
    // space. Read then sees two lists with the same trimmed identifier.
    QVERIFY(CTestDatabase::exec(QStringLiteral("UPDATE transformlist SET identifier='MSK50 ' WHERE name=?;"),
                                {later.name}));
    // The check object is made before the read so it can report why the read failed; its reason
    // names both lists.
    const CStorageReadCheck check;
    CCoordSysDetails repeated;
    QVERIFY(!readCoordSysDetails(key, repeated));
    QCOMPARE(check.reason(repeated),
             QStringLiteral("идентификатор «MSK50» задан повторно в преобразованиях системы координат: "
                            "«Собственный список 2» и «Позже добавленный»"));

    // An empty identifier on a pairwise list also makes the read fail.
    QVERIFY(CTestDatabase::exec(QStringLiteral("UPDATE transformlist SET identifier='' WHERE name=?;"),
                                {later.name}));
    CCoordSysDetails withoutIdentifier;
    QVERIFY(!readCoordSysDetails(key, withoutIdentifier));
}

void TestCoordSysStorage::namesTakenByOtherRows_data()
{
    QTest::addColumn<QString>("taken");
    QTest::newRow("transform list and transform") << "transforms";
    QTest::newRow("ellipsoid") << "ellipsoid";
    QTest::newRow("prime meridian") << "meridian";
}

// A record stored under a numbered name reads back equal, is found again and is not
// stored again.
void TestCoordSysStorage::namesTakenByOtherRows()
{
    QFETCH(QString, taken);
    const CCoordSysDetails record = gaussKruger7();
    // Each branch first stores a different record under the name that one part of the fixture will
    // need, with one field changed.
    if (taken == "transforms") {
        CTransformListDetails other = *record.transformList;
        other.description = QStringLiteral("Другой список");
        QVERIFY(TransformListStorage::InsertDetails(other, NoValue, QString()) != NoValue);
    } else if (taken == "ellipsoid") {
        CEllipsoidDetails other = *record.datum->ellipsoid;
        other.majorSemiAxis = QStringLiteral("6378000");
        QVERIFY(EllipsoidStorage::InsertDetails(other, true) != NoValue);
    } else {
        CPrimeMeridianDetails other = *record.primeMeridian;
        other.longitude = QStringLiteral("2.337229167");
        QVERIFY(PrimeMeridianStorage::InsertDetails(other, true) != NoValue);
    }
    const int key = stored(record);
    QVERIFY(key != NoValue);
    CCoordSysDetails read;
    QVERIFY(readCoordSysDetails(key, read));
    QVERIFY(read == record);
    QCOMPARE(findCoordSysDetails(record), key);

    const auto before = rowCounts();
    bool found = false;
    // A repeated insert of the record and an insert of its read-back copy both find the row and
    // add nothing.
    QCOMPARE(stored(record, false, &found), key);
    QVERIFY(found);
    QCOMPARE(stored(read), key);
    QCOMPARE(rowCounts(), before);
}

void TestCoordSysStorage::failuresWriteNothing_data()
{
    QTest::addColumn<CCoordSysDetails>("record");
    QTest::addColumn<int>("failingTable");

    CCoordSysDetails noType = wgs84Geodetic();
    noType.type = 0;
    // A failingTable of 0 marks a record refused on its own. Other rows name a table where
    // verifyInsertFails makes an otherwise valid insert fail.
    QTest::newRow("not valid") << noType << 0;
    CCoordSysDetails otherType = gaussKruger7();
    otherType.type = CoordSysGeodetic;
    // The type record stays projected while the plain type says geodetic.
    QTest::newRow("projected type record, geodetic type") << otherType << 0;
    CCoordSysDetails otherCode = topocentric();
    otherCode.type = CoordSysGeodetic;
    QTest::newRow("type of another type record") << otherCode << 0;
    CCoordSysDetails badUnit = topocentric();
    badUnit.azimuthUnit = std::make_shared<CUnitDetails>(*badUnit.azimuthUnit);
    // A cleared factor makes the linked azimuth unit invalid.
    badUnit.azimuthUnit->factorB.clear();
    QTest::newRow("linked unit not valid") << badUnit << 0;
    QTest::newRow("coordinate system row fails") << gaussKruger7() << int(TableCoordSys);
    QTest::newRow("transform list rows fail") << gaussKruger7() << int(TableTransformList);
    QTest::newRow("projection values fail") << gaussKruger7() << int(TableMapProjParamValue);
}

void TestCoordSysStorage::failuresWriteNothing()
{
    QFETCH(CCoordSysDetails, record);
    QFETCH(int, failingTable);
    bool found = true;
    // found starts as true and must be cleared even though the insert fails.
    verifyInsertFails([&](QString* error) { return insertCoordSysDetails(record, false, &found, error); },
                      failingTable);
    QVERIFY(!found);
    // Repeated with alwaysInsert and with no found pointer, which insert accepts.
    verifyInsertFails([&](QString* error) { return insertCoordSysDetails(record, true, nullptr, error); });
}

void TestCoordSysStorage::faultsRefusedAlthoughAnEqualSystemIsStored_data()
{
    QTest::addColumn<CCoordSysDetails>("record");
    QTest::addColumn<QString>("reason");
    // The first transform of the list gets a type record of another code than its type.
    const auto contradicted = [](const std::shared_ptr<CTransformListDetails>& list) {
        auto copy = std::make_shared<CTransformListDetails>(*list);
        CTransformDetails& transform = copy->transforms[0];
        // x % 3 + 1 never equals x for a non-negative code: 1 goes to 2, 2 to 3, 3 to 1, and any
        // code from 4 up maps into 1..3, below itself. So the type record always contradicts the
        // transform's type.
        transform.transformType = transformType(transform.typeCode % 3 + 1);
        return copy;
    };
    const auto mismatch = [](const std::shared_ptr<CTransformListDetails>& list) {
        const CTransformDetails& transform = list->transforms.at(0);
        // The expected refusal is built from the transform's name, its type code and the now
        // different code of its type record.
        return QStringLiteral("Тип преобразования «%1» (%2) не совпадает с записью типа (%3)")
            .arg(transform.name)
            .arg(transform.typeCode)
            .arg(transform.transformType.code);
    };
    CCoordSysDetails ownList = gaussKruger7();
    ownList.transformList = contradicted(ownList.transformList);
    QTest::newRow("transform of its own list") << ownList << mismatch(ownList.transformList);
    CCoordSysDetails pairwise = gaussKruger7();
    pairwise.pairwiseTransforms.first() = contradicted(pairwise.pairwiseTransforms.first());
    QTest::newRow("transform of a pairwise list") << pairwise << mismatch(pairwise.pairwiseTransforms.first());
    CCoordSysDetails vertical = gaussKruger7();
    vertical.vertCoordSys = std::make_shared<CVertCoordSysDetails>(*vertical.vertCoordSys);
    vertical.vertCoordSys->transformList = contradicted(vertical.vertCoordSys->transformList);
    QTest::newRow("transform of the vertical system's list")
        << vertical << mismatch(vertical.vertCoordSys->transformList);
    // Pointers to members pick the horizontal or the vertical shift vector, so one loop body
    // covers both.
    for (const auto lists : {&CDatumDetails::geographicDatumShifts, &CDatumDetails::verticalDatumShifts}) {
        CCoordSysDetails datumList = gaussKruger7();
        datumList.datum = std::make_shared<CDatumDetails>(*datumList.datum);
        auto& list = ((*datumList.datum).*lists).first();
        list = contradicted(list);
        QTest::addRow("transform of a datum's list %s", lists == &CDatumDetails::geographicDatumShifts
                                                            ? "horizontal"
                                                            : "vertical")
            << datumList << mismatch(list);
    }
    CCoordSysDetails shift = gaussKruger7();
    shift.datum = std::make_shared<CDatumDetails>(*shift.datum);
    shift.datum->datumShift = std::make_shared<CDatumShiftDetails>(*shift.datum->datumShift);
    // 1e309 is beyond the range of double, so the parameter cannot be read in its unit. The reason
    // names the parameter, the shift and the unit.
    shift.datum->datumShift->rotationX = QStringLiteral("1e309");
    QTest::newRow("datum shift parameter beyond double")
        << shift
        << QStringLiteral("Параметр «Поворот вокруг оси X» преобразования датума «%1»: «1e309» не является числом "
                          "в единице «%2»")
               .arg(shift.datum->datumShift->name, shift.datum->datumShift->angleUnit->name);
}

// A system equal to a stored one as the records compare, whose transform's type record
// contradicts its type or whose datum shift parameter its unit does not read, is refused with
// the reason and is not found.
void TestCoordSysStorage::faultsRefusedAlthoughAnEqualSystemIsStored()
{
    QFETCH(CCoordSysDetails, record);
    QFETCH(QString, reason);
    const int key = stored(gaussKruger7());
    QVERIFY(key != NoValue);
    CCoordSysDetails read;
    QVERIFY(readCoordSysDetails(key, read));
    // The faulty record still compares equal to the stored one, yet with either flag the insert
    // must refuse it with the reason, leave found false and add no row.
    QVERIFY(record == read);
    const auto before = rowCounts();
    for (const bool alwaysInsert : {false, true}) {
        bool found = true;
        QString error;
        QCOMPARE(insertCoordSysDetails(record, alwaysInsert, &found, &error), int(NoValue));
        QVERIFY(!found);
        QCOMPARE(error, reason);
        QCOMPARE(rowCounts(), before);
    }
}

QTEST_MAIN(TestCoordSysStorage)
#include "test_coordsysstorage.moc"
