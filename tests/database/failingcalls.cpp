#include "failingcalls.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <sys/fsuid.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

std::atomic<int> syncError{0};
std::atomic<int> renameError{0};
QString renameTarget;
std::atomic<int> writeError{0};
std::atomic<qint64> writeRoom{0};
QByteArray writeFolder;

template <typename Function>
Function* systemCall(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

int refuse(int systemError)
{
    errno = systemError;
    return -1;
}

QString folderOf(const char* path)
{
    return QFileInfo(QString::fromLocal8Bit(path)).absolutePath();
}

bool renameRefused(const char* from, const char* to)
{
    if (renameError == 0)
        return false;
    if (!renameTarget.isEmpty())
        return QFileInfo(QString::fromLocal8Bit(to)).absoluteFilePath() == renameTarget;
    return folderOf(from) != folderOf(to);
}

bool isBelowWriteFolder(int fd)
{
    char path[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = readlink(link.constData(), path, sizeof(path));
    return length > 0 && QByteArray(path, int(length)).startsWith(writeFolder);
}

// The bytes of a write that still fit; -1 when none do and the write fails.
ssize_t roomFor(int fd, size_t count)
{
    if (writeError == 0 || count == 0 || !isBelowWriteFolder(fd))
        return ssize_t(count);
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const qint64 room = writeRoom;
    if (room <= 0)
        return refuse(writeError);
    const qint64 written = qMin<qint64>(room, qint64(count));
    writeRoom = room - written;
    return ssize_t(written);
}

} // namespace

extern "C" {

int fdatasync(int fd)
{
    static const auto call = systemCall<int(int)>("fdatasync");
    return syncError != 0 ? refuse(syncError) : call(fd);
}

int fsync(int fd)
{
    static const auto call = systemCall<int(int)>("fsync");
    return syncError != 0 ? refuse(syncError) : call(fd);
}

int rename(const char* from, const char* to) noexcept
{
    static const auto call = systemCall<int(const char*, const char*)>("rename");
    return renameRefused(from, to) ? refuse(renameError) : call(from, to);
}

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto call = systemCall<ssize_t(int, const void*, size_t)>("write");
    const ssize_t room = roomFor(fd, count);
    return room < 0 ? room : call(fd, data, size_t(room));
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset)
{
    static const auto call = systemCall<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    const ssize_t room = roomFor(fd, count);
    return room < 0 ? room : call(fd, data, size_t(room), offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset)
{
    static const auto call = systemCall<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
    const ssize_t room = roomFor(fd, count);
    return room < 0 ? room : call(fd, data, size_t(room), offset);
}

} // extern "C"

CFailingSync::CFailingSync(int systemError)
{
    syncError = systemError;
}

CFailingSync::~CFailingSync()
{
    syncError = 0;
}

CFailingRename::CFailingRename(int systemError, const QString& onto)
{
    renameTarget = onto.isEmpty() ? QString() : QFileInfo(onto).absoluteFilePath();
    renameError = systemError;
}

CFailingRename::~CFailingRename()
{
    renameError = 0;
}

CFailingWrites::CFailingWrites(int systemError, qint64 freeBytes, const QString& folder)
{
    writeFolder = QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
    writeRoom = freeBytes;
    writeError = systemError;
}

CFailingWrites::~CFailingWrites()
{
    writeError = 0;
}

CClosedFolder::CClosedFolder(const QString& folder)
    : m_folder(folder)
{
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    m_user = geteuid() == 0 ? setfsuid(nobody) : -1;
}

CClosedFolder::~CClosedFolder()
{
    if (m_user >= 0)
        setfsuid(uid_t(m_user));
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
