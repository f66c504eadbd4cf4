/*
 * Qt Test cases for storing datum shift types, datum shifts and datums in a test database through
 * their insert, find and read functions. Most cases write a record, read it back and compare it,
 * or expect a refusal and compare rowCounts() before and after to show that nothing was written.
 * Fixtures build the Pulkovo 1942 datum from an XML file, and pulkovoToWgs84() supplies a shift to
 * WGS 84. Data-driven cases pair a _data slot that fills rows with a slot that fetches them.
 */
#include "definitionfixtures.h"
#include "failingreads.h"
#include "recordfixtures.h"
#include "storagefixture.h"

#include "records/datumshiftstorage.h"
#include "records/datumshifttypedetails.h"
#include "records/datumstorage.h"
#include "records/ellipsoidstorage.h"
#include "records/storagereadcheck.h"
#include "records/transformliststorage.h"

#include "database/codetablestypes.h"
#include "database/tablecatalogue.h"

#include <QtTest>

// Registers the two detail types with Qt's meta-type system so QTest::addColumn and QFETCH can
// carry them in data rows.
Q_DECLARE_METATYPE(CDatumShiftDetails)
Q_DECLARE_METATYPE(CDatumDetails)

namespace {

// Pulkovo 1942 with a pairwise shift and a horizontal and a vertical transform list.
CDatumDetails pulkovo()
{
    // Each horizontal and vertical list is replaced by a new shared object built by
    // withStoredDefinitions, so the returned datum holds its own list objects rather than the ones
    // read from the file.
    CDatumDetails datum = datumFromFile(QStringLiteral("pulkovo1942.xml"));
    for (auto* lists : {&datum.geographicDatumShifts, &datum.verticalDatumShifts}) {
        for (auto& list : *lists)
            list = std::make_shared<CTransformListDetails>(withStoredDefinitions(*list));
    }
    return datum;
}

CDatumShiftDetails pairwiseShift(const QString& identifier)
{
    // Copies the first pairwise shift of a freshly built datum and then overwrites its identifier,
    // so callers can make a shift under another identifier or with an empty one.
    CDatumShiftDetails shift = *pulkovo().pairwiseDatumShifts.begin()->second;
    shift.identifier = identifier;
    return shift;
}

int storedRows(int tableId)
{
    // rowCounts() is a QMap from table name to count, so a table missing from it yields 0.
    return rowCounts().value(tableName(tableId));
}

} // namespace

// Slots run in declaration order under QTEST_MAIN, and each slot with a _data partner runs once
// per row.
class TestDatumStorage : public CStorageTestCase
{
    Q_OBJECT

private slots:
    void shiftTypesReadStoredRows();
    void shiftTypeInsert_data();
    void shiftTypeInsert();
    void shiftTypeStoredWhenItsCodeIsFree();
    void shiftRoundTrip_data();
    void shiftRoundTrip();
    void changedShiftGetsNumberedName();
    void pairwiseShiftsAreNeverShared();
    void shiftTypeStoredOnlyWithAValidCode();
    void shiftFailuresWriteNothing_data();
    void shiftFailuresWriteNothing();
    void faultsRefusedAlthoughAnEqualShiftIsStored_data();
    void faultsRefusedAlthoughAnEqualShiftIsStored();
    void shiftReadFailsWithoutItsUnit();
    void datumRoundTrip_data();
    void datumRoundTrip();
    void datumAsCopyReusesLinksAndOwnsNewRecords();
    void findTakesTheLowestKey();
    void datumFailuresWriteNothing_data();
    void datumFailuresWriteNothing();
    void datumReadFailures_data();
    void datumReadFailures();
    void repeatedIdentifierRefusedWhenRead();
    void identifiersDifferingByCaseAreDistinct();
    void datumNotStoredWhenItsCommitFails();
};

void TestDatumStorage::shiftTypesReadStoredRows()
{
    // Codes 1 to 5 are the stored type rows. epsgCode is preset to 77 and checked afterwards,
    // which shows that a read leaves that field alone. Code 6 fails and leaves the name empty.
    for (int code = 1; code <= 5; ++code) {
        CDatumShiftTypeDetails type;
        type.epsgCode = 77;
        QVERIFY(readDatumShiftTypeDetails(code, type));
        QCOMPARE(type.code, code);
        QCOMPARE(type.name, QString::fromStdString(datumShiftTypeName(code)));
        QCOMPARE(type.description, QString::fromStdString(datumShiftTypeDescription(code)));
        QCOMPARE(type.epsgCode, 77);
    }
    CDatumShiftTypeDetails missing;
    QVERIFY(!readDatumShiftTypeDetails(6, missing));
    QVERIFY(missing.name.isEmpty());
}

void TestDatumStorage::shiftTypeInsert_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");

    // Code 2 is already stored, so the insert returns 2 despite the other name. Codes 6 and 0 and
    // a missing name are refused with NoValue. In every row find gives the same result and no row
    // is added.
    QTest::newRow("stored code, other name") << 2 << "Другое название" << 2;
    QTest::newRow("no datum shift type code") << 6 << "Шестой" << int(NoValue);
    QTest::newRow("code 0") << 0 << "Никакой" << int(NoValue);
    QTest::newRow("no name") << 7 << "" << int(NoValue);
}

void TestDatumStorage::shiftTypeInsert()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, result);
    CDatumShiftTypeDetails type;
    type.code = code;
    type.name = name;
    const auto before = rowCounts();
    QString error;
    QCOMPARE(insertDatumShiftTypeDetails(type, &error), result);
    // The error stays empty exactly when the insert returns a code.
    QCOMPARE(error.isEmpty(), result != NoValue);
    QCOMPARE(findDatumShiftTypeDetails(type), result);
    QCOMPARE(rowCounts(), before);
}

void TestDatumStorage::shiftTypeStoredWhenItsCodeIsFree()
{
    // Code 4 is deleted so that it is free. A new type stored there with type 2's name gets "[1]"
    // added to its name, and its description "'%1'" must come back unchanged.
    QVERIFY(CTestDatabase::exec(QStringLiteral("DELETE FROM datumshifttype WHERE code=4;")));
    CDatumShiftTypeDetails type;
    type.code = 4;
    type.name = QString::fromStdString(datumShiftTypeName(2));
    type.description = QStringLiteral("'%1'");
    QCOMPARE(insertDatumShiftTypeDetails(type), 4);

    CDatumShiftTypeDetails read;
    QVERIFY(readDatumShiftTypeDetails(4, read));
    QCOMPARE(read.name, type.name + QStringLiteral("[1]"));
    QCOMPARE(read.description, type.description);
}

void TestDatumStorage::shiftRoundTrip_data()
{
    QTest::addColumn<CDatumShiftDetails>("shift");

    QTest::newRow("seven parameters in three units") << pulkovoToWgs84();
    // The three-parameter variant clears the rotations and the scale change and drops the angle
    // and scale units, leaving only the length unit, as the row name says.
    CDatumShiftDetails threeParameters = pulkovoToWgs84();
    threeParameters.type = 1;
    threeParameters.datumShiftType.setCode(1);
    threeParameters.rotationX.clear();
    threeParameters.rotationY.clear();
    threeParameters.rotationZ.clear();
    threeParameters.scaleChange.clear();
    threeParameters.angleUnit.reset();
    threeParameters.scaleUnit.reset();
    threeParameters.epsgCode = 1267;
    QTest::newRow("three parameters, one unit") << threeParameters;
    CDatumShiftDetails emptyTranslation = pulkovoToWgs84();
    emptyTranslation.translationZ.clear();
    emptyTranslation.exact = true;
    emptyTranslation.conventionCode = 2;
    QTest::newRow("empty translation") << emptyTranslation;
    QTest::newRow("pairwise") << pairwiseShift(QStringLiteral("SK42-SK95"));
    for (const QString& name : awkwardNames()) {
        CDatumShiftDetails named = pulkovoToWgs84();
        named.name = name;
        named.description = name;
        QTest::newRow(qPrintable(name)) << named;
    }
}

void TestDatumStorage::shiftRoundTrip()
{
    QFETCH(CDatumShiftDetails, shift);
    // NoValue as the third argument attaches the shift to no datum, and the datum column is
    // checked to be NULL below.
    const int key = insertDatumShiftDetails(shift, false, NoValue);
    QVERIFY(key != NoValue);

    CDatumShiftDetails read;
    QVERIFY(readDatumShiftDetails(key, read));
    QVERIFY(read == shift);
    // The separate QCOMPARE checks that the cleared translationZ text is read back as it was,
    // since == is not relied on for that.
    QCOMPARE(read.translationZ, shift.translationZ);
    QCOMPARE(read.datumShiftType.name, QString::fromStdString(datumShiftTypeName(shift.type)));
    QVERIFY(CTestDatabase::value(QStringLiteral("SELECT datum FROM datumshift;")).isNull());

    const auto before = rowCounts();
    // Only shifts without an identifier are expected to be reused under the same key. Pairwise
    // shifts are never shared, so the second insert is skipped for them, and either way the row
    // counts must not change.
    if (shift.identifier.isEmpty())
        QCOMPARE(insertDatumShiftDetails(shift, false, NoValue), key);
    QCOMPARE(rowCounts(), before);
}

void TestDatumStorage::changedShiftGetsNumberedName()
{
    const CDatumShiftDetails shift = pulkovoToWgs84();
    const int key = insertDatumShiftDetails(shift, false, NoValue);
    CDatumShiftDetails changed = shift;
    changed.translationX = QStringLiteral("23.92");
    // Changing only translationX is enough to need a new row. Its name is numbered "[1]" while the
    // length unit row is shared, so that table still holds 1 row.
    const int changedKey = insertDatumShiftDetails(changed, false, NoValue);
    QVERIFY(changedKey != NoValue && changedKey != key);

    CDatumShiftDetails read;
    QVERIFY(readDatumShiftDetails(changedKey, read));
    QCOMPARE(read.name, shift.name + QStringLiteral("[1]"));
    QCOMPARE(storedRows(TableUnitLength), 1);

    CDatumShiftDetails numbered = changed;
    // find ignores the numbered suffix: a "[7]" name still finds the "[1]" row.
    numbered.name = shift.name + QStringLiteral("[7]");
    QCOMPARE(findDatumShiftDetails(numbered), changedKey);
    QCOMPARE(findDatumShiftDetails(shift), key);
    CDatumShiftDetails close = shift;
    // A translationX that differs only in a far decimal place still finds the original key, so
    // find does not demand exact text.
    close.translationX = QStringLiteral("23.5700001");
    QCOMPARE(findDatumShiftDetails(close), key);
}

void TestDatumStorage::pairwiseShiftsAreNeverShared()
{
    const CDatumShiftDetails shift = pairwiseShift(QStringLiteral("SK42-SK95"));
    // Two inserts of an equal pairwise shift for datum keys 5 and 6 give two rows. find returns
    // NoValue for it, and the datum column holds 5 then 6.
    const int first = insertDatumShiftDetails(shift, false, 5);
    const int second = insertDatumShiftDetails(shift, false, 6);
    QVERIFY(first != NoValue && second != NoValue && first != second);
    QCOMPARE(findDatumShiftDetails(shift), int(NoValue));
    QCOMPARE(CTestDatabase::column(QStringLiteral("SELECT datum FROM datumshift ORDER BY autokey;")),
             (QVariantList{5, 6}));
}

void TestDatumStorage::shiftTypeStoredOnlyWithAValidCode()
{
    // With type row 2 deleted, a shift of unknown type 9 is still stored but adds no type row, so
    // the count stays at 4. A shift of type 2 inserted with true restores row 2, giving 5, and
    // reads back the standard name.
    QVERIFY(CTestDatabase::exec(QStringLiteral("DELETE FROM datumshifttype WHERE code=2;")));
    CDatumShiftDetails unknownType = pulkovoToWgs84();
    unknownType.type = 9;
    unknownType.datumShiftType.code = 9;
    QVERIFY(insertDatumShiftDetails(unknownType, true, NoValue) != NoValue);
    QCOMPARE(storedRows(TableDatumShiftType), 4);

    const int key = insertDatumShiftDetails(pulkovoToWgs84(), true, NoValue);
    QCOMPARE(storedRows(TableDatumShiftType), 5);
    CDatumShiftDetails read;
    QVERIFY(readDatumShiftDetails(key, read));
    QCOMPARE(read.datumShiftType.name, QString::fromStdString(datumShiftTypeName(2)));
}

void TestDatumStorage::shiftFailuresWriteNothing_data()
{
    QTest::addColumn<CDatumShiftDetails>("shift");
    QTest::addColumn<int>("failingTable");

    // Rows with a table make that table's write fail after earlier writes of the same insert. Rows
    // with 0 are refused by the insert itself: no type, a type record for another code, swapped
    // angle and scale units, an angle unit with factorC cleared, and a rotation written with a
    // decimal comma.
    QTest::newRow("shift row fails after its new units") << pulkovoToWgs84() << int(TableDatumShift);
    QTest::newRow("scale unit fails after the others") << pulkovoToWgs84() << int(TableUnitScale);
    CDatumShiftDetails noType = pulkovoToWgs84();
    noType.type = 0;
    QTest::newRow("no type") << noType << 0;
    CDatumShiftDetails otherTypeRecord = pulkovoToWgs84();
    otherTypeRecord.type = 3;
    otherTypeRecord.datumShiftType.setCode(4);
    QTest::newRow("type record of another type") << otherTypeRecord << 0;
    CDatumShiftDetails swappedUnits = pulkovoToWgs84();
    std::swap(swappedUnits.angleUnit, swappedUnits.scaleUnit);
    QTest::newRow("units in each other's places") << swappedUnits << 0;
    CDatumShiftDetails badUnit = pulkovoToWgs84();
    badUnit.angleUnit = std::make_shared<CUnitDetails>(*badUnit.angleUnit);
    badUnit.angleUnit->factorC.clear();
    QTest::newRow("unit that cannot be stored") << badUnit << 0;
    CDatumShiftDetails unreadable = pulkovoToWgs84();
    unreadable.rotationY = QStringLiteral("1,5");
    QTest::newRow("parameter that its unit does not read") << unreadable << 0;
}

// A shift whose parameter its unit does not read, or whose type record contradicts its type, is
// refused also when an equal shift (as the parameters compare) is stored, alone or in a datum.
void TestDatumStorage::faultsRefusedAlthoughAnEqualShiftIsStored_data()
{
    QTest::addColumn<CDatumShiftDetails>("shift");
    QTest::addColumn<QString>("reason");
    // Each text fails to read as a number in arc seconds: a decimal comma, nan, a value too large,
    // a value too small and an embedded space.
    for (const char* text : {"1,5", "nan", "1e309", "1e-400", "12 30"}) {
        CDatumShiftDetails shift = pulkovoToWgs84();
        shift.rotationX = QString::fromLatin1(text);
        QTest::addRow("rotation %s", text)
            << shift
            << QStringLiteral("Параметр «Поворот вокруг оси X» преобразования датума «СК-42 - WGS 84»: «%1» не является "
                              "числом в единице «%2»")
                   .arg(shift.rotationX, arcSecond()->name);
    }
}

void TestDatumStorage::faultsRefusedAlthoughAnEqualShiftIsStored()
{
    QFETCH(CDatumShiftDetails, shift);
    QFETCH(QString, reason);
    // An equal shift is first stored alone and inside a datum. The refusals below must therefore
    // come from checking the parameter, not from finding no match.
    QVERIFY(insertDatumShiftDetails(pulkovoToWgs84(), false, NoValue) != NoValue);
    CDatumDetails datum = pulkovo();
    datum.datumShift = std::make_shared<CDatumShiftDetails>(pulkovoToWgs84());
    QVERIFY(insertDatumDetails(datum, false) != NoValue);
    const QMap<QString, int> before = rowCounts();
    // The stored shift compares equal: the text reads as 0.
    QVERIFY(shift == pulkovoToWgs84());

    QString error;
    QCOMPARE(insertDatumShiftDetails(shift, false, NoValue, &error), int(NoValue));
    QCOMPARE(error, reason);
    // The same bad rotation inside the datum's shift to WGS 84 must be refused with the same
    // reason.
    datum.datumShift = std::make_shared<CDatumShiftDetails>(shift);
    error.clear();
    QCOMPARE(insertDatumDetails(datum, false, &error), int(NoValue));
    QCOMPARE(error, reason);
    CDatumDetails pairwise = pulkovo();
    // The bad text is placed in a pairwise shift's translationX, which is in a length unit, so
    // only the start of the message is checked with contains.
    pairwise.pairwiseDatumShifts.begin()->second->translationX = shift.rotationX;
    error.clear();
    QCOMPARE(insertDatumDetails(pairwise, false, &error), int(NoValue));
    QVERIFY2(error.contains(QStringLiteral("«%1» не является числом").arg(shift.rotationX)), qPrintable(error));
    QCOMPARE(rowCounts(), before);
}

void TestDatumStorage::shiftFailuresWriteNothing()
{
    QFETCH(CDatumShiftDetails, shift);
    QFETCH(int, failingTable);
    // verifyInsertFails runs the insert with failingTable set to fail, or with none when it is 0,
    // and checks the outcome.
    verifyInsertFails([&](QString* error) { return insertDatumShiftDetails(shift, false, NoValue, error); },
                      failingTable);
}

void TestDatumStorage::shiftReadFailsWithoutItsUnit()
{
    const int key = insertDatumShiftDetails(pulkovoToWgs84(), false, NoValue);
    // Type 8 has no type row. The shift still reads, with its type kept and an invalid type
    // record.
    QVERIFY(CTestDatabase::exec(QStringLiteral("UPDATE datumshift SET type=8;")));
    CDatumShiftDetails read;
    QVERIFY(readDatumShiftDetails(key, read));
    QCOMPARE(read.type, 8);
    QVERIFY(!read.datumShiftType.isValid());

    // With every scale unit row deleted, the stored shift no longer reads, and neither does the
    // absent key + 1.
    QVERIFY(CTestDatabase::exec(QStringLiteral("DELETE FROM unitscale;")));
    CDatumShiftDetails withoutUnit;
    QVERIFY(!readDatumShiftDetails(key, withoutUnit));
    QVERIFY(!readDatumShiftDetails(key + 1, withoutUnit));
}

void TestDatumStorage::datumRoundTrip_data()
{
    QTest::addColumn<CDatumDetails>("datum");

    QTest::newRow("with links, shifts and lists") << pulkovo();
    // A datum with only a name shows that links, shifts and lists are optional.
    CDatumDetails bare;
    bare.name = QStringLiteral("Местный");
    QTest::newRow("name only") << bare;
    CDatumDetails twoPairwise = pulkovo();
    twoPairwise.mapinfoCode = 1001;
    twoPairwise.pairwiseDatumShifts[QStringLiteral("SK42-GSK")]
        = std::make_shared<CDatumShiftDetails>(pairwiseShift(QStringLiteral("SK42-GSK")));
    QTest::newRow("two pairwise shifts, MapInfo code") << twoPairwise;
    for (const QString& name : awkwardNames()) {
        CDatumDetails named = pulkovo();
        named.name = name;
        // left(16) keeps the short name at most 16 characters.
        named.shortName = name.left(16);
        QTest::newRow(qPrintable(name)) << named;
    }
}

void TestDatumStorage::datumRoundTrip()
{
    QFETCH(CDatumDetails, datum);
    const int key = insertDatumDetails(datum, false);
    QVERIFY(key != NoValue);

    CDatumDetails read;
    QVERIFY(readDatumDetails(key, read));
    QVERIFY(read == datum);
    QCOMPARE(read.pairwiseDatumShifts.size(), datum.pairwiseDatumShifts.size());
    // The list keys are compared so that the identifiers come back in the same order.
    QCOMPARE(read.geographicDatumShifts.keys(), datum.geographicDatumShifts.keys());
    QCOMPARE(read.verticalDatumShifts.keys(), datum.verticalDatumShifts.keys());

    const auto before = rowCounts();
    // A second insert of an equal datum returns the stored key and adds no rows.
    QCOMPARE(insertDatumDetails(datum, false), key);
    QCOMPARE(rowCounts(), before);
}

void TestDatumStorage::datumAsCopyReusesLinksAndOwnsNewRecords()
{
    const CDatumDetails datum = pulkovo();
    const int key = insertDatumDetails(datum, false);
    const auto before = rowCounts();
    // true stores a copy. It adds a datum row, one datum shift row (the pairwise shift, which is
    // never shared) and two transform list rows. The ellipsoid and length units are reused.
    const int copy = insertDatumDetails(datum, true);
    QVERIFY(copy != NoValue && copy != key);
    const auto after = rowCounts();

    QCOMPARE(after.value(tableName(TableDatum)), before.value(tableName(TableDatum)) + 1);
    QCOMPARE(after.value(tableName(TableEllipsoid)), before.value(tableName(TableEllipsoid)));
    QCOMPARE(after.value(tableName(TableDatumShift)), before.value(tableName(TableDatumShift)) + 1);
    QCOMPARE(after.value(tableName(TableTransformList)), before.value(tableName(TableTransformList)) + 2);
    QCOMPARE(after.value(tableName(TableUnitLength)), before.value(tableName(TableUnitLength)));

    CDatumDetails read;
    QVERIFY(readDatumDetails(copy, read));
    QCOMPARE(read.name, datum.name + QStringLiteral("[1]"));
    QVERIFY(*read.datumShift == *datum.datumShift);
    QVERIFY(*read.pairwiseDatumShifts.begin()->second == *datum.pairwiseDatumShifts.begin()->second);
    QCOMPARE(read.geographicDatumShifts.keys(), datum.geographicDatumShifts.keys());
    QCOMPARE(read.verticalDatumShifts.keys(), datum.verticalDatumShifts.keys());
    // Both datums point to one shift to WGS 84 row, so that link is shared rather than copied.
    QCOMPARE(CTestDatabase::value(QStringLiteral("SELECT COUNT(DISTINCT datum_shift) FROM datum;")).toInt(),
             1);
}

void TestDatumStorage::findTakesTheLowestKey()
{
    CDatumDetails datum = pulkovo();
    // The lists are cleared so that each copy adds no list rows.
    datum.geographicDatumShifts.clear();
    datum.verticalDatumShifts.clear();
    // Row 50 carries a numbered name but no links, so it never matches.
    QVERIFY(CTestDatabase::exec(QStringLiteral("INSERT INTO datum (autokey, name) VALUES (50, ?);"),
                                {datum.name + QStringLiteral("[4]")}));
    const int first = insertDatumDetails(datum, true);
    const int second = insertDatumDetails(datum, true);
    QVERIFY(first < second);
    // Moving the first copy and its pairwise shift to key 100 leaves the second copy as the lowest
    // matching key, which find must return.
    QVERIFY(CTestDatabase::exec(QStringLiteral("UPDATE datum SET autokey=100 WHERE autokey=?;"), {first}));
    QVERIFY(CTestDatabase::exec(QStringLiteral("UPDATE datumshift SET datum=100 WHERE datum=?;"), {first}));
    QCOMPARE(findDatumDetails(datum), second);
}

void TestDatumStorage::datumFailuresWriteNothing_data()
{
    QTest::addColumn<CDatumDetails>("datum");
    QTest::addColumn<int>("failingTable");

    // The three table rows each make one table fail late in the datum write. The others are
    // refused: a pairwise shift with an empty identifier, a second identifier differing only by a
    // leading space, a horizontal list under the vertical ones, and an empty name.
    QTest::newRow("vertical list fails after everything else") << pulkovo() << int(TableTransformParamValue);
    QTest::newRow("datum row fails after its links") << pulkovo() << int(TableDatum);
    QTest::newRow("ellipsoid fails after the shift") << pulkovo() << int(TableEllipsoid);
    CDatumDetails noIdentifier = pulkovo();
    noIdentifier.pairwiseDatumShifts.begin()->second
        = std::make_shared<CDatumShiftDetails>(pairwiseShift(QString()));
    QTest::newRow("pairwise shift without identifier") << noIdentifier << 0;
    CDatumDetails repeated = pulkovo();
    repeated.pairwiseDatumShifts[QStringLiteral(" SK42-SK95")]
        = std::make_shared<CDatumShiftDetails>(pairwiseShift(QStringLiteral(" SK42-SK95")));
    QTest::newRow("pairwise shifts of one identifier") << repeated << 0;
    CDatumDetails wrongScope = pulkovo();
    wrongScope.verticalDatumShifts[QStringLiteral("MSK50")] = wrongScope.geographicDatumShifts.first();
    QTest::newRow("horizontal list among the vertical ones") << wrongScope << 0;
    CDatumDetails unnamed = pulkovo();
    unnamed.name.clear();
    QTest::newRow("no name") << unnamed << 0;
}

void TestDatumStorage::datumFailuresWriteNothing()
{
    QFETCH(CDatumDetails, datum);
    QFETCH(int, failingTable);
    const QString condition
        = failingTable == TableTransformParamValue ? QStringLiteral("NEW.param = 7") : QString();
    verifyInsertFails([&](QString* error) { return insertDatumDetails(datum, false, error); }, failingTable,
                      condition);
}

void TestDatumStorage::datumReadFailures_data()
{
    QTest::addColumn<QString>("damage");

    // Each statement damages one part the datum needs: the ellipsoid, the shift to WGS 84, a
    // pairwise shift's identifier or type, a list's transforms or identifier, or the datum name.
    QTest::newRow("ellipsoid deleted") << "DELETE FROM ellipsoid;";
    QTest::newRow("shift to WGS 84 deleted") << "DELETE FROM datumshift WHERE datum IS NULL;";
    QTest::newRow("pairwise shift without identifier")
        << "UPDATE datumshift SET identifier=' ' WHERE datum=1;";
    QTest::newRow("pairwise shift unreadable") << "UPDATE datumshift SET type=0 WHERE datum=1;";
    QTest::newRow("vertical list unreadable") << "UPDATE transform SET type=0 WHERE type=3;";
    QTest::newRow("horizontal list without identifier")
        << "UPDATE transformlist SET identifier=NULL WHERE scope=3;";
    QTest::newRow("no name") << "UPDATE datum SET name='';";
}

void TestDatumStorage::datumReadFailures()
{
    QFETCH(QString, damage);
    // On an empty database the first datum gets key 1, which the damage statements rely on.
    QCOMPARE(insertDatumDetails(pulkovo(), false), 1);
    CDatumDetails read;
    QVERIFY(readDatumDetails(1, read));
    QVERIFY(CTestDatabase::exec(damage));
    CDatumDetails damaged;
    QVERIFY(!readDatumDetails(1, damaged));
    // After the damage, find no longer matches the datum either.
    QCOMPARE(findDatumDetails(pulkovo()), int(NoValue));
}

// A second shift of one identifier written past the storage: the datum does not read, and the
// reason names the identifier and both shifts.
void TestDatumStorage::repeatedIdentifierRefusedWhenRead()
{
    QCOMPARE(insertDatumDetails(pulkovo(), false), 1);
    const QString columns = QStringLiteral("datum, type, tx, ty, tz, rx, ry, rz, dm, convention, exact, length_unit, "
                                           "angle_unit, scale_unit");
    // Copies the pairwise row under a new name and an identifier with spaces around it. The read
    // treats that as the same identifier and names both shifts in its reason.
    QVERIFY(CTestDatabase::exec(QString("INSERT INTO datumshift (name, identifier, %1) SELECT ?, ?, %1 FROM datumshift "
                                        "WHERE identifier=?;")
                                    .arg(columns),
                                {"СК-42 - СК-95 (2011)", " SK42-SK95 ", "SK42-SK95"}));
    // The check is made before the read so that it can report why the read failed.
    const CStorageReadCheck check;
    CDatumDetails read;
    QVERIFY(!readDatumDetails(1, read));
    QCOMPARE(check.reason(read), QStringLiteral("идентификатор «SK42-SK95» задан повторно в попарных преобразованиях "
                                                "датума: «СК-42 - СК-95» и «СК-42 - СК-95 (2011)»"));
}

// Two pairwise shifts and two horizontal lists whose identifiers differ only by case are stored
// and read back, each under its own identifier.
void TestDatumStorage::identifiersDifferingByCaseAreDistinct()
{
    CDatumDetails datum = pulkovo();
    CDatumShiftDetails shift = pairwiseShift(QStringLiteral("sk42-sk95"));
    shift.name = QStringLiteral("СК-42 - СК-95 (малые буквы)");
    datum.pairwiseDatumShifts[shift.identifier] = std::make_shared<CDatumShiftDetails>(shift);
    CTransformListDetails list = *datum.geographicDatumShifts.first();
    list.identifier = QStringLiteral("msk50");
    list.name = QStringLiteral("СК-42 - МСК-50 (малые буквы)");
    datum.geographicDatumShifts[list.identifier] = std::make_shared<CTransformListDetails>(list);

    QString error;
    const int key = insertDatumDetails(datum, false, &error);
    QVERIFY2(key != NoValue, qPrintable(error));
    CDatumDetails read;
    QVERIFY(readDatumDetails(key, read));
    QVERIFY(read == datum);
    QCOMPARE(read.pairwiseDatumShifts.size(), size_t(2));
    QCOMPARE(read.pairwiseDatumShifts.at(QStringLiteral("sk42-sk95"))->name, shift.name);
    // The keys come out in this order because uppercase sorts before lowercase.
    QCOMPARE(read.geographicDatumShifts.keys(), (QStringList{"MSK50", "msk50"}));
}

// Another program keeps a read open while the datum is stored: the commit fails, the reason
// says why, and nothing of the datum stays.
void TestDatumStorage::datumNotStoredWhenItsCommitFails()
{
    const CDatumDetails datum = pulkovo();
    const auto before = rowCounts();
    QString error;
    {
        // The held read is active while the insert runs, so the commit fails and no transaction is
        // left open. It is released at the end of the block, before the error and the row counts
        // are checked.
        const CHeldRead held;
        QVERIFY(held.isActive());
        QCOMPARE(insertDatumDetails(datum, false, &error), int(NoValue));
        QVERIFY(!CTestDatabase::inTransaction());
    }
    QCOMPARE(error, QStringLiteral("Не удалось завершить запись в базу данных: база данных занята другой программой; "
                                   "изменения отменены"));
    QCOMPARE(rowCounts(), before);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDatumStorage)
#include "test_datumstorage.moc"
