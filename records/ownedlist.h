#pragma once

#include "records/identifiernames.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <memory>

// One list in which a datum or a coordinate system holds its own records by identifier: the
// pairwise datum shifts of a datum, its horizontal (scope 3) or vertical (scope 4) transform
// lists, or the transform lists of a coordinate system. An identifier stands once in a list;
// identifiers are compared trimmed. The list of an owner not stored (NoValue) holds nothing.
class COwnedList
{
public:
    static COwnedList datumShifts(int datum);
    static COwnedList datumTransformLists(int datum, int scope);
    static COwnedList coordSysTransformLists(int coordSys);
    // The list that a transform list of the owner and the scope belongs to; for an owner that is
    // no datum or coordinate system, a list that holds nothing.
    static COwnedList ofTransformList(int owner, const QString& ownerTable, int scope);

    // The list's records in key order, each read by read into owned under its identifier; false at
    // the first that does not read, has no identifier or has one that a record read before has,
    // which is told to the storage read check with both names.
    template <class Record, class Map, class Read>
    bool readRecords(Map& owned, Read read) const;
    // Why the record of the key self (NoValue for a new record) cannot take the identifier: another
    // record of the list has it, which is named, or the lookup failed. Empty when it is free, and
    // for an empty identifier.
    QString identifierTaken(const QString& identifier, int self) const;
    // The same, and a blank identifier refused for the record of that name, as a list that is read
    // by its owner needs one.
    QString identifierFault(const QString& identifier, const QString& name, int self) const;

private:
    COwnedList(int tableId, const QString& condition, const QVariantList& values, const QString& place,
               IdentifierRefusal withoutIdentifier);

    // Keys of the list's records in key order; false when the statement fails.
    bool selectKeys(QVector<int>& keys) const;
    // Keeps the name of a record read from the list under its trimmed identifier; false, told to
    // the storage read check, when a record read before has the identifier.
    bool readOnce(const QString& identifier, const QString& name, CIdentifierNames& names) const;

    int m_tableId;
    // The WHERE condition that picks the list's rows, its values bound; empty for a list that
    // holds nothing.
    QString m_condition;
    QVariantList m_values;
    // Where the list stands in a message: "в попарных преобразованиях датума".
    QString m_place;
    // Why a record of the list has no identifier; null where the list does not need one.
    IdentifierRefusal m_withoutIdentifier;
};

template <class Record, class Map, class Read>
bool COwnedList::readRecords(Map& owned, Read read) const
{
    QVector<int> keys;
    if (!selectKeys(keys))
        return false;
    CIdentifierNames names;
    for (const int key : keys) {
        auto record = std::make_shared<Record>();
        if (!read(key, *record) || record->identifier.isEmpty() || !readOnce(record->identifier, record->name, names))
            return false;
        owned[record->identifier] = record;
    }
    return true;
}
