/*
 * Drives the main window through start-up, opening, closing and creating databases, its menus,
 * named slots, panel entries, point swapping and help, with file choices, message boxes and
 * desktop opens answered by a scripted prompt instead of real dialogs. Before each test, init
 * clears the settings and makes a fresh temporary folder and prompt; cleanup drops both
 * afterwards, so each window sees only what its own test set up. Tests write the last-database
 * setting before constructing the window, because construction itself reads it and either opens
 * that file or asks for one. Modal dialogs the window raises are caught by watches that inspect
 * and close them, so the call that raised them returns. Results are read from the default SQL
 * connection, the status bar label, QSettings and what the prompt recorded.
 */
#include "guitest.h"
#include "scriptedprompt.h"
#include "testcoordsys.h"
#include "testdatabase.h"
#include "testfiles.h"
#include "testpanel.h"

#include "app/dialogsettings.h"
#include "app/framepanel.h"
#include "app/mainwindow.h"
#include "browser/dialogdatabaseselector.h"
#include "database/createdatabase.h"
#include "database/novalue.h"
#include "database/tablecatalogue.h"
#include "values/geoidlist.h"
#include "values/geoidregistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <optional>

namespace {

// Settings key holding the path of the last database the window opened; tests write it before a
// window exists to choose what start-up opens, and read it afterwards to see what the window kept.
const QString lastDatabaseKey = QStringLiteral("/Settings/LastDatabasePath");

QString statusText(const MainWindow& window)
{
    // Takes the first QLabel among the status bar's children, which the tests treat as the label
    // showing the open database's path; it assumes such a label exists.
    return window.statusBar()->findChild<QLabel*>()->text();
}

bool databaseOpen()
{
    // Passing false means the lookup never tries to open the connection, so the check reports the
    // window's state without changing it.
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen();
}

QString databaseName()
{
    // Same non-opening lookup; the connection keeps its name after a close, which
    // stateAfterCloseAndFailedOpen relies on when it expects the old path after closing.
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false).databaseName();
}

QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QMenu* subMenu(const QList<QAction*>& actions, const QString& text)
{
    // Matches the full text, ampersand mnemonic included, and returns the submenu of the first
    // match; null when nothing matches or the matching action has no menu.
    for (QAction* action : actions) {
        if (action->text() == text)
            return action->menu();
    }
    return nullptr;
}

QAction* findAction(const QList<QAction*>& actions, const QString& text)
{
    // First action whose full text, mnemonic included, matches; null when none does.
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The entry reached through the menu bar by the texts of its menus and its own.
QAction* menuAction(const MainWindow& window, const QStringList& path)
{
    // Every text but the last names a submenu, searched from the menu bar down; for {"&Помощь",
    // "&Справка"} the help menu is found first, then its entry. Any missing step gives null, and a
    // one-text path searches the menu bar's own actions.
    QList<QAction*> actions = window.menuBar()->actions();
    for (const QString& menu : path.mid(0, path.size() - 1)) {
        const QMenu* found = subMenu(actions, menu);
        if (!found)
            return nullptr;
        actions = found->actions();
    }
    return findAction(actions, path.last());
}

// The query of the selector that the work opens to browse; empty when none opens to browse.
QString selectorQuery(const std::function<void()>& work)
{
    QString query;
    // The watch is armed before the work runs because the selector is modal and its exec blocks;
    // the query is read only when the close button is visible, which marks the browsing mode, and
    // the click on close lets exec return. If no selector opens, the query stays empty.
    const CModalWatch watch = whenModal<DialogDatabaseSelector>([&query](DialogDatabaseSelector* selector) {
        QPushButton* close = selector->findChild<QPushButton*>("buttonClose");
        if (!close->isHidden())
            query = selector->queryText();
        close->click();
    });
    // Runs after the watch exists; the watch callback fires while this call is still inside the
    // selector's exec.
    work();
    return query;
}

// True when the main window itself declares the slot, public.
bool isOwnPublicSlot(const QByteArray& signature)
{
    // indexOfSlot gives -1 for an unknown signature and an index below methodOffset for a slot a
    // base class declares, so both fail the first test; the signature must be in normalized form
    // such as "slotSwap()".
    const QMetaObject& meta = MainWindow::staticMetaObject;
    const int index = meta.indexOfSlot(signature.constData());
    return index >= meta.methodOffset() && meta.method(index).access() == QMetaMethod::Public;
}

// An SQLite file of another program.
bool writeForeignDatabase(const QString& path)
{
    // A real SQLite file whose only table belongs to no definitions schema, so it opens as a
    // database yet has none of the expected tables.
    return writeSqliteFile(path, {"CREATE TABLE customers (id INTEGER PRIMARY KEY);"});
}

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after each one; a slot
// ending in _data supplies the rows for the slot of the same name, which then runs once per row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startWithoutALastDatabaseOffersTheOpenDialog();
    void startWithTheLastDatabaseOpensIt();
    void geoidRegistryIsLoadedFromTheDataFolder();
    void geoidRegistryFaultIsReportedAtStart_data();
    void geoidRegistryFaultIsReportedAtStart();
    void startWithAnUnusableLastDatabase_data();
    void startWithAnUnusableLastDatabase();
    void stateAfterCloseAndFailedOpen_data();
    void stateAfterCloseAndFailedOpen();
    void openRefusesAForeignFileAtStart();
    void openAndClose();
    void cancellingTheOpenDialogKeepsTheDatabase();
    void createDatabase();
    void createAddsTheSuffix();
    void createOverAnExistingFileIsRefused();
    void cancellingCreateChangesNothing();
    void menus();
    void namedSlots_data();
    void namedSlots();
    void browseEntriesOpenTheSelector_data();
    void browseEntriesOpenTheSelector();
    void panelEntriesReachTheirPanel_data();
    void panelEntriesReachTheirPanel();
    void calculationNeedsBothSystems();
    void swapCarriesEveryRow();
    void hotKeys();
    void help_data();
    void help();
    void settingsDialogFromTheMenu();

private:
    QString databaseFile(const QString& name);
    std::unique_ptr<MainWindow> createWindow();

    // Lives for the whole test object and supplies the data folder the window is expected to use;
    // per-test state lives in the folder and prompt instead.
    CGuiTestEnvironment m_environment;
    // Recreated for each test, so every test starts with an empty directory that is removed when
    // the pointer is reset.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Records every file request, message and document open the window makes and answers them from
    // what the test queued; a new one per test keeps records from leaking between tests.
    std::unique_ptr<CScriptedPrompt> m_prompt;
};

void TestMainWindow::init()
{
    // Cleared first so a last-database path stored by an earlier test cannot make the next window
    // open a file at start.
    CGuiTestEnvironment::clearSettings();
    m_folder = std::make_unique<QTemporaryDir>();
    m_prompt = std::make_unique<CScriptedPrompt>();
}

void TestMainWindow::cleanup()
{
    m_prompt.reset();
    m_folder.reset();
}

// A new definitions database file in the test folder.
QString TestMainWindow::databaseFile(const QString& name)
{
    // Gives an empty string when creation fails, leaving the caller to notice through its later
    // checks rather than stopping here.
    const QString path = QDir(m_folder->path()).filePath(name);
    if (!::createDatabase(path, QStringLiteral("Test"), QString()))
        return QString();
    return path;
}

std::unique_ptr<MainWindow> TestMainWindow::createWindow()
{
    // The one place the tests construct the window; construction itself does the start-up work
    // several tests check: reading the last database, asking for a file and loading the geoid
    // registry.
    return std::make_unique<MainWindow>();
}

void TestMainWindow::startWithoutALastDatabaseOffersTheOpenDialog()
{
    const auto window = createWindow();
    // With no stored path, construction asks exactly once for a file, starting in the data folder
    // with a *.db filter; no answer was queued, so nothing opens and no message appears.
    QCOMPARE(m_prompt->fileRequests().size(), 1);
    const CPrompt::CFileRequest request = m_prompt->fileRequests().first();
    QCOMPARE(request.mode, CPrompt::CFileRequest::OpenFile);
    QCOMPARE(request.caption, QStringLiteral("Открыть базу данных"));
    QCOMPARE(request.path, m_environment.dataFolder());
    QCOMPARE(request.filter, QStringLiteral("*.db"));
    QVERIFY(!databaseOpen());
    QVERIFY(statusText(*window).isEmpty());
    QVERIFY(m_prompt->messages().isEmpty());
    QCOMPARE(window->dataDirPath(), m_environment.dataFolder());
}

void TestMainWindow::startWithTheLastDatabaseOpensIt()
{
    // Stored before the window exists, so start-up opens it without any file request and shows its
    // path in the status bar.
    const QString path = databaseFile("last.db");
    QSettings().setValue(lastDatabaseKey, path);
    const auto window = createWindow();
    QVERIFY(m_prompt->fileRequests().isEmpty());
    QVERIFY(databaseOpen());
    QCOMPARE(databaseName(), path);
    QCOMPARE(statusText(*window), path);
}

void TestMainWindow::geoidRegistryIsLoadedFromTheDataFolder()
{
    // Written into the shared data folder, not the per-test folder, so it is removed at the end to
    // keep later windows from loading it.
    const QString registry = QDir(m_environment.dataFolder()).filePath("data.xml");
    QVERIFY(writeFile(registry, "<Data><Geoids><Geoid><ID>EGM</ID><Name>Геоид</Name>"
                                "<GridDataFileName>egm.grd</GridDataFileName>"
                                "<GridCoordSysFileName>egm.xml</GridCoordSysFileName>"
                                "<GridMetadataFileName>egm.meta</GridMetadataFileName></Geoid></Geoids></Data>"));
    {
        // The inner block destroys the window before the final check, which shows that the global
        // registry lives only as long as the window.
        const auto window = createWindow();
        QVERIFY(geoidRegistry());
        QVERIFY(geoidRegistry()->containsId("EGM"));
        QVERIFY(geoidRegistry()->containsName("Геоид"));
        QVERIFY(m_prompt->messages().isEmpty());
    }
    // Null again once the window is gone.
    QVERIFY(!geoidRegistry());
    QVERIFY(QFile::remove(registry));
}

void TestMainWindow::geoidRegistryFaultIsReportedAtStart_data()
{
    // Each row gives the registry's bytes, the one expected "title|text" message with %1 for the
    // registry path, and the loaded geoids as "ID|Name" in the order getEntries returns them.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("geoids");

    // Shared tail of every geoid entry in the duplicate row, closing each Geoid element.
    const QByteArray geoid = "<GridCoordSysFileName>egm.xml</GridCoordSysFileName>"
                             "<GridMetadataFileName>egm.meta</GridMetadataFileName></Geoid>";
    // The document stops inside an open element, so it is not read at all and no geoids load.
    QTest::newRow("unreadable") << QByteArray("<Data><Geoids><Geoid><ID>EGM</ID>")
                                << "Ошибка|Реестр геоидов \"%1\" не читается: не является документом XML "
                                   "(строка 1: файл обрывается раньше конца документа)"
                                << QStringList();
    // Two entries share EGM, so the last one ("Второй", egm[1].grd) is kept and the warning names
    // it; LOCAL has no Name, so it is listed as "LOCAL|".
    QTest::newRow("one ID twice")
        << "<Data><Geoids><Geoid><ID>EGM</ID><Name>Первый</Name><GridDataFileName>egm.grd</GridDataFileName>" + geoid
               + "<Geoid><ID>EGM</ID><Name>Второй</Name><GridDataFileName>egm[1].grd</GridDataFileName>" + geoid
               + "<Geoid><ID>LOCAL</ID><GridDataFileName>local.grd</GridDataFileName>" + geoid + "</Geoids></Data>"
        << "Предупреждение|Реестр геоидов \"%1\": ID \"EGM\" указан у нескольких разных геоидов; используется "
           "последний из них в файле (имя \"Второй\", файл сетки \"egm[1].grd\"), остальные не используются"
        << QStringList{"EGM|Второй", "LOCAL|"};
}

// A registry that does not read, or that gives one ID to different geoids, is reported once the
// window starts; the geoids it gives are loaded.
void TestMainWindow::geoidRegistryFaultIsReportedAtStart()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QStringList, geoids);
    const QString registry = QDir(m_environment.dataFolder()).filePath("data.xml");
    QVERIFY(writeFile(registry, content));
    // The guard removes the file even when a failed check returns early, so a failing row leaves
    // no registry behind for the next test.
    const auto guard = qScopeGuard([&registry] { QFile::remove(registry); });

    const auto window = createWindow();

    // Exactly one message, with the registry path put in for %1.
    QCOMPARE(m_prompt->messageTexts(), QStringList{message.arg(registry)});
    QStringList loaded;
    for (const auto& item : geoidRegistry()->getEntries())
        loaded << QString::fromStdString(item.first + "|" + item.second.Name);
    QCOMPARE(loaded, geoids);
}

void TestMainWindow::startWithAnUnusableLastDatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // Rows differ in whether the stored file exists and what it holds: nothing at all, zero bytes,
    // or plain text.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("zero length") << QByteArray() << true;
    QTest::newRow("not a database") << QByteArray("just text, no tables") << true;
}

void TestMainWindow::startWithAnUnusableLastDatabase()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    // The path is stored even for the row where no file is written.
    const QString path = QDir(m_folder->path()).filePath("last.db");
    if (exists)
        QVERIFY(writeFile(path, content));
    QSettings().setValue(lastDatabaseKey, path);

    const auto window = createWindow();
    QVERIFY(!databaseOpen());
    // An unusable stored file is passed over silently at start: no message, one file request
    // starting at that stored path, the setting left as it was, and any existing file's bytes
    // unchanged.
    QVERIFY(m_prompt->messages().isEmpty());
    QCOMPARE(m_prompt->fileRequests().size(), 1);
    QCOMPARE(m_prompt->fileRequests().first().path, path);
    QCOMPARE(QSettings().value(lastDatabaseKey).toString(), path);
    if (exists)
        QCOMPARE(readFile(path), content);
}

void TestMainWindow::stateAfterCloseAndFailedOpen_data()
{
    // kind picks the action and the refused file's form; message is the expected prefix with %1
    // for the refused path, empty for the close row.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("close") << "close" << QString();
    QTest::newRow("missing") << "missing" << "Ошибка|Файл не существует: %1";
    QTest::newRow("zero length") << "empty" << "Ошибка|Не удалось открыть базу данных: %1\nВ файле нет таблиц";
    QTest::newRow("not a database") << "text" << "Ошибка|Не удалось открыть базу данных: %1\nфайл не является базой данных";
    // Only the prefix up to the newline is fixed here; the detail after it is not compared.
    QTest::newRow("truncated") << "truncated" << "Ошибка|Не удалось открыть базу данных: %1\n";
    QTest::newRow("another schema")
        << "foreign" << "Ошибка|Не удалось открыть базу данных: %1\nФайл не является базой данных определений: ";
}

// After a close nothing reads the database; after a refused open the database that was open
// and both panels' systems stay, and nothing reads the refused file.
void TestMainWindow::stateAfterCloseAndFailedOpen()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString good = databaseFile("good.db");
    QSettings().setValue(lastDatabaseKey, good);
    const auto window = createWindow();
    // Both panels get the same valid system so calculation is enabled beforehand; the later checks
    // show whether the action cleared them.
    const int key = insertTestCoordSys(TestSystem::LocalCartesian);
    choosePanelCoordsys(*window->leftPanel(), key);
    choosePanelCoordsys(*window->rightPanel(), key);
    QVERIFY(window->leftPanel()->hasCoordsys());

    const QString bad = QDir(m_folder->path()).filePath("bad.db");
    // Builds the refused file: zero bytes, 4096 'x' bytes, the first 8192 bytes of a fresh
    // database, or a foreign SQLite file; for "missing" and "close" nothing is written.
    if (kind == "empty")
        QVERIFY(writeFile(bad));
    else if (kind == "text")
        QVERIFY(writeFile(bad, QByteArray(4096, 'x')));
    else if (kind == "truncated")
        QVERIFY(writeFile(bad, readFile(databaseFile("whole.db")).left(8192)));
    else if (kind == "foreign")
        QVERIFY(writeForeignDatabase(bad));
    // Read before the action so the later comparison can show the failed open left the file byte
    // for byte as it was; the comparison is skipped for "missing".
    const QByteArray badContent = readFile(bad);
    if (kind == "close") {
        window->slotCloseDatabase();
    } else {
        // The queued answer is taken by the next file request, which slotOpenDatabase makes.
        m_prompt->answerFile(bad);
        window->slotOpenDatabase();
    }

    const bool closed = kind == "close";
    if (closed) {
        QVERIFY(m_prompt->messages().isEmpty());
    } else {
        QCOMPARE(m_prompt->messages().size(), 1);
        // Compared by prefix because the detail after it can vary; QVERIFY2 prints the actual text
        // when it fails.
        QVERIFY2(m_prompt->messageTexts().first().startsWith(message.arg(bad)),
                 qPrintable(m_prompt->messageTexts().first()));
        // The error box is parented to the main window.
        QCOMPARE(m_prompt->messages().first().parent, window.get());
    }
    QCOMPARE(databaseOpen(), !closed);
    QCOMPARE(statusText(*window), closed ? QString() : good);
    // Still the good path after a close, since the connection keeps its name.
    QCOMPARE(databaseName(), good);
    QCOMPARE(QSettings().value(lastDatabaseKey).toString(), good);
    // Closing clears both panels' systems to NoValue and disables calculation; a refused open
    // leaves both systems and the button as they were.
    QCOMPARE(window->leftPanel()->coordsysCode(), closed ? NoValue : key);
    QCOMPARE(window->rightPanel()->coordsysCode(), closed ? NoValue : key);
    QCOMPARE(window->leftPanel()->findChild<QPushButton*>("buttonCalculate")->isEnabled(), !closed);
    if (kind != "missing")
        QCOMPARE(readFile(bad), badContent);

    // Cleared so only the messages from the steps below are counted.
    m_prompt->clear();
    int rows = -1;
    // The selector is expected to appear only while a database is open; after a close no watch is
    // armed, and rows staying -1 proves no selector showed.
    std::optional<CModalWatch> watch;
    if (!closed) {
        watch.emplace(whenModal<DialogDatabaseSelector>([&rows](DialogDatabaseSelector* selector) {
            // The open case expects one row: the system inserted at the start of the test.
            rows = selector->findChild<QTableView*>("tableView")->model()->rowCount();
            selector->findChild<QPushButton*>("buttonCancel")->click();
        }));
    }
    // Cancelling gives NoValue when the selector shows; after a close it gives NoValue without
    // showing one.
    QCOMPARE(DialogDatabaseSelector::selectCode(TableCoordSys, false, NoValue), NoValue);
    QCOMPARE(rows, closed ? -1 : 1);
    if (closed) {
        // After a close, the selector and the calculation each report that no database is open,
        // which is why the same message is expected twice.
        window->slotCalculate(true);
        QCOMPARE(m_prompt->messageTexts(),
                 (QStringList{"Ошибка|Не открыта база данных", "Ошибка|Не открыта база данных"}));
    }
    // None of these checks reopened or closed the database.
    QCOMPARE(databaseOpen(), !closed);
}

void TestMainWindow::openRefusesAForeignFileAtStart()
{
    // At start a foreign file is refused silently and followed by one request for another file,
    // unlike a refused open from the menu, which shows an error.
    const QString foreign = QDir(m_folder->path()).filePath("foreign.db");
    QVERIFY(writeForeignDatabase(foreign));
    QSettings().setValue(lastDatabaseKey, foreign);
    const auto window = createWindow();
    QVERIFY(!databaseOpen());
    QVERIFY(m_prompt->messages().isEmpty());
    QCOMPARE(m_prompt->fileRequests().size(), 1);
}

void TestMainWindow::openAndClose()
{
    const QString path = databaseFile("chosen.db");
    // Queued before the window exists, so the start-up file request takes it and the chosen file
    // becomes the last database.
    m_prompt->answerFile(path);
    const auto window = createWindow();
    QVERIFY(databaseOpen());
    QCOMPARE(statusText(*window), path);
    QCOMPARE(QSettings().value(lastDatabaseKey).toString(), path);

    // No answer is queued, so this request is cancelled; it starts from the open database's path.
    window->slotOpenDatabase();
    QCOMPARE(m_prompt->fileRequests().last().path, path);

    window->slotCloseDatabase();
    QVERIFY(!databaseOpen());
    QVERIFY(statusText(*window).isEmpty());
    QVERIFY(m_prompt->messages().isEmpty());
}

void TestMainWindow::cancellingTheOpenDialogKeepsTheDatabase()
{
    const QString path = databaseFile("kept.db");
    QSettings().setValue(lastDatabaseKey, path);
    const auto window = createWindow();
    // No answer is queued, so the dialog gives nothing back and the open database stays.
    window->slotOpenDatabase();
    QCOMPARE(m_prompt->fileRequests().size(), 1);
    QVERIFY(databaseOpen());
    QCOMPARE(statusText(*window), path);
}

void TestMainWindow::createDatabase()
{
    const QString old = databaseFile("old.db");
    QSettings().setValue(lastDatabaseKey, old);
    const auto window = createWindow();
    const QString path = QDir(m_folder->path()).filePath("new.db");
    // The request for the new file starts at the open database's path, uses save mode and a
    // non-native dialog; the created file opens, becomes the last database, and its maintenance
    // row holds the user-database name and description.
    m_prompt->answerFile(path);
    window->slotCreateDatabase();

    const CPrompt::CFileRequest request = m_prompt->fileRequests().last();
    QCOMPARE(request.mode, CPrompt::CFileRequest::SaveFile);
    QCOMPARE(request.caption, QStringLiteral("Создать базу данных"));
    QCOMPARE(request.path, old);
    QCOMPARE(request.filter, QStringLiteral("*.db"));
    QVERIFY(request.options.testFlag(QFileDialog::DontUseNativeDialog));
    QVERIFY(m_prompt->messages().isEmpty());
    QVERIFY(databaseOpen());
    QCOMPARE(databaseName(), path);
    QCOMPARE(statusText(*window), path);
    QCOMPARE(QSettings().value(lastDatabaseKey).toString(), path);
    QCOMPARE(CTestDatabase::value("SELECT name FROM maintenance;").toString(), QStringLiteral("Пользовательская"));
    QCOMPARE(CTestDatabase::value("SELECT description FROM maintenance;").toString(),
             QStringLiteral("Создана пользователем"));
}

void TestMainWindow::createAddsTheSuffix()
{
    const auto window = createWindow();
    // The answer has no suffix; the window asks for "db" as the default suffix and, since the
    // scripted answer comes back without it, the database is made at path + ".db" and nothing is
    // made at the bare path.
    const QString path = QDir(m_folder->path()).filePath("plain");
    m_prompt->answerFile(path);
    window->slotCreateDatabase();
    QCOMPARE(m_prompt->fileRequests().last().defaultSuffix, QStringLiteral("db"));
    QVERIFY(m_prompt->messages().isEmpty());
    QCOMPARE(databaseName(), path + ".db");
    QVERIFY(databaseOpen());
    QVERIFY(!QFile::exists(path));
}

// A refused creation keeps the open database and both panels' systems.
void TestMainWindow::createOverAnExistingFileIsRefused()
{
    const QString good = databaseFile("good.db");
    QSettings().setValue(lastDatabaseKey, good);
    const QString path = QDir(m_folder->path()).filePath("precious.db");
    // An existing file with non-database content, which the creation must refuse to overwrite.
    QVERIFY(writeFile(path, "precious content"));
    const auto window = createWindow();
    // Systems are chosen on both panels so the checks afterwards show a refused creation leaves
    // them alone.
    const int key = insertTestCoordSys(TestSystem::LocalCartesian);
    choosePanelCoordsys(*window->leftPanel(), key);
    choosePanelCoordsys(*window->rightPanel(), key);
    m_prompt->answerFile(path);
    window->slotCreateDatabase();

    // The dialog does not ask to replace the file; the creation's refusal says why, once.
    QVERIFY(m_prompt->fileRequests().last().options.testFlag(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().title, QStringLiteral("Ошибка"));
    // The message shows the path with native separators, so the check converts it the same way.
    QVERIFY(m_prompt->messages().first().text.contains(QDir::toNativeSeparators(path)));
    QCOMPARE(readFile(path), QByteArray("precious content"));
    QVERIFY(databaseOpen());
    QCOMPARE(databaseName(), good);
    QCOMPARE(statusText(*window), good);
    QCOMPARE(window->leftPanel()->coordsysCode(), key);
    QCOMPARE(window->rightPanel()->coordsysCode(), key);
}

void TestMainWindow::cancellingCreateChangesNothing()
{
    const QString path = databaseFile("stays.db");
    QSettings().setValue(lastDatabaseKey, path);
    const auto window = createWindow();
    // No answer queued, so the save dialog is cancelled and nothing changes.
    window->slotCreateDatabase();
    QVERIFY(databaseOpen());
    QCOMPARE(statusText(*window), path);
    QVERIFY(m_prompt->messages().isEmpty());
}

void TestMainWindow::menus()
{
    const auto window = createWindow();
    // Texts include their ampersand mnemonics, so comparisons use them as the menus store them.
    const QList<QAction*> top = window->menuBar()->actions();
    QCOMPARE(actionTexts(top), (QStringList{"&Файл", "&База данных", "&Инструменты", "&Помощь"}));

    const QList<QAction*> file = subMenu(top, "&Файл")->actions();
    QCOMPARE(actionTexts(file), (QStringList{"&Левая панель", "&Правая панель", "&Выход"}));
    for (const char* panel : {"&Левая панель", "&Правая панель"}) {
        const QList<QAction*> entries = subMenu(file, panel)->actions();
        QCOMPARE(actionTexts(entries), (QStringList{"&Система координат...", "-", "&Загрузить точки",
                                                    "&Сохранить точки", "&Очистить точки", "&Пересчитать точки"}));
        // The last entry of each panel submenu is recalculation, disabled at start because no
        // systems are chosen yet.
        QVERIFY(!entries.last()->isEnabled());
    }

    const QList<QAction*> database = subMenu(top, "&База данных")->actions();
    QCOMPARE(actionTexts(database), (QStringList{"&Открыть базу данных", "&Закрыть базу данных",
                                                 "&Создать базу данных", "-", "&Редактировать базу данных"}));
    const QList<QAction*> browse = subMenu(database, "&Редактировать базу данных")->actions();
    // Only the first entry and the last four are compared by text here;
    // browseEntriesOpenTheSelector reaches the other entries by text.
    QCOMPARE(browse.size(), 22);
    QCOMPARE(browse.first()->text(), QStringLiteral("&Единицы измерения расстояний"));
    QCOMPARE(actionTexts(browse.mid(18)), (QStringList{"&Системы координат", "-", "&GeoTIFF (EPSG)", "&MapInfo"}));
    QCOMPARE(subMenu(browse, "&GeoTIFF (EPSG)")->actions().size(), 10);
    QCOMPARE(actionTexts(subMenu(browse, "&MapInfo")->actions()),
             (QStringList{"&MapInfo единицы измерения расстояний", "&MapInfo эллипсоиды", "&MapInfo датумы"}));

    QCOMPARE(actionTexts(subMenu(top, "&Инструменты")->actions()),
             (QStringList{"&Настройки", "-", "Добавить геоид", "-", "Экспорт систем координат в папку",
                          "Импорт систем координат из папки", "Импорт систем координат из БД"}));
    QCOMPARE(actionTexts(subMenu(top, "&Помощь")->actions()),
             (QStringList{"&Справка", "&Горячие клавиши", "&О программе"}));
    // The toolbar exists under this name but is hidden.
    QVERIFY(window->findChild<QToolBar*>("mainToolBar")->isHidden());
    QCOMPARE(window->windowTitle(), QStringLiteral("VELMORAN Quarvelometer"));
}

void TestMainWindow::namedSlots_data()
{
    QTest::addColumn<QByteArray>("signature");
    // Each signature becomes a row named after itself, so a failure names the slot; signatures are
    // in normalized form as indexOfSlot needs.
    for (const char* signature :
         {"slotCalculate(bool)",
          "slotSwap()",
          "slotCoordsysSelected()",
          "slotSelectCoordSysLeft()",
          "slotLoadPointsLeft()",
          "slotSavePointsLeft()",
          "slotClearPointsLeft()",
          "slotCalculatePointsLeft()",
          "slotSelectCoordSysRight()",
          "slotLoadPointsRight()",
          "slotSavePointsRight()",
          "slotClearPointsRight()",
          "slotCalculatePointsRight()",
          "slotOpenDatabase()",
          "slotCloseDatabase()",
          "slotCreateDatabase()",
          "slotSettings()",
          "slotAddGeoid()",
          "slotExportCoordSysToFolder()",
          "slotImportCoordSysFromFolder()",
          "slotImportCoordSysFromDatabase()",
          "slotHelp()",
          "slotHotKeys()",
          "slotAbout()"})
        QTest::newRow(signature) << QByteArray(signature);
}

void TestMainWindow::namedSlots()
{
    QFETCH(QByteArray, signature);
    QVERIFY(isOwnPublicSlot(signature));
}

void TestMainWindow::browseEntriesOpenTheSelector_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("tableId");
    // Each row gives the submenu (empty for entries directly in the edit menu), the entry text,
    // the slot name without parentheses and the table the selector must query.
    const struct {
        const char* menu;
        const char* entry;
        const char* slot;
        int tableId;
    } rows[] = {
        {"", "&Единицы измерения расстояний", "slotBrowseLinearUnits", TableUnitLength},
        {"", "&Единицы измерения углов", "slotBrowseAngularUnits", TableUnitAngle},
        {"", "&Единицы измерения масштабов", "slotBrowseScalarUnits", TableUnitScale},
        {"", "&Форматы представления углов", "slotBrowseAngleUnitFormats", TableAngleFormat},
        {"", "&Эллипсоиды", "slotBrowseEllipsoids", TableEllipsoid},
        {"", "&Начальные меридианы", "slotBrowsePrimeMeridians", TablePrimeMeridian},
        {"", "&Датумы", "slotBrowseDatums", TableDatum},
        {"", "&Типы преобразования датумов", "slotBrowseDatumShiftTypes", TableDatumShiftType},
        {"", "&Преобразования датумов", "slotBrowseDatumShifts", TableDatumShift},
        {"", "&Типы картографических проекций", "slotBrowseMapProjectionTypes", TableMapProjType},
        {"", "&Картографические проекции", "slotBrowseMapProjections", TableMapProj},
        {"", "&Системы высот", "slotBrowseVerticalCoordSystems", TableVertCoordSys},
        {"", "&Типы систем координат", "slotBrowseCoordSysTypes", TableCoordSysType},
        {"", "&Системы координат", "slotBrowseCoordSystems", TableCoordSys},
        {"&GeoTIFF (EPSG)", "&EPSG единицы измерения расстояний", "slotBrowseLinearUnitsEPSG", TableEpsgLengthUnit},
        {"&GeoTIFF (EPSG)", "&EPSG единицы измерения углов", "slotBrowseAngularUnitsEPSG", TableEpsgAngleUnit},
        {"&GeoTIFF (EPSG)", "&EPSG единицы измерения масштабов", "slotBrowseScalarUnitsEPSG", TableEpsgScaleUnit},
        {"&GeoTIFF (EPSG)", "&EPSG эллипсоиды", "slotBrowseEllipsoidsEPSG", TableEpsgEllipsoid},
        {"&GeoTIFF (EPSG)", "&EPSG начальные меридианы", "slotBrowsePrimeMeridiansEPSG", TableEpsgPrimeMeridian},
        {"&GeoTIFF (EPSG)", "&EPSG датумы", "slotBrowseDatumsEPSG", TableEpsgDatum},
        {"&GeoTIFF (EPSG)", "&EPSG преобразования датумов", "slotBrowseDatumShiftsEPSG", TableEpsgDatumShift},
        {"&GeoTIFF (EPSG)", "&EPSG системы координат", "slotBrowseCoordSystemsEPSG", TableEpsgCoordSys},
        {"&MapInfo", "&MapInfo единицы измерения расстояний", "slotBrowseUnitsMapInfo", TableMapInfoUnit},
        {"&MapInfo", "&MapInfo эллипсоиды", "slotBrowseEllipsoidsMapInfo", TableMapInfoEllipsoid},
        {"&MapInfo", "&MapInfo датумы", "slotBrowseDatumsMapInfo", TableMapInfoDatum},
    };
    // Rows are named after their slot.
    for (const auto& row : rows)
        QTest::newRow(row.slot) << QString::fromUtf8(row.menu) << QString::fromUtf8(row.entry) << QByteArray(row.slot)
                                << row.tableId;
}

// The slot is the window's own public one; the entry and the slot, called by name, both browse
// the entry's table.
void TestMainWindow::browseEntriesOpenTheSelector()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QByteArray, slot);
    QFETCH(int, tableId);
    // The browse slots take no arguments, hence the appended "()".
    QVERIFY(isOwnPublicSlot(slot + "()"));
    QSettings().setValue(lastDatabaseKey, databaseFile("browse.db"));
    const auto window = createWindow();
    QStringList path{"&База данных", "&Редактировать базу данных", menu, entry};
    // Drops the empty submenu text of top-level entries, so their path has three texts instead of
    // four.
    path.removeAll(QString());
    QAction* action = menuAction(*window, path);
    QVERIFY(action);

    // Spaces on both sides keep a table whose name begins with this one's from matching.
    const QString expected = QStringLiteral(" FROM %1 ").arg(tableName(tableId));
    QVERIFY(selectorQuery([action] { action->trigger(); }).contains(expected));
    bool invoked = false;
    // invokeMethod calls the slot by name on the window's own thread and returns false when no
    // such method exists; invoked is checked after the selector has closed.
    QVERIFY(selectorQuery([&] { invoked = QMetaObject::invokeMethod(window.get(), slot.constData()); })
                .contains(expected));
    QVERIFY(invoked);
    QVERIFY(m_prompt->messages().isEmpty());
}

void TestMainWindow::panelEntriesReachTheirPanel_data()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("left") << true;
    QTest::newRow("right") << false;
}

// Each entry of a panel's submenu acts on that panel and leaves the other one alone.
void TestMainWindow::panelEntriesReachTheirPanel()
{
    QFETCH(bool, left);
    QSettings().setValue(lastDatabaseKey, databaseFile("panels.db"));
    const auto window = createWindow();
    FramePanel* panel = left ? window->leftPanel() : window->rightPanel();
    FramePanel* other = left ? window->rightPanel() : window->leftPanel();
    const QString menu = left ? QStringLiteral("&Левая панель") : QStringLiteral("&Правая панель");
    // Looks the entry up afresh each time through the panel's submenu under the file menu.
    const auto entry = [&](const char* text) { return menuAction(*window, {"&Файл", menu, QString::fromUtf8(text)}); };
    const int key = insertTestCoordSys(TestSystem::LocalCartesian);
    // The other panel gets a system and a row, so later checks can show which panel each entry
    // touched.
    choosePanelCoordsys(*other, key);
    setPanelRows(*other, {"B;4;5;6"});

    {
        // The watch answers the system selector with key and is dropped at the end of the block,
        // once the entry has done its work.
        const CModalWatch watch = answerCoordsysSelector(key);
        entry("&Система координат...")->trigger();
    }
    QCOMPARE(panel->coordsysCode(), key);

    const QString points = QDir(m_folder->path()).filePath("points.txt");
    QVERIFY(writeFile(points, "A;1;2;3\n"));
    m_prompt->answerFile(points);
    entry("&Загрузить точки")->trigger();
    QCOMPARE(m_prompt->fileRequests().last().caption, QStringLiteral("Загрузить точки"));
    QCOMPARE(m_prompt->fileRequests().last().parent, panel);
    // Loaded fields come back with a space after each separator.
    QCOMPARE(panel->getPoints(true), QStringList{"A; 1; 2; 3"});

    // No answer is queued, so the save request is made with its caption and panel parent, then
    // cancelled.
    entry("&Сохранить точки")->trigger();
    QCOMPARE(m_prompt->fileRequests().last().caption, QStringLiteral("Сохранить точки"));
    QCOMPARE(m_prompt->fileRequests().last().parent, panel);

    // The panel signals the recalculation with true for the left panel; both panels share one
    // local system, so the result written into the other panel has the same coordinates, shown to
    // three decimals, and replaces its B row.
    QSignalSpy calculate(panel, &FramePanel::signalCalculate);
    entry("&Пересчитать точки")->trigger();
    QCOMPARE(calculate.size(), 1);
    QCOMPARE(calculate.first().first().toBool(), left);
    QCOMPARE(other->getPoints(true), QStringList{"A; 1.000; 2.000; 3.000"});

    // Refilled so clearing can be shown to leave the other panel alone.
    setPanelRows(*other, {"B;4;5;6"});
    entry("&Очистить точки")->trigger();
    QVERIFY(panel->getPoints(true).isEmpty());
    QCOMPARE(other->getPoints(true), QStringList{"B; 4; 5; 6"});
    // Only loading and saving asked for files.
    QCOMPARE(m_prompt->fileRequests().size(), 2);
    QVERIFY2(m_prompt->messages().isEmpty(), qPrintable(m_prompt->messageTexts().join('\n')));
}

void TestMainWindow::calculationNeedsBothSystems()
{
    QSettings().setValue(lastDatabaseKey, databaseFile("systems.db"));
    const auto window = createWindow();
    const int local = insertTestCoordSys(TestSystem::LocalCartesian);
    const QList<QAction*> file = subMenu(window->menuBar()->actions(), "&Файл")->actions();
    // The last entry of each panel submenu is recalculation, as menus checks.
    QAction* leftCalculate = subMenu(file, "&Левая панель")->actions().last();
    QAction* rightCalculate = subMenu(file, "&Правая панель")->actions().last();
    QPushButton* leftButton = window->leftPanel()->findChild<QPushButton*>("buttonCalculate");
    QPushButton* rightButton = window->rightPanel()->findChild<QPushButton*>("buttonCalculate");

    // With only one panel's system chosen, calculation stays disabled.
    choosePanelCoordsys(*window->leftPanel(), local);
    QVERIFY(!leftCalculate->isEnabled());
    QVERIFY(!leftButton->isEnabled());
    choosePanelCoordsys(*window->rightPanel(), local);
    QVERIFY(leftCalculate->isEnabled());
    QVERIFY(rightCalculate->isEnabled());
    QVERIFY(leftButton->isEnabled());
    QVERIFY(rightButton->isEnabled());

    // A system that is not usable on one side disables calculation on the other, and choosing the
    // local one again restores it.
    choosePanelCoordsys(*window->rightPanel(), insertTestCoordSys(TestSystem::Invalid));
    QVERIFY(!leftCalculate->isEnabled());
    QVERIFY(!leftButton->isEnabled());
    choosePanelCoordsys(*window->rightPanel(), local);
    QVERIFY(rightButton->isEnabled());

    // Closing the database disables both entries and both buttons.
    window->slotCloseDatabase();
    QVERIFY(!leftCalculate->isEnabled());
    QVERIFY(!rightCalculate->isEnabled());
    QVERIFY(!leftButton->isEnabled());
    QVERIFY(!rightButton->isEnabled());
}

void TestMainWindow::swapCarriesEveryRow()
{
    const auto window = createWindow();
    // Rows include one that is all empty and one with a comma inside a field; the cell set
    // afterwards holds both separators, to show swapping moves raw cell text without splitting it
    // again.
    setPanelRows(*window->leftPanel(), {"A;1;2;3", ";;;", "B;4,5;6;7", "name;10;20;30"});
    pointTable(*window->leftPanel())->item(3, 0)->setText(QStringLiteral("a;b,c"));
    setPanelRows(*window->rightPanel(), {"C;8;9;10"});
    // Ctrl+U sent to the right panel swaps the lists whole, so four rows and one row trade places,
    // each cell as it was.
    QTest::keyClick(window->rightPanel(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(window->leftPanel()->getRows(), (CPointRows{{"C", "8", "9", "10"}}));
    QCOMPARE(window->rightPanel()->getRows(), (CPointRows{{"A", "1", "2", "3"},
                                                          {"", "", "", ""},
                                                          {"B", "4,5", "6", "7"},
                                                          {"a;b,c", "10", "20", "30"}}));
}

void TestMainWindow::hotKeys()
{
    const auto window = createWindow();
    window->slotHotKeys();
    QCOMPARE(m_prompt->messages().size(), 1);
    const CPrompt::CMessage keys = m_prompt->messages().first();
    // The list is shown as an about box.
    QCOMPARE(keys.kind, CPrompt::About);
    QCOMPARE(keys.title, QStringLiteral("Список горячих клавиш"));
    QVERIFY(keys.text.startsWith(QStringLiteral("\nCtrl+Insert\t вставить строку в список точек\nCtrl+Delete")));
    QVERIFY(keys.text.contains(QStringLiteral("\nCtrl+U\t\t поменять списки точек местами\n")));
    QVERIFY(keys.text.endsWith(QStringLiteral("\nTab\t\t в последней ячейке: добавить строку в конец списка точек")));
    // The text starts with a newline and ends without one, so nine newlines give nine lines of
    // keys.
    QCOMPARE(keys.text.count('\n'), 9);
}

void TestMainWindow::help_data()
{
    // present says whether the help document is written; opened is the prompt's answer when the
    // window asks the desktop to open it.
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("message");
    QTest::newRow("opened") << true << true << QString();
    QTest::newRow("no viewer") << true << false
                               << "Предупреждение|Не удалось открыть файл справки:\n%1\n"
                                  "В системе не найдена программа для его просмотра.";
    QTest::newRow("missing") << false << false << "Ошибка|Файл справки не найден";
}

// The help document in the program's folder goes to the desktop; a document that nothing opens,
// or none at all, is told.
void TestMainWindow::help()
{
    QFETCH(bool, present);
    QFETCH(bool, opened);
    QFETCH(QString, message);
    // Placed next to the executable, where the window looks for it; the guard removes it even when
    // a check fails early.
    const QString document = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("quarvel_zz.pdf");
    if (present)
        QVERIFY(writeFile(document, "%PDF-1.4\n%%EOF\n"));
    const auto removeDocument = qScopeGuard([&document] { QFile::remove(document); });
    const auto window = createWindow();
    // Queued before the entry is triggered, so it decides whether the desktop open succeeds.
    m_prompt->answerDocument(opened);
    menuAction(*window, {"&Помощь", "&Справка"})->trigger();

    // The document is handed to the desktop only when it exists; otherwise the error is shown and
    // nothing is opened.
    QCOMPARE(m_prompt->documents(), present ? QStringList{document} : QStringList());
    QCOMPARE(m_prompt->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message.replace("%1", document)});
    if (!message.isEmpty())
        QCOMPARE(m_prompt->messages().first().parent, window.get());
}

void TestMainWindow::settingsDialogFromTheMenu()
{
    const auto window = createWindow();
    bool shown = false;
    // The settings dialog is modal, so the watch records that it showed and cancels it, letting
    // the trigger return.
    const CModalWatch watch = whenModal<DialogSettings>([&shown](DialogSettings* dialog) {
        shown = true;
        dialog->findChild<QPushButton*>("buttonCancel")->click();
    });
    findAction(subMenu(window->menuBar()->actions(), "&Инструменты")->actions(), "&Настройки")->trigger();
    QVERIFY(shown);
}

// QTEST_MAIN makes the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
