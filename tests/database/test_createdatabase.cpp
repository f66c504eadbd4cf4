/*
 * Tests createDatabase against a schema list, fixed code-table rows, and the files a creation
 * leaves in its folder. initTestCase builds one database in m_folder and keeps it open under the
 * "created" connection; the read-only checks query it through select, tableColumns,
 * tableForeignKeys and storedRow. The remaining tests each build in their own temporary folder, so
 * a folder listing starts empty. They wrap createDatabase in scoped helpers from failingcalls.h
 * that fail renames, syncs, locks or writes, make files appear, or stop and kill a child creation.
 * They then pin the exact refusal text, the bytes left at the target and the folder's entries.
 */
#include "failingcalls.h"
#include "testdatabase.h"
#include "testfiles.h"

#include "database/codetablesaxes.h"
#include "database/codetablesmapproj.h"
#include "database/codetablestypes.h"
#include "database/createdatabase.h"
#include "database/novalue.h"
#include "database/sqlfunctions.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <functional>

namespace {

// One table as schema.txt describes it: columns in tableColumns' form "name TYPE [NN] [PK]", and
// foreign keys in tableForeignKeys' form "from table to".
struct CExpectedTable {
    QString name;
    bool withoutRowid = false;
    QStringList columns;
    QStringList foreignKeys;
};

// A "table NAME" line opens an entry, and every later column or "fk" line belongs to the most
// recent one. Blank lines and '#' lines are skipped. A missing file yields an empty list, which
// tablesInOrder catches through its count of 36.
QVector<CExpectedTable> expectedSchema()
{
    QVector<CExpectedTable> tables;
    QFile file(TESTDATA_DIR "/schema.txt");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tables;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith("table ")) {
            const QStringList words = line.split(' ');
            // Any word after the table name, whatever it says, marks the table WITHOUT ROWID.
            tables.append({words[1], words.size() > 2, {}, {}});
        } else if (line.startsWith("fk ")) {
            // Dropping the three-character "fk " prefix leaves "from table to", the same form
            // tableForeignKeys joins.
            tables.last().foreignKeys << line.mid(3);
        } else {
            tables.last().columns << line;
        }
    }
    return tables;
}

// Name of the connection to the shared database. failureLeavesNothing and fullDisk also expect it
// to be the only connection left after a failed creation.
const char* const Created = "created";

// Rows of a query on the database made once for the whole test.
QVariantList select(const QString& statement, const QVariantList& values = {})
{
    // Only the first column of each row is collected. A failed statement gives an empty list, so
    // value(0) is an invalid QVariant and toInt() returns 0.
    QSqlQuery query(QSqlDatabase::database(Created));
    QVariantList result;
    if (!execQuery(query, statement, values))
        return result;
    while (query.next())
        result << query.value(0);
    return result;
}

QStringList tableColumns(const QString& table)
{
    QStringList columns;
    QSqlQuery query(QSqlDatabase::database(Created));
    query.exec(QString("PRAGMA table_info(%1);").arg(table));
    while (query.next()) {
        // For example, a column declared INTEGER NOT NULL PRIMARY KEY comes out as "code INTEGER
        // NN PK", matching the lines in schema.txt.
        QString column = query.value("name").toString() + ' ' + query.value("type").toString();
        if (query.value("notnull").toInt())
            column += " NN";
        if (query.value("pk").toInt())
            column += " PK";
        columns << column;
    }
    return columns;
}

// SQLite numbers foreign keys from the last declared one.
QStringList tableForeignKeys(const QString& table)
{
    QStringList keys;
    QSqlQuery query(QSqlDatabase::database(Created));
    query.exec(QString("PRAGMA foreign_key_list(%1);").arg(table));
    while (query.next())
        keys.prepend(QStringList{query.value("from").toString(), query.value("table").toString(),
                                 query.value("to").toString()}
                         .join(' '));
    return keys;
}

QString q(const std::string& text)
{
    // fromStdString reads the bytes as UTF-8, so the Cyrillic texts from the code-table functions
    // compare equal to what SQLite returns.
    return QString::fromStdString(text);
}

QVariant orNull(int value, int none)
{
    // Maps the table's "no value" sentinel to SQL NULL. For example, orNull(0, 0) is null and
    // orNull(9107, 0) is 9107.
    return value == none ? QVariant() : QVariant(value);
}

// Values of one row of a table, read back with NULL kept apart from an empty text.
QVariantList storedRow(const QString& table, const QStringList& columns, int code)
{
    // Returns an empty list when the query fails or no row has the code. fixedRows catches this by
    // comparing sizes.
    QSqlQuery query(QSqlDatabase::database(Created));
    QVariantList values;
    if (!execQuery(query, QString("SELECT %1 FROM %2 WHERE code=?;").arg(columns.join(','), table), {code})
        || !query.next())
        return values;
    for (int i = 0; i < columns.size(); ++i)
        values << query.value(i);
    return values;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fileHash(const QString& path)
{
    // Lets tests prove that a file kept every byte, without holding its content.
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
}

// The database at the path opens whole, its hot journal rolled back, with every table.
bool isWholeDatabase(const QString& path)
{
    // The inner scope destroys the QSqlDatabase and QSqlQuery before removeDatabase, because Qt
    // warns and keeps the connection while a handle to it is still alive.
    bool whole = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "whole");
        database.setDatabaseName(path);
        QSqlQuery query(database);
        whole = database.open() && query.exec("SELECT count(*) FROM sqlite_master WHERE type='table';") && query.next()
             && query.value(0).toInt() == 36;
        database.close();
    }
    QSqlDatabase::removeDatabase("whole");
    return whole;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden files are included so dot-named leftovers such as ".new-database-..." show up.
    // Sorting by name lets the result be compared with sorted lists.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The header's application identifier is 0: the database carries no work's mark.
bool isUnmarked(const QString& path)
{
    // In the SQLite file format the application identifier sits in the four bytes at offset 68. A
    // file shorter than 72 bytes yields fewer bytes and counts as marked.
    return fileBytes(path).mid(68, 4) == QByteArray(4, '\0');
}

// The name in the version row of the database at the path; empty when it cannot be read.
QString databaseName(const QString& path)
{
    // This uses its own connection name, like isWholeDatabase, and the same scope-before-remove
    // order.
    QString name;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "name");
        database.setDatabaseName(path);
        QSqlQuery query(database);
        if (database.open() && query.exec("SELECT name FROM maintenance;") && query.next())
            name = query.value(0).toString();
        database.close();
    }
    QSqlDatabase::removeDatabase("name");
    return name;
}

QString takenText(const QString& path)
{
    // The exact refusal for a target that is taken, with the path in native separators. Several
    // tests compare errors to it whole or use it as a prefix.
    return QStringLiteral("Файл \"%1\" уже существует и не пуст").arg(QDir::toNativeSeparators(path));
}

} // namespace

// Each private slot runs in declaration order, with the _data slots feeding the rows of their
// namesakes.
class TestCreateDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tablesInOrder();
    void tableSchema_data();
    void tableSchema();
    void rowCounts_data();
    void rowCounts();
    void fixedRows();
    void fixedRowDetails();
    void versionRow();
    void textsStoredUnchanged();
    void constraints();
    void sqliteTool();
    void existingFileUntouched_data();
    void existingFileUntouched();
    void emptyFileReplaced();
    void missingFolder();
    void failureLeavesNothing();
    void refusedMoveIntoPlace();
    void targetAppearsWhileBuilt_data();
    void targetAppearsWhileBuilt();
    void placedWithoutTheRefusingRename_data();
    void placedWithoutTheRefusingRename();
    void twoCreationsAtAnEmptyTarget();
    void emptyTargetChangedWhileMovedAside_data();
    void emptyTargetChangedWhileMovedAside();
    void nothingMadeAtThePathOfAMovedDatabase();
    void twoCreationsInterleaved();
    void unconfirmedNameKept_data();
    void unconfirmedNameKept();
    void folderLockedByAnotherProcess();
    void newNameSynced();
    void killedCreationLeavesNothing();
    void creationInProgressKept();
    void onlyOwnLeftoversRemoved_data();
    void onlyOwnLeftoversRemoved();
    void fileRenamedOntoALeftoverStays();
    void nothingRemovedWithoutLocks();
    void fullDisk_data();
    void fullDisk();
    void defaultConnectionKept();

private:
    // This folder holds the shared database for the whole run. Tests that count folder entries
    // make their own folders instead.
    QTemporaryDir m_folder;
};

void TestCreateDatabase::initTestCase()
{
    // Set before the first createDatabase call, because versionRow expects software_version to
    // read "0.03 beta".
    QCoreApplication::setApplicationVersion("0.03 beta");
    QVERIFY(m_folder.isValid());
    const QString path = m_folder.filePath("created.db");
    // Built once and only read afterwards. Tests that change a database use CTestDatabase or their
    // own files.
    QVERIFY(createDatabase(path, "Test", "Schema"));
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", Created);
    database.setDatabaseName(path);
    QVERIFY(database.open());
}

void TestCreateDatabase::cleanupTestCase()
{
    // The connection is closed before it is removed, so no open handle is dropped with it.
    QSqlDatabase::database(Created).close();
    QSqlDatabase::removeDatabase(Created);
}

void TestCreateDatabase::tablesInOrder()
{
    QStringList expected;
    for (const CExpectedTable& table : expectedSchema())
        expected << table.name;
    // Guards against a missing or cut schema.txt, which would leave the data-driven tests with no
    // rows and make them pass vacuously.
    QCOMPARE(expected.size(), 36);
    QStringList created;
    for (const QVariant& name : select("SELECT name FROM sqlite_master WHERE type='table' "
                                                      "ORDER BY rowid;"))
        created << name.toString();
    QCOMPARE(created, expected);
}

void TestCreateDatabase::tableSchema_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("withoutRowid");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("foreignKeys");
    for (const CExpectedTable& table : expectedSchema())
        QTest::newRow(qPrintable(table.name)) << table.name << table.withoutRowid << table.columns
                                              << table.foreignKeys;
}

void TestCreateDatabase::tableSchema()
{
    QFETCH(QString, table);
    QFETCH(bool, withoutRowid);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, foreignKeys);
    QCOMPARE(tableColumns(table), columns);
    QCOMPARE(tableForeignKeys(table), foreignKeys);
    const QString sql = select("SELECT sql FROM sqlite_master WHERE name=?;", {table}).value(0).toString();
    // SQLite keeps the CREATE text as written, so the option shows as a suffix of the stored
    // statement.
    QCOMPARE(sql.endsWith("WITHOUT ROWID"), withoutRowid);
}

void TestCreateDatabase::rowCounts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    // Tables not listed here are expected to be empty, through the default 0 of value().
    const QMap<QString, int> filled{{"unitangleformat", 3}, {"datumshifttype", 5}, {"transformtype", 3},
                                    {"transformparam", 7},  {"mapprojtype", 18},   {"mapprojparam", 31},
                                    {"coordsystype", 5},    {"maintenance", 1}};
    for (const CExpectedTable& table : expectedSchema())
        QTest::newRow(qPrintable(table.name)) << table.name << filled.value(table.name, 0);
}

void TestCreateDatabase::rowCounts()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    QCOMPARE(select(QString("SELECT COUNT(*) FROM %1;").arg(table)).value(0).toInt(), rows);
}

// Every fixed row holds the texts and codes of the code tables; empty texts stay texts,
// missing EPSG and MapInfo codes are NULL, favourite and last_use are NULL.
void TestCreateDatabase::fixedRows()
{
    // One code table: the codes it must hold, the columns to read, and a function giving each
    // row's expected values from the code-table functions.
    struct CCheck {
        QString table;
        QVector<int> codes;
        QStringList columns;
        std::function<QVariantList(int)> expected;
    };
    const QVector<CCheck> checks{
        {"unitangleformat", {1, 2, 3}, {"name", "description", "short_name", "epsg", "favourite", "last_use"},
         [](int c) -> QVariantList {
             // short_name is stored as empty text, not NULL. The EPSG code uses 0 as "none".
             return {q(angleFormatName(c)), q(angleFormatHint(c)), "", orNull(angleFormatEpsgCode(c), 0),
                     QVariant(), QVariant()};
         }},
        {"datumshifttype", {1, 2, 3, 4, 5}, {"name", "description", "epsg", "favourite", "last_use"},
         [](int c) -> QVariantList {
             return {q(datumShiftTypeName(c)), q(datumShiftTypeDescription(c)), datumShiftTypeEpsgCode(c),
                     QVariant(), QVariant()};
         }},
        {"transformtype", {1, 2, 3}, {"name", "description", "favourite", "last_use"},
         [](int c) -> QVariantList { return {q(transformTypeName(c)), "", QVariant(), QVariant()}; }},
        {"transformparam", {1, 2, 3, 4, 5, 6, 7}, {"name", "description", "short_name"},
         [](int c) -> QVariantList { return {q(transformParamName(c)), "", ""}; }},
        {"mapprojtype",
         {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 24, 26, 101, 1001, 1002, 1003, 1004, 1201},
         {"name", "description", "short_name", "coord1_abbr", "coord2_abbr", "coord1_desc", "coord2_desc",
          "coord1_sign", "coord2_sign", "swap_coords", "epsg", "mapinfo", "favourite", "last_use"},
         [](int c) -> QVariantList {
             MapProjTypeAxes axes;
             // The axis texts and signs are filled into axes by the call, then read in column
             // order below.
             mapProjTypeAxes(c, axes);
             return {q(mapProjTypeName(c)), q(mapProjTypeDescription(c)), q(mapProjTypeShortName(c)),
                     q(axes.coord1Abbr), q(axes.coord2Abbr), q(axes.coord1Desc), q(axes.coord2Desc),
                     axes.coord1Sign, axes.coord2Sign, axes.swapCoords,
                     orNull(mapProjTypeEpsgCode(c), 0), orNull(mapProjTypeMapInfoCode(c), NoValue),
                     QVariant(), QVariant()};
         }},
        {"mapprojparam",
         {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,  13,  14,  15, 16,
          17, 18, 19, 20, 21, 22, 23, 24, 101, 102, 103, 104, 105, 106, 107},
         {"name", "description", "short_name", "epsg", "wkt"},
         [](int c) -> QVariantList {
             // epsg is NULL here while wkt and short_name are empty text, which is the
             // null-versus-empty distinction checked below.
             return {q(projParamName(c)), q(projParamDescription(c)), "", QVariant(), ""};
         }},
        {"coordsystype", {1, 3, 4, 5, 6}, {"name", "description", "favourite", "last_use"},
         [](int c) -> QVariantList {
             return {q(coordSysTypeName(c)), q(coordSysTypeDescription(c)), QVariant(), QVariant()};
         }},
    };
    for (const CCheck& check : checks) {
        QVariantList codes;
        for (int code : check.codes)
            codes << code;
        // The full ordered code list is compared first, so extra or missing rows fail before the
        // per-row checks.
        QCOMPARE(select(QString("SELECT code FROM %1 ORDER BY code;").arg(check.table)), codes);
        for (int code : check.codes) {
            const QVariantList stored = storedRow(check.table, check.columns, code);
            const QVariantList expected = check.expected(code);
            QCOMPARE(stored.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i) {
                const QString where = QString("%1 %2 %3").arg(check.table).arg(code).arg(check.columns[i]);
                // Nullness is checked apart from the text, because toString() gives "" both for
                // NULL and for empty text.
                QVERIFY2(stored[i].isNull() == expected[i].isNull(), qPrintable(where));
                QVERIFY2(stored[i].toString() == expected[i].toString(), qPrintable(where));
            }
        }
    }
}

void TestCreateDatabase::fixedRowDetails()
{
    // These values are pinned independently of the code-table functions, so a change in both
    // places would still be caught.
    QVERIFY(select("SELECT epsg FROM unitangleformat WHERE code=1;").value(0).isNull());
    QCOMPARE(select("SELECT epsg FROM unitangleformat WHERE code=2;").value(0).toInt(), 9107);
    QCOMPARE(select("SELECT epsg FROM unitangleformat WHERE code=3;").value(0).toInt(), 9108);
    QCOMPARE(select("SELECT code FROM mapprojtype WHERE epsg IS NULL ORDER BY code;"),
             (QVariantList{1003, 1004}));
    QCOMPARE(select("SELECT code FROM mapprojtype WHERE mapinfo IS NULL ORDER BY code;"),
             (QVariantList{11, 26, 1003, 1004}));
    QCOMPARE(select("SELECT code FROM mapprojtype WHERE swap_coords=1 ORDER BY code;"),
             (QVariantList{1001, 1003, 1004}));
    // typeof must be "text": an empty short_name has to be stored as text, not as NULL.
    QCOMPARE(select("SELECT typeof(short_name) FROM unitangleformat WHERE code=1;").value(0).toString(),
             QString("text"));
    QCOMPARE(select("SELECT name FROM transformparam WHERE code=7;").value(0).toString(), QString("dH"));
}

void TestCreateDatabase::versionRow()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("version.db");
    // A one-second margin on each side allows for TextDate's whole-second precision.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY(createDatabase(path, "Пользовательская", "Создана пользователем"));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "version");
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY(query.exec("SELECT database_version,name,description,software_version,creation_date,"
                           "language,readonly FROM maintenance;"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        QCOMPARE(query.value(1).toString(), QString("Пользовательская"));
        QCOMPARE(query.value(2).toString(), QString("Создана пользователем"));
        QCOMPARE(query.value(3).toString(), QString("0.03 beta"));
        // creation_date is stored in Qt's TextDate form and parsed back with it.
        const QDateTime created = QDateTime::fromString(query.value(4).toString(), Qt::TextDate);
        QVERIFY2(created >= before && created <= after, qPrintable(query.value(4).toString()));
        QCOMPARE(query.value(5).toString(), QString("RU"));
        QCOMPARE(query.value(6).toInt(), 0);
        // toInt() of NULL is 0 too, so this is what proves readonly holds a stored 0.
        QVERIFY(query.value(6).isValid() && !query.value(6).isNull());
        QVERIFY(!query.next());
        // The mark of a database being built is gone once it is in place.
        QVERIFY(query.exec("PRAGMA application_id;") && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase("version");
}

void TestCreateDatabase::textsStoredUnchanged()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("quotes.db");
    // Quotes, a "%1" and a bare percent sign would change if the name went into SQL text or
    // through QString::arg.
    const QString name = "O'Neil's \"base\" %1 50%";
    // If this text reached the SQL unbound, it would end the statement and drop coordsys. The
    // COUNT on coordsys below proves the table is still there.
    const QString description = "'); DROP TABLE coordsys; --";
    QVERIFY(createDatabase(path, name, description));
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "quotes");
        database.setDatabaseName(path);
        QVERIFY(database.open());
        QSqlQuery query(database);
        QVERIFY(query.exec("SELECT name, description FROM maintenance;"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), name);
        QCOMPARE(query.value(1).toString(), description);
        QVERIFY(query.exec("SELECT COUNT(*) FROM coordsys;"));
    }
    QSqlDatabase::removeDatabase("quotes");
}

void TestCreateDatabase::constraints()
{
    // A fresh database on the default connection, so inserts here do not touch the shared one.
    CTestDatabase database;
    QVERIFY(database.isOpen());
    QVERIFY(CTestDatabase::exec("INSERT INTO ellipsoid (name,a,use_f,sphere,unit) VALUES('a',1,0,0,1);"));
    // With 9 inserted explicitly, the next automatic key is 10, so autokey follows the largest key
    // present.
    QCOMPARE(CTestDatabase::value("SELECT MAX(autokey) FROM ellipsoid;").toInt(), 1);
    QVERIFY(CTestDatabase::exec("INSERT INTO ellipsoid (autokey,name,a,use_f,sphere,unit) VALUES(9,'b',1,0,0,1);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO ellipsoid (name,a,use_f,sphere,unit) VALUES('c',1,0,0,1);"));
    QCOMPARE(CTestDatabase::value("SELECT autokey FROM ellipsoid WHERE name='c';").toInt(), 10);

    // These inserts succeed, so name carries no NOT NULL rule in these tables, while datum and
    // epsgdatum reject a NULL name.
    QVERIFY(CTestDatabase::exec("INSERT INTO mapproj (name,type) VALUES(NULL,1);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO mapprojtype (code,name) VALUES(5000,NULL);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO mapprojparam (code,name) VALUES(500,NULL);"));
    QVERIFY(!CTestDatabase::exec("INSERT INTO datum (name) VALUES(NULL);"));
    QVERIFY(!CTestDatabase::exec("INSERT INTO epsgdatum (code,name) VALUES(1,NULL);"));

    // An unknown type 77 and transform 999 are accepted, and duplicate pairs go in twice. No
    // foreign-key check or uniqueness on these pairs stops them on this connection.
    QVERIFY(CTestDatabase::exec("INSERT INTO coordsys (name,type) VALUES('x',77);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO transformparamvalue (param,transform) VALUES(1,999);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO transformparamvalue (param,transform) VALUES(1,999);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO mapprojparamvalue (map_proj,param) VALUES(1,5);"));
    QVERIFY(CTestDatabase::exec("INSERT INTO mapprojparamvalue (map_proj,param) VALUES(1,5);"));

    // Code 4 already exists among the fixed rows, and maintenance accepts no second row.
    QVERIFY(!CTestDatabase::exec("INSERT INTO coordsystype (code,name) VALUES(4,'again');"));
    QVERIFY(!CTestDatabase::exec("INSERT INTO maintenance (database_version,name,language) VALUES(1,'a','RU');"));
    // The first epsgdatum row with code 6284 goes in, and a second row with the same code is
    // refused.
    QVERIFY(CTestDatabase::exec("INSERT INTO epsgdatum (code,name) VALUES(6284,'Pulkovo 1942');"));
    QVERIFY(!CTestDatabase::exec("INSERT INTO epsgdatum (code,name) VALUES(6284,'again');"));
}

void TestCreateDatabase::sqliteTool()
{
    // The test is skipped where the tool is not on PATH.
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    if (tool.isEmpty())
        QSKIP("the sqlite3 command-line tool is not installed");
    QTemporaryDir folder;
    const QString path = folder.filePath("tool.db");
    QVERIFY(createDatabase(path, "Tool", "Checked"));

    const auto run = [&](const QString& statement) {
        QProcess process;
        // -readonly keeps the external tool from altering the file. -batch keeps it from
        // prompting.
        process.start(tool, {"-batch", "-readonly", path, statement});
        process.waitForFinished(30000);
        // The tool separates columns with '|' and rows with newlines, hence the expected forms
        // like "1|TM|E|0|8".
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed().split('\n');
    };
    QCOMPARE(run("SELECT COUNT(*) FROM sqlite_master WHERE type='table';"), QStringList{"36"});
    QCOMPARE(run("PRAGMA integrity_check;"), QStringList{"ok"});
    QCOMPARE(run("SELECT code, name FROM coordsystype ORDER BY code;"),
             (QStringList{"1|Декартова", "3|Геоцентрическая", "4|Геодезическая", "5|Картографическая",
                          "6|Топоцентрическая"}));
    QCOMPARE(run("SELECT code, IFNULL(epsg, 'NULL') FROM unitangleformat ORDER BY code;"),
             (QStringList{"1|NULL", "2|9107", "3|9108"}));
    QCOMPARE(run("SELECT code, short_name, coord1_abbr, swap_coords, IFNULL(mapinfo,'NULL') FROM mapprojtype "
                 "WHERE code IN (1, 1003) ORDER BY code;"),
             (QStringList{"1|TM|E|0|8", "1003|MCK|X|1|NULL"}));
    QCOMPARE(run("SELECT database_version, name, description, language, readonly FROM maintenance;"),
             QStringList{"1|Tool|Checked|RU|0"});
    // The sum of four user tables must be 0: a new database holds no user data.
    QCOMPARE(run("SELECT (SELECT COUNT(*) FROM unitlength) + (SELECT COUNT(*) FROM coordsys) + "
                 "(SELECT COUNT(*) FROM epsgcoordsys) + (SELECT COUNT(*) FROM mapinfodatum);"),
             QStringList{"0"});
}

void TestCreateDatabase::existingFileUntouched_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("database");
    QTest::newRow("database") << "twice.db" << true;
    QTest::newRow("other file") << "points.txt" << false;
}

// Creating over a file that is not empty fails, names the file and leaves it as it was.
void TestCreateDatabase::existingFileUntouched()
{
    QFETCH(QString, name);
    QFETCH(bool, database);

    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // The file is either a database created here or a plain text file, so both kinds of occupied
    // target are covered.
    QVERIFY(database ? createDatabase(path, "First", QString()) : writeFile(path, "1;100.0;200.0;0\n"));
    const QByteArray hash = fileHash(path);
    QString error;
    QVERIFY(!createDatabase(path, "Second", QString(), &error));
    QVERIFY2(error.contains(name), qPrintable(error));
    QCOMPARE(fileHash(path), hash);
    // The refused creation leaves no temporary file beside the target.
    QCOMPARE(folderEntries(folder.path()), QStringList{name});
}

void TestCreateDatabase::emptyFileReplaced()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("empty.db");
    // Without content, writeFile makes an empty file, which createDatabase may replace.
    QVERIFY(writeFile(path));
    QVERIFY(createDatabase(path, "Test", QString()));
    QVERIFY(QFileInfo(path).size() > 0);
    // The empty file is replaced in place, with no leftover beside it.
    QCOMPARE(folderEntries(folder.path()), QStringList{"empty.db"});
}

void TestCreateDatabase::missingFolder()
{
    QTemporaryDir folder;
    QString error;
    QVERIFY(!createDatabase(folder.filePath("missing/new.db"), "Test", QString(), &error));
    QVERIFY(!error.isEmpty());
    // The missing parent folder is not created.
    QVERIFY(!QFileInfo::exists(folder.filePath("missing")));
    // An empty path is refused with a message too.
    QVERIFY(!createDatabase(QString(), "Test", QString(), &error));
    QVERIFY(!error.isEmpty());
}

void TestCreateDatabase::failureLeavesNothing()
{
    QTemporaryDir folder;
    QString error;
    // The version row requires a name, so the last step fails after every table was made.
    QVERIFY(!createDatabase(folder.filePath("unnamed.db"), QString(), "Test", &error));
    QVERIFY(error.contains("maintenance"));
    QCOMPARE(folderEntries(folder.path()), QStringList());
    // The connection used for building is removed even when building fails.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{Created});
}

// The built database cannot be renamed over the target: nothing is created, and the file it
// was built in goes.
void TestCreateDatabase::refusedMoveIntoPlace()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("new.db");
    QString error;
    {
        // The scope limits the failing rename to this one call.
        const CFailingRename rename(EIO, path);
        QVERIFY(!createDatabase(path, "Test", QString(), &error));
    }
    // Only the prefix is pinned: the path in native separators, followed by the system's reason.
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл \"%1\": ").arg(QDir::toNativeSeparators(path))),
             qPrintable(error));
    QCOMPARE(folderEntries(folder.path()), QStringList());
}

void TestCreateDatabase::targetAppearsWhileBuilt_data()
{
    QTest::addColumn<QString>("appearing");
    QTest::newRow("another program's database") << "table";
    QTest::newRow("another creation's database") << "created";
    QTest::newRow("an empty file") << "empty";
}

// A file that another program or creation writes at the target while the database is built is
// left as it was and the creation refused, naming it; an empty one is replaced.
void TestCreateDatabase::targetAppearsWhileBuilt()
{
    QFETCH(QString, appearing);
    QTemporaryDir folder;
    QTemporaryDir other;
    const QString source = other.filePath("source.db");
    if (appearing == "table")
        QVERIFY(writeSqliteFile(source, {"CREATE TABLE points (name TEXT);", "INSERT INTO points VALUES ('P1');"}));
    if (appearing == "created")
        QVERIFY(createDatabase(source, "Other", QString()));
    // In the "empty" row source is never written, so fileBytes returns nothing and the appearing
    // file is empty.
    const QByteArray bytes = fileBytes(source);
    const QString path = folder.filePath("new.db");
    QString error;
    bool created = false;
    {
        const CAppearingFile file(path, bytes);
        created = createDatabase(path, "Test", QString(), &error);
    }
    // In every row only the target remains: the built file does not stay beside it.
    QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
    if (appearing == "empty") {
        QVERIFY2(created, qPrintable(error));
        QVERIFY(isWholeDatabase(path));
        return;
    }
    QVERIFY(!created);
    QCOMPARE(error, QStringLiteral("Файл \"%1\" уже существует и не пуст").arg(QDir::toNativeSeparators(path)));
    // The other program's file keeps every byte.
    QCOMPARE(fileBytes(path), bytes);
}

void TestCreateDatabase::placedWithoutTheRefusingRename_data()
{
    QTest::addColumn<bool>("noLinks");
    QTest::addColumn<bool>("appears");
    // The rows cross "no second names" with "a file appears while built".
    QTest::newRow("second names, a free target") << false << false;
    QTest::newRow("second names, a file appearing while built") << false << true;
    QTest::newRow("neither, a free target") << true << false;
    QTest::newRow("neither, a file appearing while built") << true << true;
}

// On a disk without the rename that refuses an existing target, and on one without second names
// either, the database takes a free name, and a file that appears there while it is built stays
// as it was.
void TestCreateDatabase::placedWithoutTheRefusingRename()
{
    QFETCH(bool, noLinks);
    QFETCH(bool, appears);
    QTemporaryDir folder;
    const QString path = folder.filePath("new.db");
    const QByteArray bytes = "another program's file";
    QString error;
    bool created = false;
    {
        const CMissingCalls missing(noLinks);
        // An empty path is passed when no file should appear.
        const CAppearingFile file(appears ? path : QString(), bytes);
        created = createDatabase(path, "Test", QString(), &error);
    }
    QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
    // The creation succeeds exactly when nothing appeared at the target.
    QCOMPARE(created, !appears);
    if (!appears) {
        QVERIFY(isWholeDatabase(path));
        return;
    }
    QCOMPARE(error, QStringLiteral("Файл \"%1\" уже существует и не пуст").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(fileBytes(path), bytes);
}

// Two creations find the same empty file at the target, and the other places its database just
// before this one does: one database, the other's, and one refusal.
void TestCreateDatabase::twoCreationsAtAnEmptyTarget()
{
    QTemporaryDir folder;
    QTemporaryDir other;
    const QString source = other.filePath("source.db");
    QVERIFY(createDatabase(source, "Other", QString()));
    const QByteArray bytes = fileBytes(source);
    const QString path = folder.filePath("new.db");
    QVERIFY(writeFile(path));
    QString error;
    bool created = false;
    {
        // The appearing bytes are a complete database from another creation, which stands for the
        // other creation placing its result first.
        const CAppearingFile file(path, bytes, 2);
        created = createDatabase(path, "Test", QString(), &error);
    }
    QVERIFY(!created);
    QCOMPARE(error, QStringLiteral("Файл \"%1\" уже существует и не пуст").arg(QDir::toNativeSeparators(path)));
    // The other creation's database stays, byte for byte.
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
}

void TestCreateDatabase::emptyTargetChangedWhileMovedAside_data()
{
    // Appended to the empty file just before it is moved aside.
    QTest::addColumn<QByteArray>("written");
    // Another program's file, with these bytes, put in its place just before it is moved aside.
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QByteArray>("replacing");
    // Another file appears at the target just before the moved one is put back.
    QTest::addColumn<bool>("appears");
    // Every rename onto the target fails: the put-back, and the one onto the free name, which is
    // the target's own while nothing is there.
    QTest::addColumn<bool>("putBackFails");
    // Each row changes one thing about the empty target. The last one also fails the renames.
    QTest::newRow("the user writes into it")
        << QByteArray("the user's text") << false << QByteArray() << false << false;
    QTest::newRow("the user writes into it, another file appears")
        << QByteArray("the user's text") << false << QByteArray() << true << false;
    QTest::newRow("another program replaces it")
        << QByteArray() << true << QByteArray("another program's file") << false << false;
    QTest::newRow("another program replaces it with an empty file")
        << QByteArray() << true << QByteArray() << false << false;
    QTest::newRow("a put-back where both renames fail")
        << QByteArray("the user's text") << false << QByteArray() << false << true;
}

// What the creation moved aside in place of the empty file it looked at, or what the user wrote
// into that file meanwhile, is put back and the creation refused; where another file has taken
// the target by then, the moved one is kept under a free name beside it, which the refusal names,
// and where neither can be given, under its work name, which the refusal names too.
void TestCreateDatabase::emptyTargetChangedWhileMovedAside()
{
    QFETCH(QByteArray, written);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, replacing);
    QFETCH(bool, appears);
    QFETCH(bool, putBackFails);
    QTemporaryDir folder;
    const QString path = folder.filePath("new.db");
    QVERIFY(writeFile(path));
    const QByteArray appearing = "appeared meanwhile";
    QString error;
    {
        // Every helper is constructed, each with an empty path or zero error where its row does
        // not use it, so one scope covers every combination.
        const CWrittenBeforeMove write(path, written);
        const CReplacedBeforeMove replace(replaced ? path : QString(), replacing);
        const CFailingRename rename(putBackFails ? EIO : 0, path);
        const CAppearingFile file(appears ? path : QString(), appearing, 2);
        QVERIFY(!createDatabase(path, "Test", QString(), &error));
    }
    // What was moved aside is the replacing file if another program replaced the target, else the
    // empty file with the user's text appended.
    const QByteArray moved = replaced ? replacing : written;
    const QString keptPrefix = takenText(path) + QStringLiteral("; файл, бывший на его месте, сохранен под именем \"");
    if (putBackFails) {
        QVERIFY2(error.startsWith(keptPrefix) && error.endsWith('"'), qPrintable(error));
        // The kept name is read from between the prefix and the closing quote, then checked for
        // content and as the folder's only entry.
        const QString named = QDir::fromNativeSeparators(error.mid(keptPrefix.size()).chopped(1));
        QCOMPARE(fileBytes(named), moved);
        QCOMPARE(folderEntries(folder.path()), QStringList{QFileInfo(named).fileName()});
        return;
    }
    if (!appears) {
        QCOMPARE(error, takenText(path));
        QCOMPARE(fileBytes(path), moved);
        QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
        return;
    }
    // The free name adds "[1]" before the extension: new.db becomes new[1].db.
    const QString kept = folder.filePath("new[1].db");
    QCOMPARE(error, keptPrefix + QDir::toNativeSeparators(kept) + '"');
    QCOMPARE(fileBytes(path), appearing);
    QCOMPARE(fileBytes(kept), moved);
    QCOMPARE(folderEntries(folder.path()), (QStringList{"new.db", "new[1].db"}));
}

// Another program moves the placed database away at once: the creation makes nothing at its path,
// and the database, wherever it went, loses the work's mark.
void TestCreateDatabase::nothingMadeAtThePathOfAMovedDatabase()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("new.db");
    const QString moved = folder.filePath("moved.db");
    {
        const CMovedAfterNaming move(path, moved);
        QVERIFY(createDatabase(path, "Test", QString()));
    }
    QCOMPARE(folderEntries(folder.path()), QStringList{"moved.db"});
    // Moving the file back lets the path helpers inspect the database that was placed and then
    // moved.
    QVERIFY(QFile::rename(moved, path));
    QVERIFY(isWholeDatabase(path));
    QVERIFY(isUnmarked(path));
}

// Two creations at the path of an empty file, the other stopped at each of its changes in turn
// while this one runs: one of them creates, and its database is at the path, whole.
void TestCreateDatabase::twoCreationsInterleaved()
{
    // Bounds the whole loop, which runs one child per change.
    const CDeadline deadline(60);
    int count = 1;
    // Each pass stops the other creation at change number count. The loop ends when the child
    // finishes before reaching that change.
    for (;; ++count) {
        QTemporaryDir folder;
        const QString path = folder.filePath("new.db");
        QVERIFY(writeFile(path));
        // The child creates "B" at the same empty file while this process creates "A".
        CStoppedChild other(folder.path(), count, [&path] { return createDatabase(path, "B", QString()); });
        if (!other.isStopped())
            break;
        QString error;
        const bool createdHere = createDatabase(path, "A", QString(), &error);
        const ChildEnd end = other.resume();
        const bool createdThere = end == ChildEnd::Succeeded;
        const QString where = QString("stopped at change %1: %2").arg(QString::number(count), error);
        // Exactly one of the two creations may succeed.
        QVERIFY2(createdHere != createdThere, qPrintable(where));
        QVERIFY2(isWholeDatabase(path) && isUnmarked(path), qPrintable(where));
        // The name in the version row shows whose database is at the path.
        QVERIFY2(databaseName(path) == (createdHere ? "A" : "B"), qPrintable(where));
        QVERIFY2(folderEntries(folder.path()) == QStringList{"new.db"}, qPrintable(where));
    }
    // At least one pass must have stopped the child, or nothing was interleaved.
    QVERIFY(count > 1);
}

void TestCreateDatabase::unconfirmedNameKept_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("a free path") << false;
    QTest::newRow("an empty file") << true;
}

// The database has its name but the folder's sync fails: it stays there whole, and the refusal
// says that it opens, gives the disk's reason and what to do, not a taken target.
void TestCreateDatabase::unconfirmedNameKept()
{
    QFETCH(bool, emptyFile);
    QTemporaryDir folder;
    const QString path = folder.filePath("new.db");
    if (emptyFile)
        QVERIFY(writeFile(path));
    QString error;
    {
        // Only the sync of this folder fails, and only within this scope.
        const CFailingFolderSync sync(EIO, folder.path());
        QVERIFY(!createDatabase(path, "Test", QString(), &error));
    }
    // The whole message is pinned, including the translated disk reason for EIO.
    QCOMPARE(error, QStringLiteral("База данных создана целиком в файле \"%1\", и ее можно открыть командой «Открыть "
                                   "базу данных». Но диск сообщил об ошибке, сохраняя имя этого файла: ошибка "
                                   "ввода-вывода. Поэтому файл может не сохраниться при отключении питания: проверьте "
                                   "диск, а если после перезагрузки компьютера файла нет, создайте базу данных снова")
                        .arg(QDir::toNativeSeparators(path)));
    // The database was already in place when the sync failed, so it stays whole and unmarked.
    QVERIFY(isWholeDatabase(path));
    QVERIFY(isUnmarked(path));
    QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
}

// Another process holds the folder's lock for good: the creation is refused within the bound,
// naming the folder, and leaves nothing.
void TestCreateDatabase::folderLockedByAnotherProcess()
{
    QTemporaryDir folder;
    // The lock is held by another process for the whole test.
    const CHeldLock lock(folder.path());
    QVERIFY(lock.isHeld());
    QElapsedTimer timer;
    timer.start();
    QString error;
    {
        // The deadline bounds the call, while the 10-second check below pins how soon the refusal
        // comes.
        const CDeadline deadline(30);
        QVERIFY(!createDatabase(folder.filePath("new.db"), "Test", QString(), &error));
    }
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(error, QStringLiteral("Папка «%1» занята другой программой или другой копией этой программы. Закройте ее "
                                   "или дождитесь, пока она закончит работу, и повторите. База данных не создана")
                        .arg(QDir::toNativeSeparators(folder.path())));
    QCOMPARE(folderEntries(folder.path()), QStringList());
}

// The folder keeps the new database's name before the creation says it is made.
void TestCreateDatabase::newNameSynced()
{
    QTemporaryDir folder;
    const CFolderSyncLog log(folder.path());
    QVERIFY(createDatabase(folder.filePath("new.db"), "Test", QString()));
    // The event list is printed on failure to show where the sync fell.
    QVERIFY2(log.isSyncedAfter("new.db"), qPrintable(log.events().join(", ")));
}

// A creation killed at any of its writes in the folder leaves what the next creation there
// removes, whatever target that one is for; killed once the database has its place, it leaves
// the database there whole.
void TestCreateDatabase::killedCreationLeavesNothing()
{
    // Each pass kills the child at change number count. The loop ends once the child finishes
    // before being killed.
    int count = 1;
    bool placedWhenKilled = false;
    for (;; ++count) {
        QTemporaryDir folder;
        const QString path = folder.filePath("new.db");
        const ChildEnd end =
            runKilledAtChange(folder.path(), count, [&path] { return createDatabase(path, "Killed", QString()); });
        // Failed would mean the creation refused rather than being killed or finishing.
        QVERIFY(end != ChildEnd::Failed);
        if (end == ChildEnd::Succeeded)
            break;
        // A kill during the work leaves something in the folder for the next creation to deal
        // with.
        QVERIFY(!folderEntries(folder.path()).isEmpty());
        if (QFileInfo::exists(path)) {
            placedWhenKilled = true;
            QVERIFY(isWholeDatabase(path));
            // The placed database is removed so the next creation finds a free target.
            QVERIFY(QFile::remove(path));
        }
        QVERIFY(createDatabase(path, "Test", QString()));
        // The next creation at the same target removes every leftover of the killed one.
        QCOMPARE(folderEntries(folder.path()), QStringList{"new.db"});
    }
    QVERIFY(count > 1);
    // Some pass must have killed the child after its database was placed.
    QVERIFY(placedWhenKilled);
}

// Another process still building a database in the folder keeps its files while a creation runs
// there; once it is killed, the next creation removes them.
void TestCreateDatabase::creationInProgressKept()
{
    QTemporaryDir folder;
    {
        // The child is stopped at its fifth change, mid-build, while this process creates beside
        // it.
        const CStoppedChild other(folder.path(), 5,
                                  [&folder] { return createDatabase(folder.filePath("other.db"), "Other", QString()); });
        QVERIFY(other.isStopped());
        QStringList entries = folderEntries(folder.path());
        QVERIFY(!entries.isEmpty());
        QVERIFY(createDatabase(folder.filePath("new.db"), "Test", QString()));
        entries.append("new.db");
        entries.sort();
        // The stopped creation's files are all kept next to the new database.
        QCOMPARE(folderEntries(folder.path()), entries);
    }
    // Once other goes out of scope, a further creation removes what that child left.
    QVERIFY(createDatabase(folder.filePath("third.db"), "Test", QString()));
    QCOMPARE(folderEntries(folder.path()), (QStringList{"new.db", "third.db"}));
}

void TestCreateDatabase::onlyOwnLeftoversRemoved_data()
{
    // The user's entry made under the work form; -1 for a killed creation's leftover.
    QTest::addColumn<int>("userEntry");
    // Each user entry kind gives one row, stored as its integer value.
    for (const auto& [title, entry] : userEntries())
        QTest::newRow(title) << int(entry);
    QTest::newRow("a killed creation's leftover") << -1;
}

// A creation removes from its folder only what a killed creation left there: whatever a user
// keeps under a name of the same form stays, and so does what a link of it points to.
void TestCreateDatabase::onlyOwnLeftoversRemoved()
{
    QFETCH(int, userEntry);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    if (userEntry >= 0)
        QVERIFY(makeUserEntry(UserEntry(userEntry), folder.filePath(".new-database-abc123"), elsewhere.path()));
    const QMap<QString, QByteArray> before = folderContents(folder.path());
    const QMap<QString, QByteArray> elsewhereBefore = folderContents(elsewhere.path());
    if (userEntry < 0) {
        // Killed at its third change, the child leaves a leftover, which the inequality below
        // confirms.
        QCOMPARE(runKilledAtChange(folder.path(), 3, [&folder] { return createDatabase(folder.filePath("killed.db"), "Killed", QString()); }),
                 ChildEnd::Killed);
        QVERIFY(folderContents(folder.path()) != before);
    }
    QVERIFY(createDatabase(folder.filePath("new.db"), "Test", QString()));
    QMap<QString, QByteArray> after = folderContents(folder.path());
    // remove returns 1 only if new.db was there. The rest must match the folder before, so the
    // leftover is gone and the user's entry is untouched.
    QCOMPARE(after.remove("new.db"), 1);
    QCOMPARE(after, before);
    QCOMPARE(folderContents(elsewhere.path()), elsewhereBefore);
}

// A file that another program renames onto a killed creation's leftover while the clean-up locks
// the leftover is not the leftover, and stays.
void TestCreateDatabase::fileRenamedOntoALeftoverStays()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    QCOMPARE(runKilledAtChange(folder.path(), 3, [&folder] { return createDatabase(folder.filePath("killed.db"), "Killed", QString()); }),
             ChildEnd::Killed);
    // A leftover's name is a dot, "new-database-", and six word characters. Exactly one is
    // expected.
    const QStringList left = folderEntries(folder.path()).filter(QRegularExpression("^\\.new-database-\\w{6}$"));
    QCOMPARE(left.size(), 1);
    QVERIFY(writeFile(elsewhere.filePath("user.txt"), "the user's text"));
    {
        // The user's file is renamed onto the leftover at the moment the clean-up locks it.
        const CRenamedAtLock renamed(elsewhere.filePath("user.txt"), folder.filePath(left.first()));
        QVERIFY(createDatabase(folder.filePath("new.db"), "Test", QString()));
    }
    QCOMPARE(fileBytes(folder.filePath(left.first())), QByteArray("the user's text"));
}

// Where no lock can be taken, a leftover cannot be told from another copy's work in progress, and
// stays.
void TestCreateDatabase::nothingRemovedWithoutLocks()
{
    QTemporaryDir folder;
    QCOMPARE(runKilledAtChange(folder.path(), 3, [&folder] { return createDatabase(folder.filePath("killed.db"), "Killed", QString()); }),
             ChildEnd::Killed);
    QStringList left = folderEntries(folder.path());
    QVERIFY(!left.isEmpty());
    {
        // Every lock attempt fails with ENOLCK within this scope.
        const CRefusedLocks locks(ENOLCK);
        QVERIFY(createDatabase(folder.filePath("new.db"), "Test", QString()));
    }
    // The leftovers are still there beside the new database.
    QStringList expected = left << "new.db";
    expected.sort();
    QCOMPARE(folderEntries(folder.path()), expected);
    // With locks working again, a further creation removes them.
    QVERIFY(createDatabase(folder.filePath("third.db"), "Test", QString()));
    QCOMPARE(folderEntries(folder.path()), (QStringList{"new.db", "third.db"}));
}

void TestCreateDatabase::fullDisk_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<qint64>("freeBytes");
    // No file can be made for the journal, as on a disk with no inode left.
    QTest::addColumn<bool>("noFileLeft");

    // Rows vary the error, the room left before writes fail, and whether the journal file can be
    // made at all.
    QTest::newRow("no room at all") << ENOSPC << qint64(0) << false;
    QTest::newRow("room for part of it") << ENOSPC << qint64(20 * 1024) << false;
    QTest::newRow("quota exceeded") << EDQUOT << qint64(0) << false;
    QTest::newRow("quota reached on the way") << EDQUOT << qint64(20 * 1024) << false;
    QTest::newRow("no inode left for the journal") << 0 << qint64(0) << true;
}

// A disk without room for the new database says so, whatever SQLite calls it, without the
// statement that met it, and keeps no file.
void TestCreateDatabase::fullDisk()
{
    QFETCH(int, systemError);
    QFETCH(qint64, freeBytes);
    QFETCH(bool, noFileLeft);
    QTemporaryDir folder;
    QString error;
    {
        const CFailingWrites writes(systemError, freeBytes, folder.path());
        // A zero error leaves journal creation alone. ENOSPC makes the "-journal" file fail as on
        // a disk without an inode left.
        const CFailingCreation creation(noFileLeft ? ENOSPC : 0, QStringLiteral("-journal"));
        QVERIFY(!createDatabase(folder.filePath("new.db"), "Test", QString(), &error));
    }
    // Each row must end in the same "no room on disk" message, whatever error SQLite reported.
    QVERIFY2(error.endsWith(QStringLiteral(": нет места на диске для базы данных")), qPrintable(error));
    // The failing SQL statement must not appear in the message.
    QVERIFY2(!error.contains("CREATE") && !error.contains("INSERT"), qPrintable(error));
    QCOMPARE(folderEntries(folder.path()), QStringList());
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList{Created});
}

void TestCreateDatabase::defaultConnectionKept()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    // An uncommitted-looking state would show here: the row must survive the creation of another
    // database.
    QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES('open');"));
    const QStringList connections = QSqlDatabase::connectionNames();

    const QString other = database.folder() + "/other.db";
    QVERIFY(createDatabase(other, "Other", QString()));
    // Creating another database adds no connection and removes none.
    QCOMPARE(QSqlDatabase::connectionNames(), connections);
    QVERIFY(QSqlDatabase::database().isOpen());
    QCOMPARE(QSqlDatabase::database().databaseName(), database.path());
    QCOMPARE(CTestDatabase::column("SELECT name FROM datum;"), QVariantList{"open"});
    // The creation leaves no transaction open on the default connection.
    QVERIFY(!CTestDatabase::inTransaction());
    // The new database sits beside test.db, with no leftovers.
    QCOMPARE(folderEntries(database.folder()), (QStringList{"other.db", "test.db"}));
}

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestCreateDatabase)
#include "test_createdatabase.moc"
