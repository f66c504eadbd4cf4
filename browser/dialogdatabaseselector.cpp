/*
 * A dialog that lists a table's records by name and description, to browse them or to choose one
 * code. browse and selectCode each build the dialog, load the query into a model and preselect a
 * row: the given key, else the last used one, else the highest key. The key is kept hidden in
 * column 0 and read back by row. A search walks the fully fetched rows up or down from the current
 * one, over the checked columns, with a substring, wildcard or exact matcher. The buttons shown
 * depend on the mode, on whether the table is code-keyed and on what its editor offers.
 */
#include "dialogdatabaseselector.h"
#include "ui_dialogdatabaseselector.h"

#include "browser/editorregistry.h"
#include "browser/opendatabase.h"
#include "browser/prompt.h"
#include "database/databaseerror.h"
#include "database/novalue.h"
#include "database/numbers.h"
#include "database/tablecatalogue.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegExp>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Tooltip for the mask search: one character, any run of characters, or one character of a
// bracketed set, as QRegExp wildcards match.
const QString maskToolTip = QStringLiteral(
    "?\t- один произвольный символ\n*\t- любое количество произвольных символов\n[...]\t- один из символов в скобках");

// The search field shows this many characters at least.
const int searchFieldChars = 30;

} // namespace

DialogDatabaseSelector::DialogDatabaseSelector(int tableId, int mode)
    : QDialog(nullptr)
    , m_mode(mode)
    , m_tableId(tableId)
    , m_tableName(tableName(tableId))
    , ui(new Ui::DialogDatabaseSelector)
    , m_settings(QCoreApplication::organizationName(), QCoreApplication::applicationName())
{
    ui->setupUi(this);
    setWindowTitle(tableTitle(tableId));
    ui->buttonSearchDown->setText(QString(QChar(0x25BC)));
    ui->buttonSearchUp->setText(QString(QChar(0x25B2)));
    ui->radioSearchSubstring->setChecked(true);
    ui->checkboxSearchCaseSensitive->setChecked(false);
    // The minimum width comes from the average character width: 30 characters of 7 pixels give 210
    // pixels.
    ui->editSearchMask->setMinimumWidth(searchFieldChars * ui->editSearchMask->fontMetrics().averageCharWidth());
    ui->splitterSearch->setStretchFactor(0, 1);
    // The filter turns Enter in the search field into a downward search; it is removed again in
    // the destructor.
    ui->editSearchMask->installEventFilter(this);
    setupButtons();

    connect(ui->buttonSearchDown, &QToolButton::clicked, this, &DialogDatabaseSelector::slotSearchDown);
    connect(ui->buttonSearchUp, &QToolButton::clicked, this, &DialogDatabaseSelector::slotSearchUp);
    connect(ui->buttonSelect, &QPushButton::clicked, this, &DialogDatabaseSelector::slotSelect);
    connect(ui->buttonDetails, &QPushButton::clicked, this, &DialogDatabaseSelector::slotDetails);
    connect(ui->buttonCreate, &QPushButton::clicked, this, &DialogDatabaseSelector::slotCreate);
    connect(ui->buttonEdit, &QPushButton::clicked, this, &DialogDatabaseSelector::slotEdit);
    connect(ui->buttonDuplicate, &QPushButton::clicked, this, &DialogDatabaseSelector::slotDuplicate);
    connect(ui->buttonDelete, &QPushButton::clicked, this, &DialogDatabaseSelector::slotDelete);
    connect(ui->buttonExport, &QPushButton::clicked, this, &DialogDatabaseSelector::slotExport);
    connect(ui->buttonImport, &QPushButton::clicked, this, &DialogDatabaseSelector::slotImport);
    connect(ui->buttonClose, &QPushButton::clicked, this, &DialogDatabaseSelector::slotClose);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &DialogDatabaseSelector::slotCancel);
    connect(ui->checkboxSearchByName, &QCheckBox::stateChanged, this,
            &DialogDatabaseSelector::slotSearchByNameStateChanged);
    connect(ui->checkboxSearchByDescription, &QCheckBox::stateChanged, this,
            &DialogDatabaseSelector::slotSearchByDescriptionStateChanged);
}

DialogDatabaseSelector::~DialogDatabaseSelector()
{
    // Removed before ui is deleted, while the field still exists.
    ui->editSearchMask->removeEventFilter(this);
    delete ui;
}

void DialogDatabaseSelector::browse(int tableId, bool flag, int key)
{
    // Nothing opens without an open database.
    if (!requireOpenDatabase(nullptr))
        return;
    DialogDatabaseSelector dialog(tableId, SelectorBrowse);
    Q_UNUSED(flag)
    dialog.load();
    dialog.preselect(key);
    dialog.exec();
}

int DialogDatabaseSelector::selectCode(int tableId, bool flag, int key)
{
    if (!requireOpenDatabase(nullptr))
        return NoValue;
    DialogDatabaseSelector dialog(tableId, SelectorSelect);
    Q_UNUSED(flag)
    dialog.load();
    dialog.preselect(key);
    // Only an accepted dialog returns a code; Cancel, Close or Escape give NoValue.
    if (dialog.exec() != QDialog::Accepted)
        return NoValue;
    const int code = dialog.currentCode();
    // A chosen code is recorded as last used, which preselect falls back to next time.
    if (code != NoValue)
        touchLastUse(tableId, code);
    return code;
}

QString DialogDatabaseSelector::queryText() const
{
    // The key column comes first so that column 0 can be hidden and codeAtRow can read it.
    return QString("SELECT %1, name, description FROM %2 ORDER BY name;").arg(keyColumnName(m_tableId), m_tableName);
}

bool DialogDatabaseSelector::load()
{
    // The default connection is taken without opening it; both callers have already required an
    // open database.
    m_model.setQuery(queryText(), QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    m_model.setHeaderData(0, Qt::Horizontal, QString());
    m_model.setHeaderData(1, Qt::Horizontal, QStringLiteral("Название"));
    m_model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Описание"));
    // A failed query leaves the view without this model. The search boxes are still set up from
    // the model's record, which disables any search column it lacks.
    const bool loaded = !m_model.lastError().isValid();
    if (loaded) {
        ui->tableView->setModel(&m_model);
        ui->tableView->hideColumn(0);
        ui->tableView->resizeColumnsToContents();
        ui->tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    } else {
        prompt().warning(nullptr, QStringLiteral("Предупреждение"),
                         QStringLiteral("Ошибка чтения базы данных:\n") + databaseErrorText(m_model.query()));
    }
    setupSearchBoxes();
    return loaded;
}

int DialogDatabaseSelector::currentCode() const
{
    const QModelIndex current = ui->tableView->currentIndex();
    return current.isValid() ? codeAtRow(current.row()) : NoValue;
}

int DialogDatabaseSelector::nextCode() const
{
    const QModelIndex current = ui->tableView->currentIndex();
    // NoValue at the end of the list or with no current row; previousCode does the same at the
    // start.
    if (!current.isValid() || current.row() + 1 >= m_model.rowCount())
        return NoValue;
    return codeAtRow(current.row() + 1);
}

int DialogDatabaseSelector::previousCode() const
{
    const QModelIndex current = ui->tableView->currentIndex();
    if (!current.isValid() || current.row() == 0)
        return NoValue;
    return codeAtRow(current.row() - 1);
}

bool DialogDatabaseSelector::selectRowByCode(int key)
{
    if (key == NoValue)
        return false;
    // All rows are fetched first, because the model brings them in batches and the key may lie
    // beyond those already fetched.
    fetchAllRows();
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (codeAtRow(row) == key) {
            // Column 1, the name, is made current because column 0 is hidden.
            ui->tableView->setCurrentIndex(m_model.index(row, 1));
            ui->tableView->scrollTo(m_model.index(row, 1));
            return true;
        }
    }
    return false;
}

bool DialogDatabaseSelector::searchDown(const QString& pattern)
{
    return search(pattern, true);
}

bool DialogDatabaseSelector::searchUp(const QString& pattern)
{
    return search(pattern, false);
}

bool DialogDatabaseSelector::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter in the search field are taken; elsewhere they reach the dialog, where
    // Enter presses the default button.
    if (event->type() == QEvent::KeyPress && watched == ui->editSearchMask) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            slotSearchDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogDatabaseSelector::slotSearchDown()
{
    searchDown(ui->editSearchMask->text());
}

void DialogDatabaseSelector::slotSearchUp()
{
    searchUp(ui->editSearchMask->text());
}

void DialogDatabaseSelector::slotSelect()
{
    accept();
}

void DialogDatabaseSelector::slotDetails()
{
    runCommand(Command::Details);
}

void DialogDatabaseSelector::slotCreate()
{
    runCommand(Command::Create);
}

void DialogDatabaseSelector::slotEdit()
{
    runCommand(Command::Edit);
}

void DialogDatabaseSelector::slotDuplicate()
{
    runCommand(Command::Duplicate);
}

void DialogDatabaseSelector::slotDelete()
{
    runCommand(Command::Delete);
}

void DialogDatabaseSelector::slotExport()
{
    runCommand(Command::Export);
}

void DialogDatabaseSelector::slotImport()
{
    runCommand(Command::Import);
}

void DialogDatabaseSelector::slotClose()
{
    reject();
}

void DialogDatabaseSelector::slotCancel()
{
    reject();
}

void DialogDatabaseSelector::slotSearchByNameStateChanged(int)
{
    // Keeps at least one search field ticked: unticking name ticks description, when description
    // can be searched.
    if (!ui->checkboxSearchByName->isChecked() && ui->checkboxSearchByDescription->isEnabled())
        ui->checkboxSearchByDescription->setChecked(true);
}

void DialogDatabaseSelector::slotSearchByDescriptionStateChanged(int)
{
    if (!ui->checkboxSearchByDescription->isChecked() && ui->checkboxSearchByName->isEnabled())
        ui->checkboxSearchByName->setChecked(true);
}

void DialogDatabaseSelector::setupButtons()
{
    const bool browsing = m_mode == SelectorBrowse;
    ui->buttonSelect->setVisible(!browsing);
    ui->buttonCancel->setVisible(!browsing);
    ui->buttonClose->setVisible(browsing);
    ui->radioSearchMask->setToolTip(maskToolTip);
    // Code-keyed tables allow only browsing and editing. Other tables can also duplicate, export
    // and import records, and can create or delete them where the editor provides that.
    const bool records = !isCodeKeyed(m_tableId);
    const CEditorOperations editor = EditorRegistry::get(m_tableId);
    ui->buttonCreate->setVisible(records && editor.create);
    ui->buttonEdit->setVisible(bool(editor.edit));
    ui->buttonDuplicate->setVisible(records);
    ui->buttonDelete->setVisible(records && editor.erase);
    ui->buttonExport->setVisible(records);
    ui->buttonImport->setVisible(records);
}

void DialogDatabaseSelector::setupSearchBoxes()
{
    const QSqlRecord record = m_model.record();
    const bool hasName = record.indexOf(QStringLiteral("name")) >= 0;
    const bool hasDescription = record.indexOf(QStringLiteral("description")) >= 0;
    // A column missing from the query's record has its box unticked and disabled. When neither
    // column exists, the whole search frame is disabled.
    if (!hasName)
        ui->checkboxSearchByName->setChecked(false);
    ui->checkboxSearchByName->setEnabled(hasName);
    if (!hasDescription)
        ui->checkboxSearchByDescription->setChecked(false);
    ui->checkboxSearchByDescription->setEnabled(hasDescription);
    ui->frameSearch->setEnabled(hasName || hasDescription);
}

void DialogDatabaseSelector::preselect(int key)
{
    // When a last used key is recorded but its row is gone, nothing is selected; the highest key
    // is tried only when no last use is recorded.
    if (selectRowByCode(key))
        return;
    const int lastUsed = lastUsedKey(m_tableId);
    if (lastUsed != NoValue) {
        selectRowByCode(lastUsed);
        return;
    }
    selectRowByCode(maxKey(m_tableId));
}

int DialogDatabaseSelector::codeAtRow(int row) const
{
    // Column 0 holds the key; a value that does not convert gives NoValue as the fallback.
    return variantToInt(m_model.data(m_model.index(row, 0)), NoValue);
}

void DialogDatabaseSelector::fetchAllRows()
{
    while (m_model.canFetchMore())
        m_model.fetchMore();
}

bool DialogDatabaseSelector::search(const QString& pattern, bool forward)
{
    const QString trimmed = pattern.trimmed();
    // A pattern of only spaces searches nothing.
    if (trimmed.isEmpty())
        return false;
    const QSqlRecord record = m_model.record();
    QList<int> columns;
    const int nameColumn = record.indexOf(QStringLiteral("name"));
    if (nameColumn >= 0 && ui->checkboxSearchByName->isChecked())
        columns.append(nameColumn);
    const int descriptionColumn = record.indexOf(QStringLiteral("description"));
    if (descriptionColumn >= 0 && ui->checkboxSearchByDescription->isChecked())
        columns.append(descriptionColumn);
    const std::function<bool(const QString&)> matches = matcher(trimmed);
    // Nothing is searched when no usable column is ticked or no match mode is selected.
    if (columns.isEmpty() || !matches)
        return false;

    fetchAllRows();
    const int rows = m_model.rowCount();
    const QModelIndex current = ui->tableView->currentIndex();
    const int step = forward ? 1 : -1;
    // The search goes from the row after the current one, or the row before it when going up. With
    // no current row it starts at the first row going down or the last going up. It does not wrap:
    // with 10 rows and row 9 current, a downward search finds nothing.
    int row = current.isValid() ? current.row() + step : (forward ? 0 : rows - 1);
    for (; row >= 0 && row < rows; row += step) {
        if (rowMatches(row, columns, matches)) {
            ui->tableView->setCurrentIndex(m_model.index(row, 1));
            ui->tableView->scrollTo(m_model.index(row, 1));
            return true;
        }
    }
    return false;
}

bool DialogDatabaseSelector::rowMatches(int row, const QList<int>& columns,
                                        const std::function<bool(const QString&)>& matches) const
{
    const bool caseSensitive = ui->checkboxSearchCaseSensitive->isChecked();
    for (int column : columns) {
        // Cell text is trimmed, and lower-cased unless the search is case sensitive, the same way
        // matcher prepared the pattern.
        const QString text = m_model.data(m_model.index(row, column)).toString().trimmed();
        if (matches(caseSensitive ? text : text.toLower()))
            return true;
    }
    return false;
}

std::function<bool(const QString&)> DialogDatabaseSelector::matcher(const QString& pattern) const
{
    // For a case-blind search the pattern is lower-cased once here, and rowMatches lowers each
    // text.
    const QString wanted = ui->checkboxSearchCaseSensitive->isChecked() ? pattern : pattern.toLower();
    if (ui->radioSearchSubstring->isChecked())
        return [wanted](const QString& text) { return text.contains(wanted); };
    if (ui->radioSearchMask->isChecked()) {
        // Compiled case-sensitively because both sides are already lower-cased when case does not
        // matter. exactMatch needs the whole text to fit, so ab* matches abc but not xabc.
        const QRegExp mask(wanted, Qt::CaseSensitive, QRegExp::Wildcard);
        return [mask](const QString& text) { return mask.exactMatch(text); };
    }
    if (ui->radioSearchEqual->isChecked())
        return [wanted](const QString& text) { return text == wanted; };
    // With no mode selected the result is empty, and search then finds nothing.
    return nullptr;
}
