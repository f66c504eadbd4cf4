/*
 * Checks that databaseErrorText turns SQLite failures into the reason the user reads. It does this
 * in three ways: by causing real conditions on a test database, by building QSqlError values from
 * result codes and database texts, and by adding a system error number that picks between I/O
 * causes. In the real cases, helpers in the anonymous namespace reopen or query the default
 * connection, and each case compares the reason that a failed statement, commit or open leaves.
 * The code-built cases need no database: they pass a fixed driver text and compare the result
 * directly.
 */
#include "failingcalls.h"
#include "failingreads.h"
#include "testdatabase.h"
#include "testfiles.h"

#include "database/databaseerror.h"
#include "database/sqlfunctions.h"
#include "database/statementwatch.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cerrno>

namespace {

// One expected text serves every held-file case, real or built from a code, so busy and locked
// codes must all end in the same reason.
const QString heldText = QStringLiteral("база данных занята другой программой");

QSqlDatabase defaultConnection()
{
    // Passing false keeps the lookup from opening the connection, so a connection left closed by a
    // failed open stays closed and its lastError can still be read.
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
}

// The reason that a failed statement on the default connection leaves.
QString statementFailure(const QString& statement)
{
    // The watch is created before the query runs so that it sees the failure; on success the
    // sentinel text makes QCOMPARE show a clear mismatch rather than an empty reason.
    const CStatementWatch watch;
    QSqlQuery query;
    return execQuery(query, statement) ? QStringLiteral("no failure") : watch.reason();
}

bool reopenWith(const QString& path, const QString& options)
{
    QSqlDatabase database = defaultConnection();
    // The connection is closed first because a new name and new connect options only take effect
    // on the next open; the result is false when the file cannot be opened, as in the
    // missing-folder case.
    database.close();
    database.setDatabaseName(path);
    database.setConnectOptions(options);
    return database.open();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reason that a commit gives while another connection reads the file.
QString commitFailureWhileRead()
{
    // The held read is declared first so that it outlives the commit and is released only after
    // the rollback.
    const CHeldRead held;
    QSqlDatabase connection = defaultConnection();
    // Any failed precondition, and also a commit that succeeds, collapses into the sentinel text,
    // so the comparison fails instead of passing by accident.
    if (!held.isActive() || !connection.transaction()
        || !QSqlQuery().exec(QStringLiteral("INSERT INTO datum (name) VALUES('Новый');")) || connection.commit())
        return QStringLiteral("no failure");
    // The commit's error is taken before the rollback, so the reported reason is the commit's and
    // not that of a later call; the rollback leaves no transaction open for the next case.
    const QString failure = databaseErrorText(connection.lastError());
    connection.rollback();
    return failure;
}

} // namespace

class TestDatabaseError : public QObject
{
    Q_OBJECT

private slots:
    void realFailures_data();
    void realFailures();
    void resultCodes_data();
    void resultCodes();
    void ioErrorsBySystemError_data();
    void ioErrorsBySystemError();
};

void TestDatabaseError::realFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Both held rows expect the same text: the lock is exclusive in one case and a reader in the
    // other, but the user is told the same reason.
    QTest::newRow("a statement on a file that another program holds") << "held" << heldText;
    QTest::newRow("a commit while another program reads the file") << "held commit" << heldText;
    QTest::newRow("a write to a file opened read-only") << "read-only" << "база данных открыта только для чтения";
    QTest::newRow("a folder closed to writing") << "closed folder" << "нет прав на запись в папку базы данных";
    QTest::newRow("a journal on a disk with no inode left") << "no inode" << "нет места на диске для базы данных";
    QTest::newRow("a text file") << "text" << "файл не является базой данных";
    QTest::newRow("a file cut short") << "truncated" << "файл базы данных повреждён";
    QTest::newRow("a file in a missing folder") << "missing folder" << "файл базы данных не открывается";
    QTest::newRow("a code twice") << "unique"
                                  << "значение должно быть единственным, но уже есть в другой записи (coordsystype.code)";
    // A trigger's RAISE message is appended after the constraint reason, unlike the unique case,
    // which names the table and column in brackets.
    QTest::newRow("a refusal by a trigger") << "trigger" << "нарушено ограничение базы данных: refused here";
}

// The conditions themselves, each with the reason that the user reads.
void TestDatabaseError::realFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Each row gets a fresh test database, so a lock, a reopening or a trigger from one row cannot
    // leak into the next.
    CTestDatabase database;
    QVERIFY(database.isOpen());
    // This path is used only by the text and truncated rows, so the test database's own file is
    // never overwritten.
    const QString path = QDir(database.folder()).filePath("other.db");
    QString failure;
    if (kind == "held") {
        // The lock lives only inside this branch and is released before the comparison.
        const CExclusiveLock lock;
        QVERIFY(lock.isActive());
        failure = statementFailure("SELECT name FROM datum;");
    } else if (kind == "held commit") {
        failure = commitFailureWhileRead();
    } else if (kind == "read-only") {
        QVERIFY(reopenWith(database.path(), "QSQLITE_OPEN_READONLY"));
        failure = statementFailure("INSERT INTO datum (name) VALUES('Новый');");
    } else if (kind == "closed folder") {
        const CClosedFolder closed(database.folder());
        failure = statementFailure("INSERT INTO datum (name) VALUES('Новый');");
    } else if (kind == "no inode") {
        // Creating a file whose name ends in "-journal" fails with ENOSPC, so the insert cannot
        // start its journal and must report the no-space reason.
        const CFailingCreation creation(ENOSPC, QStringLiteral("-journal"));
        failure = statementFailure("INSERT INTO datum (name) VALUES('Новый');");
    } else if (kind == "text" || kind == "truncated") {
        // 4096 bytes of 'x' have no database header at all, while the first 8192 bytes of the real
        // file keep a valid header but lose later pages; the two cases must give different
        // reasons.
        QVERIFY(writeFile(path, kind == "text" ? QByteArray(4096, 'x') : readAll(database.path()).left(8192)));
        QVERIFY(reopenWith(path, QString()));
        failure = statementFailure("SELECT * FROM coordsys;");
    } else if (kind == "missing folder") {
        // The open itself must fail here, so the reason comes from the connection's lastError
        // rather than from a statement.
        QVERIFY(!reopenWith(QDir(database.folder()).filePath("missing/other.db"), QString()));
        failure = databaseErrorText(defaultConnection().lastError());
    } else if (kind == "unique") {
        // Code 1 must already be present in coordsystype in the test database for this insert to
        // break uniqueness.
        failure = statementFailure("INSERT INTO coordsystype (code, name) VALUES(1, 'Второй');");
    } else if (kind == "trigger") {
        QVERIFY(CTestDatabase::exec("CREATE TRIGGER refuse BEFORE INSERT ON datum "
                                    "BEGIN SELECT RAISE(ABORT, 'refused here'); END;"));
        failure = statementFailure("INSERT INTO datum (name) VALUES('Новый');");
    }
    QCOMPARE(failure, reason);
}

void TestDatabaseError::resultCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("databaseText");
    QTest::addColumn<QString>("reason");
    // Extended codes carry the primary one in their low byte.
    QTest::newRow("busy, recovering") << "261" << "database is locked" << heldText;
    QTest::newRow("a locked table") << "6" << "database table is locked" << heldText;
    QTest::newRow("a locked shared cache") << "262" << "database table is locked" << heldText;
    // 1032 is 4 × 256 + 8, so it reduces to the read-only code 8, and 522 is 2 × 256 + 10, the I/O
    // error code 10.
    QTest::newRow("read-only, moved") << "1032" << "attempt to write a readonly database"
                                      << "база данных открыта только для чтения";
    QTest::newRow("a short read") << "522" << "disk I/O error" << "ошибка чтения или записи файла базы данных";
    QTest::newRow("disk full") << "13" << "database or disk is full" << "нет места на диске для базы данных";
    // 1299, 275, 787 and 1555 all have 19, the constraint code, in their low byte; the reason is
    // then chosen by the database text, and a column or check name that the text gives is put in
    // brackets.
    QTest::newRow("a missing value") << "1299" << "NOT NULL constraint failed: datum.name"
                                     << "не задано обязательное значение (datum.name)";
    QTest::newRow("a check") << "275" << "CHECK constraint failed: positive" << "значение не проходит проверку (positive)";
    QTest::newRow("a foreign key") << "787" << "FOREIGN KEY constraint failed" << "нарушена связь между записями";
    QTest::newRow("a primary key") << "1555" << "UNIQUE constraint failed: datum.autokey"
                                   << "значение должно быть единственным, но уже есть в другой записи (datum.autokey)";
    // Qt's driver gives no code for a transaction that does not begin or commit.
    QTest::newRow("no code, a held file") << "" << "database is locked" << heldText;
    QTest::newRow("no code, a full disk") << "" << "database or disk is full" << "нет места на диске для базы данных";
    // For a code with no reason of its own, the result is the database text, a space and the
    // driver text, the form QSqlError::text() gives.
    QTest::newRow("another error") << "1" << "no such table: x" << "no such table: x Невозможно выполнить выражение";
    QTest::newRow("an unknown code") << "23" << "not authorized" << "not authorized Невозможно выполнить выражение";
    QTest::newRow("no code, another text") << "" << "no such table: x" << "no such table: x Невозможно выполнить выражение";
}

void TestDatabaseError::resultCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, databaseText);
    QFETCH(QString, reason);
    // The driver text is fixed and only appears in the result when no reason is found for the code
    // or text.
    const QSqlError error(QStringLiteral("Невозможно выполнить выражение"), databaseText, QSqlError::StatementError, code);
    QCOMPARE(databaseErrorText(error), reason);
}

void TestDatabaseError::ioErrorsBySystemError_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("databaseText");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("reason");
    const QString noSpace = QStringLiteral("нет места на диске для базы данных");
    const QString ioError = QStringLiteral("ошибка чтения или записи файла базы данных");
    // 778 is 3 × 256 + 10, a write-level I/O error, whose database text alone does not show
    // whether the disk was full.
    QTest::newRow("a write, quota exceeded") << "778" << "disk I/O error" << EDQUOT << noSpace;
    QTest::newRow("a write, no space") << "778" << "disk I/O error" << ENOSPC << noSpace;
    QTest::newRow("a write, input/output") << "778" << "disk I/O error" << EIO << ioError;
    // A system error of 0 gives no cause, so the general I/O reason remains.
    QTest::newRow("a write, no number") << "778" << "disk I/O error" << 0 << ioError;
    // Code 14 cannot open a file: ENOSPC turns it into the no-space reason, while EACCES keeps the
    // cannot-open reason.
    QTest::newRow("a journal, no file left") << "14" << "unable to open database file" << ENOSPC << noSpace;
    QTest::newRow("a journal, no rights") << "14" << "unable to open database file" << EACCES
                                          << "файл базы данных не открывается";
}

// SQLite gives a bare I/O error for a write refused by a quota, and cannot open a journal where
// the disk has no file left; the system's error number names the cause.
void TestDatabaseError::ioErrorsBySystemError()
{
    QFETCH(QString, code);
    QFETCH(QString, databaseText);
    QFETCH(int, systemError);
    QFETCH(QString, reason);
    const QSqlError error(QStringLiteral("Невозможно выполнить выражение"), databaseText, QSqlError::StatementError, code);
    QCOMPARE(databaseErrorText(error, systemError), reason);
}

QTEST_MAIN(TestDatabaseError)
#include "test_databaseerror.moc"
