/*
 * Edits one transform list's name, description and identifier, while an embedded
 * FrameTransformList edits its transforms, and saves the row through saveRecord. The static Create
 * and Edit run the dialog through DialogSavepoint::execDialog, and Create gives a new list its
 * owner, owner table and scope before it shows. The embedded frame may report a list key other
 * than the one loaded, or none, so save asks it for the current key. When that key differs from
 * the loaded one, coordinate systems and vertical coordinate systems that used the old key are
 * repointed to it. m_key holds the last saved key, and key() gives it to Create.
 */
#include "dialogtransformlisteditor.h"
#include "ui_dialogtransformlisteditor.h"

#include "frametransformlist.h"

#include "browser/dialogsavepoint.h"
#include "browser/framegeneralinfo.h"
#include "browser/guihelpers.h"
#include "browser/screenfit.h"
#include "database/codetablesaxes.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "records/abstractdetails.h"
#include "records/ownedlist.h"
#include "records/recordstorage.h"

#include <QSqlQuery>

DialogTransformListEditor::DialogTransformListEditor(int key, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogTransformListEditor)
    , m_key(key)
{
    ui->setupUi(this);
    // The frames must exist before load or clear runs, because both fill them.
    createFrames();
    // A NoValue key means a new list: no row is read and the frames start empty.
    if (m_key == NoValue)
        clear();
    else
        load();
    connect(ui->buttonSave, &QPushButton::clicked, this, &DialogTransformListEditor::slotSave);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &DialogTransformListEditor::slotCancel);
    keepOnScreen(this);
}

DialogTransformListEditor::~DialogTransformListEditor()
{
    delete ui;
}

int DialogTransformListEditor::Create(const QString& ownerTable, int owner, int scope)
{
    int key = NoValue;
    // key stays NoValue unless the result callback runs, so a cancelled dialog returns NoValue.
    DialogSavepoint::execDialog<DialogTransformListEditor>(
        QStringLiteral("DialogTransformListEditor"), QStringLiteral("Create"),
        [&ownerTable, owner, scope] {
            auto* dialog = new DialogTransformListEditor(NoValue);
            // Owner and scope are held here, and save writes them only to a row other than m_key,
            // which for a new list is any row.
            dialog->setNewListOwner(ownerTable, owner, scope);
            return dialog;
        },
        [&key](DialogTransformListEditor& dialog) { key = dialog.key(); });
    return key;
}

bool DialogTransformListEditor::Edit(int key)
{
    return DialogSavepoint::execDialog<DialogTransformListEditor>(
        QStringLiteral("DialogTransformListEditor"), QStringLiteral("Edit"),
        [key] { return new DialogTransformListEditor(key); });
}

bool DialogTransformListEditor::SetOwner(int key, const QString& ownerTable, int owner)
{
    QSqlQuery query;
    // The result is true only when exactly one row took the owner, so an unknown key gives false.
    return execQuery(query,
                     QString("UPDATE %1 SET  owner       =  ? ,     owner_table = ?,     last_use    =  ?  WHERE %2=?;")
                         .arg(tableName(TableTransformList), keyColumnName(TableTransformList)),
                     {RecordStorage::linkValue(owner), sqlTextOrNull(ownerTable), RecordStorage::now(), key})
        && query.numRowsAffected() == 1;
}

int DialogTransformListEditor::key() const
{
    return m_key;
}

void DialogTransformListEditor::setNewListOwner(const QString& ownerTable, int owner, int scope)
{
    m_ownerTable = ownerTable;
    m_owner = owner;
    setTransformListScope(m_scope, scope);
}

void DialogTransformListEditor::clear()
{
    m_generalInfo->clear();
    // The list row is dropped only after every item was deleted, and only when it is then empty.
    if (m_transformList->deleteAllItems())
        m_transformList->deleteListIfEmpty();
}

void DialogTransformListEditor::slotSave()
{
    if (save())
        accept();
}

void DialogTransformListEditor::slotCancel()
{
    reject();
}

void DialogTransformListEditor::createFrames()
{
    m_generalInfo = new FrameGeneralInfo(TableTransformList, true, true, this);
    ui->layoutGeneralInfo->addWidget(m_generalInfo);
    m_transformList = new FrameTransformList(this, false);
    ui->layoutParameters->addWidget(m_transformList);
}

void DialogTransformListEditor::load()
{
    QSqlRecord row;
    // An unreadable row leaves m_loaded false, which save uses to tell a list that never loaded
    // from one emptied while the dialog was open.
    if (!RecordStorage::readRow(TableTransformList, m_key, row))
        return;
    m_loaded = true;
    m_generalInfo->setName(RecordStorage::text(row, QStringLiteral("name")));
    m_generalInfo->setDescription(RecordStorage::text(row, QStringLiteral("description")));
    ui->editID->setText(RecordStorage::text(row, QStringLiteral("identifier")).trimmed());
    m_transformList->setTransformList(m_key);
    setTransformListScope(m_scope, RecordStorage::number(row, QStringLiteral("scope")));
    const int owner = RecordStorage::link(row, QStringLiteral("owner"));
    // A stored link of 0 is held as NoValue, the same value a new dialog's list without an owner
    // has.
    m_owner = owner == 0 ? int(NoValue) : owner;
    m_ownerTable = RecordStorage::text(row, QStringLiteral("owner_table"));
}

bool DialogTransformListEditor::save()
{
    // The row to write is the frame's current list key, not m_key, since the frame may have
    // changed which row holds the list.
    int rowKey = m_transformList->listKey();
    if (rowKey == NoValue && m_key != NoValue) {
        // The stored list went with its last transform: nothing is left to fill in.
        if (m_loaded)
            return repointUsers(NoValue);
        // A list that was gone before the dialog opened: its update matches no row and fails.
        rowKey = m_key;
    }
    CEditorSave save;
    save.checkName = nameCheckOf(*m_generalInfo);
    // The identifier must be filled, and it must be free among the lists of the same owner, owner
    // table and scope, with rowKey given as the row being saved.
    save.checks = {[this] {
                       return ui->editID->text().trimmed().isEmpty() ? QStringLiteral("Необходимо задать идентификатор")
                                                                     : QString();
                   },
                   [this, rowKey] {
                       return COwnedList::ofTransformList(m_owner, m_ownerTable, m_scope)
                           .identifierTaken(ui->editID->text(), rowKey);
                   }};
    save.update = [this](int key) { return rowUpdate(key); };
    if (!saveRecord(this, save, rowKey))
        return false;
    // When the frame's row replaced the loaded one, systems still pointing at the old key follow
    // it; for example, loaded 12 and frame key 15 rewrite transform_list 12 to 15, while a new
    // list (m_key NoValue) has no users yet.
    if (m_key != NoValue && rowKey != m_key && !repointUsers(rowKey))
        return false;
    // From here key() and any later save treat the written row as the loaded one.
    m_key = rowKey;
    return true;
}

bool DialogTransformListEditor::repointUsers(int rowKey)
{
    // The loop stops at the first table whose update fails, after a warning, and an update already
    // made to an earlier table is not undone here.
    for (const int table : {TableCoordSys, TableVertCoordSys}) {
        QSqlQuery query;
        if (!execQuery(query, QString("UPDATE %1 SET transform_list=? WHERE transform_list=?;").arg(tableName(table)),
                       {RecordStorage::linkValue(rowKey), m_key})) {
            sqlWarning(query, QStringLiteral("Ошибка записи в базу данных"), this);
            return false;
        }
    }
    return true;
}

CSqlStatement DialogTransformListEditor::rowUpdate(int rowKey) const
{
    const QString table = tableName(TableTransformList);
    const QString keyColumn = keyColumnName(TableTransformList);
    const QVariantList texts{m_generalInfo->name(), m_generalInfo->description(), ui->editID->text().trimmed()};
    // The loaded row keeps its stored owner and scope, and only a row the frame made anew gets the
    // dialog's owner, owner table and scope; for example, a list created from a coordinate system
    // has scope 0, which is written as NULL.
    if (rowKey == m_key)
        return {QString("UPDATE %1 SET  name        = ?,     description = ?,     identifier  = ?,     "
                        "last_use    =  ? WHERE %2=?;")
                    .arg(table, keyColumn),
                texts + QVariantList{RecordStorage::now(), rowKey}};
    return {QString("UPDATE %1 SET  name        = ?,     description = ?,     identifier  = ?,     "
                    "owner       =  ? ,     owner_table = ?,     scope       =  ? ,     last_use    =  ?  WHERE %2=?;")
                .arg(table, keyColumn),
            texts
                + QVariantList{RecordStorage::linkValue(m_owner), sqlTextOrNull(m_ownerTable),
                               m_scope == 0 ? QVariant() : QVariant(m_scope), RecordStorage::now(), rowKey}};
}
