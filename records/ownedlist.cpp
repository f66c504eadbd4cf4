/*
 * Describes the lists in which a datum or a coordinate system owns records by identifier, each as
 * a table, a WHERE condition with its bound values, and a phrase that places the list in messages.
 * The factories choose the condition and whether a blank identifier is refused. ofTransformList
 * dispatches on the owner's table name and otherwise yields a list with no condition, which
 * selects nothing and refuses nothing. identifierFault and identifierTaken check an identifier
 * before it is stored, and readOnce catches repeats while records are read.
 */
#include "records/ownedlist.h"

#include "records/recordstorage.h"
#include "records/storagereadcheck.h"

#include "database/codetablesaxes.h"
#include "database/databaseerror.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The horizontal and the vertical scope get their own phrases; any other scope gets the general
// one.
QString datumListPlace(int scope)
{
    if (scope == TransformListHorizontal)
        return QStringLiteral("в плановых преобразованиях датума");
    if (scope == TransformListVertical)
        return QStringLiteral("в высотных преобразованиях датума");
    return QStringLiteral("в преобразованиях датума");
}

} // namespace

COwnedList::COwnedList(int tableId, const QString& condition, const QVariantList& values, const QString& place,
                       IdentifierRefusal withoutIdentifier)
    : m_tableId(tableId)
    , m_condition(condition)
    , m_values(values)
    , m_place(place)
    , m_withoutIdentifier(withoutIdentifier)
{
}

COwnedList COwnedList::datumShifts(int datum)
{
    // An owner that is not stored binds NULL, and datum=NULL is never true in SQL, so the list
    // selects nothing; a blank identifier is not refused for such an owner.
    return COwnedList(TableDatumShift, QStringLiteral("datum=?"), {RecordStorage::linkValue(datum)},
                      QStringLiteral("в попарных преобразованиях датума"),
                      datum == NoValue ? nullptr : shiftWithoutIdentifier);
}

COwnedList COwnedList::datumTransformLists(int datum, int scope)
{
    // owner_table is bound as well as owner, so that datum lists and coordinate system lists kept
    // in the same table stay apart even when their keys coincide.
    return COwnedList(TableTransformList, QStringLiteral("scope=? AND owner=? AND owner_table=?"),
                      {scope, RecordStorage::linkValue(datum), tableName(TableDatum)}, datumListPlace(scope),
                      datumListWithoutIdentifier);
}

COwnedList COwnedList::coordSysTransformLists(int coordSys)
{
    return COwnedList(TableTransformList, QStringLiteral("owner=? AND owner_table=?"),
                      {RecordStorage::linkValue(coordSys), tableName(TableCoordSys)},
                      QStringLiteral("в преобразованиях системы координат"), coordSysListWithoutIdentifier);
}

COwnedList COwnedList::ofTransformList(int owner, const QString& ownerTable, int scope)
{
    if (ownerTable == tableName(TableDatum))
        return datumTransformLists(owner, scope);
    if (ownerTable == tableName(TableCoordSys))
        return coordSysTransformLists(owner);
    // An empty condition makes selectKeys and identifierTaken return without running a statement.
    return COwnedList(TableTransformList, QString(), {}, QString(), nullptr);
}

bool COwnedList::selectKeys(QVector<int>& keys) const
{
    // No statement runs and keys is left as it was.
    if (m_condition.isEmpty())
        return true;
    return RecordStorage::selectKeys(QString("SELECT %1 FROM %2 WHERE %3 ORDER BY %1;")
                                         .arg(keyColumnName(m_tableId), tableName(m_tableId), m_condition),
                                     m_values, keys);
}

QString COwnedList::identifierTaken(const QString& identifier, int self) const
{
    // The trimming happens in C++ rather than in SQL: a stored " A " clashes with a wanted "A".
    // The record's own row, matched by self, is skipped.
    const QString wanted = identifier.trimmed();
    if (wanted.isEmpty() || m_condition.isEmpty())
        return QString();
    QSqlQuery query;
    if (!execQuery(query,
                   QString("SELECT %1, name, identifier FROM %2 WHERE %3 ORDER BY %1;")
                       .arg(keyColumnName(m_tableId), tableName(m_tableId), m_condition),
                   m_values))
        return QStringLiteral("Ошибка чтения базы данных: %1").arg(databaseErrorText(query));
    while (query.next()) {
        if (query.value(0).toInt() != self && query.value(2).toString().trimmed() == wanted)
            return QStringLiteral("Идентификатор «%1» уже задан %2: «%3»")
                .arg(wanted, m_place, query.value(1).toString());
    }
    return QString();
}

QString COwnedList::identifierFault(const QString& identifier, const QString& name, int self) const
{
    // A blank identifier is refused only where the list has a refusal function; elsewhere
    // identifierTaken returns empty for it.
    if (m_withoutIdentifier && identifier.trimmed().isEmpty())
        return m_withoutIdentifier(name);
    return identifierTaken(identifier, self);
}

bool COwnedList::readOnce(const QString& identifier, const QString& name, CIdentifierNames& names) const
{
    QString earlier;
    // add gives false with earlier set to the name already kept under that identifier, and both
    // names go into the note.
    if (names.add(identifier, name, earlier))
        return true;
    CStorageReadCheck::noteRepeatedIdentifier(m_place, identifier.trimmed(), earlier, name);
    return false;
}
