/*
 * Lists in a tree the datum shifts and transform lists that one owner record holds, and lets the
 * user add, edit, delete, import and export them through their own editors and storage. setOwner
 * picks the kinds that the owner's table allows and reloads m_items from the database. showSorted
 * then sorts the items by name and fillTree rebuilds the tree from them, so a tree row's index is
 * its item's index in m_items, which currentRow relies on. Each slot acts on the database first
 * and changes m_items only when that step succeeds. reassignOwner and slotDeleteAll work item by
 * item inside a savepoint and stop at the first failure.
 */
#include "frameextra.h"

#include "ui_frameextra.h"

#include "dialogtransformlisteditor.h"
#include "frametransformlist.h"

#include "browser/dependencycollector.h"
#include "browser/dialoglistselector.h"
#include "browser/prompt.h"
#include "database/codetablesaxes.h"
#include "database/failure.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "editors/datum/dialogdatumshifteditor.h"
#include "records/detailsdocument.h"
#include "records/ownedlist.h"
#include "records/recordstorage.h"
#include "records/transformlistdetails.h"
#include "records/transformliststorage.h"

#include <QDomDocument>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

const QString kWarningTitle = QStringLiteral("Предупреждение");
const QString kListTag = QStringLiteral("transformlist");
const QString kFileFilter = QStringLiteral("*.xml");

bool isShift(const FrameExtra::Item& item)
{
    // An item's kind is known only by its table name, so any table other than the datum shift
    // table is handled as a transform list.
    return item.table == tableName(TableDatumShift);
}

// The rows of the statement as items of the table.
void appendItems(const QString& statement, const QVariantList& values, int tableId, QVector<FrameExtra::Item>& items)
{
    QSqlQuery query;
    // A failed query adds no items and reports nothing, so the caller simply sees fewer rows.
    if (!execQuery(query, statement, values))
        return;
    while (query.next()) {
        const QSqlRecord row = query.record();
        FrameExtra::Item item;
        // The key is read from the table's own key column and is NoValue when the row has none.
        item.key = RecordStorage::number(row, keyColumnName(tableId), NoValue);
        item.table = tableName(tableId);
        item.name = RecordStorage::text(row, QStringLiteral("name"));
        item.description = RecordStorage::text(row, QStringLiteral("description"));
        items.append(item);
    }
}

bool deleteItem(const FrameExtra::Item& item)
{
    if (isShift(item))
        return DialogDatumShiftEditor::Delete(item.key, QString());
    return FrameTransformList::Delete(item.key);
}

// True when no datum takes the shift as its shift to WGS 84; otherwise they are listed, or the
// failure to collect them is warned.
bool shiftIsFree(int key)
{
    QVector<DependencyItem> users;
    // Only the datum table's datum_shift column is searched, so datums are the only users that are
    // checked.
    if (!collectDependencies({{TableDatum, {QStringLiteral("datum_shift")}, QStringLiteral("Датум")}}, key, users)) {
        // A failed collection counts as in use, so the shift is kept.
        prompt().warning(nullptr, kWarningTitle, QStringLiteral("Не удалось проверить зависимости записи"));
        return false;
    }
    DialogDependencies::execute(users);
    return users.isEmpty();
}

// Why the item cannot join its list at the owner: it has no identifier, or another record there
// has it. A row that does not read is left to the update, which then fails.
QString identifierTakenAt(const FrameExtra::Item& item, int ownerKey, const QString& ownerTable)
{
    QSqlRecord row;
    if (!RecordStorage::readRow(isShift(item) ? TableDatumShift : TableTransformList, item.key, row))
        return QString();
    // Shifts are checked among the new owner's datum shifts, and lists among that owner's lists
    // with the current owner table and the row's own scope.
    const COwnedList list
        = isShift(item) ? COwnedList::datumShifts(ownerKey)
                        : COwnedList::ofTransformList(ownerKey, ownerTable, RecordStorage::number(row, "scope"));
    // The item's own key is passed as the row being moved.
    return list.identifierFault(RecordStorage::text(row, "identifier"), RecordStorage::text(row, "name"), item.key);
}

// Points the item at the owner key; false when its row is not updated.
bool reassignItem(const FrameExtra::Item& item, int ownerKey)
{
    // item.key serves as the rowid; shifts hang on their datum column and lists on owner, whose
    // owner_table is left unchanged.
    const QString column = isShift(item) ? QStringLiteral("datum") : QStringLiteral("owner");
    QSqlQuery query;
    return execQuery(query, QString("UPDATE %1 SET %2=?, last_use=? WHERE rowid=?;").arg(item.table, column),
                     {ownerKey, RecordStorage::now(), item.key})
        && query.numRowsAffected() > 0;
}

} // namespace

FrameExtra::FrameExtra(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::FrameExtra)
{
    ui->setupUi(this);
    ui->treeExtra->setHeaderLabels({QStringLiteral("Тип"), QStringLiteral("Имя"), QStringLiteral("Описание")});
    connect(ui->buttonAdd, &QPushButton::clicked, this, &FrameExtra::slotAdd);
    connect(ui->buttonEdit, &QPushButton::clicked, this, &FrameExtra::slotEdit);
    connect(ui->buttonDelete, &QPushButton::clicked, this, &FrameExtra::slotDelete);
    connect(ui->buttonDeleteAll, &QPushButton::clicked, this, &FrameExtra::slotDeleteAll);
    // With no rows yet, only adding is enabled.
    updateButtons();
}

FrameExtra::~FrameExtra()
{
    delete ui;
}

void FrameExtra::setOwner(int ownerKey, const QString& ownerTable)
{
    m_ownerKey = ownerKey;
    m_ownerTable = ownerTable;
    m_kinds.clear();
    // Any other owner table leaves m_kinds empty, so nothing is loaded and slotAdd adds nothing.
    if (ownerTable == tableName(TableDatum))
        m_kinds = {TransformListPairwise, TransformListHorizontal, TransformListVertical};
    else if (ownerTable == tableName(TableCoordSys) || ownerTable == tableName(TableVertCoordSys))
        m_kinds = {TransformListSequence};
    reload();
    // An empty table name matches no item, so the first row becomes current.
    showSorted(QString(), NoValue);
}

bool FrameExtra::reassignOwner(int ownerKey, QString* reason)
{
    // An unchanged key writes no rows.
    if (ownerKey == m_ownerKey)
        return true;
    return RecordStorage::runInSavepoint(QStringLiteral("FrameExtra_Reassign"), reason, [this, ownerKey, reason] {
        // all_of stops at the first item that fails, so later items are not touched, and the false
        // result goes to runInSavepoint with the reason set when it was an identifier clash.
        return std::all_of(m_items.cbegin(), m_items.cend(), [this, ownerKey, reason](const Item& item) {
            // The clash is checked with the present owner table and the new key, since only the
            // key changes.
            const QString taken = identifierTakenAt(item, ownerKey, m_ownerTable);
            if (!taken.isEmpty())
                return failWith(reason, taken);
            return reassignItem(item, ownerKey);
        });
    });
}

int FrameExtra::itemCount() const
{
    return m_items.size();
}

const QVector<FrameExtra::Item>& FrameExtra::items() const
{
    return m_items;
}

void FrameExtra::reload()
{
    m_items.clear();
    // An owner that is not yet stored holds nothing, so the list stays empty.
    if (m_ownerKey == NoValue)
        return;
    // One list query serves every list kind, because it filters only by owner and owner table, not
    // by scope.
    const bool lists = std::any_of(m_kinds.cbegin(), m_kinds.cend(), [](int kind) {
        return kind == TransformListSequence || kind == TransformListHorizontal || kind == TransformListVertical;
    });
    if (lists)
        appendItems(QString("SELECT * FROM %1 WHERE owner=? AND owner_table=? ORDER BY name;")
                        .arg(tableName(TableTransformList)),
                    {m_ownerKey, m_ownerTable}, TableTransformList, m_items);
    // For a datum both queries run: lists come first, and the stable sort in showSorted keeps them
    // first among equal names.
    if (m_kinds.contains(TransformListPairwise))
        appendItems(QString("SELECT * FROM %1 WHERE datum=? ORDER BY name;").arg(tableName(TableDatumShift)),
                    {m_ownerKey}, TableDatumShift, m_items);
}

void FrameExtra::fillTree(const QString& table, int key)
{
    ui->treeExtra->clear();
    for (const Item& item : qAsConst(m_items))
        new QTreeWidgetItem(ui->treeExtra, {item.table, item.name, item.description});
    const auto found = std::find_if(m_items.cbegin(), m_items.cend(),
                                    [&](const Item& item) { return item.table == table && item.key == key; });
    // When no item matches, row 0 is used; with no items topLevelItem(0) is null and no row
    // becomes current.
    const int row = found == m_items.cend() ? 0 : int(found - m_items.cbegin());
    ui->treeExtra->setCurrentItem(ui->treeExtra->topLevelItem(row));
    updateButtons();
}

bool FrameExtra::refreshItem(Item& item)
{
    QSqlQuery query;
    // The item key is used as the rowid, as in reassignItem, and a missing row makes query.next()
    // false.
    if (!execQuery(query, QString("SELECT name, description FROM %1 WHERE rowid=?;").arg(item.table), {item.key})
        || !query.next())
        return false;
    item.name = query.value(0).toString();
    item.description = query.value(1).toString();
    return true;
}

void FrameExtra::updateButtons()
{
    const bool listed = ui->treeExtra->topLevelItemCount() > 0;
    ui->buttonAdd->setEnabled(true);
    ui->buttonEdit->setEnabled(listed);
    ui->buttonDelete->setEnabled(listed);
    ui->buttonDeleteAll->setEnabled(listed);
}

void FrameExtra::showSorted(const QString& table, int key)
{
    // The sort is stable, so items with equal names keep their order in m_items.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
    fillTree(table, key);
}

int FrameExtra::currentRow() const
{
    const int row = ui->treeExtra->indexOfTopLevelItem(ui->treeExtra->currentItem());
    // indexOfTopLevelItem gives -1 when no item is current, and a row past m_items gives -1 as
    // well.
    return row < m_items.size() ? row : -1;
}

void FrameExtra::slotAdd()
{
    int kind = 0;
    // A datum owner is asked which of its kinds to add, while a coordinate system owner adds a
    // sequence list without a question.
    if (m_ownerTable == tableName(TableDatum))
        kind = askDatumKind();
    else if (m_kinds.contains(TransformListSequence))
        kind = TransformListSequence;
    // Nothing is added when no kind was chosen or the owner table allows none.
    if (kind == 0)
        return;
    Item item;
    item.key = createOfKind(kind, item.table);
    if (item.key == NoValue)
        return;
    // A record that does not read back is still listed, with an empty name and description.
    refreshItem(item);
    m_items.append(item);
    showSorted(item.table, item.key);
}

void FrameExtra::slotEdit()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A copy is edited, so m_items changes only after both the editor and the re-read succeed.
    Item item = m_items.at(row);
    const bool edited
        = isShift(item) ? DialogDatumShiftEditor::Edit(item.key, true) : DialogTransformListEditor::Edit(item.key);
    if (!edited || !refreshItem(item))
        return;
    m_items[row] = item;
    // The name may have changed, so the items are sorted again and the edited one is kept current.
    showSorted(item.table, item.key);
}

void FrameExtra::slotDelete()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const Item item = m_items.at(row);
    // A shift that a datum uses is kept, while lists get no such check here.
    if (isShift(item) && !shiftIsFree(item.key))
        return;
    if (!deleteItem(item)) {
        warn(QStringLiteral("Не удалось удалить «%1»").arg(item.name));
        return;
    }
    m_items.remove(row);
    if (m_items.isEmpty()) {
        fillTree();
        return;
    }
    // The row above the deleted one becomes current, or the new first row when row 0 went; for
    // example, deleting row 3 of 5 selects row 2, and deleting row 0 selects the old row 1, now
    // row 0.
    const Item& next = m_items.at(std::max(row - 1, 0));
    // No re-sort is needed, because removing an item keeps the rest in name order.
    fillTree(next.table, next.key);
}

void FrameExtra::slotDeleteAll()
{
    // Every shift is checked before anything is deleted, so one shift in use leaves all items in
    // place.
    for (const Item& item : qAsConst(m_items)) {
        if (isShift(item) && !shiftIsFree(item.key))
            return;
    }
    const bool deleted = RecordStorage::runInSavepoint(QStringLiteral("FrameExtra_DeleteAll"), nullptr, [this] {
        // all_of stops at the first failed deletion, and its false result goes to the savepoint.
        return std::all_of(m_items.cbegin(), m_items.cend(), deleteItem);
    });
    // On failure m_items and the tree stay as they were.
    if (!deleted) {
        warn(QStringLiteral("Не удалось удалить дополнительные преобразования"));
        return;
    }
    m_items.clear();
    fillTree();
}

void FrameExtra::slotExport()
{
    const int row = currentRow();
    // Only transform lists are exported, so a shift row or no current row does nothing.
    if (row < 0 || isShift(m_items.at(row)))
        return;
    CTransformListDetails list;
    if (!FrameTransformList::ReadDetails(m_items.at(row).key, list)) {
        warn(QStringLiteral("Ошибка при экспорте в XML"));
        return;
    }
    const QString path = prompt().getSaveFileName(this, QStringLiteral("Экспорт в XML"), QString(), kFileFilter,
                                                  QString(), QFileDialog::DontUseNativeDialog);
    QString error;
    // An empty path means the save dialog was cancelled, and nothing is written.
    if (!path.isEmpty() && !writeDetailsDocument(path, list, kListTag, &error))
        warn(error);
}

void FrameExtra::slotImport()
{
    const QString path = prompt().getOpenFileName(this, QStringLiteral("Загрузить XML"), QString(), kFileFilter,
                                                  QString(), QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    QDomDocument document;
    QString error;
    if (!readDetailsDocument(path, document, &error)) {
        warn(error);
        return;
    }
    int lists = 0;
    Item last;
    // Only elements directly under the document with the list tag are read, and each one is
    // imported on its own.
    for (QDomElement element = document.firstChildElement(kListTag); !element.isNull();
         element = element.nextSiblingElement(kListTag)) {
        // The count rises before the import, so an element that fails to import still counts and
        // suppresses the warning about a file without lists.
        ++lists;
        importList(element, path, last);
    }
    if (lists == 0) {
        warn(QStringLiteral("В файле %1 нет наборов преобразований").arg(path));
        return;
    }
    // last holds the last imported item; when none imported, it has NoValue and an empty table, so
    // the first row becomes current.
    showSorted(last.table, last.key);
}

void FrameExtra::importList(const QDomElement& element, const QString& path, Item& item)
{
    CTransformListDetails list;
    QString error;
    if (!list.readXml(element, error)) {
        warn(QStringLiteral("Набор преобразований из файла %1 не прочитан\n%2").arg(path, error));
        return;
    }
    // The list is stored under this frame's owner and owner table.
    const int key = TransformListStorage::InsertDetails(list, m_ownerKey, m_ownerTable, &error);
    if (key == NoValue) {
        prompt().warning(this, QStringLiteral("Failed!"), path + QStringLiteral("\n") + error);
        return;
    }
    // The name and description start empty, and refreshItem reads them from the stored row.
    item = Item{key, tableName(TableTransformList), QString(), QString()};
    refreshItem(item);
    m_items.append(item);
}

int FrameExtra::askDatumKind() const
{
    QMap<int, QString> kinds;
    // QMap orders the choices by kind value.
    for (const int kind : m_kinds)
        kinds.insert(kind, transformListScopeTitle(kind));
    int kind = 0;
    assignTransformListScope(kind, DialogListSelector::select(kinds, 0, NoValue));
    return kind;
}

int FrameExtra::createOfKind(int kind, QString& table)
{
    if (kind == TransformListPairwise) {
        table = tableName(TableDatumShift);
        // The owner key goes to the shift as its datum, because a datum shift has no owner table.
        return DialogDatumShiftEditor::Create(true, m_ownerKey);
    }
    table = tableName(TableTransformList);
    // A sequence list is created with scope 0, which the list editor stores as NULL, while
    // horizontal and vertical lists pass their kind as the scope.
    return DialogTransformListEditor::Create(m_ownerTable, m_ownerKey, kind == TransformListSequence ? 0 : kind);
}

void FrameExtra::warn(const QString& text)
{
    prompt().warning(this, kWarningTitle, text);
}
