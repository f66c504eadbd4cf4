/*
 * Stores, finds and reads units of measure, each in the table that its scope selects, together
 * with the optional angle format that a unit links to. ReadDetails turns a table back into a
 * scope, copies the row's columns into the record and reads the linked angle format by its key.
 * FindDetails lists the keys whose names share the unit's base name and returns the first one
 * whose stored unit reads equal to the record. InsertDetails hands FindDetails and the private
 * storeUnit to insertRecord. The linked helpers wrap ReadDetails and InsertDetails for records
 * that hold a unit as a shared pointer.
 */
#include "records/unitstorage.h"

#include "records/abstractdetails.h"
#include "records/angleformatstorage.h"
#include "records/recordstorage.h"
#include "records/unitdetails.h"

#include "database/numbers.h"
#include "database/tablecatalogue.h"

#include <memory>

using namespace RecordStorage;

namespace UnitStorage {

namespace {

// The shortest text of the stored number. A stored value that is no number keeps its text, so
// that the unit does not read and the reading check names the value.
QString factorText(const QSqlRecord& row, const QString& column)
{
    const QVariant value = row.value(column);
    bool isNumber = false;
    const double factor = value.toDouble(&isNumber);
    return isNumber ? exactNumberText(factor) : value.toString();
}

// Returns the new row's key, or the result of fail or NoValue. Nothing is written when the scope
// has no table or the angle format cannot be stored.
int storeUnit(const CUnitDetails& unit, QString* error)
{
    // A scope with no unit table maps to 0, and the unit is refused with its incompleteness reason
    // before any row is touched.
    const int tableId = unitTableOfScope(unit.scope);
    if (tableId == 0)
        return fail(error, incompleteReason(unit));
    // A null variant of type Int, so the format column is written as NULL when the unit has no
    // angle format.
    QVariant format(QVariant::Int);
    if (unit.angleFormat) {
        // The angle format is inserted (or its stored key found) before the unit, because the
        // unit's format column must hold its key. If that fails, the unit row is never written.
        const int code = AngleFormatStorage::InsertDetails(*unit.angleFormat, error);
        if (code == NoValue)
            return NoValue;
        format = code;
    }
    // The name is made unique within the table. The factor texts are passed through textToDouble
    // with 0.0. The epsg and mapinfo codes are passed with 0 and NoValue, the same defaults that
    // ReadDetails reads them back with. favourite starts at 0 and last_use is stamped with now().
    return insertRow(tableId,
                     {"name", "description", "short_name", "factor_b", "factor_c", "format", "epsg",
                      "mapinfo", "favourite", "last_use"},
                     {uniqueName(tableId, unit.name), unit.description, unit.shortName,
                      textToDouble(unit.factorB, 0.0), textToDouble(unit.factorC, 0.0), format,
                      sqlNumberOrNull(unit.epsgCode, 0), sqlNumberOrNull(unit.mapinfoCode, NoValue), 0,
                      now()},
                     error);
}

} // namespace

// True only when the table is a unit table, the row exists, any linked angle format reads, and the
// filled unit is valid. On false, the fields read so far stay in the record.
bool ReadDetails(int tableId, int key, CUnitDetails& unit)
{
    const int scope = unitScopeOfTable(tableId);
    QSqlRecord row;
    // Scope 0 marks a table that is not one of the unit tables, and the row is not read at all.
    if (scope == 0 || !readRow(tableId, key, row))
        return false;
    unit.scope = scope;
    unit.name = text(row, "name");
    unit.description = text(row, "description");
    unit.shortName = text(row, "short_name");
    // The factors go through factorText, so a column that holds something other than a number
    // keeps its text and makes isValid fail.
    unit.factorB = factorText(row, "factor_b");
    unit.factorC = factorText(row, "factor_c");
    unit.epsgCode = number(row, "epsg");
    unit.mapinfoCode = number(row, "mapinfo", NoValue);
    // A format link of 0 means no angle format, and unit.angleFormat is then left as the caller
    // gave it.
    const int format = link(row, "format");
    if (format != 0) {
        // The format is read into a fresh record and attached only after it reads, so a failed
        // read never puts a half-filled format on the unit.
        auto angleFormat = std::make_shared<CAngleFormatDetails>();
        if (!AngleFormatStorage::ReadDetails(format, *angleFormat))
            return false;
        unit.angleFormat = angleFormat;
    }
    return unit.isValid();
}

// NoValue when the scope has no table or the base-name query fails.
int FindDetails(const CUnitDetails& unit)
{
    const int tableId = unitTableOfScope(unit.scope);
    QVector<int> keys;
    if (tableId == 0 || !selectKeysByBaseName(tableId, unit.name, keys))
        return NoValue;
    // Each candidate key is read back through ReadDetails in the same table and compared with the
    // record. The table id is captured because the comparison callback only gets the key.
    return firstEqual(keys, unit,
                      [tableId](int key, CUnitDetails& stored) { return ReadDetails(tableId, key, stored); });
}

int InsertDetails(const CUnitDetails& unit, bool asCopy, QString* error)
{
    return insertRecord(unit, asCopy, FindDetails, QStringLiteral("UnitStorage_Insert"), error,
                        [&] { return storeUnit(unit, error); });
}

// Fills the shared pointer from the key, reading the unit in the given table.
bool readLinkedUnit(int tableId, int key, std::shared_ptr<CUnitDetails>& unit)
{
    return readLink(key, unit, [tableId](int unitKey, CUnitDetails& linked) {
        return ReadDetails(tableId, unitKey, linked);
    });
}

// A unit that does not fit the table (tableFault) is refused with that reason before anything is
// stored. A null unit has no fault and goes straight to insertLink.
bool insertLinkedUnit(int tableId, const std::shared_ptr<CUnitDetails>& unit, QVariant& key, QString* error)
{
    const QString fault = unit ? unit->tableFault(tableId) : QString();
    if (!fault.isEmpty())
        return failWith(error, fault);
    // Inserted with asCopy false, so insertRecord is given the chance to reuse an equal unit that
    // is already stored.
    return insertLink(unit, key,
                      [error](const CUnitDetails& linked) { return InsertDetails(linked, false, error); });
}

} // namespace UnitStorage
