#include "savefile.h"

#include "failure.h"
#include "fileerror.h"
#include "workfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes read and written at once when a file is copied.
constexpr qint64 copyBlockBytes = 1 << 20;

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool isRightsError(int systemError)
{
    return systemError == EACCES || systemError == EPERM;
}

// Runs the call on the handle again while a signal interrupts it; false with errno set when it
// fails.
bool untilDone(int (*call)(int), int handle)
{
    int result = 0;
    do {
        result = call(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool copyFile(const QString& from, const QString& to, QString* reason)
{
    QFile source(from);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly))
        return failWith(reason, fileErrorText(source, FileRead));
    CTextFileWriter target(to);
    if (!target.open())
        return failWith(reason, target.reason());
    QByteArray block(copyBlockBytes, Qt::Uninitialized);
    for (qint64 read = source.read(block.data(), block.size()); read != 0;
         read = source.read(block.data(), block.size())) {
        if (read < 0)
            return failWith(reason, fileErrorText(source, FileRead));
        if (!target.write(block.constData(), read))
            return failWith(reason, target.reason());
    }
    return target.commit() || failWith(reason, target.reason());
}

// The rename that refuses an existing target; on a disk without it, a second name for the file,
// which an existing target refuses too; on a disk without either, a rename after a look. Gives
// the system's error number on failure.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!isUnsupportedCall(errno))
        return errno;
    if (::link(from.constData(), to.constData()) == 0) {
        // The file has its new name; the old one lies among the work's own files.
        ::unlink(from.constData());
        return 0;
    }
    if (!isUnsupportedCall(errno))
        return errno;
    struct stat status {};
    if (::lstat(to.constData(), &status) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// The end of a rename that gave the system's error number, 0 when it went through: the new name is
// kept once the folder's sync has the disk keep it.
Renamed renamedAndSynced(int systemError, const QString& to, QString* reason)
{
    if (systemError != 0) {
        failWith(reason, fileErrorText(systemError, QFileDevice::RenameError, to, FileWrite));
        return Renamed::No;
    }
    return syncFolderOf(to, reason) ? Renamed::Kept : Renamed::Unconfirmed;
}

} // namespace

bool syncToDisk(int handle)
{
    return untilDone(::fdatasync, handle);
}

bool syncFolderOf(const QString& path, QString* reason)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return failWith(reason, fileErrorText(folder, FileWrite));
    const int systemError = untilDone(::fsync, handle) ? 0 : errno;
    ::close(handle);
    // EINVAL: the disk cannot sync a folder at all, which fails no save.
    if (systemError == 0 || systemError == EINVAL)
        return true;
    return failWith(reason, fileErrorText(systemError, QFileDevice::WriteError, folder, FileWrite));
}

QString writeFailureText(const QString& path, const QString& reason)
{
    return QString("Не удалось записать файл \"%1\": %2").arg(nativePath(path), reason);
}

QString folderWriteFailureText(const QString& folder, const QString& reason)
{
    return QStringLiteral("Не удалось записать в папку «%1»: %2").arg(nativePath(folder), reason);
}

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    CTextFileWriter file(path);
    return file.open(error) && file.write(bytes.constData(), bytes.size(), error) && file.commit(error);
}

bool moveFile(const QString& from, const QString& to, QString* reason)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return syncFolderOf(to, reason);
    const int systemError = errno;
    if (systemError != EXDEV)
        return failWith(reason, fileErrorText(systemError, QFileDevice::RenameError, to, FileWrite));
    if (!copyFile(from, to, reason))
        return false;
    // The file is whole at its new place; a source left behind lies in a folder of its own.
    QFile::remove(from);
    return true;
}

Renamed placeFile(const QString& from, const QString& to, QString* reason)
{
    return renamedAndSynced(renameNoReplace(QFile::encodeName(from), QFile::encodeName(to)), to, reason);
}

Renamed renameReplacing(const QString& from, const QString& to, QString* reason)
{
    const bool renamed = ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    return renamedAndSynced(renamed ? 0 : errno, to, reason);
}

CTextFileWriter::CTextFileWriter(const QString& path) : m_file(path) {}

// A file is written under a temporary name in its folder, so a refusal to create one there,
// unless the file itself may not be replaced, names the folder.
bool CTextFileWriter::open(QString* error)
{
    errno = 0;
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    const int systemError = errno;
    const QFileInfo target(m_file.fileName());
    const QString reason = fileErrorText(systemError, m_file.error(), m_file.fileName(), FileWrite);
    if (isRightsError(systemError) && (!target.exists() || target.isWritable()))
        return fail(QString("Не удалось открыть файл \"%1\" для записи: %2")
                        .arg(target.fileName(),
                             fileErrorText(systemError, m_file.error(), target.absolutePath(), FolderWrite)),
                    reason, error);
    return fail(QString("Не удалось открыть файл \"%1\" для записи: %2").arg(nativePath(m_file.fileName()), reason),
                reason, error);
}

bool CTextFileWriter::write(const char* data, qint64 size, QString* error)
{
    if (!m_failure.isEmpty())
        return failWith(error, m_failure);
    return m_file.write(data, size) == size || failWriting(error);
}

// The commit neither fails when the last buffered bytes cannot be written nor when the disk
// refuses to keep the file, so both are done first; the writing is cancelled when either
// fails, and the old file stays. The file's new name is kept by the folder's sync after it.
bool CTextFileWriter::commit(QString* error)
{
    if (!m_failure.isEmpty())
        return cancel(error);
    if (!m_file.flush() || !syncToDisk(m_file.handle())) {
        failWriting(nullptr);
        return cancel(error);
    }
    if (!m_file.commit())
        return failWriting(error);
    QString reason;
    return syncFolderOf(m_file.fileName(), &reason) || failSaving(reason, error);
}

QString CTextFileWriter::reason() const
{
    return m_reason;
}

bool CTextFileWriter::fail(const QString& failure, const QString& reason, QString* error)
{
    m_failure = failure;
    m_reason = reason;
    return failWith(error, m_failure);
}

// The failure of the call that has just failed.
bool CTextFileWriter::failWriting(QString* error)
{
    return failSaving(fileErrorText(m_file, FileWrite), error);
}

bool CTextFileWriter::failSaving(const QString& reason, QString* error)
{
    return fail(writeFailureText(m_file.fileName(), reason), reason, error);
}

bool CTextFileWriter::cancel(QString* error)
{
    m_file.cancelWriting();
    return failWith(error, m_failure);
}
