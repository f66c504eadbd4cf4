/*
 * Edits one datum-shift record. Molodensky, Helmert and Molodensky–Badekas parameter frames are
 * all created, and only the frame for the picked type is shown. In extra mode a pairwise frame
 * adds an identifier and role, and save checks the identifier against the owning datum's shifts.
 * Save turns the shown frame's values into a column map; rowValues fills every other parameter
 * column from the stored row or NULL, and the insert alone adds the owning datum and the favourite
 * mark. Erase refuses while any datum uses or owns the shift.
 */
#include "dialogdatumshifteditor.h"

#include "ui_dialogdatumshifteditor.h"

#include "datumshiftframeparts.h"
#include "framedatumshifthelmert.h"
#include "framedatumshiftmolodensky.h"
#include "framedatumshiftmolodenskybadekas.h"
#include "framedatumshiftpairwiseparams.h"

#include "browser/dependencycollector.h"
#include "browser/dialogdependencies.h"
#include "browser/dialogsavepoint.h"
#include "browser/editorsave.h"
#include "browser/framedatabasepicker.h"
#include "browser/frameexport.h"
#include "browser/framegeneralinfo.h"
#include "browser/prompt.h"
#include "browser/screenfit.h"
#include "database/codetablesaxes.h"
#include "database/codetablestypes.h"
#include "database/novalue.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "records/ownedlist.h"
#include "records/recordstorage.h"

#include <QBoxLayout>
#include <QSqlQuery>
#include <QSqlRecord>

using DatumShiftFrameParts::storedParameter;

namespace {

const QString kClassName = QStringLiteral("DialogDatumShiftEditor");
const QString kDatumTitle = QStringLiteral("Датум");

// The columns of the parameters, in the order of the statements.
const QStringList kParameterColumns{"tx", "ty", "tz", "rx", "ry", "rz", "dm", "px", "py", "pz",
                                    "convention", "exact", "length_unit", "angle_unit", "scale_unit"};

QVariant null()
{
    return QVariant(QVariant::Int);
}

// Shared by the Helmert and Molodensky–Badekas branches of readParameters; each numeric parameter
// goes through storedParameter.
void putSevenParams(QVariantMap& columns, const FrameDatumShiftSevenParams::Params& params)
{
    columns["tx"] = storedParameter(params.tx);
    columns["ty"] = storedParameter(params.ty);
    columns["tz"] = storedParameter(params.tz);
    columns["rx"] = storedParameter(params.rx);
    columns["ry"] = storedParameter(params.ry);
    columns["rz"] = storedParameter(params.rz);
    columns["dm"] = storedParameter(params.dm);
    columns["exact"] = int(params.exact);
    columns["length_unit"] = params.lengthUnit;
    columns["angle_unit"] = params.angleUnit;
    columns["scale_unit"] = params.scaleUnit;
}

int datumKey(const QSqlRecord& row)
{
    // A datum link stored as 0 is treated as no owner.
    const int datum = RecordStorage::link(row, "datum");
    return datum == 0 ? NoValue : datum;
}

// Appends the datum that owns the shift unless it also uses it as its shift, and so is
// listed already; false when a statement fails.
bool appendOwner(int shiftKey, QVector<DependencyItem>& items)
{
    QSqlRecord row;
    // A shift that cannot be read, or has no owning datum, adds nothing and counts as success.
    if (!RecordStorage::readRow(TableDatumShift, shiftKey, row) || datumKey(row) == NoValue)
        return true;
    QSqlQuery query;
    // IS NOT also matches a NULL datum_shift, so an owner with no shift is still listed; an owner
    // that uses this shift is left out.
    const QString statement = QString("SELECT name, description FROM %1 WHERE %2=? AND datum_shift IS NOT ?;")
                                  .arg(tableName(TableDatum), keyColumnName(TableDatum));
    if (!execQuery(query, statement, {datumKey(row), shiftKey}))
        return false;
    // No row means the owner uses this shift and is already listed.
    if (!query.next())
        return true;
    DependencyItem item;
    item.typeTitle = kDatumTitle;
    item.name = query.value(0).toString();
    item.description = query.value(1).toString();
    item.tableId = TableDatum;
    item.tableName = tableName(TableDatum);
    item.key = shiftKey;
    items.append(item);
    return true;
}

} // namespace

DialogDatumShiftEditor::DialogDatumShiftEditor(int key, bool extra, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::DialogDatumShiftEditor)
    , m_key(key)
    , m_extra(extra)
    , m_datum(NoValue)
{
    m_ui->setupUi(this);
    setupFrames();
    if (m_key == NoValue)
        clear();
    else
        load();
    connect(m_ui->buttonSave, &QPushButton::clicked, this, &DialogDatumShiftEditor::slotSave);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &DialogDatumShiftEditor::slotCancel);
    connect(m_typePicker, &FrameDatabasePicker::picked, this, &DialogDatumShiftEditor::slotSelectType);
    connect(m_ui->checkboxShowExport, &QCheckBox::stateChanged, this,
            &DialogDatumShiftEditor::slotShowExportStateChanged);
    keepOnScreen(this);
}

DialogDatumShiftEditor::~DialogDatumShiftEditor()
{
    delete m_ui;
}

int DialogDatumShiftEditor::Create(bool extra, int datum)
{
    int key = NoValue;
    DialogSavepoint::execDialog<DialogDatumShiftEditor>(
        kClassName, QStringLiteral("Create"),
        [extra, datum] {
            auto* editor = new DialogDatumShiftEditor(NoValue, extra);
            // Set after construction, since neither clear nor the dialog's setup touches m_datum;
            // insertStatement writes it as the datum column.
            editor->m_datum = datum;
            return editor;
        },
        [&key](DialogDatumShiftEditor& editor) { key = editor.m_key; });
    return key;
}

bool DialogDatumShiftEditor::Edit(int key, bool extra)
{
    return DialogSavepoint::execDialog<DialogDatumShiftEditor>(
        kClassName, QStringLiteral("Edit"), [key, extra] { return new DialogDatumShiftEditor(key, extra); });
}

bool DialogDatumShiftEditor::Erase(int key)
{
    QVector<DependencyItem> items;
    if (CollectDependents(key, items) < 0) {
        prompt().warning(nullptr, QStringLiteral("Предупреждение"),
                         QStringLiteral("Не удалось проверить зависимости записи"));
        return false;
    }
    if (!items.isEmpty()) {
        DialogDependencies::execute(items);
        return false;
    }
    // An empty table name makes Delete use the datum-shift table.
    return Delete(key, QString());
}

int DialogDatumShiftEditor::CollectDependents(int key, QVector<DependencyItem>& items)
{
    items.clear();
    if (!collectDependencies({{TableDatum, {"datum_shift"}, kDatumTitle}}, key, items) || !appendOwner(key, items))
        return -1;
    return items.size();
}

bool DialogDatumShiftEditor::Delete(int key, const QString& table)
{
    // The table may be replaced, but the key column is always the datum-shift table's.
    const QString statement = QString("DELETE FROM %1 WHERE %2=?;")
                                  .arg(table.isEmpty() ? tableName(TableDatumShift) : table,
                                       keyColumnName(TableDatumShift));
    QSqlQuery query;
    // Succeeds only when a row was actually deleted.
    return execQuery(query, statement, {key}) && query.numRowsAffected() > 0;
}

void DialogDatumShiftEditor::slotSave()
{
    // The dialog closes only after a successful save; unlike the datum editor, nothing is re-owned
    // afterwards.
    if (save())
        accept();
}

void DialogDatumShiftEditor::slotCancel()
{
    reject();
}

void DialogDatumShiftEditor::slotSelectType(int code)
{
    m_type = checkDatumShiftTypeCode(code);
    updateTypeFrame();
    fitToScreen(this);
}

void DialogDatumShiftEditor::slotShowExportStateChanged(int)
{
    m_ui->frameExport->setVisible(m_ui->checkboxShowExport->isChecked());
    fitToScreen(this);
}

void DialogDatumShiftEditor::setupFrames()
{
    m_generalInfo = new FrameGeneralInfo(TableDatumShift, true, true, this);
    m_ui->frameGeneralInfoContainer->layout()->addWidget(m_generalInfo);
    m_typePicker = new FrameDatabasePicker(TableDatumShiftType, QStringLiteral("Тип преобразования"),
                                           QBoxLayout::LeftToRight, this);
    m_ui->groupboxDatumShift->layout()->addWidget(m_typePicker);
    m_export = new FrameExport(this);
    m_export->setDestinationEpsg(TableEpsgDatumShift);
    m_ui->layoutExport->addWidget(m_export);
    m_molodensky = new FrameDatumShiftMolodensky(this);
    m_helmert = new FrameDatumShiftHelmert(this);
    m_molodenskyBadekas = new FrameDatumShiftMolodenskyBadekas(this);
    // The type picker was added to this layout first, so it sits above the three parameter frames,
    // and the stretch keeps them at the top.
    auto* parameters = static_cast<QBoxLayout*>(m_ui->groupboxDatumShift->layout());
    parameters->addWidget(m_molodensky);
    parameters->addWidget(m_helmert);
    parameters->addWidget(m_molodenskyBadekas);
    parameters->addStretch();
    // m_pairwise exists only in extra mode; the other code reaches it behind m_extra or a null
    // check.
    if (m_extra) {
        m_pairwise = new FrameDatumShiftPairwiseParams(this);
        m_ui->layoutPairwise->addWidget(m_pairwise);
    }
    updateTypeFrame();
    m_ui->checkboxShowExport->setChecked(false);
    slotShowExportStateChanged(Qt::Unchecked);
}

void DialogDatumShiftEditor::updateTypeFrame()
{
    QWidget* frame = nullptr;
    // Rotation-shift-scale and Helmert share one frame, and both Molodensky–Badekas codes share
    // another.
    if (m_type == DatumShiftMolodensky)
        frame = m_molodensky;
    else if (m_type == DatumShiftRotationShiftScale || m_type == DatumShiftHelmert)
        frame = m_helmert;
    else if (m_type == DatumShiftMolodenskyBadekasRss || m_type == DatumShiftMolodenskyBadekasHelmert)
        frame = m_molodenskyBadekas;
    // A frame reloads from m_key only when it becomes the shown frame. Switching Helmert, then
    // Molodensky, then Helmert therefore reloads stored values and drops edits, while switching
    // between the two Helmert codes keeps them.
    if (frame != m_shownFrame && frame == m_molodensky)
        m_molodensky->load(m_key);
    else if (frame != m_shownFrame && frame == m_helmert)
        m_helmert->load(m_key);
    else if (frame != m_shownFrame && frame == m_molodenskyBadekas)
        m_molodenskyBadekas->load(m_key);
    for (QWidget* each : {static_cast<QWidget*>(m_molodensky), static_cast<QWidget*>(m_helmert),
                          static_cast<QWidget*>(m_molodenskyBadekas)})
        each->setVisible(each == frame);
    // Recorded so readParameters can dispatch on the frame and the next switch can tell whether a
    // reload is needed.
    m_shownFrame = frame;
}

void DialogDatumShiftEditor::clear()
{
    m_generalInfo->clear();
    // Type 0 shows no frame, and save refuses it.
    m_type = 0;
    m_typePicker->clear();
    m_export->clear();
}

void DialogDatumShiftEditor::load()
{
    clear();
    QSqlRecord row;
    if (!RecordStorage::readRow(TableDatumShift, m_key, row))
        return;
    // Kept so unwrittenValue can fall back to stored parameters.
    m_stored = row;
    if (m_pairwise)
        m_pairwise->setPairwise(RecordStorage::text(row, "identifier").trimmed(),
                                RecordStorage::number(row, "pairwise_role"));
    m_datum = datumKey(row);
    m_generalInfo->setName(RecordStorage::text(row, "name"));
    m_generalInfo->setDescription(RecordStorage::text(row, "description"));
    m_type = checkDatumShiftTypeCode(RecordStorage::number(row, "type"));
    m_typePicker->setKey(m_type);
    updateTypeFrame();
    const QString epsg = RecordStorage::text(row, "epsg");
    // Without a stored EPSG code the export panel stays hidden.
    if (epsg.isEmpty())
        return;
    m_export->setCode(ExportEpsg, epsg.toInt());
    m_ui->checkboxShowExport->setChecked(true);
    slotShowExportStateChanged(Qt::Checked);
}

bool DialogDatumShiftEditor::save()
{
    QVariantMap parameters;
    CEditorSave editorSave;
    editorSave.checkName = nameCheckOf(*m_generalInfo);
    editorSave.checks = {[this] {
                             return m_type == 0 ? QStringLiteral("Необходимо задать тип и параметры преобразования")
                                                : QString();
                         },
                         [this, &parameters] { return readParameters(parameters); },
                         [this] {
                             // Outside extra mode both pairwise checks return an empty string and
                             // so never block the save.
                             return m_extra && m_pairwise->identifier().isEmpty()
                                 ? QStringLiteral("Необходимо задать идентификатор преобразования")
                                 : QString();
                         },
                         [this] {
                             // The identifier is checked against the shifts listed for the owning
                             // datum, with this shift's key also passed in.
                             return m_extra ? COwnedList::datumShifts(m_datum).identifierTaken(
                                                  m_pairwise->identifier(), m_key)
                                            : QString();
                         }};
    editorSave.update = [this, &parameters](int key) { return updateStatement(key, parameters); };
    editorSave.insert = [this, &parameters] { return insertStatement(parameters); };
    return saveRecord(this, editorSave, m_key);
}

QString DialogDatumShiftEditor::readParameters(QVariantMap& columns) const
{
    columns.clear();
    // The Molodensky frame writes only the three translations and the length unit; every other
    // column is filled by unwrittenValue.
    if (m_shownFrame == m_molodensky) {
        FrameDatumShiftMolodensky::Params params;
        const QString fault = m_molodensky->readParams(params);
        columns["tx"] = storedParameter(params.tx);
        columns["ty"] = storedParameter(params.ty);
        columns["tz"] = storedParameter(params.tz);
        columns["length_unit"] = params.lengthUnit;
        return fault;
    }
    if (m_shownFrame == m_helmert) {
        FrameDatumShiftHelmert::Params params;
        const QString fault = m_helmert->readParams(params);
        putSevenParams(columns, params);
        return fault;
    }
    // Any shown frame other than the Molodensky and Helmert ones ends up reading the
    // Molodensky–Badekas frame.
    FrameDatumShiftMolodenskyBadekas::Params params;
    const QString fault = m_molodenskyBadekas->readParams(params);
    putSevenParams(columns, params);
    columns["px"] = storedParameter(params.px);
    columns["py"] = storedParameter(params.py);
    columns["pz"] = storedParameter(params.pz);
    return fault;
}

void DialogDatumShiftEditor::rowValues(const QVariantMap& parameters, QStringList& columns, QVariantList& values) const
{
    columns = QStringList{"name", "description"};
    values = QVariantList{m_generalInfo->name(), m_generalInfo->description()};
    if (m_extra) {
        // A role that setPairwiseRole leaves at 0 is written as NULL.
        int role = 0;
        setPairwiseRole(role, m_pairwise->pairwiseRole());
        // These columns are added only in extra mode, so an update outside it leaves the stored
        // identifier and role unchanged.
        columns << "identifier" << "pairwise_role";
        values << m_pairwise->identifier() << (role == 0 ? null() : QVariant(role));
    }
    columns << "type";
    values << m_type;
    for (const QString& column : kParameterColumns) {
        columns << column;
        // Parameters the frame did not write fall back to unwrittenValue.
        values << parameters.value(column, unwrittenValue(column));
    }
    columns << "epsg" << "last_use";
    values << RecordStorage::linkValue(m_export->code(ExportEpsg)) << RecordStorage::now();
}

CSqlStatement DialogDatumShiftEditor::insertStatement(const QVariantMap& parameters) const
{
    CSqlStatement statement;
    QStringList columns;
    rowValues(parameters, columns, statement.values);
    // Outside extra mode a new shift gets an empty identifier and a NULL role.
    if (!m_extra) {
        columns << "identifier" << "pairwise_role";
        statement.values << QString("") << null();
    }
    columns << "datum" << "favourite";
    // The owning datum goes through linkValue, and the favourite mark starts as NULL.
    statement.values << RecordStorage::linkValue(m_datum) << null();
    return ::insertStatement(TableDatumShift, columns, statement.values);
}

// The datum, the favourite mark, and outside the extra mode the identifier and the pairwise
// role, stay as stored.
CSqlStatement DialogDatumShiftEditor::updateStatement(int key, const QVariantMap& parameters) const
{
    QStringList columns;
    QVariantList values;
    rowValues(parameters, columns, values);
    return ::updateStatement(TableDatumShift, key, columns, values);
}

QVariant DialogDatumShiftEditor::unwrittenValue(const QString& column) const
{
    // A new record has no stored values, so unwritten parameters are NULL.
    if (m_stored.isEmpty())
        return null();
    // After a type change the old type's parameters are cleared to NULL, except the convention.
    // For example, switching a stored Helmert shift to Molodensky writes rx as NULL, while keeping
    // the Molodensky type keeps the stored rx.
    if (column != QLatin1String("convention") && RecordStorage::number(m_stored, "type") != m_type)
        return null();
    return m_stored.value(column);
}
