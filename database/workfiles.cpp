#include "workfiles.h"

#include "failure.h"
#include "fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString placeholder = QStringLiteral("XXXXXX");
// Matches the six letters that replace the placeholder.
const QString placeholderFilter = QStringLiteral("??????");

void removeEntry(const QString& path, const QStringList& companionSuffixes)
{
    // The entry goes last, so that whatever an interruption leaves is found by it.
    for (const QString& suffix : companionSuffixes)
        QFile::remove(path + suffix);
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

// Removes the entries of the folder that the filter matches and whose lock can be taken, with
// their companions.
void removeLeftovers(const QString& folder, const QString& nameFilter, const QStringList& companionSuffixes)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({nameFilter}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                                              | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isSymLink())
            continue;
        const CFileLock lock(path, false);
        if (lock.isHeld())
            removeEntry(path, companionSuffixes);
    }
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

} // namespace

CFileLock::CFileLock(const QString& path, bool wait)
{
    // Not blocking on the open, for an entry that is a pipe.
    m_handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_handle < 0)
        return;
    int result = 0;
    do {
        result = ::flock(m_handle, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return;
    ::close(m_handle);
    m_handle = -1;
}

CFileLock::~CFileLock()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

bool CFileLock::isHeld() const
{
    return m_handle >= 0;
}

CWorkEntry::CWorkEntry(Kind kind, const QString& prefix, const QStringList& companionSuffixes)
    : m_kind(kind)
    , m_prefix(prefix)
    , m_companions(companionSuffixes)
{
}

CWorkEntry::~CWorkEntry()
{
    if (!m_path.isEmpty() && !m_kept)
        removeEntry(m_path, m_companions);
}

bool CWorkEntry::create(const QString& folder, QString* reason)
{
    const CFileLock folderLock(folder, true);
    removeLeftovers(folder, m_prefix + placeholderFilter, m_companions);
    if (!make(folder, reason))
        return false;
    m_lock = std::make_unique<CFileLock>(m_path, false);
    return true;
}

const QString& CWorkEntry::path() const
{
    return m_path;
}

void CWorkEntry::keep()
{
    m_kept = true;
}

bool CWorkEntry::make(const QString& folder, QString* reason)
{
    const QString pattern = QDir(folder).filePath(m_prefix + placeholder);
    int systemError = 0;
    m_path = m_kind == Folder ? newFolder(pattern, systemError) : newFile(pattern, systemError);
    if (!m_path.isEmpty())
        return true;
    return failWith(reason, QString("Не удалось создать %1 в папке \"%2\": %3")
                                .arg(m_kind == Folder ? QStringLiteral("временную папку") : QStringLiteral("временный файл"),
                                     QDir::toNativeSeparators(QFileInfo(pattern).absolutePath()),
                                     fileErrorText(systemError, QFileDevice::OpenError, folder, FileWrite)));
}
