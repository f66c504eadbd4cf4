/*
 * Shows one side of a conversion: a chosen coordinate system with its description, and an editable
 * table of points in which each row is a name and three coordinates. The selected key is kept in
 * m_code; updateCoordsys reads the system and its info. Cells are validated by that info, or by
 * default regular-expression patterns when no system is usable. Points come from and go to text
 * files through setPoints and getPoints. Ctrl key commands, caught by an event filter before the
 * table sees them, count, mark, insert and delete rows. A cell's red background also serves as the
 * record that it was found wrong.
 */
#include "framepanel.h"
#include "ui_framepanel.h"

#include "browser/prompt.h"
#include "passprogress.h"
#include "pointline.h"
#include "textfiles.h"

#include "browser/dialogdatabaseselector.h"
#include "database/codetablestypes.h"
#include "database/novalue.h"
#include "database/tablecatalogue.h"
#include "database/validators.h"
#include "records/coordsysstorage.h"
#include "records/storagereadcheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>

namespace {

// This key is kept apart from the coordinate system exchange folder, so points files and exchange
// folders each keep their own last folder.
const QString pointsFolderKey = QStringLiteral("/Settings/LastPointsPath");
const QString pointsFilter = QStringLiteral("Text files (*.txt);;All files (*.*)");
const QString pointsSuffix = QStringLiteral("txt");
// Besides painting, this colour is how isCellIncorrect later recognises a cell marked wrong, so
// both uses must keep the same value.
const QColor incorrectColour(255, 0, 0);

QRegularExpression wholeText(const std::string& pattern)
{
    // Anchoring makes the pattern match the whole cell text, so any characters after a valid value
    // make it fail.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromStdString(pattern)));
}

// Degrees, minutes and optional seconds without sign, then a hemisphere letter.
std::string hemisphereRegExp(const char* letters)
{
    // "55 45 20.5N" and "55 45N" both match the northern form; no minus is allowed, since the
    // letter carries the side.
    return std::string(R"(\d{1,3}\s+\d{1,2}(\s+\d{0,2}(\.\d*)?)?\s*[)") + letters + "]";
}

// A point file's lines hold a name and three coordinates; more fields are mostly numbers with a
// decimal comma among commas, or a column the list has no place for.
QString extraFieldsText(const CExtraFieldLines& extra)
{
    // The line number is 1-based, as counted in setPoints.
    return QStringLiteral("Строк, в которых больше четырех полей: %1 (первая — строка %2).\n"
                          "Поля после четвертого не прочитаны: строка дает имя точки и три координаты.\n"
                          "Числа с десятичной запятой разделяйте точкой с запятой.")
        .arg(QString::number(extra.count), QString::number(extra.firstLine));
}

bool isCtrlOnly(const QKeyEvent* event)
{
    // Equality rather than a bit test, so Ctrl together with Shift or Alt is not a command.
    return event->modifiers() == Qt::ControlModifier;
}

} // namespace

FramePanel::FramePanel(bool left, QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::FramePanel)
    , m_left(left)
    , m_code(NoValue)
    , m_settings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
{
    ui->setupUi(this);
    // The button stays disabled until setCalculateEnabled is called while a system is usable.
    ui->buttonCalculate->setEnabled(false);
    ui->tableWidgetPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui->framePointsButtons->setLayoutDirection(Qt::LeftToRight);
    // The left panel lays its buttons out left to right and the right panel right to left; the
    // button's added character goes after the text on the left panel and before it on the right.
    if (m_left) {
        ui->frameButtons->setLayoutDirection(Qt::LeftToRight);
        ui->buttonCalculate->setText(ui->buttonCalculate->text() + QChar(0x25BA));
    } else {
        ui->frameButtons->setLayoutDirection(Qt::RightToLeft);
        ui->buttonCalculate->setText(QChar(0x25C4) + ui->buttonCalculate->text());
    }
    // Patterns are set before updateCoordsys so that validation works when no system reads; with
    // m_code still NoValue, that call only clears the panel and sets the default labels.
    setDefaultColumnPatterns();
    updateCoordsys();
    // The filter lets handleCommandKey take Ctrl keys before the table acts on them.
    ui->tableWidgetPoints->installEventFilter(this);

    connect(ui->buttonSelectCoordsys, &QPushButton::clicked, this, &FramePanel::slotSelectCoordsys);
    connect(ui->buttonLoad, &QPushButton::clicked, this, &FramePanel::slotLoad);
    connect(ui->buttonSave, &QPushButton::clicked, this, &FramePanel::slotSave);
    connect(ui->buttonClear, &QPushButton::clicked, this, &FramePanel::slotClear);
    connect(ui->buttonCalculate, &QPushButton::clicked, this, &FramePanel::slotCalculate);
    connect(ui->tableWidgetPoints, &QTableWidget::cellChanged, this, &FramePanel::slotCellChanged);
    connect(ui->tableWidgetPoints, &QTableWidget::cellActivated, this, &FramePanel::slotCellActivated);
}

FramePanel::~FramePanel()
{
    delete ui;
}

bool FramePanel::isLeft() const
{
    return m_left;
}

int FramePanel::coordsysCode() const
{
    return m_code;
}

bool FramePanel::hasCoordsys() const
{
    // A key alone is not enough: the last read must also have given a valid system.
    return m_code != NoValue && m_coordSys.isValid();
}

bool FramePanel::updateCoordsys()
{
    // Everything is cleared first, so a failed read leaves no part of the previous system shown or
    // used for validation.
    ui->plainTextEdit->clear();
    setDefaultHeaderLabels();
    m_coordSys.clear();
    m_coordSysInfo.clear();
    const bool read = m_code != NoValue && readCoordSysDetails(m_code, m_coordSys);
    if (read) {
        // m_coordSysInfo is filled only on success; while it is invalid, validateRow falls back to
        // the column patterns.
        m_coordSys.toInfo(m_coordSysInfo);
        QString title = m_coordSys.name;
        if (!m_coordSys.shortName.isEmpty())
            title += QStringLiteral("(") + m_coordSys.shortName + QStringLiteral(")");
        ui->plainTextEdit->setPlainText(title);
        ui->plainTextEdit->appendPlainText(m_coordSys.description);
        ui->tableWidgetPoints->setHorizontalHeaderLabels(
            {QStringLiteral("Имя точки"), m_coordSys.coord1Abbr, m_coordSys.coord2Abbr, m_coordSys.coord3Abbr});
    }
    // Returns false both when no key is selected and when the read fails.
    return read;
}

void FramePanel::resetCoordsys()
{
    m_code = NoValue;
    updateCoordsys();
    // The signal is emitted although nothing was selected, so listeners learn that the panel lost
    // its system.
    emit signalCoordsysSelected();
}

void FramePanel::setCalculateEnabled(bool enabled)
{
    ui->buttonCalculate->setEnabled(enabled && hasCoordsys());
}

bool FramePanel::getCoordSysDetails(CCoordSysDetails& details) const
{
    // Reads the system afresh from the database by its key rather than returning the cached
    // m_coordSys.
    return m_code != NoValue && readCoordSysDetails(m_code, details);
}

QStringList FramePanel::getPoints(bool skipEmpty) const
{
    QStringList lines;
    for (const CPointRow& row : getRows()) {
        const QStringList cells{row.name, row.coord1, row.coord2, row.coord3};
        // cellText trims the cells, so a row of spaces counts as empty and is skipped.
        if (skipEmpty && cells.join(QString()).isEmpty())
            continue;
        lines.append(joinPointLine(cells));
    }
    return lines;
}

CExtraFieldLines FramePanel::setPoints(const QStringList& lines, const QString& title)
{
    CPointRows rows;
    rows.reserve(lines.size());
    CExtraFieldLines extra;
    for (const QString& line : lines) {
        QStringList fields = splitPointLine(line);
        // extra.count grows only for lines with more than four fields. At the first such line,
        // rows.size() is still that line's 0-based index, so a third line with five fields gives
        // firstLine 3.
        if (fields.size() > 4 && ++extra.count == 1)
            extra.firstLine = rows.size() + 1;
        // Short lines are padded so every row gets four cells; only the first four fields are
        // kept.
        while (fields.size() < 4)
            fields.append(QString());
        rows.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3)});
    }
    setRows(rows, title);
    return extra;
}

CPointRows FramePanel::getRows() const
{
    CPointRows rows;
    rows.reserve(ui->tableWidgetPoints->rowCount());
    for (int row = 0; row < ui->tableWidgetPoints->rowCount(); ++row)
        rows.append({cellText(row, 0), cellText(row, 1), cellText(row, 2), cellText(row, 3)});
    return rows;
}

void FramePanel::setRows(const CPointRows& rows, const QString& title)
{
    clearPoints();
    if (rows.isEmpty())
        return;
    QTableWidget* table = ui->tableWidgetPoints;
    const int count = rows.size();
    table->setRowCount(count);
    // Signals are blocked so that filling does not call slotCellChanged for every cell. They come
    // back just before the last row, so its four cells each emit once and every column is resized
    // to its contents a single time.
    table->blockSignals(true);
    CThrottledProgress progress(this, title, count);
    for (int row = 0; row < count; ++row) {
        // After a cancel the remaining rows stay empty, because the row count was already set.
        if (!progress.step(row))
            break;
        if (row == count - 1)
            table->blockSignals(false);
        const CPointRow& cells = rows.at(row);
        table->setItem(row, 0, new QTableWidgetItem(cells.name));
        table->setItem(row, 1, new QTableWidgetItem(cells.coord1));
        table->setItem(row, 2, new QTableWidgetItem(cells.coord2));
        table->setItem(row, 3, new QTableWidgetItem(cells.coord3));
    }
    progress.finish();
    // Signals are unblocked again here in case a cancel broke the loop before the last row.
    table->blockSignals(false);
}

bool FramePanel::validateRow(int row, RowFlags* flags, bool fillMissing)
{
    const QString texts[3] = {cellText(row, 1), cellText(row, 2), cellText(row, 3)};
    RowFlags valid{};
    // With a usable system, its info decides each coordinate, empty ones included, and fillMissing
    // has no effect.
    if (m_coordSysInfo.isValid()) {
        for (int i = 0; i < 3; ++i) {
            double value = 0.0;
            valid[i] = m_coordSysInfo.readCoord(i, texts[i].toStdString(), value);
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            if (!texts[i].isEmpty()) {
                valid[i] = matchesColumn(i + 1, texts[i]);
            } else if (i < 2 && fillMissing) {
                valid[i] = false;
                cellItem(row, i + 1)->setText(QStringLiteral("?"));
            } else {
                valid[i] = true;
            }
        }
    }
    if (flags)
        *flags = valid;
    return valid[0] && valid[1] && valid[2];
}

bool FramePanel::isRowEmpty(int row) const
{
    return cellText(row, 0).isEmpty() && allEmpty(cellText(row, 1), cellText(row, 2), cellText(row, 3));
}

void FramePanel::removeTrailingEmptyRows()
{
    QTableWidget* table = ui->tableWidgetPoints;
    const int rows = table->rowCount();
    // With a single row there is nothing to trim; the loop also stops at row 0, so at least one
    // row always remains.
    if (rows < 2)
        return;
    int last = rows - 1;
    while (last > 0 && isRowEmpty(last))
        --last;
    const int count = last + 1;
    if (count == rows)
        return;
    // The current cell is moved onto the last kept row before the rows below it go.
    if (table->currentRow() >= count)
        table->setCurrentCell(count - 1, table->currentColumn());
    table->setRowCount(count);
}

void FramePanel::clearPoints()
{
    ui->tableWidgetPoints->clearContents();
    // The table never drops below one row, and clearing it also lifts the incomplete mark.
    ui->tableWidgetPoints->setRowCount(1);
    setPointsLabel(false);
}

void FramePanel::setPointsIncomplete()
{
    setPointsLabel(true);
}

bool FramePanel::isPointsIncomplete() const
{
    return m_pointsIncomplete;
}

void FramePanel::setCellNormal(int row, int column)
{
    setCellBrush(row, column, windowBrush());
}

void FramePanel::setCellIncorrect(int row, int column)
{
    setCellBrush(row, column, QBrush(incorrectColour));
}

void FramePanel::resetCellColours()
{
    QTableWidget* table = ui->tableWidgetPoints;
    table->blockSignals(true);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            setCellNormal(row, column);
    }
    table->blockSignals(false);
}

bool FramePanel::isCellIncorrect(int row, int column) const
{
    const QTableWidgetItem* item = ui->tableWidgetPoints->item(row, column);
    // Any cell whose background equals incorrectColour counts as wrong, however it got that
    // colour.
    return item && item->background().color() == incorrectColour;
}

void FramePanel::setDefaultHeaderLabels()
{
    QTableWidget* table = ui->tableWidgetPoints;
    table->setHorizontalHeaderLabels({QStringLiteral("Имя точки"), QString(), QString(), QString()});
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
}

void FramePanel::slotSelectCoordsys()
{
    guardSlot(this, [this] { selectCoordsys(); });
}

void FramePanel::slotLoad()
{
    guardSlot(this, [this] { loadPoints(); });
}

void FramePanel::slotSave()
{
    guardSlot(this, [this] { savePoints(); });
}

void FramePanel::slotClear()
{
    clearPoints();
}

void FramePanel::slotCalculate()
{
    emit signalCalculate(m_left);
}

void FramePanel::slotCellChanged(int row, int column)
{
    // The name column is never validated. A coordinate edit triggers revalidation only when the
    // edited cell was marked wrong, so fixing that cell clears the red, while editing an unmarked
    // cell colours nothing.
    ui->tableWidgetPoints->resizeColumnToContents(column);
    if (column == 0 || !isCellIncorrect(row, column))
        return;
    RowFlags flags{};
    // fillMissing is false, so editing never writes "?" into a cell.
    validateRow(row, &flags, false);
    for (int i = 0; i < 3; ++i) {
        if (flags[i])
            setCellNormal(row, i + 1);
        else
            setCellIncorrect(row, i + 1);
    }
}

void FramePanel::slotCellActivated(int, int column)
{
    ui->tableWidgetPoints->resizeColumnToContents(column);
}

void FramePanel::keyPressEvent(QKeyEvent* event)
{
    // Down appends a row only when the current cell is on the last row, as appendRowBelowLast
    // checks; Ctrl+Down does nothing here.
    if (!handleCommandKey(event) && event->key() == Qt::Key_Down && !isCtrlOnly(event))
        appendRowBelowLast();
}

// The table may take some command keys for itself (Ctrl+Insert copies on some desktops), so
// they are taken before it sees them.
bool FramePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps a handled Ctrl key from reaching the table; all other events go on as
    // usual.
    if (watched == ui->tableWidgetPoints && event->type() == QEvent::KeyPress)
        return handleCommandKey(static_cast<QKeyEvent*>(event));
    return QFrame::eventFilter(watched, event);
}

bool FramePanel::handleCommandKey(const QKeyEvent* event)
{
    if (!isCtrlOnly(event))
        return false;
    switch (event->key()) {
    case Qt::Key_Insert:
        insertRowBeforeCurrent();
        return true;
    case Qt::Key_Delete:
        removeCurrentRow();
        return true;
    case Qt::Key_N:
        countRows();
        return true;
    case Qt::Key_I:
        findWrongRows();
        return true;
    case Qt::Key_D:
        deleteWrongRows();
        return true;
    case Qt::Key_E:
        deleteEmptyRows();
        return true;
    case Qt::Key_U:
        emit signalSwap();
        return true;
    default:
        return false;
    }
}

void FramePanel::insertRowBeforeCurrent()
{
    const int row = ui->tableWidgetPoints->currentRow();
    // currentRow is -1 when no cell is current, and then nothing is inserted.
    if (row >= 0)
        ui->tableWidgetPoints->insertRow(row);
}

void FramePanel::removeCurrentRow()
{
    const int row = ui->tableWidgetPoints->currentRow();
    if (row >= 0)
        ui->tableWidgetPoints->removeRow(row);
}

void FramePanel::countRows()
{
    // Trailing empty rows go first so they are not counted, and old red marks are cleared so that
    // only this pass's marks remain.
    removeTrailingEmptyRows();
    resetCellColours();
    const int count = ui->tableWidgetPoints->rowCount();
    int emptyRows = 0;
    int wrongRows = 0;
    CThrottledProgress progress(this, QStringLiteral("Подсчет точек"), count);
    // Empty rows are counted separately and are not validated; a cancel stops early, but the total
    // still shows every row.
    for (int row = 0; row < count && progress.step(row); ++row) {
        if (isRowEmpty(row))
            ++emptyRows;
        else if (markWrongRow(row))
            ++wrongRows;
    }
    progress.finish();
    prompt().information(nullptr, QStringLiteral("Подсчет числа строк"),
                         QString("Всего строк:\t\t%1\nПустых строк:\t\t%2\nНекорректных строк:\t%3")
                             .arg(count)
                             .arg(emptyRows)
                             .arg(wrongRows));
}

void FramePanel::findWrongRows()
{
    removeTrailingEmptyRows();
    resetCellColours();
    QTableWidget* table = ui->tableWidgetPoints;
    const int count = table->rowCount();
    int wrongRows = 0;
    CThrottledProgress progress(this, QStringLiteral("Поиск некорректных точек"), count);
    // Signals are blocked so that painting cells red and writing "?" do not trigger
    // slotCellChanged's revalidation.
    table->blockSignals(true);
    for (int row = 0; row < count && progress.step(row); ++row) {
        if (markWrongRow(row))
            ++wrongRows;
    }
    progress.finish();
    table->blockSignals(false);
    const QString title = QStringLiteral("Поиск некорректных строк");
    if (wrongRows == 0)
        prompt().information(nullptr, title, QStringLiteral("Некорректных строк не обнаружено"));
    else
        prompt().warning(nullptr, title, QStringLiteral("Обнаружено некорректных строк: %1").arg(wrongRows));
}

void FramePanel::deleteWrongRows()
{
    removeTrailingEmptyRows();
    const int count = ui->tableWidgetPoints->rowCount();
    QList<int> wrong;
    CThrottledProgress progress(this, QStringLiteral("Поиск некорректных точек"), count);
    for (int row = 0; row < count && progress.step(row); ++row) {
        // Unlike countRows, this validates empty rows too; without a usable system, their first
        // two cells get "?" and the row is listed as wrong.
        if (!validateRow(row, nullptr, true))
            wrong.append(row);
    }
    progress.finish();
    if (wrong.isEmpty())
        prompt().information(nullptr, QStringLiteral("Удаление некорректных строк"),
                             QStringLiteral("Некорректных строк не обнаружено"));
    else
        removeRowsConfirmed(wrong, QStringLiteral("Обнаружено некорректных строк: "));
    // Marks from earlier passes are cleared whether or not the user agreed to the removal.
    resetCellColours();
}

void FramePanel::deleteEmptyRows()
{
    QList<int> empty;
    for (int row = 0; row < ui->tableWidgetPoints->rowCount(); ++row) {
        if (isRowEmpty(row))
            empty.append(row);
    }
    if (empty.isEmpty())
        prompt().information(nullptr, QStringLiteral("Удаление пустых строк"),
                             QStringLiteral("Пустых строк не обнаружено"));
    else
        removeRowsConfirmed(empty, QStringLiteral("Обнаружено пустых строк: "));
}

void FramePanel::appendRowBelowLast()
{
    QTableWidget* table = ui->tableWidgetPoints;
    const int rows = table->rowCount();
    // A row is added only from the last row; the new row's current cell keeps the column, or takes
    // column 0 when none was current.
    if (table->currentRow() != rows - 1)
        return;
    table->setRowCount(rows + 1);
    table->setCurrentCell(rows, qMax(table->currentColumn(), 0));
}

// Validates the row with missing coordinates filled and colours its wrong coordinates; true
// when the row is wrong.
bool FramePanel::markWrongRow(int row)
{
    RowFlags flags{};
    if (validateRow(row, &flags, true))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!flags[i])
            setCellIncorrect(row, i + 1);
    }
    return true;
}

// Asks, then removes the rows (in ascending order); the last row left is emptied instead of
// removed. The current cell moves up with the rows removed above it.
void FramePanel::removeRowsConfirmed(const QList<int>& rows, const QString& what)
{
    const QMessageBox::StandardButton answer = prompt().warning(
        nullptr, QStringLiteral("Подтвердите удаление"), what + QString::number(rows.size()) + QStringLiteral(".\nУдалить? "),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    QTableWidget* table = ui->tableWidgetPoints;
    const int currentRow = table->currentRow();
    const int currentColumn = table->currentColumn();
    int newCurrentRow = currentRow;
    // Rows are removed from the highest index down, so the indexes still to be removed stay valid.
    // Each removed row at or above the current one moves the current row up by one, never below 0:
    // current row 5 with rows 1 and 3 removed ends on row 3.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        if (*row <= newCurrentRow && newCurrentRow > 0)
            --newCurrentRow;
        // When only one row is left, it is emptied instead of removed.
        if (table->rowCount() >= 2) {
            table->removeRow(*row);
            continue;
        }
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem* item = table->item(*row, column))
                item->setText(QString());
        }
    }
    if (newCurrentRow != currentRow)
        table->setCurrentCell(newCurrentRow, currentColumn);
}

void FramePanel::selectCoordsys()
{
    // The selector starts at the current key. On NoValue the key stays as it was, and the system
    // is re-read; the signal is emitted only if it still reads.
    const int key = DialogDatabaseSelector::selectCode(TableCoordSys, false, m_code);
    if (key == NoValue) {
        if (updateCoordsys())
            emit signalCoordsysSelected();
        return;
    }
    m_code = key;
    const CStorageReadCheck check;
    // On a failed read the new key is kept while the panel stays cleared, and the signal is still
    // emitted so listeners see that no system is usable.
    if (!updateCoordsys()) {
        prompt().warning(nullptr, QStringLiteral("Ошибка"),
                         QStringLiteral("Выбранная система координат некорректна\n") + check.reason(m_coordSys));
        emit signalCoordsysSelected();
        return;
    }
    emit signalCoordsysSelected();
}

void FramePanel::loadPoints()
{
    const QString fileName = prompt().getOpenFileName(this, QStringLiteral("Загрузить точки"), lastPointsFolder(),
                                                      pointsFilter, pointsSuffix);
    if (fileName.isEmpty())
        return;
    QString text;
    QString error;
    if (!readTextFile(fileName, text, &error)) {
        prompt().warning(this, QStringLiteral("Ошибка"), error);
        return;
    }
    // The folder is remembered only once the file has been read; extra fields bring a warning but
    // do not stop the loading.
    const CExtraFieldLines extra = setPoints(textLines(text), QString());
    storePointsFolder(fileName);
    if (extra.count > 0)
        prompt().warning(this, QStringLiteral("Предупреждение"), extraFieldsText(extra));
}

void FramePanel::savePoints()
{
    // When every row is empty, no file dialog opens and nothing is written.
    const QStringList lines = getPoints(true);
    if (lines.isEmpty())
        return;
    const QString fileName = prompt().getSaveFileName(this, QStringLiteral("Сохранить точки"), lastPointsFolder(),
                                                      pointsFilter, pointsSuffix);
    if (fileName.isEmpty())
        return;
    QString error;
    // Lines are joined with newlines, and the file ends with one.
    if (!writeTextFile(fileName, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), &error)) {
        prompt().warning(this, QStringLiteral("Ошибка"), error);
        return;
    }
    storePointsFolder(fileName);
}

// The patterns of a panel without a usable system: numbers, degrees-minutes-seconds and
// hemisphere forms in the first two columns.
void FramePanel::setDefaultColumnPatterns()
{
    const std::string number = numberRegExp(false);
    // Each column keeps a list of patterns, and matching any one of them is enough; the third
    // coordinate accepts only a plain number.
    m_patterns[0] = {wholeText(number), wholeText(angleRegExp(AngleFormatDms)), wholeText(hemisphereRegExp("NnSs"))};
    m_patterns[1] = {wholeText(number), wholeText(angleRegExp(AngleFormatDms)), wholeText(hemisphereRegExp("EeWw"))};
    m_patterns[2] = {wholeText(number)};
}

void FramePanel::setPointsLabel(bool incomplete)
{
    m_pointsIncomplete = incomplete;
    // The flag and the label change together, so isPointsIncomplete matches what the user sees.
    ui->label_2->setText(incomplete ? QStringLiteral("Точки (пересчет прерван: список неполный)") : QStringLiteral("Точки"));
}

QString FramePanel::cellText(int row, int column) const
{
    const QTableWidgetItem* item = ui->tableWidgetPoints->item(row, column);
    // A missing item reads as empty, and surrounding spaces are dropped.
    return item ? item->text().trimmed() : QString();
}

// The item is created when the cell has never been edited, so painting or writing "?" works on any
// cell.
QTableWidgetItem* FramePanel::cellItem(int row, int column)
{
    QTableWidgetItem* item = ui->tableWidgetPoints->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        ui->tableWidgetPoints->setItem(row, column, item);
    }
    return item;
}

void FramePanel::setCellBrush(int row, int column, const QBrush& brush)
{
    cellItem(row, column)->setBackground(brush);
}

bool FramePanel::matchesColumn(int column, const QString& text) const
{
    // Decimal commas become points before matching, so "12,5" passes whenever a pattern takes
    // "12.5".
    const QString pointed = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    for (const QRegularExpression& pattern : m_patterns[column - 1]) {
        if (pattern.match(pointed).hasMatch())
            return true;
    }
    return false;
}

QString FramePanel::lastPointsFolder() const
{
    return m_settings.value(pointsFolderKey, QString()).toString();
}

void FramePanel::storePointsFolder(const QString& fileName)
{
    // Only the file's folder is kept, as an absolute path.
    m_settings.setValue(pointsFolderKey, QFileInfo(fileName).absolutePath());
}
