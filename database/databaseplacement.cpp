#include "databaseplacement.h"

#include "failure.h"
#include "fileerror.h"
#include "filenames.h"
#include "savefile.h"

#include <QDir>
#include <QFile>

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The form of the name of a database being built, whatever its target; its journal beside it.
const QString workFilePrefix = QStringLiteral(".new-database-");
const QString journalSuffix = QStringLiteral("-journal");
const int headerSize = 100;
const int applicationIdOffset = 68;

// A file of the creation's: empty as it is made, or a database whose header carries the work's
// mark. The first page, which holds it, is the first that SQLite writes.
bool isWorkDatabase(int handle)
{
    struct stat status {};
    if (::fstat(handle, &status) != 0)
        return false;
    if (status.st_size == 0)
        return true;
    char header[headerSize];
    return ::pread(handle, header, headerSize, 0) == headerSize && std::memcmp(header, "SQLite format 3", 16) == 0
        && qFromBigEndian<quint32>(header + applicationIdOffset) == workMark;
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A work entry of the creation beside the target; its refusal says that no database was made.
bool createWorkEntry(CWorkEntry& entry, const QString& target, QString* error)
{
    QString reason;
    if (entry.create(QFileInfo(target).absolutePath(), &reason))
        return true;
    return failWith(error, reason + QStringLiteral(". База данных не создана"));
}

// The placed database carries the work's mark no more. It is written through the file's own
// handle, so that nothing is made at the target, whatever lies there by now. A database whose mark
// stays is whole all the same, so a failure here is not the creation's.
void clearWorkMark(int handle)
{
    const char cleared[sizeof workMark] = {};
    if (::pwrite(handle, cleared, sizeof cleared, applicationIdOffset) == ssize_t(sizeof cleared))
        syncToDisk(handle);
}

// The placed database stays where it is, the creation's own file no more.
void keepAndUnmark(CWorkEntry& file)
{
    file.keep();
    clearWorkMark(file.handle());
}

// A handle, closed when the object goes.
class CHandle
{
public:
    explicit CHandle(int handle)
        : m_handle(handle)
    {
    }
    ~CHandle()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    int get() const { return m_handle; }

private:
    int m_handle;
};

bool isEmptyFile(int handle)
{
    struct stat status {};
    return ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

// Renames the file to the path as placeFile does; true once the file has left its name, even when
// the folder's sync failed after.
bool renamedAway(const QString& from, const QString& to)
{
    return placeFile(from, to) != Renamed::No;
}

QString keptAsideText(const QString& target, const QString& kept)
{
    return targetTakenText(target)
         + QString("; файл, бывший на его месте, сохранен под именем \"%1\"").arg(nativePath(kept));
}

// Puts the file moved aside back at the target. Where another file has taken the target meanwhile,
// the moved one gets a free visible name beside it, which no clean-up removes; only when that
// fails too, it keeps its work name. The creation is refused, naming where the file is.
bool putBack(CWorkEntry& aside, const QString& target, QString* error)
{
    if (renamedAway(aside.path(), target))
        return failWith(error, targetTakenText(target));
    const QString folder = QFileInfo(target).absolutePath();
    const QString kept = QDir(folder).filePath(uniqueFileName(folder, QFileInfo(target).fileName()));
    if (renamedAway(aside.path(), kept))
        return failWith(error, keptAsideText(target, kept));
    aside.keep();
    return failWith(error, keptAsideText(target, aside.path()));
}

// The target that was to be moved aside could not be opened: gone, as another creation moved it
// aside first, a link, or refused.
bool unopenedTarget(const QString& target, int systemError, QString* error)
{
    if (systemError == ENOENT)
        return true;
    if (systemError == ELOOP)
        return failWith(error, targetTakenText(target));
    const QString reason = fileErrorText(systemError, QFileDevice::OpenError, target, FileRead);
    return failWith(error, QString("Не удалось открыть файл \"%1\": %2").arg(nativePath(target), reason));
}

// Moves the empty file at the target aside, under a new work file's name, so that only a database
// that takes the free name is placed. What was moved must be the very file looked at, still
// empty; anything else is put back and the creation refused.
bool moveEmptyTargetAside(const QString& target, QString* error)
{
    const QByteArray targetName = QFile::encodeName(target);
    const CHandle looked(::open(targetName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (looked.get() < 0)
        return unopenedTarget(target, errno, error);
    if (!isEmptyFile(looked.get()))
        return failWith(error, targetTakenText(target));
    CWorkEntry aside(workDatabaseKind());
    if (!createWorkEntry(aside, target, error))
        return false;
    // Another creation may have moved it aside first.
    if (::rename(targetName.constData(), QFile::encodeName(aside.path()).constData()) != 0)
        return errno == ENOENT || failWith(error, writeFailureText(target, fileErrorText(target, FileWrite)));
    if (stillNames(AT_FDCWD, QFile::encodeName(aside.path()), looked.get()) && isEmptyFile(looked.get()))
        return true;
    return putBack(aside, target, error);
}

bool isPlaced(const CWorkEntry& file, const QString& target)
{
    return stillNames(AT_FDCWD, QFile::encodeName(target), file.handle());
}

// The built file has the target's name, but the folder's sync failed. It stays there as the new
// database, and the refusal says that it opens, with the disk's reason and what to do.
bool keepUnconfirmed(CWorkEntry& file, const QString& target, const QString& reason, QString* error)
{
    keepAndUnmark(file);
    return failWith(error, QString("База данных создана целиком в файле \"%1\", и ее можно открыть командой «Открыть "
                                   "базу данных». Но диск сообщил об ошибке, сохраняя имя этого файла: %2. Поэтому "
                                   "файл может не сохраниться при отключении питания: проверьте диск, а если после "
                                   "перезагрузки компьютера файла нет, создайте базу данных снова")
                               .arg(nativePath(target), reason));
}

// Renames the built file to the target while nothing is there, or, when it may, while an empty
// file is there that this creation moves aside; a file that is no longer free is left as it is. A
// built file that has the name though the folder's sync failed stays there.
bool moveIntoPlace(CWorkEntry& file, const QString& target, bool mayMoveEmptyAside, QString* error)
{
    QString reason;
    const Renamed renamed = placeFile(file.path(), target, &reason);
    if (renamed == Renamed::Kept)
        return true;
    if (renamed == Renamed::Unconfirmed && isPlaced(file, target))
        return keepUnconfirmed(file, target, reason, error);
    const QFileInfo there(target);
    if (!there.exists())
        return failWith(error, writeFailureText(target, reason));
    if (!mayMoveEmptyAside || !targetIsFree(there))
        return failWith(error, targetTakenText(target));
    return moveEmptyTargetAside(target, error) && moveIntoPlace(file, target, false, error);
}

} // namespace

CWorkKind workDatabaseKind()
{
    CWorkKind kind;
    kind.kind = CWorkKind::File;
    kind.prefix = workFilePrefix;
    kind.companionSuffixes = QStringList{journalSuffix};
    kind.isMarked = isWorkDatabase;
    return kind;
}

bool createWorkFile(CWorkEntry& file, const QString& target, QString* error)
{
    if (!createWorkEntry(file, target, error))
        return false;
    QFile::setPermissions(file.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
    return true;
}

bool targetIsFree(const QFileInfo& target)
{
    return !target.exists() || (target.isFile() && !target.isSymLink() && target.size() == 0);
}

QString targetTakenText(const QString& target)
{
    return QString("Файл \"%1\" уже существует и не пуст").arg(nativePath(target));
}

bool placeDatabase(CWorkEntry& file, const QString& target, QString* error)
{
    if (!moveIntoPlace(file, target, true, error))
        return false;
    keepAndUnmark(file);
    return true;
}
