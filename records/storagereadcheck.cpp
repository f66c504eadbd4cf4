/*
 * Records why a stored record failed to read, for the current thread only. Each check, while it
 * lives, becomes the innermost one on a per-thread chain linked through m_outer. The static note
 * functions write into that innermost check, and do nothing when there is none. readLinked wraps
 * the read of a nested record, so a fault found inside it comes out prefixed by the linked
 * record's name and kind. reason gives the noted fault, or else builds one from the record's own
 * number texts. Checks must end in the reverse order they were made, because each destructor
 * restores the one before it.
 */
#include "records/storagereadcheck.h"

#include "records/abstractdetails.h"
#include "records/unitdetails.h"

#include "database/databaseerror.h"
#include "database/tablecatalogue.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {

// The innermost live check of this thread; nullptr outside any check, and then every note is
// dropped.
thread_local CStorageReadCheck* currentCheck = nullptr;

// Why the record that read is not complete: a stored number that does not read, else that it is
// incomplete.
QString incompleteText(const CAbstractDetails& record)
{
    for (const CNumberText& number : record.numberTexts()) {
        // A blank number text is skipped, so only a non-blank text that unreadInUnit rejects is
        // reported as unreadable.
        const QString fault = number.text.trimmed().isEmpty() ? QString() : unreadInUnit(number.text, number.unit);
        if (!fault.isEmpty())
            return QStringLiteral("«%1» (%2), поле %3: %4").arg(record.getName(), record.kindTitle(), number.path, fault);
    }
    // Fallback used when every number text reads, or the record has none.
    return QStringLiteral("неполное определение «%1» (%2)").arg(record.getName(), record.kindTitle());
}

} // namespace

CStorageReadCheck::CStorageReadCheck()
    : m_outer(currentCheck)
{
    // Pushes this check; the outer one stays reachable through m_outer.
    currentCheck = this;
}

CStorageReadCheck::~CStorageReadCheck()
{
    // Pops this check by restoring the outer one, which is why nested checks must end in reverse
    // order.
    currentCheck = m_outer;
}

QString CStorageReadCheck::reason(const CAbstractDetails& record) const
{
    return m_fault.isEmpty() ? incompleteText(record) : m_fault;
}

void CStorageReadCheck::noteRowNotRead(int tableId, int key, const QSqlQuery& query)
{
    if (!currentCheck)
        return;
    // A later note overwrites an earlier one. A query error on the query is reported as a read
    // error, otherwise as a missing row with that key.
    currentCheck->m_fault =
        query.lastError().isValid()
            ? QStringLiteral("ошибка чтения таблицы «%1»: %2").arg(tableTitle(tableId), databaseErrorText(query))
            : QStringLiteral("нет записи с ключом %1 в таблице «%2»").arg(QString::number(key), tableTitle(tableId));
}

void CStorageReadCheck::noteRepeatedIdentifier(const QString& place, const QString& identifier,
                                               const QString& firstName, const QString& secondName)
{
    if (currentCheck)
        currentCheck->m_fault = QStringLiteral("идентификатор «%1» задан повторно %2: «%3» и «%4»")
                                    .arg(identifier, place, firstName, secondName);
}

bool CStorageReadCheck::readLinked(const CAbstractDetails& linked, const std::function<bool()>& read)
{
    CStorageReadCheck* check = currentCheck;
    if (!check)
        return read();
    // Clears the fault so that only faults noted inside this read are seen, and keeps the earlier
    // one to put back if the read succeeds.
    const QString before = std::exchange(check->m_fault, QString());
    if (read()) {
        check->m_fault = before;
        return true;
    }
    // If the read failed without noting anything, the linked record itself is described. A nested
    // fault is prefixed only when the linked record has a name. Example: A links B, and B's row is
    // missing; the two nested calls give "«A» (kind): «B» (kind): нет записи …".
    if (check->m_fault.isEmpty())
        check->m_fault = incompleteText(linked);
    else if (!linked.getName().isEmpty())
        check->m_fault = QStringLiteral("«%1» (%2): %3").arg(linked.getName(), linked.kindTitle(), check->m_fault);
    return false;
}
