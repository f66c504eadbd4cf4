/*
 * Test helpers that make reads through the default Qt SQLite connection fail or wait. CDeniedReads
 * installs an authorizer on that connection's handle. CExclusiveLock and CHeldRead first reopen
 * the default connection with a short busy timeout, then open a second named connection on the
 * same file that holds a transaction. Each destructor undoes its object's setup and reopens the
 * default connection with no options.
 */
#include "failingreads.h"

#include "database/sqlitehandle.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

const QString lockConnection = QStringLiteral("lock holder");
const QString readConnection = QStringLiteral("read holder");

QSqlDatabase defaultConnection()
{
    // Passing false fetches the connection without opening it.
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
}

sqlite3* defaultHandle()
{
    return sqliteHandle(defaultConnection().driver());
}

// Only column reads are judged. An entry denies a whole table by name or one column as
// "table.column": with "items" every column of items is refused, while "items.name" refuses only
// that column.
int denyReads(void* deniedReads, int action, const char* table, const char* column, const char*, const char*)
{
    if (action != SQLITE_READ || !table || !column)
        return SQLITE_OK;
    const auto* denied = static_cast<const QByteArrayList*>(deniedReads);
    const QByteArray name(table);
    return denied->contains(name) || denied->contains(name + '.' + column) ? SQLITE_DENY : SQLITE_OK;
}

bool reopenDefault(const QString& options)
{
    QSqlDatabase database = defaultConnection();
    database.close();
    // The options take effect on the next open, so the connection is closed first.
    database.setConnectOptions(options);
    return database.open();
}

QString shortWait(int busyTimeout)
{
    // For example, 100 gives "QSQLITE_BUSY_TIMEOUT=100".
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout);
}

// A second connection of the name on the default connection's file; false when it does not open.
bool openSecond(const QString& name)
{
    QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    second.setDatabaseName(defaultConnection().databaseName());
    return second.open();
}

void closeSecond(const QString& name)
{
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

} // namespace

CDeniedReads::CDeniedReads(const QStringList& denied)
    : m_handle(defaultHandle())
{
    for (const QString& read : denied)
        m_denied.append(read.toUtf8());
    // The authorizer keeps a pointer to m_denied, so the list must outlive it. With no handle
    // nothing is set, and isActive reports false.
    if (m_handle)
        sqlite3_set_authorizer(m_handle, denyReads, &m_denied);
}

CDeniedReads::~CDeniedReads()
{
    if (m_handle)
        sqlite3_set_authorizer(m_handle, nullptr, nullptr);
}

bool CDeniedReads::isActive() const
{
    return m_handle != nullptr;
}

CExclusiveLock::CExclusiveLock(int busyTimeout)
{
    // The default connection gets its short wait before the lock is taken, so its blocked
    // statements give up after busyTimeout ms.
    m_active = reopenDefault(shortWait(busyTimeout)) && openSecond(lockConnection)
        && QSqlQuery(QSqlDatabase::database(lockConnection, false)).exec(QStringLiteral("BEGIN EXCLUSIVE;"));
}

CExclusiveLock::~CExclusiveLock()
{
    QSqlQuery(QSqlDatabase::database(lockConnection, false)).exec(QStringLiteral("ROLLBACK;"));
    closeSecond(lockConnection);
    reopenDefault(QString());
}

bool CExclusiveLock::isActive() const
{
    return m_active;
}

CHeldRead::CHeldRead(int busyTimeout)
{
    if (!reopenDefault(shortWait(busyTimeout)) || !openSecond(readConnection))
        return;
    QSqlQuery query(connection());
    // The savepoint opens a deferred transaction, and stepping the select is what takes the shared
    // lock that stays held.
    m_active = query.exec(QStringLiteral("SAVEPOINT held_read;"))
        && query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master;")) && query.next();
}

CHeldRead::~CHeldRead()
{
    release();
    closeSecond(readConnection);
    reopenDefault(QString());
}

bool CHeldRead::isActive() const
{
    return m_active;
}

QSqlDatabase CHeldRead::connection() const
{
    return QSqlDatabase::database(readConnection, false);
}

void CHeldRead::release()
{
    QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK;"));
    m_active = false;
}
