/*
 * Reads, finds and stores map projections together with the code-table records they link: the
 * projection type, the parameter definitions and the parameter values of each projection. A store
 * goes through RecordStorage::insertRecord, which first tries FindDetails and otherwise runs
 * storeProjection in a savepoint. storeProjection refuses a projection that could not be read
 * back, then writes the linked units, the type record, the parameter definitions, the projection
 * row and its value rows, in that order. readProjection takes the same path backwards, and
 * ReadDetails clears the record when any step fails. The type code decides which parameters a
 * projection must have, through mapProjTypeParamCodes.
 */
#include "records/mapprojstorage.h"

#include "records/mapprojdetails.h"
#include "records/recordstorage.h"
#include "records/unitstorage.h"

#include "database/databaseerror.h"
#include "database/codetablesmapproj.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"

#include <QSqlError>
#include <QSqlQuery>

#include <vector>

using namespace RecordStorage;

namespace MapProjStorage {

namespace {

// The parameter codes that mapProjTypeParamCodes gives for the type, returned by value so that
// they can drive a range-for directly.
std::vector<int> typeParamCodes(int type)
{
    std::vector<int> codes;
    mapProjTypeParamCodes(type, codes);
    return codes;
}

// The value and the definition of every parameter of the record's type.
bool readParams(int key, CMapProjDetails& projection)
{
    // Stops with false at the first code whose value row or definition row does not read; entries
    // added for earlier codes stay in the maps until ReadDetails clears the record through
    // readOrClear.
    for (const int code : typeParamCodes(projection.mapProjType.code)) {
        QString value;
        CMapProjParamDetails param;
        if (!ReadParamValue(key, code, value) || !ReadParamDetails(code, param))
            return false;
        projection.paramValues.insert(code, value);
        projection.params.insert(code, param);
    }
    return true;
}

// The reason why a stored projection could not be read back, empty when there is none.
QString unreadableReason(const CMapProjDetails& projection)
{
    const int type = projection.mapProjType.code;
    // The type is checked before its parameters because the parameter list depends on it; a code
    // that checkMapProjTypeCode turns into 0 is refused with the type table named.
    if (checkMapProjTypeCode(type) == 0)
        return invalidCodeReason(TableMapProjType, type);
    // Only presence is checked: an empty string counts as a value, and values for codes outside
    // the type's list are not refused here, so insertParamValues writes them too.
    for (const int code : typeParamCodes(type)) {
        if (!projection.paramValues.contains(code))
            return QString("Не задано значение параметра «%1» проекции «%2»")
                .arg(QString::fromStdString(projParamName(code)), projection.name);
    }
    return QString();
}

// Goes over the definitions held in params, not over the type's code list; InsertParamDetails
// gives back the existing code when a row already holds it. Stops at the first that cannot be
// stored.
bool insertParams(const CMapProjDetails& projection, QString* error)
{
    for (const CMapProjParamDetails& param : projection.params) {
        if (InsertParamDetails(param, error) == NoValue)
            return false;
    }
    return true;
}

// Writes one row per map entry, in ascending code order as QMap keeps them; an empty map writes
// nothing and succeeds. Rows written before a failing insert remain unless the caller's savepoint
// undoes them.
bool insertParamValues(int key, const QMap<int, QString>& values, QString* error)
{
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        if (insertRow(TableMapProjParamValue, {"map_proj", "param", "value"}, {key, value.key(), value.value()},
                      error)
            == NoValue)
            return false;
    }
    return true;
}

int storeProjection(const CMapProjDetails& projection, QString* error)
{
    // The readability check comes first, so nothing at all is written for a projection that
    // readProjection would reject.
    const QString unreadable = unreadableReason(projection);
    if (!unreadable.isEmpty())
        return fail(error, unreadable);
    QVariant lengthUnit;
    QVariant angleUnit;
    QVariant scaleUnit;
    // The units, the type record and the parameter definitions are written before the projection
    // row, because that row binds the unit keys and the type code; the || chain stops at the first
    // failure, whose callee has already set the error.
    if (!UnitStorage::insertLinkedUnit(TableUnitLength, projection.lengthUnit, lengthUnit, error)
        || !UnitStorage::insertLinkedUnit(TableUnitAngle, projection.angleUnit, angleUnit, error)
        || !UnitStorage::insertLinkedUnit(TableUnitScale, projection.scaleUnit, scaleUnit, error)
        || InsertTypeDetails(projection.mapProjType, error) == NoValue || !insertParams(projection, error))
        return NoValue;
    // The name is made unique within the table, and epsg and mapinfo use 0 and NoValue as their
    // unset values, the same defaults that readProjection reads them back with; last_use is
    // stamped with the current time.
    const int key = insertRow(
        TableMapProj,
        {"name", "description", "short_name", "type", "length_unit", "angle_unit", "scale_unit",
         "coord1_abbr", "coord2_abbr", "coord1_desc", "coord2_desc", "coord1_sign", "coord2_sign",
         "swap_coords", "epsg", "mapinfo", "last_use"},
        {uniqueName(TableMapProj, projection.name), projection.description, projection.shortName,
         projection.mapProjType.code, lengthUnit, angleUnit, scaleUnit, projection.coord1Abbr,
         projection.coord2Abbr, projection.coord1Desc, projection.coord2Desc, projection.coord1Sign,
         projection.coord2Sign, projection.swapCoords, sqlNumberOrNull(projection.epsgCode, 0),
         sqlNumberOrNull(projection.mapinfoCode, NoValue), now()},
        error);
    // The value rows need the new key, so they come last; insertRow has already set the error when
    // the key is NoValue.
    if (key == NoValue || !insertParamValues(key, projection.paramValues, error))
        return NoValue;
    return key;
}

bool readProjection(int key, CMapProjDetails& projection)
{
    QSqlRecord row;
    // A missing row is noted to the active read check by readRow.
    if (!readRow(TableMapProj, key, row))
        return false;
    projection.name = text(row, "name");
    projection.description = text(row, "description");
    projection.shortName = text(row, "short_name");
    projection.coord1Abbr = text(row, "coord1_abbr");
    projection.coord2Abbr = text(row, "coord2_abbr");
    projection.coord1Desc = text(row, "coord1_desc");
    projection.coord2Desc = text(row, "coord2_desc");
    projection.coord1Sign = number(row, "coord1_sign");
    projection.coord2Sign = number(row, "coord2_sign");
    projection.swapCoords = number(row, "swap_coords");
    projection.epsgCode = number(row, "epsg");
    projection.mapinfoCode = number(row, "mapinfo", NoValue);

    // The type record is read only for a non-zero code, and only a record that reads replaces
    // mapProjType. The code is then set from the row through checkMapProjTypeCode in either case,
    // so a refused code becomes 0 and the read fails before any parameters are read.
    const int type = number(row, "type");
    CMapProjTypeDetails typeRecord;
    if (type != 0 && ReadTypeDetails(type, typeRecord))
        projection.mapProjType = typeRecord;
    projection.mapProjType.code = checkMapProjTypeCode(type);
    // Units first, then the type check, then the parameters, which need the type code; isValid has
    // the last word on the filled record.
    return UnitStorage::readLinkedUnit(TableUnitLength, link(row, "length_unit"), projection.lengthUnit)
        && UnitStorage::readLinkedUnit(TableUnitAngle, link(row, "angle_unit"), projection.angleUnit)
        && UnitStorage::readLinkedUnit(TableUnitScale, link(row, "scale_unit"), projection.scaleUnit)
        && projection.mapProjType.code != 0 && readParams(key, projection) && projection.isValid();
}

} // namespace

bool ReadParamDetails(int code, CMapProjParamDetails& param)
{
    QSqlRecord row;
    if (!readCodeRecord(TableMapProjParam, code, param, &row))
        return false;
    param.shortName = text(row, "short_name");
    // The value kind comes from the code itself, through projParamValueKind with both checks, and
    // not from any column of the row.
    param.valueKind = checkParamValueKind(projParamValueKind(checkProjParamCode(code)));
    param.epsgCode = number(row, "epsg");
    param.wktName = text(row, "wkt");
    return param.isValid();
}

// Matches by code alone: a stored definition with different texts still counts as found.
int FindParamDetails(const CMapProjParamDetails& param)
{
    return findCode(TableMapProjParam, param.code);
}

int InsertParamDetails(const CMapProjParamDetails& param, QString* error)
{
    // A code is allowed when checkProjParamCode does not turn it into 0; an EPSG code of 0 is
    // stored as NULL.
    return insertCodeRecord(TableMapProjParam, param, checkProjParamCode(param.code) != 0,
                            {"description", "short_name", "epsg", "wkt"},
                            {param.description, param.shortName, sqlNumberOrNull(param.epsgCode, 0),
                             param.wktName},
                            error);
}

bool ReadTypeDetails(int code, CMapProjTypeDetails& type)
{
    QSqlRecord row;
    if (!readCodeRecord(TableMapProjType, code, type, &row))
        return false;
    // The code read by readCodeRecord is passed through the check again, so an unknown stored code
    // becomes whatever checkMapProjTypeCode gives for it.
    type.code = checkMapProjTypeCode(type.code);
    type.shortName = text(row, "short_name");
    type.coord1Abbr = text(row, "coord1_abbr");
    type.coord2Abbr = text(row, "coord2_abbr");
    type.coord1Desc = text(row, "coord1_desc");
    type.coord2Desc = text(row, "coord2_desc");
    type.coord1Sign = number(row, "coord1_sign");
    type.coord2Sign = number(row, "coord2_sign");
    type.swapCoords = number(row, "swap_coords");
    type.epsgCode = number(row, "epsg");
    const int mapinfo = number(row, "mapinfo");
    // NULL reads as 0 here, and 0 is then taken as unset: a stored 0 and a NULL both become
    // NoValue. readProjection instead reads its mapinfo column with NoValue for NULL, so a stored
    // 0 stays 0 there.
    type.mapinfoCode = mapinfo == 0 ? NoValue : mapinfo;
    return type.isValid();
}

int FindTypeDetails(const CMapProjTypeDetails& type)
{
    // Matches by code alone, as FindParamDetails does.
    return findCode(TableMapProjType, type.code);
}

int InsertTypeDetails(const CMapProjTypeDetails& type, QString* error)
{
    // When the code is already present the existing code is returned and none of these columns is
    // written.
    return insertCodeRecord(TableMapProjType, type, checkMapProjTypeCode(type.code) != 0,
                            {"description", "short_name", "coord1_abbr", "coord2_abbr", "coord1_desc",
                             "coord2_desc", "coord1_sign", "coord2_sign", "swap_coords", "epsg", "mapinfo"},
                            {type.description, type.shortName, type.coord1Abbr, type.coord2Abbr,
                             type.coord1Desc, type.coord2Desc, type.coord1Sign, type.coord2Sign,
                             type.swapCoords, sqlNumberOrNull(type.epsgCode, 0),
                             sqlNumberOrNull(type.mapinfoCode, NoValue)},
                            error);
}

bool ReadDetails(int key, CMapProjDetails& projection)
{
    // On failure the whole record is cleared, so no half-filled projection reaches the caller.
    return readOrClear(projection, readProjection(key, projection));
}

int FindDetails(const CMapProjDetails& projection)
{
    // The candidates are the rows with the same name, with its base name, or with the base name
    // followed by a bracketed counter; each is read afresh and compared with ==. A failed select
    // gives NoValue, and insertRecord's watch tells that apart from none found.
    QVector<int> keys;
    if (!selectKeysByBaseName(TableMapProj, projection.name, keys))
        return NoValue;
    return firstEqual(keys, projection, ReadDetails);
}

int InsertDetails(const CMapProjDetails& projection, bool asCopy, QString* error)
{
    // When asCopy is set FindDetails is skipped, so even an equal projection is stored again under
    // a unique name.
    return insertRecord(projection, asCopy, FindDetails, QStringLiteral("MapProjStorage_Insert"), error,
                        [&] { return storeProjection(projection, error); });
}

bool ReadParamValue(int key, int code, QString& value)
{
    QSqlQuery query;
    // False both when the statement fails and when no row holds the pair; only the first row found
    // is used.
    if (!execQuery(query,
                   QString("SELECT value FROM %1 WHERE map_proj=? AND param=?;")
                       .arg(tableName(TableMapProjParamValue)),
                   {key, code})
        || !query.first())
        return false;
    value = query.value(0).toString();
    return true;
}

bool ReplaceParamValues(int key, const QMap<int, QString>& values, QString* error)
{
    QSqlQuery query;
    // The delete and the inserts are separate statements; holding them together is left to any
    // savepoint the caller runs in. A failed delete gives the database's raw error text.
    if (!execQuery(query, QString("DELETE FROM %1 WHERE map_proj=?;").arg(tableName(TableMapProjParamValue)), {key}))
        return failWith(error, databaseErrorText(query));
    return insertParamValues(key, values, error);
}

} // namespace MapProjStorage
