/*
 * Wraps an SQLite savepoint in a guard: the constructor sets it, release() keeps the work, and
 * rollback(), also run by the destructor, undoes it. SQLite's autocommit flag, read before the
 * savepoint is set, tells whether the savepoint opened the transaction. Only in that case may a
 * failed release end with a plain ROLLBACK.
 */
#include "savepoint.h"

#include "databaseerror.h"
#include "sqlitehandle.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

CSavepoint::CSavepoint(const QString& operation, const QSqlDatabase& database)
    : m_database(database)
    , m_name(operation + QString::number(QDateTime::currentMSecsSinceEpoch()))
{
    // This must be read before SAVEPOINT runs, because outside a transaction the savepoint itself
    // starts one.
    m_outermost = !inTransaction();
    m_active = exec(QString("SAVEPOINT %1;").arg(m_name));
}

CSavepoint::~CSavepoint()
{
    rollback();
}

bool CSavepoint::isActive() const
{
    return m_active;
}

const QString& CSavepoint::name() const
{
    return m_name;
}

const QString& CSavepoint::errorText() const
{
    return m_errorText;
}

bool CSavepoint::release()
{
    if (!m_active)
        return false;
    if (!exec(QString("RELEASE SAVEPOINT %1;").arg(m_name))) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void CSavepoint::rollback()
{
    if (!m_active)
        return;
    // Cleared first, so a second call (as from the destructor after a failed release()) does
    // nothing.
    m_active = false;
    exec(QString("ROLLBACK TO %1;").arg(m_name));
    if (exec(QString("RELEASE SAVEPOINT %1;").arg(m_name)) || !m_outermost)
        return;
    if (!exec(QStringLiteral("ROLLBACK;")) && inTransaction())
        m_errorText = QStringLiteral("транзакция осталась открытой: ") + m_errorText;
}

bool CSavepoint::exec(const QString& statement)
{
    QSqlQuery query(m_database);
    if (query.exec(statement))
        return true;
    m_errorText = databaseErrorText(query);
    return false;
}

bool CSavepoint::inTransaction() const
{
    sqlite3* connection = m_database.isOpen() ? sqliteHandle(m_database.driver()) : nullptr;
    return connection && !sqlite3_get_autocommit(connection);
}
