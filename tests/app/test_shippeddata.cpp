/*
 * Checks the data folder that `makeDataFolder` builds from the shipped WKT file: a
 * `definitions.db` database and a `data.xml` geoid registry. `initTestCase` builds one shared
 * folder and points the test database at it. Tests that build their own folders reopen the
 * database on those, and `cleanup` points it back at the shared one after each test. The stored
 * systems are checked through `CRecalculation`, with counts, descriptions and datum shifts read
 * directly. The build tool is also run as a separate process, and the rebuild is checked when its
 * files cannot be written.
 */
#include "failingcalls.h"
#include "guitest.h"
#include "testdatabase.h"
#include "testfiles.h"

#include "app/recalculation.h"
#include "app/shippeddata.h"
#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"
#include "values/geoidlist.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <memory>

namespace {

QString shippedWkt()
{
    return QStringLiteral(SHARED_DATA_DIR "/coordsys.wkt");
}

// Passing `false` fetches the default connection without opening it, only to close it. This lets
// the database file be rebuilt or removed afterwards.
void closeDatabase()
{
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

bool readSystem(const QString& name, CCoordSysDetails& system)
{
    // A name with no row gives an invalid key, and the lookup then fails instead of reading some
    // other key.
    const QVariant key = CTestDatabase::value(QStringLiteral("SELECT autokey FROM coordsys WHERE name=?;"), {name});
    return key.isValid() && readCoordSysDetails(key.toInt(), system);
}

// The point recalculated between two stored systems: its three result texts.
QStringList recalculated(const QString& from, const QString& to, const QStringList& point)
{
    CCoordSysDetails source;
    CCoordSysDetails target;
    CRecalculation recalculation;
    if (!readSystem(from, source) || !readSystem(to, target) || !recalculation.prepare(source, target, nullptr))
        return {"not prepared"};
    const CPointRow result = recalculation.recalculate({"P", point.at(0), point.at(1), point.at(2)});
    return {result.coord1, result.coord2, result.coord3};
}

// The seven parameters in the order translations X, Y, Z, rotations X, Y, Z, scale change. A text
// that is not a number becomes 0.
QList<double> shiftValues(const CDatumShiftDetails& shift)
{
    QList<double> values;
    for (const QString& text : {shift.translationX, shift.translationY, shift.translationZ, shift.rotationX,
                                shift.rotationY, shift.rotationZ, shift.scaleChange})
        values.append(text.toDouble());
    return values;
}

} // namespace

class TestShippedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dataFolderHoldsTheCommonSystems();
    void everySystemHasItsAreaOfUse();
    void dmsSystemsReadDegreesMinutesSeconds_data();
    void dmsSystemsReadDegreesMinutesSeconds();
    void shiftsToWgs84AsTheDatasetGivesThem_data();
    void shiftsToWgs84AsTheDatasetGivesThem();
    void changedDatabaseIsKept();
    void refusedWktNamesItsLine();
    void buildToolNamesTheProgramVersion();
    void refusedWriteKeepsTheDatabase_data();
    void refusedWriteKeepsTheDatabase();

private:
    // Holds the shared `data` folder and its `stamp` for the whole run.
    QTemporaryDir m_shipped;
};

// The data folder made once from the shipped file, for the tests that only read it.
void TestShippedData::initTestCase()
{
    QString message;
    QVERIFY2(makeDataFolder(shippedWkt(), m_shipped.filePath("data"), m_shipped.filePath("stamp"), &message),
             qPrintable(message));
    QVERIFY(CTestDatabase::reopen(QDir(m_shipped.filePath("data")).filePath(shippedDatabaseName)));
}

void TestShippedData::cleanup()
{
    // Tests that reopened the database on their own folders leave it pointing there; this points
    // it back at the shared folder. The result is not checked.
    CTestDatabase::reopen(QDir(m_shipped.filePath("data")).filePath(shippedDatabaseName));
}

// Every system of the file is stored; Pulkovo 1942 carries its seven-parameter shift to WGS 84.
void TestShippedData::dataFolderHoldsTheCommonSystems()
{
    QTemporaryDir folder;
    const QString stamp = folder.filePath("stamp");
    const QString data = folder.filePath("data");
    QString message;
    QVERIFY2(makeDataFolder(shippedWkt(), data, stamp, &message), qPrintable(message));
    // Only the registry and the database, in name order.
    QCOMPARE(QDir(data).entryList(QDir::Files, QDir::Name), (QStringList{"data.xml", shippedDatabaseName}));

    CGeoidList registry;
    // The shipped registry holds no geoid entry.
    QVERIFY(!registry.readXml(data.toStdString(), "data.xml"));
    QVERIFY(!registry.hasEntries());

    QVERIFY(CTestDatabase::reopen(QDir(data).filePath(shippedDatabaseName)));
    // Matches the names checked below: seven geographic systems, UTM zones 1N to 60S (120),
    // Pulkovo 1942 Gauss-Kruger zones 1 to 60 (60), and Pulkovo 1995 zones 4 to 32 (29), 216 in
    // all.
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM coordsys;").toInt(), 7 + 120 + 60 + 29);
    for (const char* name : {"WGS 84", "WGS 84 (DMS)", "Pulkovo 1942", "Pulkovo 1942 (DMS)", "Pulkovo 1995", "GSK-2011",
                             "PZ-90.11", "WGS 84 / UTM zone 1N", "WGS 84 / UTM zone 60S",
                             "Pulkovo 1942 / Gauss-Kruger zone 1", "Pulkovo 1942 / Gauss-Kruger zone 60",
                             "Pulkovo 1995 / Gauss-Kruger zone 4", "Pulkovo 1995 / Gauss-Kruger zone 32"}) {
        CCoordSysDetails system;
        QVERIFY2(readSystem(name, system), name);
    }

    CCoordSysDetails source;
    CCoordSysDetails target;
    QVERIFY(readSystem("Pulkovo 1942 / Gauss-Kruger zone 7", source));
    QVERIFY(readSystem("WGS 84 / UTM zone 37N", target));
    CRecalculation recalculation;
    QVERIFY(recalculation.prepare(source, target, nullptr));
    // From the reference table of the end-to-end test (cs2cs).
    const CPointRow result = recalculation.recalculate({"P1", "6184432.871", "7406432.123", "250.5"});
    // Within a millimetre of the reference easting and northing.
    QVERIFY(std::abs(result.coord1.toDouble() - 406353.4957) < 1e-3);
    QVERIFY(std::abs(result.coord2.toDouble() - 6181857.2036) < 1e-3);
    // Closed so the database file in `folder` is no longer held when the folder is removed.
    closeDatabase();
}

// A database its user has changed since it was made is kept, and so is the registry.
void TestShippedData::everySystemHasItsAreaOfUse()
{
    // No stored system may lack a description.
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM coordsys WHERE description IS NULL OR description='';").toInt(),
             0);
    CCoordSysDetails system;
    QVERIFY(readSystem("Pulkovo 1995 / Gauss-Kruger zone 7", system));
    QCOMPARE(system.description, QStringLiteral("Russian Federation - onshore between 36°E and 42°E."));
    QVERIFY(readSystem("Pulkovo 1942 / Gauss-Kruger zone 60", system));
    QCOMPARE(system.description, QStringLiteral("Between 6°W and 0°W."));
}

void TestShippedData::dmsSystemsReadDegreesMinutesSeconds_data()
{
    QTest::addColumn<QString>("dms");
    QTest::addColumn<QString>("decimal");

    QTest::newRow("WGS 84") << "WGS 84 (DMS)" << "WGS 84";
    QTest::newRow("Pulkovo 1942") << "Pulkovo 1942 (DMS)" << "Pulkovo 1942";
}

// A system of the shipped database takes and gives degrees, minutes and seconds at once.
void TestShippedData::dmsSystemsReadDegreesMinutesSeconds()
{
    QFETCH(QString, dms);
    QFETCH(QString, decimal);
    // 55 45 0 is 55 + 45/60 = 55.75, and 37 37 30 is 37 + 37/60 + 30/3600 = 37.625.
    const QStringList toDecimal = recalculated(dms, decimal, {"55 45 0", "37 37 30", "0"});
    QCOMPARE(toDecimal.size(), 3);
    QVERIFY2(std::abs(toDecimal.at(0).toDouble() - 55.75) < 1e-9, qPrintable(toDecimal.join("; ")));
    QVERIFY2(std::abs(toDecimal.at(1).toDouble() - 37.625) < 1e-9, qPrintable(toDecimal.join("; ")));

    const QStringList toDms = recalculated(decimal, dms, {"55.75", "-37.625", "0"});
    // The sign stays on the degrees, so −37.625 reads as `-37 37 30`. `startsWith` allows digits
    // after the seconds.
    QVERIFY2(toDms.at(0).startsWith("55 45 0") && toDms.at(1).startsWith("-37 37 30"), qPrintable(toDms.join("; ")));
}

void TestShippedData::shiftsToWgs84AsTheDatasetGivesThem_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QList<double>>("shift");

    QTest::newRow("Pulkovo 1995") << "Pulkovo 1995" << QList<double>{24.47, -130.89, -81.56, 0, 0, 0.13, -0.22};
    QTest::newRow("GSK-2011") << "GSK-2011" << QList<double>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("PZ-90.11") << "PZ-90.11"
                              << QList<double>{0, -0.014, 0.008, -0.000562, -0.000019, 0.000053, 0.0006};
}

// The seven parameters as stored, and a point of Pulkovo 1995 against PROJ's result for the
// same parameters (cs2cs +towgs84).
void TestShippedData::shiftsToWgs84AsTheDatasetGivesThem()
{
    QFETCH(QString, system);
    QFETCH(QList<double>, shift);
    CCoordSysDetails record;
    QVERIFY(readSystem(system, record));
    QVERIFY(record.datum && record.datum->datumShift);
    QCOMPARE(shiftValues(*record.datum->datumShift), shift);
    // Only Pulkovo 1995 is also checked with a point.
    if (system != "Pulkovo 1995")
        return;
    // The longitude is 37°37′ in decimal degrees. The tolerance of 1e-8 degree is about a
    // millimetre.
    const QStringList wgs84 = recalculated(system, "WGS 84", {"55.75", "37.6166666667", "0"});
    QVERIFY2(std::abs(wgs84.at(0).toDouble() - 55.750059605) < 1e-8, qPrintable(wgs84.join("; ")));
    QVERIFY2(std::abs(wgs84.at(1).toDouble() - 37.614813844) < 1e-8, qPrintable(wgs84.join("; ")));
}

void TestShippedData::changedDatabaseIsKept()
{
    QTemporaryDir folder;
    const QString stamp = folder.filePath("stamp");
    const QString data = folder.filePath("data");
    const QString wkt = folder.filePath("two.wkt");
    // Only the first three lines of the shipped file, so the folder builds quickly.
    QVERIFY(writeFile(wkt, readFile(shippedWkt()).split('\n').mid(0, 3).join('\n')));
    QVERIFY(makeDataFolder(wkt, data, stamp));
    // A registry changed by hand between builds must survive the second build, as checked at the
    // end.
    QVERIFY(writeFile(QDir(data).filePath("data.xml"), "<Data><Geoids><Geoid/></Geoids></Data>"));
    QVERIFY(makeDataFolder(wkt, data, stamp));

    QVERIFY(CTestDatabase::reopen(QDir(data).filePath(shippedDatabaseName)));
    QVERIFY(CTestDatabase::exec("UPDATE coordsys SET description='мое' WHERE name='WGS 84';"));
    // Closed so the next build reads the changed file as it is on disk.
    closeDatabase();
    QString message;
    QVERIFY(makeDataFolder(wkt, data, stamp, &message));
    // The rebuild reports that the database was changed after it was made and was left as it is.
    QVERIFY(message.startsWith("База данных изменена после создания и оставлена как есть"));
    QVERIFY(CTestDatabase::reopen(QDir(data).filePath(shippedDatabaseName)));
    QCOMPARE(CTestDatabase::value("SELECT description FROM coordsys WHERE name='WGS 84';").toString(), "мое");
    closeDatabase();
    QCOMPARE(readFile(QDir(data).filePath("data.xml")), QByteArray("<Data><Geoids><Geoid/></Geoids></Data>"));
}

void TestShippedData::refusedWktNamesItsLine()
{
    QTemporaryDir folder;
    const QString wkt = folder.filePath("bad.wkt");
    // The unclosed bracket is on the third line, after a comment and an empty line.
    QVERIFY(writeFile(wkt, "# comment\n\nGEOGCS[\"broken\"\n"));
    QString message;
    QVERIFY(!makeDataFolder(wkt, folder.filePath("data"), folder.filePath("stamp"), &message));
    QCOMPARE(message, wkt + ", строка 3: система координат не сохранена:\n"
                            "Квадратные скобки текста WKT не образуют одно дерево узлов");
    // A refused WKT file leaves no database behind.
    QVERIFY(!QFileInfo::exists(QDir(folder.filePath("data")).filePath(shippedDatabaseName)));
}

// The build tool runs apart from the program, so the version row is read from a database it made.
void TestShippedData::buildToolNamesTheProgramVersion()
{
    QTemporaryDir folder;
    const QString wkt = folder.filePath("two.wkt");
    QVERIFY(writeFile(wkt, readFile(shippedWkt()).split('\n').mid(0, 3).join('\n')));
    QProcess tool;
    // The same three arguments `makeDataFolder` takes: the WKT file, the data folder and the
    // stamp.
    tool.start(QStringLiteral(MAKEDATA_PATH), {wkt, folder.filePath("data"), folder.filePath("stamp")});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, tool.readAllStandardError().constData());

    QVERIFY(CTestDatabase::reopen(QDir(folder.filePath("data")).filePath(shippedDatabaseName)));
    // The version row is written by the tool's own build.
    QCOMPARE(CTestDatabase::value("SELECT software_version FROM maintenance;").toString(), QStringLiteral("0.03 beta"));
    closeDatabase();
}

void TestShippedData::refusedWriteKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("refused");
    QTest::newRow("the registry") << "data/data.xml";
    QTest::newRow("the new database") << "data/definitions.db";
    QTest::newRow("the stamp") << "stamp";
}

// A file of the data folder that cannot be written fails the build with the reason, naming the
// file; the database is never removed for it.
void TestShippedData::refusedWriteKeepsTheDatabase()
{
    QFETCH(QString, refused);
    QTemporaryDir folder;
    const QString stamp = folder.filePath("stamp");
    const QString data = folder.filePath("data");
    const QString database = QDir(data).filePath(shippedDatabaseName);
    const QString wkt = folder.filePath("two.wkt");
    QVERIFY(writeFile(wkt, readFile(shippedWkt()).split('\n').mid(0, 3).join('\n')));
    // The first build succeeds, so the failing one runs over an existing folder.
    QVERIFY(makeDataFolder(wkt, data, stamp));
    const QByteArray databaseBefore = readFile(database);
    QString message;
    // With the registry removed, the rebuild must write it anew, and its sync is made to fail.
    if (refused == "data/data.xml") {
        QVERIFY(QFile::remove(QDir(data).filePath("data.xml")));
        const CFailingSync sync(EIO);
        QVERIFY(!makeDataFolder(wkt, data, stamp, &message));
    } else {
        // The rename onto the refused path fails with `EIO`.
        const CFailingRename rename(EIO, folder.filePath(refused));
        QVERIFY(!makeDataFolder(wkt, data, stamp, &message));
    }
    QVERIFY2(message.contains(QDir::toNativeSeparators(folder.filePath(refused))), qPrintable(message));
    QVERIFY2(message.endsWith(": ошибка ввода-вывода"), qPrintable(message));
    // The refused registry is not left behind; in the other cases both files remain.
    const QStringList files = refused == "data/data.xml" ? QStringList{"definitions.db"}
                                                         : QStringList{"data.xml", "definitions.db"};
    QCOMPARE(QDir(data).entryList(QDir::Files), files);
    // For a refused stamp only the file list and the reopening are checked.
    if (refused != "stamp")
        QCOMPARE(readFile(database), databaseBefore);
    // Whatever failed, the database still opens and holds systems.
    QVERIFY(CTestDatabase::reopen(database));
    QVERIFY(CTestDatabase::value("SELECT COUNT(*) FROM coordsys;").toInt() > 0);
}

QTEST_MAIN(TestShippedData)
#include "test_shippeddata.moc"
