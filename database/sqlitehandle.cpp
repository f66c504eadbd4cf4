#include "sqlitehandle.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QVariant>

#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>

namespace {

using COpenCall = int (*)(const char* path, int flags, int mode);

COpenCall sqliteOpen = nullptr;

// The last file that SQLite could not create, while its next open is of that file.
struct CFailedCreation {
    QByteArray path;
    int systemError = 0;
};
thread_local CFailedCreation failedCreation;

int openKeepingCreationError(const char* path, int flags, int mode)
{
    const int handle = sqliteOpen(path, flags, mode);
    const int systemError = errno;
    if (flags & O_CREAT)
        failedCreation = handle < 0 ? CFailedCreation{path, systemError} : CFailedCreation();
    else if (failedCreation.path != path)
        failedCreation = CFailedCreation();
    errno = systemError;
    return handle;
}

// Has SQLite open its files through openKeepingCreationError.
bool watchFileCreation()
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3)
        return false;
    sqliteOpen = reinterpret_cast<COpenCall>(vfs->xGetSystemCall(vfs, "open"));
    return sqliteOpen
        && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(openKeepingCreationError)) == SQLITE_OK;
}

// Before any connection opens.
const bool fileCreationWatched = watchFileCreation();

} // namespace

sqlite3* sqliteHandle(const QSqlDriver* driver)
{
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

int sqliteSystemError(sqlite3* connection)
{
    const int systemError = sqlite3_system_errno(connection);
    // The read-only try finds no file, as the creation made none.
    return systemError == ENOENT && failedCreation.systemError != 0 ? failedCreation.systemError : systemError;
}
