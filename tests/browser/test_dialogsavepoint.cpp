/*
 * Checks DialogSavepoint::execDialog, which runs a dialog inside a database savepoint: accepting
 * keeps the writes made while it was shown and calls the kept handler, cancelling undoes them, and
 * a savepoint that cannot be released is rolled back with one warning. The dialogs are plain
 * QDialogs driven by whenModal, which does the test's work once the dialog is shown and then
 * closes it. Each test gets its own database and scripted prompt, and afterwards checks that a new
 * transaction can still begin.
 */
#include "guitest.h"
#include "scriptedprompt.h"
#include "testdatabase.h"

#include "browser/dialogsavepoint.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QTest>

namespace {

bool insertUnit(const QString& name)
{
    // Only the name varies; both factors are 1, so the insert succeeds unless the connection
    // itself refuses it.
    return CTestDatabase::exec("INSERT INTO unitlength (name, factor_b, factor_c) VALUES (?, 1, 1);", {name});
}

QStringList unitNames()
{
    QStringList names;
    for (const QVariant& name : CTestDatabase::column("SELECT name FROM unitlength ORDER BY name;"))
        names.append(name.toString());
    return names;
}

// No transaction is open: a new one can begin.
bool canBegin()
{
    // Actually beginning and rolling back proves the connection is free, beyond what the
    // inTransaction flag reports.
    return !CTestDatabase::inTransaction() && CTestDatabase::exec("BEGIN;") && CTestDatabase::exec("ROLLBACK;");
}

// Runs a plain dialog in the savepoint; the work is done while it is shown, then it is
// accepted or rejected. kept reports whether the kept handler ran.
bool runDialog(const std::function<void()>& work, bool accept, bool* kept = nullptr)
{
    // The watch must be set up before execDialog, which blocks until the work closes the dialog,
    // and it stays alive for the whole call.
    const CModalWatch watch = whenModal<QDialog>([work, accept](QDialog* dialog) {
        work();
        accept ? dialog->accept() : dialog->reject();
    });
    // A fresh dialog is made by the factory on each call; the kept handler sets the flag only when
    // the caller asked for it.
    return DialogSavepoint::execDialog<QDialog>(
        "DialogTest", "Create", [] { return new QDialog; },
        [kept](QDialog&) {
            if (kept)
                *kept = true;
        });
}

} // namespace

class TestDialogSavepoint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keepsOrUndoesTheWork_data();
    void keepsOrUndoesTheWork();
    void outerCancelUndoesAnInnerDialog();
    void failedReleaseIsRolledBackAndWarned();
    void noDialogWithoutSavepoint();

private:
    CGuiTestEnvironment m_environment;
    std::unique_ptr<CTestDatabase> m_database;
    std::unique_ptr<CScriptedPrompt> m_prompt;
};

void TestDialogSavepoint::init()
{
    m_database = std::make_unique<CTestDatabase>();
    QVERIFY(m_database->isOpen());
    m_prompt = std::make_unique<CScriptedPrompt>();
}

void TestDialogSavepoint::cleanup()
{
    m_prompt.reset();
    m_database.reset();
}

void TestDialogSavepoint::keepsOrUndoesTheWork_data()
{
    QTest::addColumn<bool>("failingWrite");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("names");

    // A write that fails inside the dialog does not spoil the savepoint: the earlier insert is
    // still kept on accept and undone on cancel.
    QTest::newRow("accepted") << false << true << QStringList{"Верста"};
    QTest::newRow("cancelled") << false << false << QStringList{};
    QTest::newRow("failing write, accepted") << true << true << QStringList{"Верста"};
    QTest::newRow("failing write, cancelled") << true << false << QStringList{};
}

void TestDialogSavepoint::keepsOrUndoesTheWork()
{
    QFETCH(bool, failingWrite);
    QFETCH(bool, accept);
    QFETCH(QStringList, names);

    bool kept = false;
    const bool result = runDialog(
        [failingWrite] {
            QVERIFY(CTestDatabase::inTransaction());
            QVERIFY(insertUnit("Верста"));
            // This insert is expected to fail, leaving the savepoint with one good write and one
            // failed one.
            if (failingWrite)
                QVERIFY(!CTestDatabase::exec("INSERT INTO unitlength (name) VALUES (NULL);"));
        },
        accept, &kept);

    QCOMPARE(result, accept);
    QCOMPARE(kept, accept);
    QCOMPARE(unitNames(), names);
    // After the dialog the connection works normally outside any savepoint: a transaction can
    // begin and a new row is stored.
    QVERIFY(canBegin());
    QVERIFY(insertUnit("Аршин"));
    QVERIFY(unitNames().contains("Аршин"));
    QVERIFY(m_prompt->messages().isEmpty());
}

void TestDialogSavepoint::outerCancelUndoesAnInnerDialog()
{
    bool innerResult = false;
    const bool result = runDialog(
        [&innerResult] {
            QVERIFY(insertUnit("Верста"));
            // The inner dialog is accepted, so its row is released into the outer savepoint and
            // still depends on how the outer dialog ends.
            innerResult = runDialog([] { QVERIFY(insertUnit("Аршин")); }, true);
        },
        false);

    QVERIFY(innerResult);
    QVERIFY(!result);
    // Cancelling the outer dialog undoes the inner accepted insert as well as its own.
    QVERIFY(unitNames().isEmpty());
    QVERIFY(canBegin());
}

void TestDialogSavepoint::failedReleaseIsRolledBackAndWarned()
{
    // A deferred foreign key is checked only when the outermost transaction commits, so the insert
    // inside the dialog succeeds and the violation surfaces at release.
    QVERIFY(CTestDatabase::exec("PRAGMA foreign_keys = ON;"));
    QVERIFY(CTestDatabase::exec("CREATE TABLE parent (id INTEGER PRIMARY KEY);"));
    QVERIFY(CTestDatabase::exec(
        "CREATE TABLE child (parent INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED);"));

    bool kept = false;
    const bool result = runDialog(
        [] {
            QVERIFY(insertUnit("Верста"));
            // No parent row 7 exists; the violation waits until release.
            QVERIFY(CTestDatabase::exec("INSERT INTO child (parent) VALUES (7);"));
        },
        true, &kept);

    // The failed release rolls back both the unit and the child row, the kept handler does not
    // run, and the result is false.
    QVERIFY(!result);
    QVERIFY(!kept);
    QVERIFY(unitNames().isEmpty());
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM child;").toInt(), 0);
    QVERIFY(canBegin());
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().title, QStringLiteral("Предупреждение"));
    QCOMPARE(m_prompt->messages().first().text,
             QStringLiteral("Ошибка записи в базу данных: нарушена связь между записями; изменения отменены"));
}

void TestDialogSavepoint::noDialogWithoutSavepoint()
{
    {
        // The local handle is dropped in its own scope before removeDatabase, which warns while
        // copies of the connection are still alive.
        QSqlDatabase database = QSqlDatabase::database();
        database.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    // A watch is set in case a dialog does appear, so the test cannot hang waiting on it.
    const CModalWatch watch = whenModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
    bool made = false;
    const bool result = DialogSavepoint::execDialog<QDialog>("DialogTest", "Edit", [&made] {
        made = true;
        return new QDialog;
    });
    // With no default connection no savepoint can start, so the factory never runs and the result
    // is false.
    QVERIFY(!result);
    QVERIFY(!made);
}

QTEST_MAIN(TestDialogSavepoint)
#include "test_dialogsavepoint.moc"
