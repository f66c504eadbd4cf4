/*
 * Reads, finds and inserts coordinate systems of the table "coordsys" together with their linked
 * records. Reading takes one row, copies its plain columns, resolves the type code, then reads
 * each link column through the storage of that record kind, checks validity and finally loads the
 * transform lists the system owns. Inserting first asks coordSysFault for a reason to refuse, then
 * hands a lookup by base name and the store step to insertRecord. Storing writes the type record
 * and every linked record before the row, so their keys can fill its link columns, then writes the
 * owned transform lists under the new key and reads the whole record back.
 */
#include "records/coordsysstorage.h"

#include "records/coordsysdetails.h"
#include "records/datumstorage.h"
#include "records/ellipsoidstorage.h"
#include "records/mapprojstorage.h"
#include "records/ownedlist.h"
#include "records/primemeridianstorage.h"
#include "records/recordstorage.h"
#include "records/transformliststorage.h"
#include "records/unitstorage.h"
#include "records/vertcoordsysstorage.h"

#include "database/codetablestypes.h"
#include "database/tablecatalogue.h"

using namespace RecordStorage;

namespace {

// Passed with the new row's key so that stored transform lists are owned by a coordinate system.
const QString ownerTable = QStringLiteral("coordsys");

// Length columns read from TableUnitLength and angle columns from TableUnitAngle; stops at the
// first unit that does not read, leaving the units already read in place.
bool readUnits(const QSqlRecord& row, CCoordSysDetails& record)
{
    // The entries hold references to the record's fields, so the loop writes each unit straight
    // into the record.
    const struct {
        const char* column;
        int tableId;
        std::shared_ptr<CUnitDetails>& unit;
    } units[] = {{"origin_length_unit", TableUnitLength, record.originLengthUnit},
                 {"origin_angle_unit", TableUnitAngle, record.originAngleUnit},
                 {"azimuth_unit", TableUnitAngle, record.azimuthUnit},
                 {"length_unit", TableUnitLength, record.lengthUnit},
                 {"angle_unit", TableUnitAngle, record.angleUnit},
                 {"height_unit", TableUnitLength, record.heightUnit}};
    for (const auto& unit : units) {
        if (!UnitStorage::readLinkedUnit(unit.tableId, link(row, unit.column), unit.unit))
            return false;
    }
    return true;
}

// Every record that a link column names; false at the first that does not read.
bool readLinks(const QSqlRecord& row, CCoordSysDetails& record)
{
    // The && chain stops at the first failing link, so later links and all units keep whatever the
    // record held before.
    return readLink(link(row, "datum"), record.datum, readDatumDetails)
        && readLink(link(row, "ellipsoid"), record.ellipsoid, EllipsoidStorage::ReadDetails)
        && readLink(link(row, "prime_meridian"), record.primeMeridian, PrimeMeridianStorage::ReadDetails)
        && readLink(link(row, "map_proj"), record.mapProjection, MapProjStorage::ReadDetails)
        && readLink(link(row, "transform_list"), record.transformList, TransformListStorage::ReadDetails)
        && readLink(link(row, "vert_coordsys"), record.vertCoordSys, readVertCoordSysDetails)
        && readUnits(row, record);
}

// The transform lists that the coordinate system owns, by identifier.
bool readPairwiseTransforms(int key, CCoordSysDetails& record)
{
    // The owned lists are read with the same reader as the single transform list and land in
    // pairwiseTransforms.
    return COwnedList::coordSysTransformLists(key).readRecords<CTransformListDetails>(
        record.pairwiseTransforms, TransformListStorage::ReadDetails);
}

// Keys of the linked records, filled by insertLinks and then written as the values of the row's
// link columns.
struct CLinkKeys {
    QVariant datum;
    QVariant ellipsoid;
    QVariant primeMeridian;
    QVariant mapProjection;
    QVariant originLengthUnit;
    QVariant originAngleUnit;
    QVariant azimuthUnit;
    QVariant vertCoordSys;
    QVariant transformList;
    QVariant lengthUnit;
    QVariant angleUnit;
    QVariant heightUnit;
};

// The origin and azimuth units, inserted after the map projection and before the vertical system.
bool insertUnits(const CCoordSysDetails& record, CLinkKeys& keys, QString* error)
{
    return UnitStorage::insertLinkedUnit(TableUnitLength, record.originLengthUnit, keys.originLengthUnit, error)
        && UnitStorage::insertLinkedUnit(TableUnitAngle, record.originAngleUnit, keys.originAngleUnit, error)
        && UnitStorage::insertLinkedUnit(TableUnitAngle, record.azimuthUnit, keys.azimuthUnit, error);
}

// The axis units, inserted last of all links.
bool insertAxisUnits(const CCoordSysDetails& record, CLinkKeys& keys, QString* error)
{
    return UnitStorage::insertLinkedUnit(TableUnitLength, record.lengthUnit, keys.lengthUnit, error)
        && UnitStorage::insertLinkedUnit(TableUnitAngle, record.angleUnit, keys.angleUnit, error)
        && UnitStorage::insertLinkedUnit(TableUnitLength, record.heightUnit, keys.heightUnit, error);
}

bool insertLinks(const CCoordSysDetails& record, CLinkKeys& keys, QString* error)
{
    // Each linked record is inserted in a fixed order; the first failure ends the chain with the
    // error set and later keys left untouched.
    return insertLink(record.datum, keys.datum,
                      [error](const CDatumDetails& datum) { return insertDatumDetails(datum, false, error); })
        && insertLink(record.ellipsoid, keys.ellipsoid,
                      [error](const CEllipsoidDetails& ellipsoid) {
                          return EllipsoidStorage::InsertDetails(ellipsoid, false, error);
                      })
        && insertLink(record.primeMeridian, keys.primeMeridian,
                      [error](const CPrimeMeridianDetails& meridian) {
                          return PrimeMeridianStorage::InsertDetails(meridian, false, error);
                      })
        && insertLink(record.mapProjection, keys.mapProjection,
                      [error](const CMapProjDetails& projection) {
                          return MapProjStorage::InsertDetails(projection, false, error);
                      })
        && insertUnits(record, keys, error)
        && insertLink(record.vertCoordSys, keys.vertCoordSys,
                      [error](const CVertCoordSysDetails& vertical) {
                          return insertVertCoordSysDetails(vertical, false, error);
                      })
        && insertLink(record.transformList, keys.transformList,
                      [error](const CTransformListDetails& list) {
                          // The single transform list is stored with no owner (NoValue and an
                          // empty table), unlike the owned lists in insertPairwiseTransforms.
                          return TransformListStorage::InsertDetails(list, NoValue, QString(), error);
                      })
        && insertAxisUnits(record, keys, error);
}

bool insertPairwiseTransforms(int key, const CCoordSysDetails& record, QString* error)
{
    for (const auto& list : record.pairwiseTransforms) {
        // Each owned list is stored with the new row's key and ownerTable; the first failure stops
        // the loop, so earlier lists stay stored.
        if (TransformListStorage::InsertDetails(*list, key, ownerTable, error) == NoValue)
            return false;
    }
    return true;
}

int storeCoordSys(const CCoordSysDetails& record, QString* error)
{
    const CStatementWatch watch;
    CLinkKeys keys;
    // The type record must be stored before the links and the row; either failure returns NoValue
    // without writing the row.
    if (insertCoordSysTypeDetails(record.coordSysType, error) == NoValue || !insertLinks(record, keys, error))
        return NoValue;
    // Columns and values pair by position, so both lists must change together; note
    // origin_angle_unit comes before origin_length_unit in both. The name is made unique, an EPSG
    // code of 0 and empty texts are written as NULL, favourite starts empty and last_use is the
    // current time.
    const int key = insertRow(
        TableCoordSys,
        {"name", "description", "short_name", "type", "datum", "ellipsoid", "prime_meridian", "map_proj",
         "positive_longitude", "origin_coord1", "origin_coord2", "origin_coord3", "origin_angle_unit",
         "origin_length_unit", "azimuth", "azimuth_unit", "swap_coords", "vert_coordsys", "transform_list",
         "length_unit", "angle_unit", "height_unit", "coord1_abbr", "coord2_abbr", "coord3_abbr", "coord1_desc",
         "coord2_desc", "coord3_desc", "epsg", "favourite", "last_use"},
        {uniqueName(TableCoordSys, record.name), record.description, record.shortName, record.type, keys.datum,
         keys.ellipsoid, keys.primeMeridian, keys.mapProjection, int(record.positiveLongitude),
         sqlTextOrNull(record.originCoord1), sqlTextOrNull(record.originCoord2),
         sqlTextOrNull(record.originCoord3), keys.originAngleUnit, keys.originLengthUnit,
         sqlTextOrNull(record.azimuth), keys.azimuthUnit, int(record.swapCoords), keys.vertCoordSys,
         keys.transformList, keys.lengthUnit, keys.angleUnit, keys.heightUnit, sqlTextOrNull(record.coord1Abbr),
         sqlTextOrNull(record.coord2Abbr), sqlTextOrNull(record.coord3Abbr), sqlTextOrNull(record.coord1Desc),
         sqlTextOrNull(record.coord2Desc), sqlTextOrNull(record.coord3Desc), sqlNumberOrNull(record.epsgCode, 0),
         linkValue(NoValue), now()},
        error);
    // Owned lists need the new row's key, so they can only be stored after the row.
    if (key == NoValue || !insertPairwiseTransforms(key, record, error))
        return NoValue;
    // The result is the key from readBack, which reads the stored record again with
    // readCoordSysDetails.
    return readBack<CCoordSysDetails>(key, watch, readCoordSysDetails, error);
}

} // namespace

bool readCoordSysTypeDetails(int code, CCoordSysTypeDetails& type)
{
    // A code counts only when its row reads and the resulting type record is valid.
    return readCodeRecord(TableCoordSysType, code, type) && type.isValid();
}

int findCoordSysTypeDetails(const CCoordSysTypeDetails& type)
{
    return findCode(TableCoordSysType, type.code);
}

int insertCoordSysTypeDetails(const CCoordSysTypeDetails& type, QString* error)
{
    // The description is the only column written besides the code.
    return insertCodeRecord(TableCoordSysType, type, checkCoordSysTypeCode(type.code) != 0, {"description"},
                            {type.description}, error);
}

bool readCoordSysDetails(int key, CCoordSysDetails& record)
{
    QSqlRecord row;
    if (!readRow(TableCoordSys, key, row))
        return false;
    record.name = text(row, "name");
    record.description = text(row, "description");
    record.shortName = text(row, "short_name");
    record.type = number(row, "type");
    CCoordSysTypeDetails type;
    // With type 0 or an unreadable type record, coordSysType keeps its earlier content; isValid
    // below then decides.
    if (record.type != 0 && readCoordSysTypeDetails(record.type, type))
        record.coordSysType = type;
    // Flags are stored as integers; any nonzero value reads as true.
    record.positiveLongitude = number(row, "positive_longitude") != 0;
    record.originCoord1 = text(row, "origin_coord1");
    record.originCoord2 = text(row, "origin_coord2");
    record.originCoord3 = text(row, "origin_coord3");
    record.azimuth = text(row, "azimuth");
    record.swapCoords = number(row, "swap_coords") != 0;
    record.coord1Abbr = text(row, "coord1_abbr");
    record.coord2Abbr = text(row, "coord2_abbr");
    record.coord3Abbr = text(row, "coord3_abbr");
    record.coord1Desc = text(row, "coord1_desc");
    record.coord2Desc = text(row, "coord2_desc");
    record.coord3Desc = text(row, "coord3_desc");
    record.epsgCode = number(row, "epsg");
    // Owned transform lists are read only after all links read and the record proves valid.
    return readLinks(row, record) && record.isValid() && readPairwiseTransforms(key, record);
}

int findCoordSysDetails(const CCoordSysDetails& record)
{
    QVector<int> keys;
    // Candidates share the base name; a failed select gives NoValue, otherwise firstEqual reads
    // each key and compares it with operator==.
    if (!selectKeysByBaseName(TableCoordSys, record.name, keys))
        return NoValue;
    return firstEqual(keys, record, readCoordSysDetails);
}

// The first non-empty reason wins: type mismatch, then datum, vertical system, transform list and
// owned lists in map order. For example, type 3 with a type record of code 5 gives the mismatch
// reason; null links are skipped.
QString coordSysFault(const CCoordSysDetails& record)
{
    // A system without a type record is not valid and is refused as incomplete.
    if (record.coordSysType.code != 0 && record.coordSysType.code != record.type)
        return typeMismatchReason(QStringLiteral("системы координат"), record.name, record.type,
                                  record.coordSysType.code);
    QString fault = record.datum ? datumFault(*record.datum) : QString();
    if (fault.isEmpty() && record.vertCoordSys)
        fault = vertCoordSysFault(*record.vertCoordSys);
    if (fault.isEmpty() && record.transformList)
        fault = TransformListStorage::StoreFault(*record.transformList);
    for (auto list = record.pairwiseTransforms.cbegin(); fault.isEmpty() && list != record.pairwiseTransforms.cend();
         ++list) {
        if (list.value())
            fault = TransformListStorage::StoreFault(*list.value());
    }
    return fault;
}

int insertCoordSysDetails(const CCoordSysDetails& record, bool alwaysInsert, bool* foundExisting, QString* error)
{
    // Reset first so the caller sees false when the record is refused by its fault.
    if (foundExisting)
        *foundExisting = false;
    const QString fault = coordSysFault(record);
    if (!fault.isEmpty())
        return fail(error, fault);
    // Besides returning the key, the lookup tells the caller whether an equal record already
    // exists.
    const auto find = [foundExisting](const CCoordSysDetails& wanted) {
        const int key = findCoordSysDetails(wanted);
        if (foundExisting)
            *foundExisting = key != NoValue;
        return key;
    };
    // The lookup and the store step are handed to insertRecord with alwaysInsert, the error and a
    // label for the operation.
    return insertRecord(record, alwaysInsert, find, QStringLiteral("CoordSysStorage_Insert"), error,
                        [&] { return storeCoordSys(record, error); });
}
