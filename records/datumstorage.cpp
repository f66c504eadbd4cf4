/*
 * Reads, finds and stores datums with the records they link and own. A datum row refers to its WGS
 * 84 shift and ellipsoid by key, while pairwise shifts and geographic and vertical transform lists
 * are separate records owned by the datum and reached through COwnedList. Storing checks
 * datumFault over all these records first, then hands storeDatum to insertRecord with
 * findDatumDetails as its lookup. storeDatum writes the linked records, the datum row and then the
 * owned records under the new key, and reads the datum back.
 */
#include "records/datumstorage.h"

#include "records/datumdetails.h"
#include "records/datumshiftstorage.h"
#include "records/ellipsoidstorage.h"
#include "records/identifiernames.h"
#include "records/ownedlist.h"
#include "records/recordstorage.h"
#include "records/transformliststorage.h"

#include "database/codetablesaxes.h"
#include "database/tablecatalogue.h"

using namespace RecordStorage;

namespace {

bool readPairwiseShifts(int key, CDatumDetails& datum)
{
    // Pairwise shifts are read from the list of shifts owned by the datum's key.
    return COwnedList::datumShifts(key).readRecords<CDatumShiftDetails>(datum.pairwiseDatumShifts,
                                                                        readDatumShiftDetails);
}

bool readTransformLists(int key, int scope, CDatumDetails::TransformListMap& lists)
{
    // Lists are read from those the datum's key owns in the given scope.
    return COwnedList::datumTransformLists(key, scope).readRecords<CTransformListDetails>(
        lists, TransformListStorage::ReadDetails);
}

bool storePairwiseShifts(int key, const CDatumDetails& datum, QString* error)
{
    for (const auto& entry : datum.pairwiseDatumShifts) {
        const std::shared_ptr<CDatumShiftDetails>& shift = entry.second;
        // Each pairwise shift must exist and have a non-blank identifier; the message names the
        // shift, or its map key when the pointer is null.
        if (!shift || shift->identifier.trimmed().isEmpty())
            return failWith(error, shiftWithoutIdentifier(shift ? shift->name : entry.first));
        // Stored with the datum's key as owner, so storeShift checks the identifier against that
        // datum's other shifts.
        if (insertDatumShiftDetails(*shift, false, key, error) == NoValue)
            return false;
    }
    return true;
}

bool storeTransformLists(int key, int scope, const CDatumDetails::TransformListMap& lists, QString* error)
{
    for (const std::shared_ptr<CTransformListDetails>& list : lists) {
        // A list must exist and have the scope of the collection holding it: horizontal for
        // geographic lists, vertical for vertical ones.
        if (!list || list->scope != scope)
            return failWith(error,
                          QString("Список преобразований датума «%1» должен иметь идентификатор и "
                                  "область применения %2")
                              .arg(list ? list->name : QString(), QString::number(scope)));
        // The list is stored with the datum's key and the datum table's name as its owner.
        if (TransformListStorage::InsertDetails(*list, key, tableName(TableDatum), error) == NoValue)
            return false;
    }
    return true;
}

int storeDatum(const CDatumDetails& datum, QString* error)
{
    const CStatementWatch watch;
    QVariant shift;
    QVariant ellipsoid;
    // Linked records are written before the row, which holds their keys; the WGS 84 shift has no
    // owning datum and, as alwaysInsert is false, may resolve to an equal stored shift.
    if (!insertLink(datum.datumShift, shift,
                    [error](const CDatumShiftDetails& linked) {
                        return insertDatumShiftDetails(linked, false, NoValue, error);
                    })
        || !insertLink(datum.ellipsoid, ellipsoid, [error](const CEllipsoidDetails& linked) {
               return EllipsoidStorage::InsertDetails(linked, false, error);
           }))
        return NoValue;
    // An EPSG code of 0 and a MapInfo code of NoValue are stored as null.
    const int key = insertRow(
        TableDatum,
        {"name", "description", "short_name", "datum_shift", "ellipsoid", "epsg", "mapinfo", "last_use"},
        {uniqueName(TableDatum, datum.name), datum.description, datum.shortName, shift, ellipsoid,
         sqlNumberOrNull(datum.epsgCode, 0), sqlNumberOrNull(datum.mapinfoCode, NoValue), now()},
        error);
    // Owned records need the new key, so they follow the row: pairwise shifts, then horizontal and
    // vertical lists, stopping at the first failure.
    if (key == NoValue || !storePairwiseShifts(key, datum, error)
        || !storeTransformLists(key, TransformListHorizontal, datum.geographicDatumShifts, error)
        || !storeTransformLists(key, TransformListVertical, datum.verticalDatumShifts, error))
        return NoValue;
    // The stored datum is read back by its key, with the statement watch started above.
    return readBack<CDatumDetails>(key, watch, readDatumDetails, error);
}

} // namespace

bool readDatumDetails(int key, CDatumDetails& datum)
{
    QSqlRecord row;
    if (!readRow(TableDatum, key, row))
        return false;
    datum.name = text(row, "name");
    datum.description = text(row, "description");
    datum.shortName = text(row, "short_name");
    datum.epsgCode = number(row, "epsg");
    // A missing MapInfo value reads as NoValue, matching how the unset code is stored.
    datum.mapinfoCode = number(row, "mapinfo", NoValue);
    // Linked records are read before validity is checked, owned collections only for a valid
    // datum; any failure stops the reading with earlier fields already set.
    return readLink(link(row, "datum_shift"), datum.datumShift, readDatumShiftDetails)
        && readLink(link(row, "ellipsoid"), datum.ellipsoid, EllipsoidStorage::ReadDetails) && datum.isValid()
        && readPairwiseShifts(key, datum) && readTransformLists(key, TransformListVertical, datum.verticalDatumShifts)
        && readTransformLists(key, TransformListHorizontal, datum.geographicDatumShifts);
}

int findDatumDetails(const CDatumDetails& datum)
{
    QVector<int> keys;
    if (!selectKeysByBaseName(TableDatum, datum.name, keys))
        return NoValue;
    // Candidates sharing the base name are read in turn; the first equal one gives the key.
    return firstEqual(keys, datum, readDatumDetails);
}

QString datumFault(const CDatumDetails& datum)
{
    // Checks run over the WGS 84 shift, the pairwise shifts, the geographic lists and the vertical
    // lists, stopping at the first fault; null entries are skipped.
    QString fault = datum.datumShift ? datumShiftFault(*datum.datumShift) : QString();
    for (auto shift = datum.pairwiseDatumShifts.cbegin(); fault.isEmpty() && shift != datum.pairwiseDatumShifts.cend();
         ++shift) {
        if (shift->second)
            fault = datumShiftFault(*shift->second);
    }
    for (const auto* lists : {&datum.geographicDatumShifts, &datum.verticalDatumShifts}) {
        for (auto list = lists->cbegin(); fault.isEmpty() && list != lists->cend(); ++list) {
            if (list.value())
                fault = TransformListStorage::StoreFault(*list.value());
        }
    }
    return fault;
}

int insertDatumDetails(const CDatumDetails& datum, bool alwaysInsert, QString* error)
{
    const QString fault = datumFault(datum);
    // Faults are checked before insertRecord, so nothing is written for a faulty datum.
    if (!fault.isEmpty())
        return fail(error, fault);
    return insertRecord(datum, alwaysInsert, findDatumDetails, QStringLiteral("DatumStorage_Insert"), error,
                        [&] { return storeDatum(datum, error); });
}
