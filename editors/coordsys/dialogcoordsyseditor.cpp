/*
 * Edits one coordinate-system record: a new one when the key is NoValue, otherwise the stored row.
 * One parameter frame per system type is created up front, and only the frame matching m_typeCode
 * is shown and loaded. On save, the shown frame's values become a column map, columnValue merges
 * it with the stored row, and one insert or update statement is passed to saveRecord. Only after
 * that succeeds are the extra transforms re-owned by the saved key. Erasing a system also deletes
 * every transform list it owns or links to.
 */
#include "dialogcoordsyseditor.h"

#include "ui_dialogcoordsyseditor.h"

#include "coordsysframeparts.h"
#include "framecoordsysgeocentric.h"
#include "framecoordsysgeodetic.h"
#include "framecoordsyslocalcartesian.h"
#include "framecoordsysprojected.h"
#include "framecoordsystopocentric.h"

#include "browser/dependencycollector.h"
#include "browser/dialogsavepoint.h"
#include "browser/editorsave.h"
#include "browser/framedatabasepicker.h"
#include "browser/frameexport.h"
#include "browser/framegeneralinfo.h"
#include "browser/guihelpers.h"
#include "browser/prompt.h"
#include "browser/screenfit.h"
#include "database/codetablestypes.h"
#include "database/tablecatalogue.h"
#include "editors/transform/frameextra.h"
#include "editors/transform/frametransformlist.h"
#include "records/recordstorage.h"

#include <QBoxLayout>
#include <QSqlRecord>

namespace {

// Passed to DialogSavepoint::execDialog with the operation name, so each dialog run is tied to
// this editor.
const QString kClassName = QStringLiteral("DialogCoordSysEditor");

// The parameter columns of every type, in the order of the statements.
const QStringList kParameterColumns{"datum", "ellipsoid", "prime_meridian", "map_proj", "vert_coordsys",
                                    "origin_coord1", "origin_coord2", "origin_coord3", "origin_angle_unit",
                                    "origin_length_unit", "azimuth", "azimuth_unit", "positive_longitude",
                                    "swap_coords", "length_unit", "angle_unit", "height_unit",
                                    "coord1_abbr", "coord2_abbr", "coord3_abbr"};

// The columns a frame shows as a box or a switch, where NULL reads as 0.
const QStringList kFlagColumns{"positive_longitude", "swap_coords"};

// A null QVariant of type Int, used for columns that should be written as SQL NULL.
QVariant null()
{
    return QVariant(QVariant::Int);
}

// Works for any frame Params that has coord1Abbr, coord2Abbr and coord3Abbr members.
template <class Params>
void putAbbreviations(QVariantMap& columns, const Params& params)
{
    columns["coord1_abbr"] = params.coord1Abbr;
    columns["coord2_abbr"] = params.coord2Abbr;
    columns["coord3_abbr"] = params.coord3Abbr;
}

// Shared by the geodetic, projected and topocentric types. The two link columns go through
// RecordStorage::linkValue, while the prime meridian is written as read.
template <class Params>
void putGeodeticBase(QVariantMap& columns, const Params& params)
{
    columns["datum"] = RecordStorage::linkValue(params.datum);
    columns["ellipsoid"] = RecordStorage::linkValue(params.ellipsoid);
    columns["prime_meridian"] = params.primeMeridian;
}

// The map is filled even when readParams reports a fault. The returned fault text is what stops
// the save in the checks.
QString localCartesianColumns(const FrameCoordSysLocalCartesian& frame, QVariantMap& columns)
{
    FrameCoordSysLocalCartesian::Params params;
    const QString fault = frame.readParams(params);
    columns["length_unit"] = params.lengthUnit;
    // Flags are stored as 0 or 1, which columnValue compares against the stored flag.
    columns["swap_coords"] = int(params.swapCoords);
    putAbbreviations(columns, params);
    return fault;
}

QString geocentricColumns(const FrameCoordSysGeocentric& frame, QVariantMap& columns)
{
    FrameCoordSysGeocentric::Params params;
    const QString fault = frame.readParams(params);
    // Geocentric sets the datum and prime meridian but not the ellipsoid, so the ellipsoid is left
    // to columnValue.
    columns["datum"] = RecordStorage::linkValue(params.datum);
    columns["prime_meridian"] = params.primeMeridian;
    columns["length_unit"] = params.lengthUnit;
    putAbbreviations(columns, params);
    return fault;
}

QString geodeticColumns(const FrameCoordSysGeodetic& frame, QVariantMap& columns)
{
    FrameCoordSysGeodetic::Params params;
    const QString fault = frame.readParams(params);
    putGeodeticBase(columns, params);
    columns["vert_coordsys"] = RecordStorage::linkValue(params.vertCoordSys);
    // A flag column; columnValue keeps the stored value when only NULL versus 0 differs.
    columns["positive_longitude"] = int(params.positiveLongitude);
    columns["angle_unit"] = params.angleUnit;
    columns["height_unit"] = params.heightUnit;
    putAbbreviations(columns, params);
    return fault;
}

QString projectedColumns(const FrameCoordSysProjected& frame, QVariantMap& columns)
{
    FrameCoordSysProjected::Params params;
    const QString fault = frame.readParams(params);
    putGeodeticBase(columns, params);
    columns["map_proj"] = params.mapProjection;
    columns["vert_coordsys"] = RecordStorage::linkValue(params.vertCoordSys);
    columns["length_unit"] = params.lengthUnit;
    columns["height_unit"] = params.heightUnit;
    putAbbreviations(columns, params);
    return fault;
}

QString topocentricColumns(const FrameCoordSysTopocentric& frame, QVariantMap& columns)
{
    FrameCoordSysTopocentric::Params params;
    const QString fault = frame.readParams(params);
    putGeodeticBase(columns, params);
    columns["origin_coord1"] = params.originCoord1;
    columns["origin_coord2"] = params.originCoord2;
    columns["origin_coord3"] = params.originCoord3;
    columns["origin_angle_unit"] = params.originAngleUnit;
    columns["origin_length_unit"] = params.originLengthUnit;
    columns["azimuth"] = params.azimuth;
    columns["azimuth_unit"] = params.azimuthUnit;
    columns["swap_coords"] = int(params.swapCoords);
    columns["length_unit"] = params.lengthUnit;
    putAbbreviations(columns, params);
    return fault;
}

// The transform lists the system owns, then its own list when it is not among them.
bool collectTransformLists(int key, QVector<int>& lists)
{
    // Keys of lists whose owner is this system in the coordinate-system table.
    const QString statement = QString("SELECT %1 FROM %2 WHERE owner=? AND owner_table=?;")
                                  .arg(keyColumnName(TableTransformList), tableName(TableTransformList));
    if (!RecordStorage::selectKeys(statement, {key, tableName(TableCoordSys)}, lists))
        return false;
    QSqlRecord row;
    if (!RecordStorage::readRow(TableCoordSys, key, row))
        return false;
    // The list linked in the system's own row may also be owned by it; the contains check keeps it
    // from being deleted twice.
    const int own = CoordSysFrameParts::storedKey(row, "transform_list");
    if (own != NoValue && !lists.contains(own))
        lists.append(own);
    return true;
}

} // namespace

// The frames must exist before clear or load fill them. Signals are connected only afterwards, so
// the checkbox changes made while loading do not fire the slots; load calls them directly instead.
DialogCoordSysEditor::DialogCoordSysEditor(int key, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::DialogCoordSysEditor)
    , m_key(key)
{
    m_ui->setupUi(this);
    createFrames();
    if (m_key == NoValue)
        clear();
    else
        load();
    connect(m_ui->buttonSave, &QPushButton::clicked, this, &DialogCoordSysEditor::slotSave);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &DialogCoordSysEditor::slotCancel);
    connect(m_typePicker, &FrameDatabasePicker::picked, this, &DialogCoordSysEditor::slotSelectType);
    connect(m_ui->checkboxShowTransforms, &QCheckBox::stateChanged, this,
            &DialogCoordSysEditor::slotShowTransformsStateChanged);
    connect(m_ui->checkboxShowExtra, &QCheckBox::stateChanged, this, &DialogCoordSysEditor::slotShowExtraStateChanged);
    connect(m_ui->checkboxShowExport, &QCheckBox::stateChanged, this,
            &DialogCoordSysEditor::slotShowExportStateChanged);
    keepOnScreen(this);
}

DialogCoordSysEditor::~DialogCoordSysEditor()
{
    delete m_ui;
}

int DialogCoordSysEditor::Create()
{
    // Stays NoValue unless execDialog runs the second callback, which copies the editor's key.
    int key = NoValue;
    DialogSavepoint::execDialog<DialogCoordSysEditor>(
        kClassName, QStringLiteral("Create"), [] { return new DialogCoordSysEditor(NoValue); },
        [&key](DialogCoordSysEditor& editor) { key = editor.m_key; });
    return key;
}

bool DialogCoordSysEditor::Edit(int key)
{
    return DialogSavepoint::execDialog<DialogCoordSysEditor>(kClassName, QStringLiteral("Edit"),
                                                             [key] { return new DialogCoordSysEditor(key); });
}

bool DialogCoordSysEditor::Erase(int key)
{
    QVector<int> lists;
    // Collection runs before eraseRecord, and its failure is carried into the callback so the
    // callback refuses the erase.
    const bool collected = collectTransformLists(key, lists);
    return eraseRecord(TableCoordSys, key, {}, [collected, &lists] {
        // Stops at the first list that fails to delete and returns false.
        if (!collected)
            return false;
        for (const int list : lists) {
            if (!FrameTransformList::Delete(list))
                return false;
        }
        return true;
    });
}

// Reports no dependents: the list is emptied and its size, zero, is returned.
int DialogCoordSysEditor::CollectDependents(int, QVector<DependencyItem>& items)
{
    items.clear();
    return items.size();
}

void DialogCoordSysEditor::slotSave()
{
    // save runs first so that m_key holds the new record's key before the extra transforms are
    // moved to it. On failure the dialog stays open.
    if (!save())
        return;
    QString reason;
    if (!m_extra->reassignOwner(m_key, &reason)) {
        const QString failure = QStringLiteral("Ошибка записи в базу данных: дополнительные преобразования"
                                               " не привязаны к системе координат");
        prompt().warning(this, QStringLiteral("Предупреждение"), withReason(failure, reason));
        return;
    }
    accept();
}

void DialogCoordSysEditor::slotCancel()
{
    reject();
}

void DialogCoordSysEditor::slotSelectType(int code)
{
    // The picked code goes through checkCoordSysTypeCode before it selects and reloads a type
    // frame.
    m_typeCode = checkCoordSysTypeCode(code);
    showTypeFrame();
    fitToScreen(this);
}

void DialogCoordSysEditor::slotShowTransformsStateChanged(int)
{
    m_ui->frameTransformList->setVisible(m_ui->checkboxShowTransforms->isChecked());
    // The transform list sits inside frameUpper, so that frame is resized to its contents before
    // the dialog is fitted.
    m_ui->frameUpper->adjustSize();
    fitToScreen(this);
}

void DialogCoordSysEditor::slotShowExtraStateChanged(int)
{
    m_ui->frameExtra->setVisible(m_ui->checkboxShowExtra->isChecked());
    fitToScreen(this);
}

void DialogCoordSysEditor::slotShowExportStateChanged(int)
{
    m_ui->frameExport->setVisible(m_ui->checkboxShowExport->isChecked());
    fitToScreen(this);
}

void DialogCoordSysEditor::createFrames()
{
    m_geodetic = new FrameCoordSysGeodetic(this);
    m_geocentric = new FrameCoordSysGeocentric(this);
    m_localCartesian = new FrameCoordSysLocalCartesian(this);
    m_topocentric = new FrameCoordSysTopocentric(this);
    m_projected = new FrameCoordSysProjected(this);
    // setOwner receives m_key as it is at construction, NoValue for a new record. slotSave later
    // moves ownership to the saved key.
    m_extra = new FrameExtra(this);
    m_extra->setOwner(m_key, tableName(TableCoordSys));
    for (QWidget* frame : std::initializer_list<QWidget*>{m_geocentric, m_geodetic, m_localCartesian, m_topocentric,
                                                          m_projected})
        m_ui->vlayoutCoordSysParams->addWidget(frame);
    // Runs before the type picker exists; showTypeFrame touches only the five type frames.
    showTypeFrame();
    m_transformList = new FrameTransformList(this, false);
    m_ui->layoutExtra->addWidget(m_extra);
    m_ui->layoutTransformList->addWidget(m_transformList);
    m_generalInfo = new FrameGeneralInfo(TableCoordSys, true, false, this);
    m_ui->frameGeneralInfoContainer->layout()->addWidget(m_generalInfo);
    m_typePicker = new FrameDatabasePicker(TableCoordSysType, QStringLiteral("Тип"), QBoxLayout::LeftToRight, this);
    m_ui->layoutType->addWidget(m_typePicker);
    m_export = new FrameExport(this);
    m_export->setDestinationEpsg(TableEpsgCoordSys);
    m_ui->layoutExport->addWidget(m_export);
    // All three panels start hidden. The slots are called directly because the checkboxes are not
    // yet connected.
    for (QCheckBox* box : {m_ui->checkboxShowTransforms, m_ui->checkboxShowExtra, m_ui->checkboxShowExport})
        box->setChecked(false);
    slotShowTransformsStateChanged(Qt::Unchecked);
    slotShowExtraStateChanged(Qt::Unchecked);
    slotShowExportStateChanged(Qt::Unchecked);
}

void DialogCoordSysEditor::clear()
{
    m_generalInfo->clear();
    // Type 0 selects no frame, and save refuses it.
    m_typeCode = 0;
    m_typePicker->clear();
    m_export->clear();
}

void DialogCoordSysEditor::load()
{
    clear();
    QSqlRecord row;
    // If the row cannot be read, the form stays as clear left it.
    if (!RecordStorage::readRow(TableCoordSys, m_key, row))
        return;
    // Kept so columnValue can fall back to stored values for columns the shown frame does not
    // write.
    m_stored = row;
    m_generalInfo->setName(RecordStorage::text(row, "name"));
    m_generalInfo->setShortName(RecordStorage::text(row, "short_name"));
    m_generalInfo->setDescription(RecordStorage::text(row, "description"));
    m_typeCode = checkCoordSysTypeCode(RecordStorage::number(row, "type"));
    m_typePicker->setKey(m_typeCode);
    showTypeFrame();
    // The extra panel opens on load only when the record already has extra transforms.
    if (m_extra->itemCount() > 0) {
        m_ui->checkboxShowExtra->setChecked(true);
        slotShowExtraStateChanged(Qt::Checked);
    }
    const int transformList = CoordSysFrameParts::storedKey(row, "transform_list");
    m_transformList->setTransformList(transformList);
    // The transform panel opens only when the row links a list.
    if (transformList != NoValue) {
        m_ui->checkboxShowTransforms->setChecked(true);
        slotShowTransformsStateChanged(Qt::Checked);
    }
    // When the export frame takes no stored codes, the export panel stays hidden.
    if (!m_export->setStoredCodes(row))
        return;
    m_ui->checkboxShowExport->setChecked(true);
    slotShowExportStateChanged(Qt::Checked);
}

void DialogCoordSysEditor::showTypeFrame()
{
    // Each frame loads from m_key when chosen, so a type switch shows that type's stored values,
    // or empty ones for a new record. A code matching no type, such as 0, hides all five frames.
    QWidget* shown = nullptr;
    if (m_typeCode == CoordSysLocalCartesian) {
        m_localCartesian->load(m_key);
        shown = m_localCartesian;
    } else if (m_typeCode == CoordSysGeocentric) {
        m_geocentric->load(m_key);
        shown = m_geocentric;
    } else if (m_typeCode == CoordSysGeodetic) {
        m_geodetic->load(m_key);
        shown = m_geodetic;
    } else if (m_typeCode == CoordSysProjected) {
        m_projected->load(m_key);
        shown = m_projected;
    } else if (m_typeCode == CoordSysTopocentric) {
        m_topocentric->load(m_key);
        shown = m_topocentric;
    }
    for (QWidget* frame : std::initializer_list<QWidget*>{m_geocentric, m_geodetic, m_localCartesian, m_topocentric,
                                                          m_projected})
        frame->setVisible(frame == shown);
}

bool DialogCoordSysEditor::save()
{
    // Filled by the second check and read by the update and insert callbacks; it lives until
    // saveRecord returns.
    QVariantMap parameters;
    CEditorSave editorSave;
    editorSave.checkName = nameCheckOf(*m_generalInfo);
    // The type check comes before readParameters, so a missing type is reported instead of an
    // empty parameter set.
    editorSave.checks = {[this] {
                             return m_typeCode == 0 ? QStringLiteral("Необходимо задать тип системы координат")
                                                    : QString();
                         },
                         [this, &parameters] { return readParameters(parameters); }};
    editorSave.update = [this, &parameters](int key) { return updateStatement(key, parameters); };
    editorSave.insert = [this, &parameters] { return insertStatement(parameters); };
    return saveRecord(this, editorSave, m_key);
}

QString DialogCoordSysEditor::readParameters(QVariantMap& columns) const
{
    // Cleared so that keys from an earlier read or another type cannot reach columnValue.
    columns.clear();
    switch (m_typeCode) {
    case CoordSysLocalCartesian:
        return localCartesianColumns(*m_localCartesian, columns);
    case CoordSysGeocentric:
        return geocentricColumns(*m_geocentric, columns);
    case CoordSysGeodetic:
        return geodeticColumns(*m_geodetic, columns);
    case CoordSysProjected:
        return projectedColumns(*m_projected, columns);
    case CoordSysTopocentric:
        return topocentricColumns(*m_topocentric, columns);
    }
    // A type code matching no case yields an empty map and no fault.
    return QString();
}

void DialogCoordSysEditor::rowValues(const QVariantMap& parameters, QStringList& columns, QVariantList& values) const
{
    // Columns and values are built in step, so index i of one always matches index i of the other
    // for both insert and update.
    columns = QStringList{"name", "description", "short_name", "type"};
    values = QVariantList{m_generalInfo->name(), m_generalInfo->description(), m_generalInfo->shortName(), m_typeCode};
    for (const QString& column : kParameterColumns) {
        columns << column;
        values << columnValue(column, parameters);
    }
    columns << "transform_list" << "epsg" << "last_use";
    // The linked transform list and EPSG code go through linkValue; last_use is set to the current
    // time on every save.
    values << RecordStorage::linkValue(m_transformList->listKey()) << RecordStorage::linkValue(m_export->code(ExportEpsg))
           << RecordStorage::now();
}

CSqlStatement DialogCoordSysEditor::insertStatement(const QVariantMap& parameters) const
{
    QStringList columns;
    QVariantList values;
    rowValues(parameters, columns, values);
    return ::insertStatement(TableCoordSys, columns, values);
}

CSqlStatement DialogCoordSysEditor::updateStatement(int key, const QVariantMap& parameters) const
{
    QStringList columns;
    QVariantList values;
    rowValues(parameters, columns, values);
    return ::updateStatement(TableCoordSys, key, columns, values);
}

QVariant DialogCoordSysEditor::columnValue(const QString& column, const QVariantMap& parameters) const
{
    // For a new record, or when the type changed, only what the frame wrote is kept and every
    // other parameter column becomes NULL, so values of the old type are dropped.
    if (m_stored.isEmpty() || RecordStorage::number(m_stored, "type") != m_typeCode)
        return parameters.value(column, null());
    // For the same type, a column the frame does not write keeps its stored value; for example, a
    // geocentric system keeps its stored ellipsoid.
    if (!parameters.contains(column))
        return m_stored.value(column);
    const QVariant value = parameters.value(column);
    // A flag keeps its stored value when both read as equal truth. For example, a stored NULL
    // positive_longitude reads as 0, so a frame value of 0 keeps NULL, while 1 writes 1.
    const bool sameFlag = kFlagColumns.contains(column)
                          && (RecordStorage::number(m_stored, column) != 0) == (value.toInt() != 0);
    return sameFlag ? m_stored.value(column) : value;
}
