/*
 * Edits one datum record: its name and description, an ellipsoid and a shift to WGS 84 chosen from
 * pickers, EPSG and MapInfo codes, and extra transforms. The picker slots keep m_ellipsoid and
 * m_datumShift at NoValue whenever the picker does not accept a key, and save refuses either being
 * NoValue. Save writes a fixed list of eight values through handwritten insert and update
 * statements. Erase refuses while coordinate systems or other datums depend on the datum.
 * Otherwise, inside a savepoint, it removes the datum's shifts, its owned transform lists and then
 * the row.
 */
#include "dialogdatumeditor.h"

#include "ui_dialogdatumeditor.h"

#include "browser/dependencycollector.h"
#include "browser/dialogdependencies.h"
#include "browser/dialogsavepoint.h"
#include "browser/editorsave.h"
#include "browser/framedatabasepicker.h"
#include "browser/frameexport.h"
#include "browser/framegeneralinfo.h"
#include "browser/guihelpers.h"
#include "browser/prompt.h"
#include "browser/screenfit.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "editors/transform/frameextra.h"
#include "records/recordstorage.h"
#include "records/transformliststorage.h"

#include <QBoxLayout>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

const QString kClassName = QStringLiteral("DialogDatumEditor");
const QString kWarningTitle = QStringLiteral("Предупреждение");

// The key of a link column; NoValue for none.
int linkKey(const QSqlRecord& row, const QString& column)
{
    // A link stored as 0 is treated the same as no link.
    const int key = RecordStorage::link(row, column);
    return key == 0 ? NoValue : key;
}

void showCode(FrameExport& frame, int destination, const QString& code, bool& shown)
{
    // An empty code leaves both the frame and shown untouched. shown is only ever set to true, so
    // the caller can gather the result over several calls.
    if (code.isEmpty())
        return;
    frame.setCode(destination, code.toInt());
    shown = true;
}

// The other datums that use a shift the datum owns, or own the datum's shift to WGS 84.
bool collectDatums(int key, QVector<DependencyItem>& items)
{
    const QString datum = tableName(TableDatum);
    const QString datumKey = keyColumnName(TableDatum);
    const QString shift = tableName(TableDatumShift);
    const QString shiftKey = keyColumnName(TableDatumShift);
    // All three placeholders take the datum's key. The first branch finds other datums whose shift
    // is owned by this datum. The second finds other datums that own the shift this datum uses.
    const QString statement
        = QString("SELECT name, description FROM %1 WHERE %2<>? AND (datum_shift IN (SELECT %3 FROM %4 WHERE datum=?)"
                  " OR %2 IN (SELECT datum FROM %4 WHERE %3 IN (SELECT datum_shift FROM %1 WHERE %2=?)))"
                  " ORDER BY name;")
              .arg(datum, datumKey, shiftKey, shift);
    QSqlQuery query;
    // A failed query returns false, which CollectDependents turns into -1.
    if (!execQuery(query, statement, {key, key, key}))
        return false;
    while (query.next()) {
        DependencyItem item;
        item.typeTitle = QStringLiteral("Датум");
        item.name = query.value(0).toString();
        item.description = query.value(1).toString();
        item.tableId = TableDatum;
        item.tableName = datum;
        item.key = key;
        items.append(item);
    }
    return true;
}

// Deletes the datum's shift to WGS 84 unless another datum uses it.
bool deleteWgs84Shift(int shiftKey, int datumKey)
{
    // A datum without a shift has nothing to delete, which counts as success.
    if (shiftKey == NoValue)
        return true;
    QSqlQuery query;
    const QString count = QString("SELECT COUNT(*) FROM %1 WHERE datum_shift=? AND %2<>?;")
                              .arg(tableName(TableDatum), keyColumnName(TableDatum));
    // A failed count, or one returning no row, aborts the erase.
    if (!execQuery(query, count, {shiftKey, datumKey}) || !query.next())
        return false;
    // The shift is kept when any other datum still links it.
    if (query.value(0).toInt() > 0)
        return true;
    return RecordStorage::exec(
        QString("DELETE FROM %1 WHERE %2=?;").arg(tableName(TableDatumShift), keyColumnName(TableDatumShift)),
        {shiftKey});
}

bool deleteOwnedLists(int datumKey)
{
    QVector<int> lists;
    if (!RecordStorage::selectKeys(QString("SELECT %1 FROM %2 WHERE owner=? AND owner_table=?;")
                                       .arg(keyColumnName(TableTransformList), tableName(TableTransformList)),
                                   {datumKey, tableName(TableDatum)}, lists))
        return false;
    // std::all_of stops at the first list whose delete fails and then reports false.
    return std::all_of(lists.cbegin(), lists.cend(), TransformListStorage::Delete);
}

bool eraseDatum(int key)
{
    QSqlRecord row;
    // The row is read first because its datum_shift is needed. Then come, in order, the shift to
    // WGS 84, every shift whose datum is this one, and the owned transform lists. Any failure
    // stops the chain before the datum row is touched.
    if (!RecordStorage::readRow(TableDatum, key, row) || !deleteWgs84Shift(linkKey(row, "datum_shift"), key)
        || !RecordStorage::exec(QString("DELETE FROM %1 WHERE datum=?;").arg(tableName(TableDatumShift)), {key})
        || !deleteOwnedLists(key))
        return false;
    QSqlQuery query;
    return execQuery(query,
                     QString("DELETE FROM %1 WHERE %2=?;").arg(tableName(TableDatum), keyColumnName(TableDatum)),
                     {key})
        && query.numRowsAffected() > 0;
}

} // namespace

DialogDatumEditor::DialogDatumEditor(int key, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::DialogDatumEditor)
    , m_key(key)
{
    ui->setupUi(this);
    setupFrames();
    if (m_key == NoValue)
        clear();
    else
        load();
    connect(ui->buttonSave, &QPushButton::clicked, this, &DialogDatumEditor::slotSave);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &DialogDatumEditor::slotCancel);
    connect(m_ellipsoidPicker, &FrameDatabasePicker::picked, this, &DialogDatumEditor::slotSelectEllipsoid);
    // Clearing a picker passes NoValue, so the held key is dropped as well.
    connect(m_ellipsoidPicker, &FrameDatabasePicker::cleared, this, [this] { slotSelectEllipsoid(NoValue); });
    connect(m_datumShiftPicker, &FrameDatabasePicker::picked, this, &DialogDatumEditor::slotSelectDatumShift);
    connect(m_datumShiftPicker, &FrameDatabasePicker::cleared, this, [this] { slotSelectDatumShift(NoValue); });
    connect(ui->checkboxShowExtra, &QCheckBox::stateChanged, this, &DialogDatumEditor::slotShowExtraStateChanged);
    connect(ui->checkboxShowExport, &QCheckBox::stateChanged, this, &DialogDatumEditor::slotShowExportStateChanged);
    keepOnScreen(this);
}

DialogDatumEditor::~DialogDatumEditor()
{
    delete ui;
}

int DialogDatumEditor::Create()
{
    int key = NoValue;
    DialogSavepoint::execDialog<DialogDatumEditor>(
        kClassName, QStringLiteral("Create"), [] { return new DialogDatumEditor(NoValue); },
        [&key](DialogDatumEditor& editor) { key = editor.key(); });
    return key;
}

bool DialogDatumEditor::Edit(int key)
{
    return DialogSavepoint::execDialog<DialogDatumEditor>(kClassName, QStringLiteral("Edit"),
                                                          [key] { return new DialogDatumEditor(key); });
}

bool DialogDatumEditor::Erase(int key)
{
    QVector<DependencyItem> items;
    // A negative count means the dependency queries failed. The user is warned and nothing is
    // erased.
    if (CollectDependents(key, items) < 0) {
        prompt().warning(nullptr, kWarningTitle, QStringLiteral("Не удалось проверить зависимости записи"));
        return false;
    }
    // Dependents are shown to the user and the erase is refused.
    if (!items.isEmpty()) {
        DialogDependencies::execute(items);
        return false;
    }
    return RecordStorage::runInSavepoint(kClassName + QStringLiteral("_Erase"), nullptr,
                                         [key] { return eraseDatum(key); });
}

int DialogDatumEditor::CollectDependents(int key, QVector<DependencyItem>& items)
{
    // items is not cleared here; coordinate systems linking the datum come first, then the datums
    // from collectDatums.
    if (!collectDependencies({{TableCoordSys, {QStringLiteral("datum")}, QStringLiteral("Система координат")}}, key,
                             items)
        || !collectDatums(key, items))
        return -1;
    return items.size();
}

int DialogDatumEditor::key() const
{
    return m_key;
}

void DialogDatumEditor::setupFrames()
{
    m_generalInfo = new FrameGeneralInfo(TableDatum, true, false, this);
    ui->frameGeneralInfoContainer->layout()->addWidget(m_generalInfo);
    m_ellipsoidPicker
        = new FrameDatabasePicker(TableEllipsoid, QStringLiteral("Эллипсоид"), QBoxLayout::TopToBottom, this);
    ui->layoutEllipsoid->addWidget(m_ellipsoidPicker);
    m_datumShiftPicker
        = new FrameDatabasePicker(TableDatumShift, QStringLiteral("Пересчет в WGS 84"), QBoxLayout::TopToBottom, this);
    ui->layoutDatumShift->addWidget(m_datumShiftPicker);
    m_export = new FrameExport(this);
    m_export->setDestinationsEpsgMapInfo(TableEpsgDatum, TableMapInfoDatum);
    ui->layoutExport->addWidget(m_export);
    m_extra = new FrameExtra(this);
    ui->layoutExtra->addWidget(m_extra);
    // m_key is NoValue for a new datum. slotSave moves the extra transforms to the saved key.
    m_extra->setOwner(m_key, tableName(TableDatum));
    // Both panels start hidden. The slots are called directly because the checkboxes are not
    // connected until the constructor's end.
    ui->checkboxShowExport->setChecked(false);
    slotShowExportStateChanged(Qt::Unchecked);
    ui->checkboxShowExtra->setChecked(false);
    slotShowExtraStateChanged(Qt::Unchecked);
}

void DialogDatumEditor::clear()
{
    m_generalInfo->clear();
    slotSelectEllipsoid(NoValue);
    slotSelectDatumShift(NoValue);
    m_export->clear();
}

void DialogDatumEditor::load()
{
    clear();
    QSqlRecord row;
    // An unreadable row leaves the form cleared.
    if (!RecordStorage::readRow(TableDatum, m_key, row))
        return;
    m_generalInfo->setName(RecordStorage::text(row, "name"));
    m_generalInfo->setDescription(RecordStorage::text(row, "description"));
    m_generalInfo->setShortName(RecordStorage::text(row, "short_name"));
    slotSelectEllipsoid(linkKey(row, "ellipsoid"));
    slotSelectDatumShift(linkKey(row, "datum_shift"));
    // The extra panel opens on load only when the datum already has extra transforms.
    if (m_extra->itemCount() > 0) {
        ui->checkboxShowExtra->setChecked(true);
        slotShowExtraStateChanged(Qt::Checked);
    }
    // The export panel opens when either the EPSG or the MapInfo code is stored.
    bool codes = false;
    showCode(*m_export, ExportEpsg, RecordStorage::text(row, "epsg"), codes);
    showCode(*m_export, ExportMapInfo, RecordStorage::text(row, "mapinfo"), codes);
    if (codes) {
        ui->checkboxShowExport->setChecked(true);
        slotShowExportStateChanged(Qt::Checked);
    }
}

bool DialogDatumEditor::save()
{
    // A record deleted meanwhile (say, from the extra frame) is no longer held.
    slotSelectEllipsoid(m_ellipsoid);
    slotSelectDatumShift(m_datumShift);
    CEditorSave editorSave;
    editorSave.checkName = nameCheckOf(*m_generalInfo);
    editorSave.checks = {[this] {
                             return m_ellipsoid == NoValue ? QStringLiteral("Необходимо задать эллипсоид") : QString();
                         },
                         [this] {
                             return m_datumShift == NoValue
                                 ? QStringLiteral("Необходимо задать параметры преобразования датума")
                                 : QString();
                         }};
    // The order matches the placeholders of both statements; the update adds the key for rowid
    // last. The ellipsoid and shift are written without linkValue, since the checks have ruled out
    // NoValue.
    const QVariantList row{m_generalInfo->name(),
                           m_generalInfo->description(),
                           m_generalInfo->shortName(),
                           m_datumShift,
                           m_ellipsoid,
                           RecordStorage::linkValue(m_export->code(ExportEpsg)),
                           RecordStorage::linkValue(m_export->code(ExportMapInfo)),
                           RecordStorage::now()};
    editorSave.update = [&row](int key) {
        return CSqlStatement{QString("UPDATE %1 SET name=?, description=?, short_name=?, datum_shift=?, ellipsoid=?,"
                                     " epsg=?, mapinfo=?, last_use=? WHERE rowid=?;")
                                 .arg(tableName(TableDatum)),
                             row + QVariantList{key}};
    };
    editorSave.insert = [&row] {
        return CSqlStatement{QString("INSERT INTO %1 (name, description, short_name, datum_shift, ellipsoid, epsg,"
                                     " mapinfo, last_use) VALUES (?, ?, ?, ?, ?, ?, ?, ?);")
                                 .arg(tableName(TableDatum)),
                             row};
    };
    return saveRecord(this, editorSave, m_key);
}

void DialogDatumEditor::slotSave()
{
    // save must succeed first, so that a new datum's key exists before the extra transforms are
    // re-owned. On failure the dialog stays open.
    if (!save())
        return;
    QString reason;
    if (!m_extra->reassignOwner(m_key, &reason)) {
        const QString failure = QStringLiteral("Ошибка записи в базу данных: дополнительные преобразования"
                                               " не привязаны к датуму");
        prompt().warning(this, kWarningTitle, withReason(failure, reason));
        return;
    }
    accept();
}

void DialogDatumEditor::slotCancel()
{
    reject();
}

void DialogDatumEditor::slotSelectEllipsoid(int key)
{
    // When the picker does not accept the key, the held key becomes NoValue, which the save check
    // then reports.
    m_ellipsoid = m_ellipsoidPicker->setKey(key) ? key : NoValue;
}

void DialogDatumEditor::slotSelectDatumShift(int key)
{
    m_datumShift = m_datumShiftPicker->setKey(key) ? key : NoValue;
}

void DialogDatumEditor::slotShowExtraStateChanged(int)
{
    const bool shown = ui->checkboxShowExtra->isChecked();
    ui->frameExtra->setVisible(shown);
    // The placeholder fills the space while the extra frame is hidden, and is hidden while the
    // extra frame shows.
    ui->framePlaceHolder->setVisible(!shown);
    fitToScreen(this);
}

void DialogDatumEditor::slotShowExportStateChanged(int)
{
    ui->frameExport->setVisible(ui->checkboxShowExport->isChecked());
    fitToScreen(this);
}
