/*
 * Tests the point table panel: reading and writing point files, splitting and joining single point
 * lines, checking rows against coordinate systems, and choosing a system. A scripted prompt stands
 * in for the file dialogs and message boxes. It hands the panel the file names queued with
 * answerFile and records each file request and message so the tests can inspect them. init clears
 * settings, opens a test database and creates a new prompt before each test, and cleanup releases
 * them. Results are read back through getPoints, getRows, pointTable and child widgets looked up
 * by object name.
 */
#include "guitest.h"
#include "scriptedprompt.h"
#include "testcoordsys.h"
#include "testdatabase.h"
#include "testfiles.h"
#include "testpanel.h"

#include "app/framepanel.h"
#include "app/pointline.h"
#include "database/novalue.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

// Turns each flag into '1' or '0' in order, so flags true, true, false give "110", the same form
// as the flags column of rowValidation_data.
QString flagsText(const FramePanel::RowFlags& flags)
{
    QString text;
    for (bool flag : flags)
        text += flag ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace

class TestFramePanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pointFileRoundTrip_data();
    void pointFileRoundTrip();
    void savingAnEmptyTableAsksNothing();
    void pointFileDialogsStartInTheLastFolder();
    void unreadablePointFileIsReported();
    void failedSaveIsReportedAndKeepsTheOldFile();
    void pointLineSplitting_data();
    void pointLineSplitting();
    void pointLineJoining_data();
    void pointLineJoining();
    void awkwardNamesSurviveSaveAndLoad();

    void rowValidation_data();
    void rowValidation();
    void onlyRedCellsAreCheckedAgainWhenEdited();

    void choosingASystemShowsItInThePanel();
    void choosingAnInvalidSystemIsReported();
    void cancellingTheChoiceKeepsTheSystem();
    void calculateButtonsSitOnTheOuterEdges();

private:
    // Gives the data folder that every file test writes into; it lives as long as the test object,
    // not just one test.
    CGuiTestEnvironment m_environment;
    std::unique_ptr<CTestDatabase> m_database;
    // Rebuilt in every init, so queued answers, file requests and messages never carry over from
    // an earlier test.
    std::unique_ptr<CScriptedPrompt> m_prompt;
};

void TestFramePanel::init()
{
    // Without this, a LastPointsPath left by an earlier test would break the expectation of an
    // empty starting folder in pointFileDialogsStartInTheLastFolder and of an empty setting in
    // unreadablePointFileIsReported.
    CGuiTestEnvironment::clearSettings();
    m_database = std::make_unique<CTestDatabase>();
    QVERIFY(m_database->isOpen());
    m_prompt = std::make_unique<CScriptedPrompt>();
}

void TestFramePanel::cleanup()
{
    // Released in the reverse order of their creation in init.
    m_prompt.reset();
    m_database.reset();
}

void TestFramePanel::pointFileRoundTrip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("saved");
    // Lines with more than four fields, as the warning at the load counts them; empty for none.
    QTest::addColumn<QString>("longLines");

    // Each row gives the file bytes, the table as getPoints(false) shows it with cells joined by
    // "; ", the bytes written back on save, and the expected long-line warning text.
    QTest::newRow("semicolons") << QByteArray("A;1;2;3\nB;4;5;6\n") << QStringList{"A; 1; 2; 3", "B; 4; 5; 6"}
                                << QByteArray("A; 1; 2; 3\nB; 4; 5; 6\n") << QString();
    QTest::newRow("blanks around fields") << QByteArray(" A ; 1 ;2;  3\n") << QStringList{"A; 1; 2; 3"}
                                          << QByteArray("A; 1; 2; 3\n") << QString();
    QTest::newRow("commas") << QByteArray("A,1.5,2,3") << QStringList{"A; 1.5; 2; 3"} << QByteArray("A; 1.5; 2; 3\n")
                            << QString();
    // Once a line holds a semicolon, commas stay inside fields, so "1,5" remains a single cell.
    QTest::newRow("decimal comma among semicolons stays one field")
        << QByteArray("A;1,5;2;3\n") << QStringList{"A; 1,5; 2; 3"} << QByteArray("A; 1,5; 2; 3\n") << QString();
    // With no semicolon every comma splits, so "A,1,5,2" becomes the four cells A, 1, 5, 2 and the
    // decimal value is broken apart.
    QTest::newRow("decimal comma without semicolons splits")
        << QByteArray("A,1,5,2\n") << QStringList{"A; 1; 5; 2"} << QByteArray("A; 1; 5; 2\n") << QString();
    // The empty line becomes a blank row in the table, shown as "; ; ; ", but is left out of the
    // saved file.
    QTest::newRow("empty lines kept, not saved")
        << QByteArray("A;1;2;3\n\nB;4;5;6\n") << QStringList{"A; 1; 2; 3", "; ; ; ", "B; 4; 5; 6"}
        << QByteArray("A; 1; 2; 3\nB; 4; 5; 6\n") << QString();
    QTest::newRow("missing fields empty") << QByteArray("A;1\nB") << QStringList{"A; 1; ; ", "B; ; ; "}
                                          << QByteArray("A; 1; ; \nB; ; ; \n") << QString();
    QTest::newRow("fields after the fourth ignored") << QByteArray("A;1;2;3;4;5") << QStringList{"A; 1; 2; 3"}
                                                     << QByteArray("A; 1; 2; 3\n") << "1 (первая — строка 1)";
    QTest::newRow("CRLF") << QByteArray("A;1;2;3\r\nB;4;5;6\r\n") << QStringList{"A; 1; 2; 3", "B; 4; 5; 6"}
                          << QByteArray("A; 1; 2; 3\nB; 4; 5; 6\n") << QString();
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\xD0\xA2\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB0;1;2;3")
                                    << QStringList{QString::fromUtf8("Точка; 1; 2; 3")}
                                    << QByteArray("\xD0\xA2\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB0; 1; 2; 3\n") << QString();
    // The bytes are not UTF-8; they must be read as the listed text and saved back as its UTF-8
    // form.
    QTest::newRow("Windows-1251") << QByteArray("\xCF\xF3\xED\xEA\xF2;1;2;3")
                                  << QStringList{QString::fromUtf8("Пункт; 1; 2; 3")}
                                  << QString::fromUtf8("Пункт; 1; 2; 3\n").toUtf8() << QString();
    QTest::newRow("decimal commas among commas")
        << QByteArray("P0;55.75;37.61;150\nP1,55,75,37,61,150\nP2,55,80,37,62,151\n")
        << QStringList{"P0; 55.75; 37.61; 150", "P1; 55; 75; 37", "P2; 55; 80; 37"}
        << QByteArray("P0; 55.75; 37.61; 150\nP1; 55; 75; 37\nP2; 55; 80; 37\n") << "2 (первая — строка 2)";
    QTest::newRow("a code column") << QByteArray("P1;55.75;37.61;150;code1\n") << QStringList{"P1; 55.75; 37.61; 150"}
                                   << QByteArray("P1; 55.75; 37.61; 150\n") << "1 (первая — строка 1)";
    QTest::newRow("line numbers count empty lines")
        << QByteArray("A;1;2;3\n\nB;1;2;3;x\n") << QStringList{"A; 1; 2; 3", "; ; ; ", "B; 1; 2; 3"}
        << QByteArray("A; 1; 2; 3\nB; 1; 2; 3\n") << "1 (первая — строка 3)";
}

// Lines with more than four fields are read as the others, and one warning at the load says how
// many there were, which was the first, and that the fields after the fourth were not read.
void TestFramePanel::pointFileRoundTrip()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, saved);
    QFETCH(QString, longLines);

    const QString source = QDir(m_environment.dataFolder()).filePath("source.txt");
    const QString target = QDir(m_environment.dataFolder()).filePath("target.txt");
    QVERIFY(writeFile(source, content));
    // The target is filled first, so the byte comparison after saving shows the old content was
    // replaced rather than appended to.
    QVERIFY(writeFile(target, "old content that is replaced"));
    FramePanel panel(true);
    // The panel's next file dialog is answered with the source path.
    m_prompt->answerFile(source);
    panel.slotLoad();
    QCOMPARE(panel.getPoints(false), rows);

    m_prompt->answerFile(target);
    panel.slotSave();
    QCOMPARE(readFile(target), saved);
    // An empty expectation means neither the load nor the save may show any message.
    if (longLines.isEmpty()) {
        QVERIFY(m_prompt->messages().isEmpty());
    } else {
        QCOMPARE(m_prompt->messages().size(), 1);
        QCOMPARE(m_prompt->messages().first().kind, CPrompt::Warning);
        const QString text = m_prompt->messages().first().text;
        // Only the beginning is compared, so the rest of the warning text can change without
        // breaking this test.
        QVERIFY2(text.startsWith("Строк, в которых больше четырех полей: " + longLines
                                 + ".\nПоля после четвертого не прочитаны"),
                 qPrintable(text));
    }
    // The last request belongs to the save, so its mode, caption, filter and default suffix
    // describe the save dialog.
    const CPrompt::CFileRequest request = m_prompt->fileRequests().last();
    QCOMPARE(request.mode, CPrompt::CFileRequest::SaveFile);
    QCOMPARE(request.caption, QStringLiteral("Сохранить точки"));
    QCOMPARE(request.filter, QStringLiteral("Text files (*.txt);;All files (*.*)"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("txt"));
}

// An empty file still loads as one blank row.
void TestFramePanel::savingAnEmptyTableAsksNothing()
{
    const QString source = QDir(m_environment.dataFolder()).filePath("empty.txt");
    QVERIFY(writeFile(source, QByteArray()));
    FramePanel panel(true);
    m_prompt->answerFile(source);
    panel.slotLoad();
    QCOMPARE(pointTable(panel)->rowCount(), 1);

    // A row holding only blanks and separators counts as empty, so saving must not open a dialog;
    // the single recorded request is the load's.
    setPanelRows(panel, {" ;; ;"});
    panel.slotSave();
    QCOMPARE(m_prompt->fileRequests().size(), 1);
}

// QTemporaryDir removes the folder when the test ends.
void TestFramePanel::pointFileDialogsStartInTheLastFolder()
{
    QTemporaryDir folder;
    const QString source = QDir(folder.path()).filePath("points.txt");
    QVERIFY(writeFile(source, "A;1;2;3"));
    FramePanel panel(false);
    // No answer is queued, so this load gets no file; it only shows that, with settings cleared,
    // the dialog starts with an empty path.
    panel.slotLoad();
    QCOMPARE(m_prompt->fileRequests().last().path, QString());
    QCOMPARE(m_prompt->fileRequests().last().caption, QStringLiteral("Загрузить точки"));

    m_prompt->answerFile(source);
    panel.slotLoad();
    // A successful load stores the file's folder, and the following save dialog then opens there.
    QCOMPARE(QSettings().value("/Settings/LastPointsPath").toString(), folder.path());
    panel.slotSave();
    QCOMPARE(m_prompt->fileRequests().last().path, folder.path());
}

void TestFramePanel::unreadablePointFileIsReported()
{
    FramePanel panel(true);
    setPanelRows(panel, {"A;1;2;3"});
    const QString missing = QDir(m_environment.dataFolder()).filePath("missing.txt");
    m_prompt->answerFile(missing);
    // Loading a file that does not exist gives one warning naming the path with native separators,
    // leaves the rows as they were and stores no folder.
    panel.slotLoad();
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().kind, CPrompt::Warning);
    QVERIFY(m_prompt->messages().first().text.contains(QDir::toNativeSeparators(missing)));
    QCOMPARE(panel.getPoints(true), QStringList{"A; 1; 2; 3"});
    QVERIFY(QSettings().value("/Settings/LastPointsPath").toString().isEmpty());
}

void TestFramePanel::failedSaveIsReportedAndKeepsTheOldFile()
{
    FramePanel panel(true);
    setPanelRows(panel, {"A;1;2;3"});
    const QString folderAsFile = QDir(m_environment.dataFolder()).filePath("folder.txt");
    // A directory made under a file name makes the save fail without any permission setup.
    QVERIFY(QDir().mkpath(folderAsFile));
    m_prompt->answerFile(folderAsFile);
    panel.slotSave();
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().kind, CPrompt::Warning);
    QVERIFY(m_prompt->messages().first().text.contains(QDir::toNativeSeparators(folderAsFile)));
    // The failed save must not remove or replace what already stands at the path.
    QVERIFY(QFileInfo(folderAsFile).isDir());

    // The parent folder does not exist, so this second save fails too, giving two warnings in
    // total, and the folder is not created.
    const QString inMissingFolder = QDir(m_environment.dataFolder()).filePath("none/points.txt");
    m_prompt->answerFile(inMissingFolder);
    panel.slotSave();
    QCOMPARE(m_prompt->messages().size(), 2);
    QVERIFY(!QFileInfo::exists(inMissingFolder));
}

void TestFramePanel::pointLineSplitting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    // Rows give a line and the fields the QString splitter must return, untrimmed.
    QTest::newRow("semicolons win over commas") << "A;1,5;2;3" << QStringList{"A", "1,5", "2", "3"};
    QTest::newRow("commas alone") << "A,1,2" << QStringList{"A", "1", "2"};
    QTest::newRow("empty fields kept") << ";;;" << QStringList{"", "", "", ""};
    QTest::newRow("empty line") << "" << QStringList{""};
    // A quoted field keeps its separator and loses its quotes, while unquoted fields keep their
    // blanks, as in " 1".
    QTest::newRow("quoted separator") << "\"Pt;1\"; 1; 2" << QStringList{"Pt;1", " 1", " 2"};
    // Blanks outside the quotes are dropped together with the quotes.
    QTest::newRow("quoted, blanks around") << " \"a,b\" ;1" << QStringList{"a,b", "1"};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\";1" << QStringList{"say \"hi\"", "1"};
    QTest::newRow("quoted separator among commas") << "\"x;y\",1,2" << QStringList{"x;y", "1", "2"};
    // A quote that does not open the field is an ordinary character.
    QTest::newRow("quote inside a field") << "5\";1" << QStringList{"5\"", "1"};
    // Without a closing quote the field is kept as written, opening quote included.
    QTest::newRow("unclosed quote") << "\"abc;1" << QStringList{"\"abc", "1"};
    // Text after the closing quote keeps the whole field raw, quotes included.
    QTest::newRow("text after the closing quote") << "\"a\"b;1" << QStringList{"\"a\"b", "1"};
    // The QString splitter returns all five fields; the byte splitter below keeps only four.
    QTest::newRow("five fields") << "A; 1 ;2;3;x" << QStringList{"A", " 1 ", "2", "3", "x"};
}

// The byte reader of the file road gives the first four of the same fields, trimmed.
void TestFramePanel::pointLineSplitting()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(splitPointLine(line), fields);

    const QByteArray bytes = line.toUtf8();
    CPointCells cells;
    // The byte splitter fills four string_views that point into bytes, so bytes must stay alive
    // while the cells are read.
    splitPointLine(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), cells);
    for (int i = 0; i < 4; ++i) {
        const std::string_view cell = cells.cells[static_cast<std::size_t>(i)];
        // Cells past the line's fields come back empty; for "A,1,2" the fourth cell is empty, and
        // a field like " 1 " is expected as "1".
        const QString expected = i < fields.size() ? fields[i].trimmed() : QString();
        QCOMPARE(QString::fromUtf8(cell.data(), static_cast<int>(cell.size())), expected);
    }
}

void TestFramePanel::pointLineJoining_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Pt 1" << "Pt 1; 1.5; 2; ";
    QTest::newRow("empty") << "" << "; 1.5; 2; ";
    // A name ending in the separator is wrapped in quotes.
    QTest::newRow("separator last") << "Pt;" << "\"Pt;\"; 1.5; 2; ";
    // The quote is doubled and the field wrapped, so "x is written as """x".
    QTest::newRow("quote first") << "\"x" << "\"\"\"x\"; 1.5; 2; ";
    QTest::newRow("separator and quotes") << "a\"b;c\"" << "\"a\"\"b;c\"\"\"; 1.5; 2; ";
    // Neither a single quote nor a comma causes quoting, since lines are written with semicolons.
    QTest::newRow("single quote and comma") << "a'b,c" << "a'b,c; 1.5; 2; ";
}

// Both writers quote a cell holding the separator or a double quote, wherever it stands.
void TestFramePanel::pointLineJoining()
{
    QFETCH(QString, name);
    QFETCH(QString, line);
    // The empty fourth cell still adds its separator, which is why each expected line ends in ";
    // ".
    QCOMPARE(joinPointLine({name, "1.5", "2", ""}), line);

    const QByteArray bytes = name.toUtf8();
    std::string text;
    // The byte writer appends to text, which starts empty here, so the result can be compared with
    // the QString writer's line in full.
    appendPointLine(text, {std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "1.5", "2", ""});
    QCOMPARE(QString::fromStdString(text), line);
}

// A name holding the separator or a quote is written quoted and read back unchanged.
void TestFramePanel::awkwardNamesSurviveSaveAndLoad()
{
    // The rows mix names that need quoting with decimal commas and empty cells, all of which must
    // come back unchanged.
    const CPointRows rows{{"Pt;1", "1", "2", "3"},
                          {"say \"hi\"", "4", "5", "6"},
                          {"a,b", "7", "8", ""},
                          {"\"quoted\"", "", "", ""},
                          {"x;\"y\",z", "55,75", "37,6", "1"}};
    FramePanel panel(true);
    panel.setRows(rows, QString());
    const QString file = QDir(m_environment.dataFolder()).filePath("awkward.txt");
    m_prompt->answerFile(file);
    panel.slotSave();
    // Only the first three lines are compared byte for byte; the rest is checked by loading it
    // back.
    QVERIFY(readFile(file).startsWith("\"Pt;1\"; 1; 2; 3\n\"say \"\"hi\"\"\"; 4; 5; 6\na,b; 7; 8; \n"));

    // A second, separate panel does the load, so nothing from the first panel's table can make the
    // comparison pass.
    FramePanel loaded(false);
    m_prompt->answerFile(file);
    loaded.slotLoad();
    QVERIFY(m_prompt->messages().isEmpty());
    QCOMPARE(loaded.getRows(), rows);
}

void TestFramePanel::rowValidation_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("fillMissing");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("after");

    // A system of -1 means no coordinate system is chosen before the row is checked.
    const int none = -1;
    const auto row = [](const char* name, int system, QStringList cells, bool fill, const char* flags,
                        QStringList after = {}) {
        // When no after list is given, the cells are expected to stay exactly as entered.
        QTest::newRow(name) << system << cells << fill << QString(flags) << (after.isEmpty() ? cells : after);
    };
    row("none: decimal", none, {"55.5", "-37.25", "100"}, false, "111");
    row("none: degrees minutes seconds", none, {"55 30 15.5", "37 10 5", ""}, false, "111");
    row("none: hemisphere letters", none, {"55 30 15.5N", "137 10 5 w", ""}, false, "111");
    // A latitude with E and a longitude with S are both rejected, while the height is accepted.
    row("none: hemisphere letters swapped", none, {"55 30 15.5E", "37 10 5S", "1"}, false, "001");
    // Exponent notation, letters and two numbers separated by a blank are all rejected as heights
    // and coordinates.
    row("none: exponent, letters, blanks", none, {"1e5", "abc", "1 2"}, false, "000");
    row("none: empty allowed", none, {"", "", ""}, false, "111");
    // With filling on and no system, blank first and second cells are rejected and replaced with
    // "?", while the empty height stays empty and passes.
    row("none: empty filled with ?", none, {"", " ", ""}, true, "001", {"?", "?", ""});
    row("local: all three needed", int(TestSystem::LocalCartesian), {"1", "2", ""}, false, "110");
    row("local: numbers", int(TestSystem::LocalCartesian), {"1.5", "-2.", "+3"}, false, "111");
    row("local: no angles", int(TestSystem::LocalCartesian), {"55 30", "1", ".5"}, false, "011");
    row("geocentric: all three needed", int(TestSystem::Geocentric), {"1", "2", ""}, false, "110");
    row("geodetic decimal", int(TestSystem::GeodeticDecimal), {"55.5", "37.5", ""}, false, "111");
    row("geodetic decimal: no seconds", int(TestSystem::GeodeticDecimal), {"55 30 15", "37.5", ""}, false, "011");
    row("geodetic dms", int(TestSystem::GeodeticDms), {"55 30 15.5", "137 10 5", ""}, false, "111");
    // In degrees, minutes and seconds a three-digit latitude such as 155 is rejected, while 137 is
    // accepted as a longitude in the row above.
    row("geodetic dms: latitude of three digits", int(TestSystem::GeodeticDms), {"155 30", "37", "0"}, false, "011");
    row("geodetic dms: no hemisphere", int(TestSystem::GeodeticDms), {"55 30 15.5N", "37", ""}, false, "011");
    // The recalculation cannot read the hemisphere format, so neither does the check.
    row("geodetic hemisphere: not readable", int(TestSystem::GeodeticHemisphere), {"55 30 15.5N", "37 10 5E", ""},
        false, "001");
    row("geodetic hemisphere: sign", int(TestSystem::GeodeticHemisphere), {"55.5", "37 10 5 W", "x"}, false, "000");
    // With a geodetic system, filling leaves empty cells unchanged even though the first two are
    // rejected.
    row("geodetic: empty not filled", int(TestSystem::GeodeticDecimal), {"", "", ""}, true, "001");
    row("projected: numbers", int(TestSystem::Projected), {"6100000.5", "7400000", ""}, false, "111");
    row("projected: no angles", int(TestSystem::Projected), {"55 30 15", "1", "2"}, false, "011");
    row("topocentric: height optional", int(TestSystem::Topocentric), {"1", "2", ""}, false, "111");
}

void TestFramePanel::rowValidation()
{
    QFETCH(int, system);
    QFETCH(QStringList, cells);
    QFETCH(bool, fillMissing);
    QFETCH(QString, flags);
    QFETCH(QStringList, after);

    FramePanel panel(true);
    if (system >= 0) {
        choosePanelCoordsys(panel, testCoordSysKey(TestSystem(system)));
        QVERIFY(panel.hasCoordsys());
    }
    // The row is entered as one line with a point name of "P", for example "P;1;2;" for the local
    // row.
    setPanelRows(panel, {QStringList(QStringList{"P"} + cells).join(';')});
    FramePanel::RowFlags result{};
    // validateRow returns true only when all three flags are set.
    QCOMPARE(panel.validateRow(0, &result, fillMissing), flags == "111");
    QCOMPARE(flagsText(result), flags);
    QStringList expected{"P"};
    // Expected cells are trimmed because getPoints shows cells without their surrounding blanks.
    for (const QString& cell : after)
        expected.append(cell.trimmed());
    QCOMPARE(panel.getPoints(false).first(), expected.join("; "));
}

void TestFramePanel::onlyRedCellsAreCheckedAgainWhenEdited()
{
    FramePanel panel(true);
    // "abc" is wrong as a coordinate, but entering the row does not mark it.
    setPanelRows(panel, {"A;abc;1;"});
    QVERIFY(!panel.isCellIncorrect(0, 1));
    pointTable(panel)->item(0, 2)->setText("xyz");
    // A cell that is not marked is not checked when it is edited, so "xyz" stays unmarked.
    QVERIFY(!panel.isCellIncorrect(0, 2));

    panel.setCellIncorrect(0, 1);
    pointTable(panel)->item(0, 1)->setText("still wrong");
    QVERIFY(panel.isCellIncorrect(0, 1));
    // Editing the marked cell also leaves column 2, which holds "xyz", marked.
    QVERIFY(panel.isCellIncorrect(0, 2));

    pointTable(panel)->item(0, 2)->setText("2");
    QVERIFY(!panel.isCellIncorrect(0, 2));
    QVERIFY(panel.isCellIncorrect(0, 1));
    // With no system, "55 30 15" is accepted and the mark on column 1 is cleared; the empty height
    // column stays unmarked.
    pointTable(panel)->item(0, 1)->setText("55 30 15");
    QVERIFY(!panel.isCellIncorrect(0, 1));
    QVERIFY(!panel.isCellIncorrect(0, 3));

    // A marked name cell stays marked after any edit.
    panel.setCellIncorrect(0, 0);
    pointTable(panel)->item(0, 0)->setText("B");
    QVERIFY(panel.isCellIncorrect(0, 0));
}

void TestFramePanel::choosingASystemShowsItInThePanel()
{
    const int key = testCoordSysKey(TestSystem::GeodeticDms);
    FramePanel panel(true);
    QSignalSpy selected(&panel, &FramePanel::signalCoordsysSelected);
    // The signal spy is attached before the choice, so it counts the choice and the reset that
    // follows.
    choosePanelCoordsys(panel, key);

    QCOMPARE(panel.coordsysCode(), key);
    QVERIFY(panel.hasCoordsys());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(panel.findChild<QPlainTextEdit*>("plainTextEdit")->toPlainText(),
             testSystemName(TestSystem::GeodeticDms) + QStringLiteral("(КС)\nОписание системы"));
    QStringList headers;
    for (int column = 0; column < 4; ++column)
        headers.append(pointTable(panel)->horizontalHeaderItem(column)->text());
    QCOMPARE(headers, (QStringList{"Имя точки", "B", "L", "H"}));
    // Choosing a system records its last use in the coordsys table.
    QVERIFY(!CTestDatabase::value("SELECT last_use FROM coordsys WHERE autokey = ?;", {key}).isNull());
    QVERIFY(m_prompt->messages().isEmpty());

    // Resetting clears the code to NoValue, emits the signal again, and empties the description
    // and the coordinate column headers.
    panel.resetCoordsys();
    QCOMPARE(panel.coordsysCode(), NoValue);
    QCOMPARE(selected.size(), 2);
    QVERIFY(panel.findChild<QPlainTextEdit*>("plainTextEdit")->toPlainText().isEmpty());
    QCOMPARE(pointTable(panel)->horizontalHeaderItem(1)->text(), QString());
}

void TestFramePanel::choosingAnInvalidSystemIsReported()
{
    const int valid = testCoordSysKey(TestSystem::Projected);
    const int invalid = testCoordSysKey(TestSystem::Invalid);
    FramePanel panel(true);
    choosePanelCoordsys(panel, valid);
    // With a valid system chosen, enabling Calculate really enables the button, so the later
    // disabled state comes from the invalid choice.
    panel.setCalculateEnabled(true);
    QVERIFY(panel.findChild<QPushButton*>("buttonCalculate")->isEnabled());

    QSignalSpy selected(&panel, &FramePanel::signalCoordsysSelected);
    choosePanelCoordsys(panel, invalid);
    // Each recorded message is read as title|text.
    QCOMPARE(m_prompt->messageTexts(), QStringList{"Ошибка|Выбранная система координат некорректна\n"
                                                   "нет записи с ключом 2 в таблице «Типы систем координат»"});
    // The invalid key is still stored and the signal still fires, but hasCoordsys is false and
    // Calculate stays disabled even when asked to enable.
    QCOMPARE(panel.coordsysCode(), invalid);
    QVERIFY(!panel.hasCoordsys());
    QCOMPARE(selected.size(), 1);
    panel.setCalculateEnabled(true);
    QVERIFY(!panel.findChild<QPushButton*>("buttonCalculate")->isEnabled());
    QVERIFY(panel.findChild<QPlainTextEdit*>("plainTextEdit")->toPlainText().isEmpty());
}

void TestFramePanel::cancellingTheChoiceKeepsTheSystem()
{
    const int key = testCoordSysKey(TestSystem::Topocentric);
    FramePanel panel(false);
    choosePanelCoordsys(panel, key);
    QSignalSpy selected(&panel, &FramePanel::signalCoordsysSelected);
    // The watch clicks Cancel on the next modal dialog, the system selector opened below; it is
    // kept until the end of the test.
    const CModalWatch watch = whenModal<QDialog>([](QDialog* selector) {
        selector->findChild<QPushButton*>(QStringLiteral("buttonCancel"))->click();
    });
    panel.slotSelectCoordsys();
    // Cancelling keeps the earlier system, and the signal does not fire.
    QCOMPARE(panel.coordsysCode(), key);
    QVERIFY(panel.hasCoordsys());
    QCOMPARE(selected.size(), 1);
}

void TestFramePanel::calculateButtonsSitOnTheOuterEdges()
{
    FramePanel left(true);
    FramePanel right(false);
    const auto button = [](const FramePanel& panel) { return panel.findChild<QPushButton*>("buttonCalculate"); };
    const auto row = [](const FramePanel& panel) { return panel.findChild<QFrame*>("frameButtons"); };
    // The left panel's arrow points right and the right panel's points left, toward the other
    // panel.
    QCOMPARE(button(left)->text(), QString::fromUtf8("Вычислить\u25BA"));
    QCOMPARE(button(right)->text(), QString::fromUtf8("\u25C4Вычислить"));
    QCOMPARE(row(left)->layoutDirection(), Qt::LeftToRight);
    // The right panel mirrors its button row, but its points buttons keep left-to-right order.
    QCOMPARE(row(right)->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(right.findChild<QFrame*>("framePointsButtons")->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!button(left)->isEnabled());
    // Without a coordinate system, enabling Calculate leaves the button disabled.
    left.setCalculateEnabled(true);
    QVERIFY(!button(left)->isEnabled());
}

// QTEST_MAIN supplies main and runs every private slot as a test, and the moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFramePanel)
#include "test_framepanel.moc"
