/*
 * Maps datum shifts and their type records to database rows. A shift row holds texts, numeric
 * codes, the key of the owning datum, the ten parameter texts and the keys of its three units;
 * parameters() and parameterColumns pair each parameter member with its column by position, for
 * reading and writing alike. Storing goes through insertDatumShiftDetails, which checks
 * datumShiftFault first and hands storeShift to insertRecord. storeShift refuses an identifier
 * another shift of the owning datum already has, then writes the type record and units before the
 * row that refers to them. Reading fills the row's fields, then the type record by the numeric
 * type, then the units.
 */
#include "records/datumshiftstorage.h"

#include "records/datumshiftdetails.h"
#include "records/ownedlist.h"
#include "records/recordstorage.h"
#include "records/unitstorage.h"

#include "database/codetablestypes.h"
#include "database/tablecatalogue.h"

using namespace RecordStorage;

namespace {

// Column names in the same order as parameters(); changing one list without the other pairs a
// member with the wrong column.
const QStringList parameterColumns{"tx", "ty", "tz", "rx", "ry", "rz", "dm", "px", "py", "pz"};

// The ten parameter texts in the order of parameterColumns.
template <class Shift>
auto parameters(Shift& shift)
{
    // Works for a const or a mutable shift, giving pointers of the matching constness.
    return QVector<decltype(&shift.translationX)>{
        &shift.translationX, &shift.translationY, &shift.translationZ, &shift.rotationX,
        &shift.rotationY,    &shift.rotationZ,    &shift.scaleChange,  &shift.pivotPointX,
        &shift.pivotPointY,  &shift.pivotPointZ};
}

// The columns of a shift row in the order of the insert.
QStringList shiftColumns()
{
    // Must match the order of the values built in storeShift.
    QStringList columns{"name", "description", "identifier", "pairwise_role", "type", "datum"};
    columns += parameterColumns;
    columns += QStringList{"convention", "exact", "length_unit", "angle_unit",
                           "scale_unit", "epsg",  "favourite",   "last_use"};
    return columns;
}

bool readUnits(const QSqlRecord& row, CDatumShiftDetails& shift)
{
    // Stops at the first unit that fails to read.
    return UnitStorage::readLinkedUnit(TableUnitLength, link(row, "length_unit"), shift.lengthUnit)
        && UnitStorage::readLinkedUnit(TableUnitAngle, link(row, "angle_unit"), shift.angleUnit)
        && UnitStorage::readLinkedUnit(TableUnitScale, link(row, "scale_unit"), shift.scaleUnit);
}

int storeShift(const CDatumShiftDetails& shift, int datumKey, QString* error)
{
    // The list of shifts owned by datumKey checks whether the identifier is already taken; a
    // non-empty reason refuses the shift before anything is written.
    const QString taken = COwnedList::datumShifts(datumKey).identifierFault(shift.identifier, shift.name, NoValue);
    if (!taken.isEmpty())
        return fail(error, taken);
    const CDatumShiftTypeDetails& type = shift.datumShiftType;
    // The type record is stored only when checkDatumShiftTypeCode accepts its code; otherwise it
    // is skipped and the row names its type by the numeric code alone.
    if (checkDatumShiftTypeCode(type.code) != 0 && insertDatumShiftTypeDetails(type, error) == NoValue)
        return NoValue;
    QVariant lengthUnit;
    QVariant angleUnit;
    QVariant scaleUnit;
    // Units are written before the row, since the row holds their keys in these variants.
    if (!UnitStorage::insertLinkedUnit(TableUnitLength, shift.lengthUnit, lengthUnit, error)
        || !UnitStorage::insertLinkedUnit(TableUnitAngle, shift.angleUnit, angleUnit, error)
        || !UnitStorage::insertLinkedUnit(TableUnitScale, shift.scaleUnit, scaleUnit, error))
        return NoValue;
    QVariantList values{uniqueName(TableDatumShift, shift.name),
                        shift.description,
                        shift.identifier,
                        shift.pairwiseRole,
                        shift.type,
                        linkValue(datumKey)};
    for (const QString* parameter : parameters(shift))
        values.append(sqlTextOrNull(*parameter));
    // exact is stored as 0 or 1, an EPSG code of 0 as null, favourite as a null integer and
    // last_use as the current time.
    values << shift.conventionCode << int(shift.exact) << lengthUnit << angleUnit << scaleUnit
           << sqlNumberOrNull(shift.epsgCode, 0) << QVariant(QVariant::Int) << now();
    return insertRow(TableDatumShift, shiftColumns(), values, error);
}

} // namespace

bool readDatumShiftTypeDetails(int code, CDatumShiftTypeDetails& type)
{
    // A row that reads but holds an invalid record still gives false.
    return readCodeRecord(TableDatumShiftType, code, type) && type.isValid();
}

int findDatumShiftTypeDetails(const CDatumShiftTypeDetails& type)
{
    // Lookup is by code alone; the record's texts are not compared.
    return findCode(TableDatumShiftType, type.code);
}

int insertDatumShiftTypeDetails(const CDatumShiftTypeDetails& type, QString* error)
{
    // Writing is allowed only for a code accepted by checkDatumShiftTypeCode; description is the
    // extra column stored.
    return insertCodeRecord(TableDatumShiftType, type, checkDatumShiftTypeCode(type.code) != 0,
                            {"description"}, {type.description}, error);
}

bool readDatumShiftDetails(int key, CDatumShiftDetails& shift)
{
    QSqlRecord row;
    if (!readRow(TableDatumShift, key, row))
        return false;
    shift.name = text(row, "name");
    shift.description = text(row, "description");
    // The identifier is trimmed on read, so surrounding blanks never reach comparisons.
    shift.identifier = text(row, "identifier").trimmed();
    shift.pairwiseRole = number(row, "pairwise_role");
    shift.type = number(row, "type");
    const auto parameterTexts = parameters(shift);
    // Texts are filled through the column list, so they pair with parameters() by position.
    for (int i = 0; i < parameterTexts.size(); ++i)
        *parameterTexts.at(i) = text(row, parameterColumns.at(i));
    // Any nonzero exact value reads as true.
    shift.exact = number(row, "exact") != 0;
    shift.conventionCode = number(row, "convention");
    shift.epsgCode = number(row, "epsg");
    CDatumShiftTypeDetails type;
    // The type record is looked up by the numeric type; when none reads, datumShiftType keeps what
    // it held before.
    if (readDatumShiftTypeDetails(shift.type, type))
        shift.datumShiftType = type;
    // Units are read last; false when any fails or the shift is invalid, with the other fields
    // already filled.
    return readUnits(row, shift) && shift.isValid();
}

int findDatumShiftDetails(const CDatumShiftDetails& shift)
{
    QVector<int> keys;
    // A failing name search also gives NoValue; otherwise the candidates sharing the base name are
    // read and compared in turn.
    if (!shift.identifier.isEmpty() || !selectKeysByBaseName(TableDatumShift, shift.name, keys))
        return NoValue;
    return firstEqual(keys, shift, readDatumShiftDetails);
}

QString datumShiftFault(const CDatumShiftDetails& shift)
{
    const int typeRecordCode = shift.datumShiftType.code;
    // A type record given with another code than the type would never be found again.
    if (typeRecordCode != 0 && typeRecordCode != shift.type)
        return typeMismatchReason(QStringLiteral("преобразования датума"), shift.name, shift.type, typeRecordCode);
    // With the type consistent, the parameters are checked against their units.
    return shift.unreadableParameter();
}

int insertDatumShiftDetails(const CDatumShiftDetails& shift, bool alwaysInsert, int datumKey, QString* error)
{
    const QString fault = datumShiftFault(shift);
    // The fault check runs before insertRecord, so a faulty shift writes nothing.
    if (!fault.isEmpty())
        return fail(error, fault);
    return insertRecord(shift, alwaysInsert, findDatumShiftDetails,
                        QStringLiteral("DatumShiftStorage_Insert"), error,
                        [&] { return storeShift(shift, datumKey, error); });
}
