#include "lockfile.h"

#include "failure.h"
#include "fileerror.h"
#include "savefile.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The letters that end a work folder's name.
constexpr int workNameLetters = 6;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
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

} // namespace

CLockFile::CLockFile(const QString& path, const QString& workFolder, const QString& lockName,
                     const QString& contentName, const QString& holderWork)
    : m_path(path)
    , m_lockPath(lockPath(path))
    , m_lockWorkPath(QDir(workFolder).filePath(lockName))
    , m_contentPath(QDir(workFolder).filePath(contentName))
    , m_holderWork(holderWork)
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
    m_handle = ::open(encoded(m_lockWorkPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // The work folder's name is the program's own: the user knows the folder of the file.
    if (m_handle < 0)
        return failWith(reason, folderWriteFailureText(QFileInfo(m_path).absolutePath(), fileErrorText(m_lockWorkPath, FileWrite)));
    constexpr int pollMilliseconds = 50;
    for (int waited = 0;; waited += pollMilliseconds) {
        const int systemError = makeLockName();
        if (systemError == 0) {
            m_held = true;
            return checkTarget(reason);
        }
        if (systemError != EEXIST)
            return failWith(reason, QString("Не удалось создать файл \"%1\": %2")
                                        .arg(native(m_lockPath),
                                             fileErrorText(systemError, QFileDevice::OpenError, m_lockPath, FileWrite)));
        if (waited >= lockWaitMilliseconds)
            break;
        ::usleep(pollMilliseconds * 1000);
    }
    if (isHolderAlive())
        return failWith(reason, QStringLiteral("Другая копия этой программы %1 и изменяет файл «%2». Дождитесь, пока "
                                               "она закончит, и повторите")
                                    .arg(m_holderWork, native(m_path)));
    return failWith(reason, QStringLiteral("Файл «%1» изменяет другая программа или другая копия этой программы. Если "
                                           "ни одна копия этой программы сейчас не %3, удалите файл «%2» и повторите")
                                .arg(native(m_path), native(m_lockPath), m_holderWork));
}

// The lock file as a second name of the work's file; on a disk without second names, a file of
// its own, made only while none of its name is there, that takes the work file's place. Gives the
// system's error number on failure.
int CLockFile::makeLockName()
{
    const QByteArray workPath = encoded(m_lockWorkPath);
    if (::link(workPath.constData(), encoded(m_lockPath).constData()) == 0)
        return 0;
    if (!isUnsupportedCall(errno))
        return errno;
    const int handle = ::open(encoded(m_lockPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0)
        return errno;
    ::close(m_handle);
    ::unlink(workPath.constData());
    m_handle = handle;
    return 0;
}

// The file is none yet, or one that is no link and that this process may write; its permission
// bits, group and owner are kept for the new content.
bool CLockFile::checkTarget(QString* reason)
{
    struct stat status {};
    if (::lstat(encoded(m_path).constData(), &status) != 0)
        return errno == ENOENT || failWriting(errno, reason);
    if (S_ISLNK(status.st_mode))
        return failWith(reason, QStringLiteral("Файл «%1» является ссылкой на другой файл; программа не заменяет "
                                               "ссылку. Поместите на его место сам файл и повторите")
                                    .arg(native(m_path)));
    const int handle = ::open(encoded(m_path).constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return failWriting(errno, reason);
    ::close(handle);
    m_mode = int(status.st_mode & 07777);
    m_owner = status.st_uid;
    m_group = status.st_gid;
    return true;
}

// Whether the lock file is a second name of a work folder beside this one's that its copy still
// locks; false where that cannot be told.
bool CLockFile::isHolderAlive() const
{
    const int lock = ::open(encoded(m_lockPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (lock < 0)
        return false;
    const QFileInfo work(m_lockWorkPath);
    const QFileInfo own(work.path());
    const QString prefix = own.fileName().chopped(workNameLetters);
    const int folder = ::open(encoded(own.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        ::close(lock);
        return false;
    }
    bool alive = false;
    for (const QString& name : entryNames(folder)) {
        if (name == own.fileName() || !name.startsWith(prefix)
            || !stillNames(folder, encoded(name + QLatin1Char('/') + work.fileName()), lock))
            continue;
        alive = isLockedByAnother(folder, name);
        break;
    }
    ::close(folder);
    ::close(lock);
    return alive;
}

// The new file takes the old one's owner and group where this process may give them (as root),
// else its group alone where it may (a group of the user's); then the old one's permission bits,
// which a change of owner may have cleared.
bool CLockFile::keepAccess(int handle) const
{
    if (m_mode < 0)
        return true;
    if (::fchown(handle, m_owner, m_group) != 0)
        ::fchown(handle, uid_t(-1), m_group);
    return ::fchmod(handle, mode_t(m_mode)) == 0;
}

bool CLockFile::publish(const QByteArray& bytes, QString* reason)
{
    const QByteArray content = encoded(m_contentPath);
    const int handle = ::open(content.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (handle < 0)
        return failWriting(errno, reason);
    const bool written = keepAccess(handle) && writeAll(handle, bytes) && syncToDisk(handle);
    const int systemError = errno;
    ::close(handle);
    if (!written)
        return failWriting(systemError, reason);
    if (!stillNames(AT_FDCWD, encoded(m_lockPath), m_handle))
        return failWith(reason, QStringLiteral("Блокировку файла «%1» забрала другая программа или другая копия этой "
                                               "программы: файл «%2» заменен. Файл «%1» не изменен")
                                    .arg(native(m_path), native(m_lockPath)));
    QString failure;
    const Renamed renamed = renameReplacing(m_contentPath, m_path, &failure);
    if (renamed == Renamed::No)
        return failWith(reason, writeFailureText(m_path, failure));
    if (renamed == Renamed::Unconfirmed)
        m_nameNotKept = failure;
    return true;
}

const QString& CLockFile::nameNotKept() const
{
    return m_nameNotKept;
}

bool CLockFile::failWriting(int systemError, QString* reason) const
{
    return failWith(reason,
                    writeFailureText(m_path, fileErrorText(systemError, QFileDevice::WriteError, m_path, FileWrite)));
}
