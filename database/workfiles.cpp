#include "workfiles.h"

#include "failure.h"
#include "fileerror.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mark file in a work folder.
const char* const workMarkFileName = "mark";
const QString placeholder = QStringLiteral("XXXXXX");
// The letters that replace the placeholder.
const QString placeholderForm = QStringLiteral("[A-Za-z0-9]{6}");

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// The entry of the name in the folder, opened without following a link and without blocking on a
// pipe; -1 when it cannot be.
int openAt(int folder, const QByteArray& name, int flags)
{
    return ::openat(folder, name.constData(), flags | O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

enum class LockState { Taken, Busy, Refused };

LockState tryLock(int handle)
{
    int result = 0;
    do {
        result = ::flock(handle, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return LockState::Taken;
    return errno == EWOULDBLOCK ? LockState::Busy : LockState::Refused;
}

// Waits at most lockWaitMilliseconds while another holds the lock.
LockState waitForLock(int handle)
{
    constexpr int pollMilliseconds = 50;
    LockState state = tryLock(handle);
    for (int waited = 0; state == LockState::Busy && waited < lockWaitMilliseconds; waited += pollMilliseconds) {
        ::usleep(pollMilliseconds * 1000);
        state = tryLock(handle);
    }
    return state;
}

// An advisory lock (flock) on a folder, held while the object lives; the system releases it when
// the process ends, killed or not. A folder that cannot be opened counts as one without locks.
class CFolderLock
{
public:
    explicit CFolderLock(const QString& path)
        : m_handle(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_state(m_handle < 0 ? LockState::Refused : waitForLock(m_handle))
    {
    }
    ~CFolderLock()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    LockState state() const { return m_state; }
    int handle() const { return m_handle; }

private:
    int m_handle;
    LockState m_state;
};

} // namespace

QStringList entryNames(int folder)
{
    QStringList names;
    const int copy = ::dup(folder);
    DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

namespace {

bool matches(const QString& wildcard, const QString& name)
{
    const QRegularExpression form(QRegularExpression::wildcardToRegularExpression(wildcard));
    return form.match(name).hasMatch();
}

// Whether the removal's call went through, or found nothing to remove.
bool isRemoved(int result)
{
    return result == 0 || errno == ENOENT;
}

// Removes the entry of the name from the folder: a folder with all it holds, never following a
// link (a link itself is removed). False when anything of it stays.
bool removeTreeAt(int folder, const QByteArray& name)
{
    const int entry = openAt(folder, name, O_DIRECTORY);
    if (entry < 0)
        return isRemoved(::unlinkat(folder, name.constData(), 0));
    bool removed = true;
    for (const QString& inner : entryNames(entry))
        removed = removeTreeAt(entry, encoded(inner)) && removed;
    ::close(entry);
    return removed && isRemoved(::unlinkat(folder, name.constData(), AT_REMOVEDIR));
}

// Removes what the work wrote in its folder, in the order of its names; the mark goes last, and
// only once nothing else is left, so that a leftover some of whose entries stay is found again.
bool removeOwnEntries(int entry, const QStringList& ownNames)
{
    const QStringList names = entryNames(entry);
    bool removed = true;
    for (const QString& wildcard : ownNames) {
        for (const QString& name : names) {
            if (removed && name != QLatin1String(workMarkFileName) && matches(wildcard, name))
                removed = removeTreeAt(entry, encoded(name));
        }
    }
    const QStringList left = entryNames(entry);
    if (!removed || (!left.isEmpty() && left != QStringList{QLatin1String(workMarkFileName)}))
        return false;
    return isRemoved(::unlinkat(entry, workMarkFileName, 0));
}

// Removes the work's entry of the name, open as the handle, from the folder; a folder only once
// its release has let it go.
void removeEntry(int folder, const QByteArray& name, int handle, const CWorkKind& kind)
{
    if (kind.kind == CWorkKind::File) {
        // The file goes last, and stays while a companion does, so that whatever an interruption or
        // a refused removal leaves is found by it.
        for (const QString& suffix : kind.companionSuffixes) {
            if (!isRemoved(::unlinkat(folder, (name + encoded(suffix)).constData(), 0)))
                return;
        }
        ::unlinkat(folder, name.constData(), 0);
        return;
    }
    if ((!kind.release || kind.release(folder, handle)) && removeOwnEntries(handle, kind.ownNames))
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
}

// The folder carries the mark whole, or holds nothing but a part of it: a work killed before
// its mark was written whole.
bool isMarkedFolder(int entry, const QByteArray& mark)
{
    QByteArray written;
    const bool hasMark = readFileAt(entry, QLatin1String(workMarkFileName), written);
    if (hasMark && written == mark)
        return true;
    const QStringList names = entryNames(entry);
    return names.isEmpty() || (hasMark && names == QStringList{QLatin1String(workMarkFileName)} && mark.startsWith(written));
}

bool isOwnKind(int handle, const CWorkKind& kind)
{
    struct stat status {};
    if (::fstat(handle, &status) != 0)
        return false;
    return kind.kind == CWorkKind::Folder ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode);
}


// Whether the open entry, still of its name, carries the work's mark.
bool isProven(int folder, const QByteArray& name, int handle, const CWorkKind& kind)
{
    if (!stillNames(folder, name, handle))
        return false;
    if (kind.kind == CWorkKind::File)
        return kind.isMarked && kind.isMarked(handle);
    return isMarkedFolder(handle, kind.mark);
}

// Removes the leftovers of the kind in the folder of the handle, and stops at the first entry
// whose lock cannot be taken at all.
void removeLeftovers(int folder, const CWorkKind& kind)
{
    const QRegularExpression nameForm(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(kind.prefix) + placeholderForm));
    for (const QString& name : entryNames(folder)) {
        if (!nameForm.match(name).hasMatch())
            continue;
        const QByteArray encodedName = encoded(name);
        const int entry = openAt(folder, encodedName, kind.kind == CWorkKind::Folder ? O_DIRECTORY : 0);
        if (entry < 0)
            continue;
        const LockState lock = isOwnKind(entry, kind) ? tryLock(entry) : LockState::Busy;
        if (lock == LockState::Taken && isProven(folder, encodedName, entry, kind))
            removeEntry(folder, encodedName, entry, kind);
        ::close(entry);
        if (lock == LockState::Refused)
            return;
    }
}

// The folder that holds the plain relative path below the folder of the handle, each folder on
// the way opened without following a link, and the path's last name; -1 with errno set when one
// cannot be.
int openHolderAt(int folder, const QString& relativePath, QByteArray& name)
{
    QStringList parts = relativePath.split(QLatin1Char('/'));
    name = encoded(parts.takeLast());
    int holder = ::dup(folder);
    for (const QString& part : parts) {
        if (holder < 0)
            break;
        const int inner = openAt(holder, encoded(part), O_DIRECTORY);
        const int systemError = errno;
        ::close(holder);
        errno = systemError;
        holder = inner;
    }
    return holder;
}

// A new folder of the pattern's name, its placeholder replaced; empty with the system's error
// number when none can be made.
QString newFolder(const QString& pattern, int& systemError)
{
    QTemporaryDir dir(pattern);
    dir.setAutoRemove(false);
    systemError = errno;
    return dir.isValid() ? dir.path() : QString();
}

// The same for a new file.
QString newFile(const QString& pattern, int& systemError)
{
    QTemporaryFile file(pattern);
    file.setAutoRemove(false);
    const bool made = file.open();
    systemError = errno;
    return made ? file.fileName() : QString();
}

// Writes the mark file, new, in one piece; errno tells why it could not be.
bool writeMark(int folder, const QByteArray& mark)
{
    const int file = ::openat(folder, workMarkFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const ssize_t written = ::write(file, mark.constData(), size_t(mark.size()));
    const int systemError = written < 0 ? errno : ENOSPC;
    ::close(file);
    errno = systemError;
    return written == mark.size();
}

} // namespace

bool stillNames(int folder, const QByteArray& name, int handle)
{
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(handle, &opened) == 0
        && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

bool readFileAt(int folderHandle, const QString& name, QByteArray& bytes)
{
    const int file = openAt(folderHandle, encoded(name), 0);
    if (file < 0)
        return false;
    struct stat status {};
    bytes.clear();
    bool read = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    char block[4096];
    for (ssize_t count = read ? ::read(file, block, sizeof block) : 0; count != 0;
         count = ::read(file, block, sizeof block)) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            read = false;
            break;
        }
        bytes.append(block, int(count));
    }
    ::close(file);
    return read;
}

QString busyText(const QString& path)
{
    const QString form = QFileInfo(path).isDir() ? QStringLiteral("Папка «%1» занята") : QStringLiteral("Файл «%1» занят");
    return form.arg(QDir::toNativeSeparators(path))
         + QStringLiteral(" другой программой или другой копией этой программы. Закройте ее или дождитесь, пока она "
                          "закончит работу, и повторите");
}

bool isLockedByAnother(int folderHandle, const QString& name)
{
    const int entry = openAt(folderHandle, encoded(name), O_DIRECTORY);
    if (entry < 0)
        return false;
    const bool locked = tryLock(entry) == LockState::Busy;
    ::close(entry);
    return locked;
}

bool isPlainRelativePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool removeNameOf(int folderHandle, const QString& relativePath, int fileHandle)
{
    QByteArray name;
    const int holder = openHolderAt(folderHandle, relativePath, name);
    // A folder on the way that is not there holds nothing to remove.
    if (holder < 0)
        return errno == ENOENT;
    struct stat own {};
    const bool owned = ::fstat(fileHandle, &own) == 0 && S_ISREG(own.st_mode) && stillNames(holder, name, fileHandle);
    const bool removed = !owned || isRemoved(::unlinkat(holder, name.constData(), 0));
    const int systemError = errno;
    ::close(holder);
    errno = systemError;
    return removed;
}

bool removeSecondName(int folderHandle, const QString& relativePath, int workHandle, const QString& workName)
{
    const int file = openAt(workHandle, encoded(workName), 0);
    const bool reached = removeNameOf(folderHandle, relativePath, file);
    if (file >= 0)
        ::close(file);
    return reached;
}

bool removeEmptyFolder(int folderHandle, const QString& relativePath)
{
    QByteArray name;
    const int holder = openHolderAt(folderHandle, relativePath, name);
    // A folder on the way that is not there holds nothing to remove.
    if (holder < 0)
        return errno == ENOENT;
    // A folder that holds another's entry by now is no longer the work's alone, and stays.
    const int result = ::unlinkat(holder, name.constData(), AT_REMOVEDIR);
    const bool removed = isRemoved(result) || errno == ENOTEMPTY || errno == EEXIST;
    const int systemError = errno;
    ::close(holder);
    errno = systemError;
    return removed;
}

CWorkEntry::CWorkEntry(CWorkKind kind)
    : m_kind(std::move(kind))
{
}

CWorkEntry::~CWorkEntry()
{
    if (m_handle < 0)
        return;
    if (!m_kept) {
        const QFileInfo entry(m_path);
        const int folder = ::open(encoded(entry.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            removeEntry(folder, encoded(entry.fileName()), m_handle, m_kind);
            ::close(folder);
        }
    }
    ::close(m_handle);
}

bool CWorkEntry::create(const QString& folder, QString* reason)
{
    const CFolderLock folderLock(folder);
    if (folderLock.state() == LockState::Busy)
        return failWith(reason, busyText(folder));
    // Where the disk keeps no locks, a leftover cannot be told from another copy's work.
    if (folderLock.state() == LockState::Taken)
        removeLeftovers(folderLock.handle(), m_kind);
    return make(folder, reason) && lockAndMark(reason);
}

const QString& CWorkEntry::path() const
{
    return m_path;
}

int CWorkEntry::handle() const
{
    return m_handle;
}

void CWorkEntry::keep()
{
    m_kept = true;
}

bool CWorkEntry::make(const QString& folder, QString* reason)
{
    const QString pattern = QDir(folder).filePath(m_kind.prefix + placeholder);
    int systemError = 0;
    m_path = m_kind.kind == CWorkKind::Folder ? newFolder(pattern, systemError) : newFile(pattern, systemError);
    if (!m_path.isEmpty())
        return true;
    return failWith(reason, QString("Не удалось создать %1 в папке \"%2\": %3")
                                .arg(m_kind.kind == CWorkKind::Folder ? QStringLiteral("временную папку")
                                                                      : QStringLiteral("временный файл"),
                                     QDir::toNativeSeparators(QFileInfo(pattern).absolutePath()),
                                     fileErrorText(systemError, QFileDevice::OpenError, folder, FileWrite)));
}

// Holds the new entry open and locked, and writes a folder's mark in it.
bool CWorkEntry::lockAndMark(QString* reason)
{
    const bool folder = m_kind.kind == CWorkKind::Folder;
    m_handle = ::open(encoded(m_path).constData(),
                      (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_handle < 0) {
        const QString failure = fileErrorText(errno, QFileDevice::OpenError, m_path, FileRead);
        ::remove(encoded(m_path).constData());
        return failWith(reason, QString("Не удалось открыть \"%1\": %2").arg(QDir::toNativeSeparators(m_path), failure));
    }
    // Where the disk keeps no locks, the entry goes on without one.
    if (tryLock(m_handle) == LockState::Busy)
        return failWith(reason, busyText(m_path));
    if (!folder || writeMark(m_handle, m_kind.mark))
        return true;
    // The work folder's name is the program's own: the user knows the folder that holds it.
    const int systemError = errno;
    const QString markPath = QDir(m_path).filePath(QLatin1String(workMarkFileName));
    return failWith(reason, folderWriteFailureText(QFileInfo(m_path).absolutePath(),
                                                   fileErrorText(systemError, QFileDevice::WriteError, markPath, FileWrite)));
}

bool isUnsupportedCall(int systemError)
{
    return systemError == EINVAL || systemError == ENOSYS || systemError == EOPNOTSUPP || systemError == EPERM;
}
