/*
 * Drives DialogInfoViewer on a length unit record. fill shows the record on three tabs: brief
 * text, a detail tree and XML. The save button is enabled on the two text tabs and writes whatever
 * the current tab's editor holds to a file picked through the scripted prompt, which answers file
 * requests and collects the messages shown. Each test starts from cleared settings and a fresh
 * prompt, so remembered folders and messages never carry over between tests.
 */
#include "failingcalls.h"
#include "guitest.h"
#include "scriptedprompt.h"
#include "testfiles.h"

#include "browser/dialoginfoviewer.h"
#include "records/unitdetails.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>

namespace {

// The name holds a slash, which the proposed file names expect to be replaced: "Фут/дюйм" gives
// "Фут_дюйм.txt" and "Фут_дюйм.xml".
CUnitDetails footUnit()
{
    CUnitDetails unit;
    unit.scope = 1;
    unit.name = "Фут/дюйм";
    unit.description = "12 дюймов";
    unit.shortName = "фт";
    unit.factorB = "0.3048";
    unit.factorC = "1";
    return unit;
}

template <class Widget>
Widget* child(const DialogInfoViewer& viewer, const char* name)
{
    return viewer.findChild<Widget*>(name);
}

QPlainTextEdit* textView(const DialogInfoViewer& viewer, int tab)
{
    // Index 0 gives the brief text editor and every other index the XML editor, so callers pass
    // only 0 or 2.
    return child<QPlainTextEdit>(viewer, tab == 0 ? "editBrief" : "editXML");
}

bool saveEnabled(const DialogInfoViewer& viewer)
{
    return child<QPushButton>(viewer, "buttonSave")->isEnabled();
}

} // namespace

class TestDialogInfoViewer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheRecordInThreeTabs();
    void saveOnlyOnTextTabs();
    void savesTheEditedText_data();
    void savesTheEditedText();
    void failedSaveIsReported_data();
    void failedSaveIsReported();

private:
    CGuiTestEnvironment m_environment;
    std::unique_ptr<CScriptedPrompt> m_prompt;
    CUnitDetails m_unit = footUnit();
};

void TestDialogInfoViewer::init()
{
    CGuiTestEnvironment::clearSettings();
    m_prompt = std::make_unique<CScriptedPrompt>();
}

void TestDialogInfoViewer::cleanup()
{
    m_prompt.reset();
}

void TestDialogInfoViewer::showsTheRecordInThreeTabs()
{
    DialogInfoViewer viewer(&m_unit);
    QVERIFY(textView(viewer, 0)->toPlainText().isEmpty());
    // The editors stay empty until fill runs; constructing the viewer shows nothing.
    viewer.fill();

    QCOMPARE(textView(viewer, 0)->toPlainText(), m_unit.infoText());
    QVERIFY(m_unit.infoText().contains("Фут/дюйм"));
    const auto* tree = child<QTreeWidget>(viewer, "treeDetails");
    QVERIFY(tree->topLevelItemCount() > 0);
    QVERIFY(tree->topLevelItem(0)->text(0).contains("Фут/дюйм"));
    const QString xml = textView(viewer, 2)->toPlainText();
    QCOMPARE(xml, DialogInfoViewer::xmlText(&m_unit));
    // The XML opens with the declaration, the doctype and the root element, then an indented
    // child.
    QVERIFY2(xml.startsWith("<?xml version='1.0' encoding='UTF-8'?>\n<!DOCTYPE unit>\n<unit>\n <"), qPrintable(xml));
    QVERIFY(xml.contains("Фут/дюйм"));

    // A viewer without a record fills with empty text on both text tabs and keeps save disabled.
    DialogInfoViewer empty(nullptr);
    empty.fill();
    QVERIFY(textView(empty, 0)->toPlainText().isEmpty());
    QVERIFY(textView(empty, 2)->toPlainText().isEmpty());
    QVERIFY(!saveEnabled(empty));
}

void TestDialogInfoViewer::saveOnlyOnTextTabs()
{
    DialogInfoViewer viewer(&m_unit);
    viewer.fill();
    auto* tabs = child<QTabWidget>(viewer, "tabWidget");
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(saveEnabled(viewer));
    tabs->setCurrentIndex(1);
    QVERIFY(!saveEnabled(viewer));
    tabs->setCurrentIndex(2);
    QVERIFY(saveEnabled(viewer));
}

void TestDialogInfoViewer::savesTheEditedText_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("settingsKey");
    QTest::addColumn<QString>("otherKey");

    // The brief text saves as .txt and remembers its folder under LastInfoPath, the XML as .xml
    // under LastExpImpPath; each must leave the other key unset.
    QTest::newRow("brief") << 0 << "Фут_дюйм.txt" << "/Settings/LastInfoPath" << "/Settings/LastExpImpPath";
    QTest::newRow("XML") << 2 << "Фут_дюйм.xml" << "/Settings/LastExpImpPath" << "/Settings/LastInfoPath";
}

void TestDialogInfoViewer::savesTheEditedText()
{
    QFETCH(int, tab);
    QFETCH(QString, fileName);
    QFETCH(QString, settingsKey);
    QFETCH(QString, otherKey);

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("saved");
    DialogInfoViewer viewer(&m_unit);
    viewer.fill();
    child<QTabWidget>(viewer, "tabWidget")->setCurrentIndex(tab);
    const QString original = textView(viewer, tab)->toPlainText();
    // The edit, not the record's own text, is what must reach the file.
    textView(viewer, tab)->setPlainText("правка\n");

    m_prompt->answerFile(path);
    QTest::mouseClick(child<QPushButton>(viewer, "buttonSave"), Qt::LeftButton);
    QCOMPARE(m_prompt->fileRequests().size(), 1);
    // With no folder remembered yet, the first request proposes only the record's file name.
    QCOMPARE(m_prompt->fileRequests().first().path, fileName);
    QCOMPARE(QString::fromUtf8(readFile(path)), QStringLiteral("правка\n"));
    QSettings settings;
    // The remembered value is the saved file's folder as an absolute path, not the file itself.
    QCOMPARE(settings.value(settingsKey).toString(), QDir(folder.path()).absolutePath());
    QVERIFY(!settings.contains(otherKey));

    QTest::mouseClick(child<QPushButton>(viewer, "buttonSave"), Qt::LeftButton);
    // The second save proposes the record's file name inside the remembered folder, not the name
    // "saved" that the last save used.
    QCOMPARE(m_prompt->fileRequests().last().path, QDir(folder.path()).absoluteFilePath(fileName));

    // Restore brings back the text that fill produced, dropping the edit, and no message is shown
    // along the way.
    QTest::mouseClick(child<QPushButton>(viewer, "buttonRestore"), Qt::LeftButton);
    QCOMPARE(textView(viewer, tab)->toPlainText(), original);
    QVERIFY(m_prompt->messages().isEmpty());
}

void TestDialogInfoViewer::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("syncError");
    QTest::addColumn<QString>("failure");

    // Zero passes no error to CFailingSync; the open itself fails because the folder does not
    // exist.
    QTest::newRow("a missing folder") << "missing/saved.txt" << 0
                                      << "Не удалось открыть файл \"%1\" для записи: нет такого файла или папки";
    // With EIO passed to CFailingSync the file opens, and the save is reported as a failed write
    // with an input-output error.
    QTest::newRow("the disk does not keep the file") << "saved.txt" << EIO
                                                     << "Не удалось записать файл \"%1\": ошибка ввода-вывода";
}

// The warning names the file once, with the reason; a file there stays as it was.
void TestDialogInfoViewer::failedSaveIsReported()
{
    QFETCH(QString, name);
    QFETCH(int, syncError);
    QFETCH(QString, failure);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    // For the plain name an old file is put in place first, so the test can show that a failed
    // save leaves it as it was; the missing-folder case skips this.
    QVERIFY(name.contains('/') || writeFile(path, "old text"));
    DialogInfoViewer viewer(&m_unit);
    viewer.fill();
    m_prompt->answerFile(path);
    {
        // Kept in its own scope so the object lives only across the click.
        const CFailingSync sync(syncError);
        QTest::mouseClick(child<QPushButton>(viewer, "buttonSave"), Qt::LeftButton);
    }
    // Exactly one warning is shown: a general heading and, on the next line, the specific failure
    // with the path.
    QCOMPARE(m_prompt->messageTexts(),
             QStringList{QStringLiteral("Предупреждение|Ошибка записи в файл\n") + failure.arg(path)});
    QVERIFY(name.contains('/') || readFile(path) == "old text");
    // A failed save records no folder.
    QVERIFY(!QSettings().contains("/Settings/LastInfoPath"));
}

QTEST_MAIN(TestDialogInfoViewer)
#include "test_dialoginfoviewer.moc"
