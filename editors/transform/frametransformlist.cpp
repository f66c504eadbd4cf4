/*
 * Edits the ordered transforms of one transform list record. The frame keeps the list's key, its
 * identifier and its rows (transform key and name) in memory, mirrors them into the combo and list
 * widgets, and makes every change in the database, grouping multi-step writes in savepoints. Each
 * slot writes first, then calls reload to read the rows back ordered by their number column, then
 * updateButtons to match the selection. The list record is created by createList on the first add
 * or import and dropped by deleteListIfEmpty once no transform remains, so m_listKey may be
 * NoValue. Export and import go through XML files, and the folder of the last file used is kept in
 * the settings.
 */
#include "frametransformlist.h"
#include "ui_frametransformlist.h"

#include "dialogtransformeditor.h"

#include "browser/prompt.h"
#include "database/databaseerror.h"
#include "database/filenames.h"
#include "database/savepoint.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "records/detailsdocument.h"
#include "records/recordstorage.h"
#include "records/transformdetails.h"
#include "records/transformlistdetails.h"
#include "records/transformliststorage.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {

// Root tags of the XML files: a file read under TransformTag yields single transforms, one read
// under TransformListTag yields the transforms of each list it holds.
const QString TransformTag = QStringLiteral("transform");
const QString TransformListTag = QStringLiteral("transformlist");
// Settings key of the folder last used; askFile starts its dialog there, and a successful export
// or a readable import stores the chosen file's folder.
const QString LastFolderKey = QStringLiteral("/Settings/LastExpImpPath");
const QString FileFilter = QStringLiteral("XML files (*.xml);;All files (*.*)");
// Warning for a failed database write when no more specific text is known.
const QString WriteError = QStringLiteral("Ошибка записи в базу данных");

// The transforms of the document's top elements of the tag; false with the reason when an
// element does not read or none holds a transform.
bool readTransforms(const QDomDocument& document, const QString& path, const QString& tag,
                    QVector<CTransformDetails>& transforms, QString& error)
{
    // The document's own children are walked, so only a root element with the tag is read; a file
    // with the other root tag yields no transforms and ends in the empty-file error below.
    for (QDomElement element = document.firstChildElement(tag); !element.isNull();
         element = element.nextSiblingElement(tag)) {
        QString reason;
        // Under the transform tag each element is one transform; otherwise each element is a list
        // whose transforms are appended in their list order.
        if (tag == TransformTag) {
            CTransformDetails transform;
            if (!transform.readXml(element, reason)) {
                error = QStringLiteral("Преобразование из файла %1 не прочитано\n%2").arg(path, reason);
                // The first element that does not read aborts the whole read; transforms appended
                // so far stay in the vector, but the caller drops the result on false.
                return false;
            }
            transforms.append(transform);
            continue;
        }
        CTransformListDetails list;
        if (!list.readXml(element, reason)) {
            error = QStringLiteral("Набор преобразований из файла %1 не прочитан\n%2").arg(path, reason);
            return false;
        }
        transforms += list.transforms;
    }
    // Elements that read but hold nothing, such as an empty list, still end in failure.
    if (!transforms.isEmpty())
        return true;
    error = tag == TransformTag ? QStringLiteral("Файл %1 не содержит преобразования").arg(path)
                                : QStringLiteral("Файл %1 не содержит набора преобразований").arg(path);
    return false;
}

} // namespace

// showIdentifier sets whether the identifier frame is shown. No list is loaded here, so
// updateButtons leaves every button that needs rows or a selection disabled.
FrameTransformList::FrameTransformList(QWidget* parent, bool showIdentifier)
    : QFrame(parent)
    , ui(new Ui::FrameTransformList)
{
    ui->setupUi(this);
    // Unicode triangles pointing up and down label the move buttons.
    ui->buttonMoveUp->setText(QString(QChar(0x25B2)));
    ui->buttonMoveDown->setText(QString(QChar(0x25BC)));
    ui->frameId->setVisible(showIdentifier);
    connect(ui->buttonAdd, &QPushButton::clicked, this, &FrameTransformList::slotAdd);
    connect(ui->buttonEdit, &QPushButton::clicked, this, &FrameTransformList::slotEdit);
    connect(ui->buttonDelete, &QPushButton::clicked, this, &FrameTransformList::slotDelete);
    connect(ui->buttonDeleteAll, &QPushButton::clicked, this, &FrameTransformList::slotDeleteAll);
    connect(ui->buttonMoveUp, &QToolButton::clicked, this, &FrameTransformList::slotMoveUp);
    connect(ui->buttonMoveDown, &QToolButton::clicked, this, &FrameTransformList::slotMoveDown);
    connect(ui->buttonExport, &QPushButton::clicked, this, &FrameTransformList::slotExport);
    connect(ui->buttonImport, &QPushButton::clicked, this, &FrameTransformList::slotImport);
    connect(ui->buttonExportAll, &QPushButton::clicked, this, &FrameTransformList::slotExportAll);
    connect(ui->buttonImportAll, &QPushButton::clicked, this, &FrameTransformList::slotImportAll);
    // A selection change only refreshes which buttons are enabled.
    connect(ui->listTransformList, &QListWidget::itemSelectionChanged, this, &FrameTransformList::slotSelected);
    updateButtons();
}

FrameTransformList::~FrameTransformList()
{
    delete ui;
}

// Forwards to TransformListStorage; the frame's own state is not touched.
bool FrameTransformList::ReadDetails(int key, CTransformListDetails& list)
{
    return TransformListStorage::ReadDetails(key, list);
}

int FrameTransformList::InsertDetails(const CTransformListDetails& list, int ownerKey, const QString& ownerTable)
{
    return TransformListStorage::InsertDetails(list, ownerKey, ownerTable);
}

bool FrameTransformList::Delete(int key)
{
    return TransformListStorage::Delete(key);
}

// Copies the list row together with its transforms and their parameter values through
// copyTransformList, all inside one savepoint. The owner is carried over only when withOwner is
// set and the source's owner link is nonzero; otherwise NoValue is passed. The copy's scope is
// then set to NULL. Returns the copy's key, or NoValue when the source row does not read, the copy
// fails, the scope update fails or the savepoint does not release; on these failures the savepoint
// is left unreleased.
int FrameTransformList::Duplicate(int key, bool withOwner)
{
    QSqlRecord row;
    if (!RecordStorage::readRow(TableTransformList, key, row))
        return NoValue;
    const int owner = withOwner ? RecordStorage::link(row, QStringLiteral("owner")) : 0;
    const QString lists = tableName(TableTransformList);
    CSavepoint savepoint(QStringLiteral("FrameTransformList_Duplicate_"));
    const int copy = copyTransformList(key, lists, tableName(TableTransform), tableName(TableTransformParamValue),
                                       owner == 0 ? NoValue : owner);
    if (copy == NoValue
        || !RecordStorage::exec(
            QString("UPDATE %1 SET scope = NULL WHERE %2 = ?;").arg(lists, keyColumnName(TableTransformList)), {copy})
        || !savepoint.release())
        return NoValue;
    return copy;
}

int FrameTransformList::listKey() const
{
    return m_listKey;
}

// Switches to another list key (NoValue for none); reload clears the widget, so no row stays
// selected.
void FrameTransformList::setTransformList(int key)
{
    m_listKey = key;
    reload();
    updateButtons();
}

// Returns at once when a list key is held. Otherwise inserts a list row with the name and
// description texts shown and an empty identifier and takes its key from insertedKey; when the
// insert fails m_listKey stays NoValue and the result is false.
bool FrameTransformList::createList()
{
    if (m_listKey != NoValue)
        return true;
    QSqlQuery query;
    if (!execQuery(query,
                   QString("INSERT INTO %1 (name,description,identifier) VALUES(?,?,?);")
                       .arg(tableName(TableTransformList)),
                   {QStringLiteral("name"), QStringLiteral("description"), QString("")}))
        return false;
    m_listKey = insertedKey(query);
    return m_listKey != NoValue;
}

// Does nothing and reports success when there is no list or it still has rows. m_items must be
// current, so callers reload first. Only a successful delete resets the key to NoValue; a failure
// warns and keeps the key.
bool FrameTransformList::deleteListIfEmpty()
{
    if (m_listKey == NoValue || !m_items.isEmpty())
        return true;
    QSqlQuery query;
    if (!execQuery(query,
                   QString("DELETE FROM %1 WHERE %2=?;")
                       .arg(tableName(TableTransformList), keyColumnName(TableTransformList)),
                   {m_listKey})) {
        warn(databaseErrorText(query));
        return false;
    }
    m_listKey = NoValue;
    return true;
}

// Deletes every transform through DialogTransformEditor::Delete, from the last row to the first,
// inside one savepoint; the first failed delete ends the loop. The savepoint is rolled back unless
// every delete and the release succeed. The view is reloaded either way before the warning, so the
// list already shows what the database holds when the message appears.
bool FrameTransformList::deleteAllItems()
{
    if (m_items.isEmpty())
        return true;
    CSavepoint savepoint(QStringLiteral("FrameTransformList_DeleteAll_"));
    bool deleted = savepoint.isActive();
    for (int i = m_items.size() - 1; deleted && i >= 0; --i)
        deleted = DialogTransformEditor::Delete(m_items.at(i).key);
    deleted = deleted && savepoint.release();
    if (!deleted)
        savepoint.rollback();
    reload();
    if (!deleted)
        warn(WriteError);
    return deleted;
}

// Changes memory and view only; nothing is written to the database.
void FrameTransformList::appendItem(const Item& item)
{
    m_items.append(item);
    showItems();
}

// Deletes the transform of the row, rereads the list and drops the list record once no row
// remains; the result is that of the transform delete alone.
bool FrameTransformList::removeItem(int index)
{
    const bool deleted = deleteItem(index);
    reload();
    if (m_items.isEmpty())
        deleteListIfEmpty();
    updateButtons();
    return deleted;
}

void FrameTransformList::setIdentifierVisible(bool visible)
{
    ui->frameId->setVisible(visible);
}

// The editor opens for a new transform numbered one past the last row, e.g. 4 when three rows
// exist. When createList fails no editor opens; when no transform ends up in the list,
// selectLastOrDropList deletes the list row again.
void FrameTransformList::slotAdd()
{
    if (createList())
        DialogTransformEditor::Create(m_listKey, m_items.size() + 1);
    else
        warn(WriteError);
    reload();
    selectLastOrDropList();
    updateButtons();
}

// The same row index is selected again after reload, which keeps the order by number.
void FrameTransformList::slotEdit()
{
    const int row = selectedRow();
    if (row >= 0) {
        DialogTransformEditor::Edit(m_items.at(row).key);
        reload();
        selectRow(row);
    }
    updateButtons();
}

// Selects the row above the removed one, or the new first row when the first row was removed:
// removing row 0 of three selects row 0, removing row 2 selects row 1.
void FrameTransformList::slotDelete()
{
    const int row = selectedRow();
    if (row >= 0) {
        removeItem(row);
        if (!m_items.isEmpty())
            selectRow(qMax(row - 1, 0));
    }
    updateButtons();
}

// deleteAllItems reloads before deleteListIfEmpty runs, so the list row goes only when all its
// transforms are gone.
void FrameTransformList::slotDeleteAll()
{
    deleteAllItems();
    deleteListIfEmpty();
    updateButtons();
}

// Swaps with the row above both in memory and in the stored numbers, reloads so the widget shows
// the database order, and keeps the moved row selected.
void FrameTransformList::slotMoveUp()
{
    const int row = selectedRow();
    if (row >= 1) {
        swapItems(row, row - 1);
        reload();
        selectRow(row - 1);
    }
    updateButtons();
}

// The last row, at count - 1, has nowhere to move down.
void FrameTransformList::slotMoveDown()
{
    const int row = selectedRow();
    if (row >= 0 && row < m_items.size() - 1) {
        swapItems(row, row + 1);
        reload();
        selectRow(row + 1);
    }
    updateButtons();
}

void FrameTransformList::slotSelected()
{
    updateButtons();
}

// The suggested file name is fileBaseName of the transform's name plus .xml; a failed read is
// reported by exportRecord.
void FrameTransformList::slotExport()
{
    const int row = selectedRow();
    if (row >= 0) {
        CTransformDetails transform;
        const bool read = DialogTransformEditor::ReadDetails(m_items.at(row).key, transform);
        exportRecord(read, transform, TransformTag, QStringLiteral("Экспорт преобразования"),
                     fileBaseName(transform.name) + QStringLiteral(".xml"));
    }
    updateButtons();
}

void FrameTransformList::slotImport()
{
    importFile(QStringLiteral("Импорт преобразования"), TransformTag);
}

// The whole list is written under TransformListTag with no suggested name, so the dialog opens at
// the remembered folder.
void FrameTransformList::slotExportAll()
{
    if (!m_items.isEmpty()) {
        CTransformListDetails list;
        const bool read = ReadDetails(m_listKey, list);
        exportRecord(read, list, TransformListTag, QStringLiteral("Экспорт набора преобразований"), QString());
    }
    updateButtons();
}

void FrameTransformList::slotImportAll()
{
    importFile(QStringLiteral("Импорт набора преобразований"), TransformListTag);
}

void FrameTransformList::clearView()
{
    ui->comboId->clear();
    ui->listTransformList->clear();
}

// The combo holds at most the one identifier; list rows follow m_items index by index, which
// selectedRow relies on.
void FrameTransformList::showItems()
{
    clearView();
    if (!m_identifier.isEmpty())
        ui->comboId->addItem(m_identifier);
    for (const Item& item : qAsConst(m_items))
        ui->listTransformList->addItem(item.name);
}

// Empties memory and view but keeps m_listKey.
void FrameTransformList::clear()
{
    m_items.clear();
    m_identifier.clear();
    showItems();
}

// Rereads the identifier and the transforms of m_listKey ordered by number. With no key, or when
// the list row does not read, the frame stays empty; when only the transform query fails, the
// identifier is shown with no rows.
void FrameTransformList::reload()
{
    clear();
    QSqlRecord row;
    if (m_listKey == NoValue || !RecordStorage::readRow(TableTransformList, m_listKey, row))
        return;
    m_identifier = RecordStorage::text(row, QStringLiteral("identifier"));
    QSqlQuery query;
    if (execQuery(query,
                  QString("SELECT rowid,name FROM %1 WHERE transform_list=? ORDER BY number;")
                      .arg(tableName(TableTransform)),
                  {m_listKey})) {
        while (query.next())
            m_items.append(Item{query.value(0).toInt(), query.value(1).toString()});
    }
    showItems();
}

// Both move buttons need a selected row and at least two rows; up is disabled on the first row and
// down on the last.
void FrameTransformList::updateButtons()
{
    const int count = ui->listTransformList->count();
    const int row = selectedRow();
    const bool selected = row >= 0;
    ui->buttonEdit->setEnabled(selected);
    ui->buttonDelete->setEnabled(selected);
    ui->buttonExport->setEnabled(selected);
    ui->buttonDeleteAll->setEnabled(count != 0);
    ui->buttonExportAll->setEnabled(count != 0);
    ui->buttonMoveUp->setEnabled(selected && count >= 2 && row != 0);
    ui->buttonMoveDown->setEnabled(selected && count >= 2 && row < count - 1);
}

// The current row counts only when it lies inside both m_items and the widget; otherwise -1, which
// every slot treats as no selection.
int FrameTransformList::selectedRow() const
{
    const int row = ui->listTransformList->currentRow();
    return row >= 0 && row < m_items.size() && row < ui->listTransformList->count() ? row : -1;
}

void FrameTransformList::selectRow(int row)
{
    ui->listTransformList->setCurrentRow(row);
}

// Called after reload: an empty list loses its list record, otherwise the last row, the newest
// one, is selected.
void FrameTransformList::selectLastOrDropList()
{
    if (m_items.isEmpty())
        deleteListIfEmpty();
    else
        selectRow(m_items.size() - 1);
}

// Swaps the two entries in memory, then rewrites the number of every transform as its position
// counting from 1, e.g. after swapping rows 0 and 1 of three the new order gets numbers 1, 2 and
// 3. Each update must touch exactly one row, and the loop stops at the first that does not. On
// failure m_items stays swapped; both callers reload afterwards.
bool FrameTransformList::swapItems(int a, int b)
{
    if (a < 0 || b < 0 || a >= m_items.size() || b >= m_items.size())
        return false;
    std::swap(m_items[a], m_items[b]);
    CSavepoint savepoint(QStringLiteral("FrameTransformList_Move_"));
    const QString statement = QString("UPDATE %1 SET  number = ? WHERE %2 = ?;")
                                  .arg(tableName(TableTransform), keyColumnName(TableTransform));
    QString error = WriteError;
    bool written = savepoint.isActive();
    for (int i = 0; written && i < m_items.size(); ++i) {
        QSqlQuery query;
        written = execQuery(query, statement, {i + 1, m_items.at(i).key}) && query.numRowsAffected() == 1;
        // Only a query with a database error replaces the message; an update that ran but touched
        // no row keeps WriteError.
        if (query.lastError().isValid())
            error = databaseErrorText(query);
    }
    if (written && savepoint.release())
        return true;
    warn(error);
    return false;
}

bool FrameTransformList::deleteItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    if (DialogTransformEditor::Delete(m_items.at(index).key))
        return true;
    warn(WriteError);
    return false;
}

// The start path joins the remembered folder and the file name when both are set, else it is
// whichever one is set, and empty when neither is. save chooses between the save and open dialogs;
// both get the XML filter and the xml text as last argument.
QString FrameTransformList::askFile(bool save, const QString& caption, const QString& fileName)
{
    const QString folder = m_settings.value(LastFolderKey, QString()).toString();
    const QString path = fileName.isEmpty() || folder.isEmpty() ? folder + fileName : QDir(folder).filePath(fileName);
    return save ? prompt().getSaveFileName(this, caption, path, FileFilter, QStringLiteral("xml"))
                : prompt().getOpenFileName(this, caption, path, FileFilter, QStringLiteral("xml"));
}

// read is the caller's read result; on false only a generic export warning is shown. An empty path
// means no file was chosen. The folder is remembered only after writeDetailsDocument succeeds.
void FrameTransformList::exportRecord(bool read, const CAbstractDetails& record, const QString& tag,
                                      const QString& caption, const QString& fileName)
{
    if (!read) {
        warn(QStringLiteral("Ошибка при экспорте в XML"));
        return;
    }
    const QString path = askFile(true, caption, fileName);
    if (path.isEmpty())
        return;
    QString error;
    if (!writeDetailsDocument(path, record, tag, &error)) {
        warn(error);
        return;
    }
    m_settings.setValue(LastFolderKey, QFileInfo(path).absolutePath());
}

// The folder is remembered as soon as the file reads, even when appending fails later. The view is
// reloaded and an empty list dropped before the append warning is shown.
void FrameTransformList::importFile(const QString& caption, const QString& tag)
{
    const QString path = askFile(false, caption, QString());
    if (path.isEmpty())
        return;
    QDomDocument document;
    QVector<CTransformDetails> transforms;
    QString error;
    if (!readDetailsDocument(path, document, &error) || !readTransforms(document, path, tag, transforms, error)) {
        warn(error);
        return;
    }
    m_settings.setValue(LastFolderKey, QFileInfo(path).absolutePath());
    const bool appended = appendTransforms(transforms, error);
    reload();
    selectLastOrDropList();
    updateButtons();
    if (!appended)
        warn(error);
}

// The list is created inside the savepoint, so it shares the rollback of the transforms. New
// transforms are numbered after the existing rows, e.g. with 2 rows and 3 imported they get 3, 4
// and 5. On failure the earlier m_listKey is restored so a key taken inside the unreleased
// savepoint is not kept; a text from InsertDetails is kept, else WriteError is used.
bool FrameTransformList::appendTransforms(const QVector<CTransformDetails>& transforms, QString& error)
{
    const int listKey = m_listKey;
    CSavepoint savepoint(QStringLiteral("FrameTransformList_Import_"));
    bool appended = savepoint.isActive() && createList();
    for (int i = 0; appended && i < transforms.size(); ++i)
        appended = DialogTransformEditor::InsertDetails(transforms.at(i), m_listKey, m_items.size() + i + 1, &error)
            != NoValue;
    if (appended && savepoint.release())
        return true;
    m_listKey = listKey;
    if (error.isEmpty())
        error = WriteError;
    return false;
}

void FrameTransformList::warn(const QString& text)
{
    prompt().warning(this, QStringLiteral("Предупреждение"), text);
}
