/*
 * Reads, inserts and deletes transform-list rows with their transforms, using the RecordStorage
 * helpers and TransformStorage. Transforms point to their list through the transform_list column
 * and are ordered by number. Insertion first checks that the identifier is free in the owner's
 * list for that scope. It then writes the list row, then the transforms numbered from 1. Deletion
 * removes the transforms from last to first before the list row. The public functions hand this
 * work to storeValid and runInSavepoint under a named savepoint.
 */
#include "records/transformliststorage.h"

#include "records/ownedlist.h"
#include "records/recordstorage.h"
#include "records/transformlistdetails.h"
#include "records/transformstorage.h"

#include "database/tablecatalogue.h"

using namespace RecordStorage;

namespace TransformListStorage {

namespace {

// Keys of the list's transforms, ordered by their place in the list.
bool selectTransforms(int key, const QString& order, QVector<int>& transforms)
{
    // order is appended right after "number": " DESC" gives "ORDER BY number DESC;", and an empty
    // text gives ascending order.
    return selectKeys(QString("SELECT %1 FROM %2 WHERE transform_list=? ORDER BY number%3;")
                          .arg(keyColumnName(TableTransform), tableName(TableTransform), order),
                      {key}, transforms);
}

bool readList(int key, CTransformListDetails& list)
{
    QSqlRecord row;
    QVector<int> transforms;
    // Both the row and the transform keys must be fetched before any field is set.
    if (!readRow(TableTransformList, key, row) || !selectTransforms(key, QString(), transforms))
        return false;
    list.name = text(row, "name");
    list.description = text(row, "description");
    // Only the identifier is trimmed when read.
    list.identifier = text(row, "identifier").trimmed();
    list.scope = number(row, "scope");
    for (const int transformKey : transforms) {
        CTransformDetails transform;
        // The first transform that does not read fails the whole list; ReadDetails then clears it
        // through readOrClear.
        if (!TransformStorage::ReadDetails(transformKey, transform))
            return false;
        list.transforms.append(transform);
    }
    // Even when every part reads, a list without a name gives false.
    return list.isValid();
}

int storeList(const CTransformListDetails& list, int ownerKey, const QString& ownerTable, QString* error)
{
    // The identifier check comes before any insert, so a taken identifier returns through fail
    // without writing a row.
    const QString taken = COwnedList::ofTransformList(ownerKey, ownerTable, list.scope)
                              .identifierFault(list.identifier, list.name, NoValue);
    if (!taken.isEmpty())
        return fail(error, taken);
    // The name goes through uniqueName, and last_use is set to now(); the owner values pass
    // through linkValue and sqlTextOrNull.
    const int key
        = insertRow(TableTransformList,
                    {"name", "description", "owner", "owner_table", "identifier", "scope", "last_use"},
                    {uniqueName(TableTransformList, list.name), list.description, linkValue(ownerKey),
                     sqlTextOrNull(ownerTable), list.identifier, list.scope, now()},
                    error);
    // The loop runs only when the list row was inserted; position i + 1 numbers three transforms
    // 1, 2 and 3.
    for (int i = 0; key != NoValue && i < list.transforms.size(); ++i) {
        // The first transform that does not store makes the function return NoValue instead of the
        // list key.
        if (TransformStorage::InsertDetails(list.transforms.at(i), key, i + 1, error) == NoValue)
            return NoValue;
    }
    return key;
}

bool deleteList(int key)
{
    QVector<int> transforms;
    // " DESC" removes the transforms from the highest number down.
    if (!selectTransforms(key, QStringLiteral(" DESC"), transforms))
        return false;
    for (const int transform : transforms) {
        // Stops at the first transform that cannot be deleted, leaving the list row in place.
        if (!TransformStorage::Delete(transform))
            return false;
    }
    // The list row is deleted only after all of its transforms.
    return exec(QString("DELETE FROM %1 WHERE %2=?;")
                    .arg(tableName(TableTransformList), keyColumnName(TableTransformList)),
                {key});
}

} // namespace

bool ReadDetails(int key, CTransformListDetails& list)
{
    return readOrClear(list, readList(key, list));
}

QString StoreFault(const CTransformListDetails& list)
{
    // Transforms are checked in list order, so the fault reported is that of the earliest one.
    for (const CTransformDetails& transform : list.transforms) {
        const QString fault = TransformStorage::StoreFault(transform);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

int InsertDetails(const CTransformListDetails& list, int ownerKey, const QString& ownerTable, QString* error)
{
    // storeValid receives the savepoint name and the storing step, which runs storeList with the
    // caller's error text.
    return storeValid(list, QStringLiteral("TransformListStorage_Insert"), error,
                      [&] { return storeList(list, ownerKey, ownerTable, error); });
}

bool Delete(int key)
{
    // No error text is collected for deletion; only the boolean result is reported.
    return runInSavepoint(QStringLiteral("TransformListStorage_Delete"), nullptr,
                          [key] { return deleteList(key); });
}

} // namespace TransformListStorage
