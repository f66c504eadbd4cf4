/*
 * Qt Test cases that drive a FramePanel's point table with simulated key presses. They check how
 * rows are inserted, removed and appended, and how the Ctrl commands count, find and delete wrong
 * or empty rows and request a swap. init gives each test function a fresh CScriptedPrompt and
 * panel. The prompt records every message the panel shows, and an answer set with answerMessage
 * before the key press decides any Yes/No question. The helpers rows and redCells flatten the
 * table's text and its red-marked cells into strings for QCOMPARE.
 */
#include "guitest.h"
#include "scriptedprompt.h"
#include "testpanel.h"

#include "app/framepanel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

// Returns one string per row from getPoints(false), with every "; " turned into ";", so
// expectations can be written as "A;1;2;3" whatever spacing follows the separators.
QStringList rows(const FramePanel& panel)
{
    QStringList lines = panel.getPoints(false);
    for (QString& line : lines)
        line.replace(QStringLiteral("; "), QStringLiteral(";"));
    return lines;
}

QString redCells(const FramePanel& panel)
{
    QString cells;
    for (int row = 0; row < pointTable(panel)->rowCount(); ++row) {
        // Only coordinate columns 1 to 3 are scanned, so a mark on the name column 0 is never
        // reported.
        for (int column = 1; column < 4; ++column) {
            if (panel.isCellIncorrect(row, column))
                cells += QString("%1.%2 ").arg(row).arg(column);
        }
    }
    return cells.trimmed();
}

// Types the text key by key into the focused widget, as a user does (the first key opens the
// cell's editor), then presses Tab.
void typeCell(const QString& text)
{
    for (const QChar key : text)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    // Tab leaves the cell, so the next call types into the following cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

} // namespace

class TestPointCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertAndRemoveRows();
    void downArrowAppendsARowOnlyBelowTheLast();
    void tabPastTheLastCellAppendsARow();
    void countRows();
    void countRowsStillReportsAfterDroppingTrailingRows();
    void findWrongRows_data();
    void findWrongRows();
    void deleteWrongRows();
    void deleteWrongRowsDeclined();
    void deleteWrongRowsEmptiesTheLastRow();
    void deleteEmptyRows();
    void swapIsAskedFor();
    void commandsNeedCtrlAlone();
    void commandKeysWorkFromTheTable();

private:
    // m_prompt and m_panel are recreated by init before every test function, so no rows or
    // recorded messages carry over between tests.
    CGuiTestEnvironment m_environment;
    std::unique_ptr<CScriptedPrompt> m_prompt;
    std::unique_ptr<FramePanel> m_panel;
};

void TestPointCommands::init()
{
    m_prompt = std::make_unique<CScriptedPrompt>();
    m_panel = std::make_unique<FramePanel>(true);
}

void TestPointCommands::cleanup()
{
    // The panel is destroyed before the prompt, so the prompt exists for the panel's whole life.
    m_panel.reset();
    m_prompt.reset();
}

void TestPointCommands::insertAndRemoveRows()
{
    setPanelRows(*m_panel, {"A;1;2;3", "B;4;5;6"});
    // With no current cell, Ctrl+Insert leaves the rows unchanged.
    QTest::keyClick(m_panel.get(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(rows(*m_panel), (QStringList{"A;1;2;3", "B;4;5;6"}));

    pointTable(*m_panel)->setCurrentCell(1, 2);
    // Ctrl+Insert puts an empty row above the current row 1.
    QTest::keyClick(m_panel.get(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(rows(*m_panel), (QStringList{"A;1;2;3", ";;;", "B;4;5;6"}));

    pointTable(*m_panel)->setCurrentCell(0, 0);
    // Each Ctrl+Delete removes the current row, so three presses empty the three-row table. A
    // fourth press on the empty table changes nothing.
    QTest::keyClick(m_panel.get(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(m_panel.get(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(m_panel.get(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 0);
    QTest::keyClick(m_panel.get(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 0);

    // Down on an empty table creates its first row.
    QTest::keyClick(m_panel.get(), Qt::Key_Down);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 1);
}

void TestPointCommands::downArrowAppendsARowOnlyBelowTheLast()
{
    setPanelRows(*m_panel, {"A;1;2;3", "B;4;5;6"});
    pointTable(*m_panel)->setCurrentCell(0, 2);
    // Down from a row that is not the last only moves, so the count stays 2.
    QTest::keyClick(m_panel.get(), Qt::Key_Down);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 2);

    pointTable(*m_panel)->setCurrentCell(1, 2);
    // Shift+Down on the last row appends a row and moves to it, keeping column 2.
    QTest::keyClick(m_panel.get(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 3);
    QCOMPARE(pointTable(*m_panel)->currentRow(), 2);
    QCOMPARE(pointTable(*m_panel)->currentColumn(), 2);

    // Ctrl+Down on the last row does not append.
    QTest::keyClick(m_panel.get(), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 3);

    // Down sent straight to the table on its last row also appends.
    QTest::keyClick(pointTable(*m_panel), Qt::Key_Down);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 4);
    QCOMPARE(pointTable(*m_panel)->currentRow(), 3);
}

// A new panel has two rows; the third point typed cell by cell with Tab goes below them.
void TestPointCommands::tabPastTheLastCellAppendsARow()
{
    m_panel->show();
    QApplication::setActiveWindow(m_panel.get());
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    QTableWidget* table = pointTable(*m_panel);
    table->setFocus();
    table->setCurrentCell(0, 0);
    for (const QStringList& point : {QStringList{"P1", "1", "2", "3"}, {"P2", "4", "5", "6"}, {"P3", "7", "8", "9"}}) {
        for (const QString& text : point)
            typeCell(text);
    }
    // Tab after the last cell of P3 appends the empty fourth row and lands at (3,0).
    QCOMPARE(rows(*m_panel), (QStringList{"P1;1;2;3", "P2;4;5;6", "P3;7;8;9", ";;;"}));
    QCOMPARE(table->currentRow(), 3);
    QCOMPARE(table->currentColumn(), 0);

    // Tab from the last column of a row that is not the last wraps to the next row's column 0
    // without appending.
    table->setCurrentCell(1, 3);
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->currentColumn(), 0);
}

void TestPointCommands::countRows()
{
    // Rows 4 and 5 are trailing empty rows, and Ctrl+N drops them, leaving 4. Row 1 holds only
    // spaces and counts as empty. B lacks two coordinates and C has "x", so two rows are wrong. An
    // empty third coordinate is accepted.
    setPanelRows(*m_panel, {"A;1;2;3", " ; ; ; ", "B;;;", "C;55 30;x;", ";;;", " ;;;"});
    pointTable(*m_panel)->setCurrentCell(5, 1);
    QTest::keyClick(m_panel.get(), Qt::Key_N, Qt::ControlModifier);

    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().kind, CPrompt::Information);
    QCOMPARE(m_prompt->messageTexts().first(),
             QStringLiteral("Подсчет числа строк|Всего строк:\t\t4\nПустых строк:\t\t1\nНекорректных строк:\t2"));
    QCOMPARE(pointTable(*m_panel)->rowCount(), 4);
    // The current row was 5, which was dropped, so it moves to 3, the last row left.
    QCOMPARE(pointTable(*m_panel)->currentRow(), 3);
    // Missing first and second coordinates are filled with "?" and marked red (2.1, 2.2).
    QCOMPARE(rows(*m_panel).at(2), QStringLiteral("B;?;?;"));
    QCOMPARE(redCells(*m_panel), QStringLiteral("2.1 2.2 3.2"));
}

void TestPointCommands::countRowsStillReportsAfterDroppingTrailingRows()
{
    // Dropping trailing empty rows still keeps one row, so the report shows 1 row in total and 1
    // empty.
    setPanelRows(*m_panel, {";;;", ";;;"});
    QTest::keyClick(m_panel.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_prompt->messages().first().text,
             QStringLiteral("Всего строк:\t\t1\nПустых строк:\t\t1\nНекорректных строк:\t0"));
}

void TestPointCommands::findWrongRows_data()
{
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QString>("message");
    // The kind is stored as int so the data table can hold CPrompt values.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("red");

    QTest::newRow("none wrong") << QStringList{"A;1;2;3", "B;55 30 15;37 10;"}
                                << "Поиск некорректных строк|Некорректных строк не обнаружено"
                                << int(CPrompt::Information) << "";
    // Here the middle empty row 1 is wrong (1.1, 1.2), but the trailing one is not, giving 2 in
    // total.
    QTest::newRow("empty row in the middle is wrong")
        << QStringList{"A;1;2;3", ";;;", "B;1;q;w", ";;;"}
        << "Поиск некорректных строк|Обнаружено некорректных строк: 2" << int(CPrompt::Warning) << "1.1 1.2 2.2 2.3";
}

void TestPointCommands::findWrongRows()
{
    QFETCH(QStringList, points);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(QString, red);

    setPanelRows(*m_panel, points);
    m_panel->setCellIncorrect(0, 1);
    QTest::keyClick(m_panel.get(), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(m_prompt->messageTexts(), QStringList{message});
    QCOMPARE(int(m_prompt->messages().first().kind), kind);
    QCOMPARE(redCells(*m_panel), red);
}

void TestPointCommands::deleteWrongRows()
{
    // Rows A, the empty middle row and D are wrong, giving 3.
    setPanelRows(*m_panel, {"A;x;2;3", "B;1;2;3", ";;;", "C;1;2;3", "D;1;2;y", "E;1;2;3"});
    pointTable(*m_panel)->setCurrentCell(3, 2);
    // The answer has to be scripted before the key press that asks the question.
    m_prompt->answerMessage(QMessageBox::Yes);
    QTest::keyClick(m_panel.get(), Qt::Key_D, Qt::ControlModifier);

    const CPrompt::CMessage question = m_prompt->messages().first();
    QCOMPARE(question.kind, CPrompt::Warning);
    QCOMPARE(question.title, QStringLiteral("Подтвердите удаление"));
    QCOMPARE(question.text, QStringLiteral("Обнаружено некорректных строк: 3.\nУдалить? "));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.defaultButton, QMessageBox::Yes);
    QCOMPARE(rows(*m_panel), (QStringList{"B;1;2;3", "C;1;2;3", "E;1;2;3"}));
    // The current cell stays on row C, whose index drops from 3 to 1 after the deletion.
    QCOMPARE(pointTable(*m_panel)->currentRow(), 1);
    QCOMPARE(pointTable(*m_panel)->currentColumn(), 2);
    QCOMPARE(redCells(*m_panel), QString());
}

void TestPointCommands::deleteWrongRowsDeclined()
{
    setPanelRows(*m_panel, {"A;x;2;3", "B;;;"});
    m_prompt->answerMessage(QMessageBox::No);
    QTest::keyClick(m_panel.get(), Qt::Key_D, Qt::ControlModifier);
    // Declining deletes nothing, but the check has still filled B's missing coordinates with "?".
    QCOMPARE(rows(*m_panel), (QStringList{"A;x;2;3", "B;?;?;"}));
    QCOMPARE(redCells(*m_panel), QString());

    // clear drops the recorded messages, so the next comparison sees only the new one.
    m_prompt->clear();
    setPanelRows(*m_panel, {"A;1;2;3"});
    QTest::keyClick(m_panel.get(), Qt::Key_D, Qt::ControlModifier);
    // With nothing wrong, no question is asked and only this notice is shown.
    QCOMPARE(m_prompt->messageTexts(), QStringList{"Удаление некорректных строк|Некорректных строк не обнаружено"});
}

void TestPointCommands::deleteWrongRowsEmptiesTheLastRow()
{
    // Deleting the only row leaves one empty row instead of an empty table.
    setPanelRows(*m_panel, {"A;x;2;3"});
    m_prompt->answerMessage(QMessageBox::Yes);
    QTest::keyClick(m_panel.get(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 1);
    QCOMPARE(rows(*m_panel), QStringList{";;;"});
}

void TestPointCommands::deleteEmptyRows()
{
    // Unlike Ctrl+D, Ctrl+E also counts the trailing empty row, giving 3 empty rows.
    setPanelRows(*m_panel, {";;;", "A;1;2;3", " ; ; ;", "B;;;", ";;;"});
    pointTable(*m_panel)->setCurrentCell(4, 1);
    m_prompt->answerMessage(QMessageBox::Yes);
    QTest::keyClick(m_panel.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_prompt->messages().first().text, QStringLiteral("Обнаружено пустых строк: 3.\nУдалить? "));
    QCOMPARE(rows(*m_panel), (QStringList{"A;1;2;3", "B;;;"}));
    // The current row 4 was deleted, so the cursor lands on B, now row 1.
    QCOMPARE(pointTable(*m_panel)->currentRow(), 1);

    m_prompt->clear();
    setPanelRows(*m_panel, {";;;"});
    m_prompt->answerMessage(QMessageBox::Yes);
    QTest::keyClick(m_panel.get(), Qt::Key_E, Qt::ControlModifier);
    // Even when every row is empty, one row remains.
    QCOMPARE(pointTable(*m_panel)->rowCount(), 1);

    m_prompt->clear();
    setPanelRows(*m_panel, {"A;1;2;3"});
    QTest::keyClick(m_panel.get(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(m_prompt->messageTexts(), QStringList{"Удаление пустых строк|Пустых строк не обнаружено"});
}

void TestPointCommands::swapIsAskedFor()
{
    QSignalSpy swap(m_panel.get(), &FramePanel::signalSwap);
    // Ctrl+U needs no rows and only emits signalSwap.
    QTest::keyClick(m_panel.get(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(swap.size(), 1);
}

void TestPointCommands::commandsNeedCtrlAlone()
{
    setPanelRows(*m_panel, {"A;1;2;3"});
    pointTable(*m_panel)->setCurrentCell(0, 0);
    QSignalSpy swap(m_panel.get(), &FramePanel::signalSwap);
    // Each of these differs from a command only by an extra modifier or a missing Ctrl, and none
    // of them may act.
    QTest::keyClick(m_panel.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(m_panel.get(), Qt::Key_U, Qt::AltModifier);
    QTest::keyClick(m_panel.get(), Qt::Key_Insert);
    QTest::keyClick(m_panel.get(), Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(m_prompt->messages().isEmpty());
    QCOMPARE(swap.size(), 0);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 1);
}

void TestPointCommands::commandKeysWorkFromTheTable()
{
    setPanelRows(*m_panel, {"A;1;2;3", "B;4;5;6"});
    pointTable(*m_panel)->setCurrentCell(1, 0);
    // Keys sent to the table reach the same commands as keys sent to the panel.
    QTest::keyClick(pointTable(*m_panel), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(pointTable(*m_panel)->rowCount(), 3);
    QTest::keyClick(pointTable(*m_panel), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_prompt->messages().size(), 1);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestPointCommands)
#include "test_pointcommands.moc"
