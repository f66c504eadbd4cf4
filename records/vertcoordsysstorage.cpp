/*
 * Reads, finds and inserts vertical coordinate systems in the TableVertCoordSys table, together
 * with the transform list each row links to. Reading fills the record from the row and then reads
 * the linked list by its key. Finding compares the record with every stored system of the same
 * base name. Inserting first checks the transforms of the list for a fault, then lets insertRecord
 * either reuse an equal system or call storeSystem, which writes the list before the row that
 * points at it.
 */
#include "records/vertcoordsysstorage.h"

#include "records/recordstorage.h"
#include "records/transformliststorage.h"
#include "records/vertcoordsysdetails.h"

#include "database/tablecatalogue.h"

using namespace RecordStorage;

namespace {

// The list is inserted before the system, because the system's transform_list column holds the
// list's key. If the list cannot be inserted, NoValue is returned and the system row is never
// written.
int storeSystem(const CVertCoordSysDetails& system, QString* error)
{
    QVariant list;
    if (!insertLink(system.transformList, list, [error](const CTransformListDetails& linked) {
            return TransformListStorage::InsertDetails(linked, NoValue, QString(), error);
        }))
        return NoValue;
    // The name is made unique within the table. An EPSG code of 0 is passed with 0 to
    // sqlNumberOrNull, and last_use is stamped with now().
    return insertRow(TableVertCoordSys,
                     {"name", "description", "short_name", "geoid", "transform_list", "epsg", "last_use"},
                     {uniqueName(TableVertCoordSys, system.name), system.description, system.shortName,
                      system.geoidId, list, sqlNumberOrNull(system.epsgCode, 0), now()},
                     error);
}

} // namespace

bool readVertCoordSysDetails(int key, CVertCoordSysDetails& system)
{
    QSqlRecord row;
    if (!readRow(TableVertCoordSys, key, row))
        return false;
    system.name = text(row, "name");
    system.description = text(row, "description");
    system.shortName = text(row, "short_name");
    system.geoidId = text(row, "geoid");
    system.epsgCode = number(row, "epsg");
    // The list is read from the key that link() takes from the row. The result is true only when
    // that read succeeds and the filled system is also valid.
    return readLink(link(row, "transform_list"), system.transformList, TransformListStorage::ReadDetails)
        && system.isValid();
}

int findVertCoordSysDetails(const CVertCoordSysDetails& system)
{
    QVector<int> keys;
    if (!selectKeysByBaseName(TableVertCoordSys, system.name, keys))
        return NoValue;
    // readVertCoordSysDetails already takes (key, record), so it serves directly as the reader
    // that firstEqual calls for each candidate.
    return firstEqual(keys, system, readVertCoordSysDetails);
}

QString vertCoordSysFault(const CVertCoordSysDetails& system)
{
    return system.transformList ? TransformListStorage::StoreFault(*system.transformList) : QString();
}

int insertVertCoordSysDetails(const CVertCoordSysDetails& system, bool alwaysInsert, QString* error)
{
    // The fault is checked before insertRecord, so a faulty list is refused even when an equal
    // system is already stored and would otherwise have been found.
    const QString fault = vertCoordSysFault(system);
    if (!fault.isEmpty())
        return fail(error, fault);
    return insertRecord(system, alwaysInsert, findVertCoordSysDetails,
                        QStringLiteral("VertCoordSysStorage_Insert"), error,
                        [&] { return storeSystem(system, error); });
}
