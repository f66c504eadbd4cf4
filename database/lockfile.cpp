#include "lockfile.h"

#include "failure.h"
#include "fileerror.h"
#include "savefile.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool writeAll(int handle, const QByteArray& bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const ssize_t count = ::write(handle, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    return true;
}

QString busyLockText(const QString& path, const QString& lockPath)
{
    return QString("Файл \"%1\" изменяет другая программа или другая копия этой программы; если ни одна из них не "
                   "работает, удалите файл \"%2\"")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(lockPath));
}

} // namespace

CLockFile::CLockFile(const QString& path, const QString& workFolder, const QString& workName)
    : m_path(path)
    , m_lockPath(lockPath(path))
    , m_workPath(QDir(workFolder).filePath(workName))
{
}

CLockFile::~CLockFile()
{
    if (m_handle < 0)
        return;
    if (m_held && stillNames(AT_FDCWD, encoded(m_lockPath), m_handle))
        ::unlink(encoded(m_lockPath).constData());
    ::close(m_handle);
}

QString CLockFile::lockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

bool CLockFile::take(QString* reason)
{
    m_handle = ::open(encoded(m_workPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_handle < 0)
        return failWith(reason, QString("Не удалось создать файл \"%1\": %2")
                                    .arg(QDir::toNativeSeparators(m_workPath), fileErrorText(m_workPath, FileWrite)));
    constexpr int pollMilliseconds = 50;
    for (int waited = 0;; waited += pollMilliseconds) {
        const int systemError = makeLockName();
        if (systemError == 0) {
            m_held = true;
            return true;
        }
        if (systemError != EEXIST)
            return failWith(reason, QString("Не удалось создать файл \"%1\": %2")
                                        .arg(QDir::toNativeSeparators(m_lockPath),
                                             fileErrorText(systemError, QFileDevice::OpenError, m_lockPath, FileWrite)));
        if (waited >= lockWaitMilliseconds)
            return failWith(reason, busyLockText(m_path, m_lockPath));
        ::usleep(pollMilliseconds * 1000);
    }
}

// The lock file as a second name of the work's file; on a disk without second names, a file of
// its own that takes the work file's place. Gives the system's error number on failure.
int CLockFile::makeLockName()
{
    if (::link(encoded(m_workPath).constData(), encoded(m_lockPath).constData()) == 0)
        return 0;
    if (!isUnsupportedCall(errno))
        return errno;
    const int handle = ::open(encoded(m_lockPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0)
        return errno;
    ::close(m_handle);
    ::unlink(encoded(m_workPath).constData());
    m_handle = handle;
    return 0;
}

bool CLockFile::replace(const QByteArray& bytes, QString* reason)
{
    if (::ftruncate(m_handle, 0) != 0 || !writeAll(m_handle, bytes) || !syncToDisk(m_handle)
        || ::rename(encoded(m_lockPath).constData(), encoded(m_path).constData()) != 0)
        return failWriting(fileErrorText(errno, QFileDevice::WriteError, m_path, FileWrite), reason);
    m_held = false;
    QString failure;
    return syncFolderOf(m_path, &failure) || failWriting(failure, reason);
}

bool CLockFile::failWriting(const QString& failure, QString* reason) const
{
    return failWith(reason, writeFailureText(m_path, failure));
}
