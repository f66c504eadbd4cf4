/*
 * Database tests for vertical coordinate systems, run on the CStorageTestCase fixture through
 * insertVertCoordSysDetails, readVertCoordSysDetails and findVertCoordSysDetails. Each case
 * inserts a system and reads it back by key. Inserting an equal system again returns the same key
 * and adds no rows, while the copy flag forces a new row under a name ending in "[1]". A system
 * that reuses a name on another geoid is stored under a numbered name. Failure rows check that a
 * failed insert changes no table, and the last test shows how a missing referenced transform list
 * affects reading.
 */
#include "definitionfixtures.h"
#include "storagefixture.h"

#include "records/vertcoordsysdetails.h"
#include "records/vertcoordsysstorage.h"

#include "database/tablecatalogue.h"

#include <QtTest>

Q_DECLARE_METATYPE(CVertCoordSysDetails)

namespace {

// Unlike the details test fixture, this one passes its transform list through
// withStoredDefinitions before it is stored.
CVertCoordSysDetails baltic()
{
    CVertCoordSysDetails system;
    system.name = QStringLiteral("Балтийская 1977");
    system.description = QStringLiteral("Нормальные высоты");
    system.shortName = QStringLiteral("БСВ");
    system.geoidId = QStringLiteral("EGM2008");
    system.epsgCode = 5705;
    system.transformList = std::make_shared<CTransformListDetails>(
        withStoredDefinitions(transformList(4, QStringLiteral("BSV"))));
    return system;
}

} // namespace

class TestVertCoordSysStorage : public CStorageTestCase
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void sameNameOtherGeoidIsStoredApart_data();
    void sameNameOtherGeoidIsStoredApart();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void readFailsWithoutItsTransformList();
};

// Each awkward name is used both as the name and as the geoid, so unusual text passes through both
// columns.
void TestVertCoordSysStorage::roundTrip_data()
{
    QTest::addColumn<CVertCoordSysDetails>("system");

    QTest::newRow("with a transform list") << baltic();
    CVertCoordSysDetails plain = baltic();
    plain.transformList.reset();
    plain.epsgCode = 0;
    QTest::newRow("no transform list, no code") << plain;
    for (const QString& name : awkwardNames()) {
        CVertCoordSysDetails named = baltic();
        named.name = name;
        named.geoidId = name;
        QTest::newRow(qPrintable(name)) << named;
    }
}

void TestVertCoordSysStorage::roundTrip()
{
    QFETCH(CVertCoordSysDetails, system);
    const int key = insertVertCoordSysDetails(system, false);
    QVERIFY(key != NoValue);

    CVertCoordSysDetails read;
    QVERIFY(readVertCoordSysDetails(key, read));
    QVERIFY(read == system);
    QCOMPARE(bool(read.transformList), bool(system.transformList));

    // Reinserting an equal system without the copy flag must find the stored row: the same key
    // comes back and no table gains rows.
    const auto before = rowCounts();
    QCOMPARE(insertVertCoordSysDetails(system, false), key);
    QCOMPARE(rowCounts(), before);

    // With the copy flag a second row is written under the name plus "[1]". find still returns the
    // original key, because the copy's name differs.
    const int copy = insertVertCoordSysDetails(system, true);
    QVERIFY(copy != NoValue && copy != key);
    QVERIFY(readVertCoordSysDetails(copy, read));
    QCOMPARE(read.name, system.name + QStringLiteral("[1]"));
    QCOMPARE(findVertCoordSysDetails(system), key);
}

// A geoid that differs only by blanks around it counts as another geoid, so the stored text is
// compared as it stands, without trimming.
void TestVertCoordSysStorage::sameNameOtherGeoidIsStoredApart_data()
{
    QTest::addColumn<QString>("geoid");
    QTest::newRow("another geoid") << QStringLiteral("EGM96");
    QTest::newRow("the geoid with blanks around") << QStringLiteral(" EGM2008 ");
}

// Stored under a numbered name, the system on the other geoid is found again by its own name.
void TestVertCoordSysStorage::sameNameOtherGeoidIsStoredApart()
{
    QFETCH(QString, geoid);
    const CVertCoordSysDetails system = baltic();
    const int key = insertVertCoordSysDetails(system, false);
    CVertCoordSysDetails otherGeoid = system;
    otherGeoid.geoidId = geoid;
    const int otherKey = insertVertCoordSysDetails(otherGeoid, false);
    QVERIFY(otherKey != NoValue && otherKey != key);
    CVertCoordSysDetails read;
    QVERIFY(readVertCoordSysDetails(otherKey, read));
    QCOMPARE(read.name, system.name + QStringLiteral("[1]"));
    QCOMPARE(read.geoidId, geoid);

    // Once the numbered row exists, both a lookup and a reinsert of the other-geoid system land on
    // it without writing, and the original keeps its key.
    const auto stored = rowCounts();
    QCOMPARE(findVertCoordSysDetails(otherGeoid), otherKey);
    QCOMPARE(insertVertCoordSysDetails(otherGeoid, false), otherKey);
    QCOMPARE(rowCounts(), stored);
    QCOMPARE(findVertCoordSysDetails(system), key);
}

// failingTable names the table whose write is made to fail, and 0 forces no failure. In the zero
// rows the input itself must be rejected: a missing geoid, or a list without a name.
void TestVertCoordSysStorage::failuresWriteNothing_data()
{
    QTest::addColumn<CVertCoordSysDetails>("system");
    QTest::addColumn<int>("failingTable");

    QTest::newRow("system row fails after its list") << baltic() << int(TableVertCoordSys);
    QTest::newRow("transform of the list fails") << baltic() << int(TableTransform);
    CVertCoordSysDetails noGeoid = baltic();
    noGeoid.geoidId.clear();
    QTest::newRow("no geoid") << noGeoid << 0;
    CVertCoordSysDetails unnamedList = baltic();
    unnamedList.transformList = std::make_shared<CTransformListDetails>(*baltic().transformList);
    unnamedList.transformList->name.clear();
    QTest::newRow("list without a name") << unnamedList << 0;
}

void TestVertCoordSysStorage::failuresWriteNothing()
{
    QFETCH(CVertCoordSysDetails, system);
    QFETCH(int, failingTable);
    verifyInsertFails([&](QString* error) { return insertVertCoordSysDetails(system, false, error); },
                      failingTable);
}

// Deleting every transform list leaves the system row referring to a list that no longer exists,
// so both reading and finding fail. Setting the reference to NULL makes the row readable again, as
// a system without a list.
void TestVertCoordSysStorage::readFailsWithoutItsTransformList()
{
    const int key = insertVertCoordSysDetails(baltic(), false);
    QVERIFY(CTestDatabase::exec(QStringLiteral("DELETE FROM transformlist;")));
    CVertCoordSysDetails read;
    QVERIFY(!readVertCoordSysDetails(key, read));
    QCOMPARE(findVertCoordSysDetails(baltic()), int(NoValue));

    QVERIFY(CTestDatabase::exec(QStringLiteral("UPDATE vertcoordsys SET transform_list=NULL;")));
    QVERIFY(readVertCoordSysDetails(key, read));
    QVERIFY(!read.transformList);
}

QTEST_MAIN(TestVertCoordSysStorage)
#include "test_vertcoordsysstorage.moc"
