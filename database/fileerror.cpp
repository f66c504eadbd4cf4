/*
 * Turns a failed file operation into a Russian reason for the user. The system error number
 * chooses the text first, then a Qt permissions error that comes without a number, and otherwise a
 * general read or write failure.
 */
#include "fileerror.h"

#include <QDir>

#include <cerrno>

namespace {

// Only FolderWrite names a path, the folder's; for file reads and writes the path is not used.
QString rightsText(const QString& path, FileAccess access)
{
    switch (access) {
    case FileRead:
        return QStringLiteral("нет прав на чтение");
    case FileWrite:
        return QStringLiteral("нет прав на запись");
    case FolderWrite:
        break;
    }
    return QStringLiteral("нет прав на запись в папку «%1»").arg(QDir::toNativeSeparators(path));
}

// With a number n, the text gets " (ошибка системы n)" appended; with 0 it stands alone. Any
// access but FileRead counts as writing.
QString generalText(int systemError, FileAccess access)
{
    const QString text = access == FileRead ? QStringLiteral("не удалось прочитать файл")
                                            : QStringLiteral("не удалось записать файл");
    return systemError == 0 ? text : text + QStringLiteral(" (ошибка системы %1)").arg(systemError);
}

} // namespace

QString fileErrorText(int systemError, QFileDevice::FileError fileError, const QString& path, FileAccess access)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("нет места на диске");
    case EACCES:
    case EPERM:
        return rightsText(path, access);
    case EROFS:
        return QStringLiteral("диск или папка только для чтения");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("нет такого файла или папки");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EISDIR:
        return QStringLiteral("на этом месте папка, а не файл");
    case EEXIST:
    case ENOTEMPTY:
        return QStringLiteral("файл с таким именем уже есть");
    default:
        break;
    }
    // A permissions error that Qt reports without a system number is also read as missing rights.
    if (systemError == 0 && fileError == QFileDevice::PermissionsError)
        return rightsText(path, access);
    return generalText(systemError, access);
}

QString fileErrorText(const QFileDevice& file, FileAccess access)
{
    // errno is read at this call, so it must follow the failed operation before any other call can
    // change errno.
    return fileErrorText(errno, file.error(), file.fileName(), access);
}

QString fileErrorText(const QString& path, FileAccess access)
{
    // With no device, only errno and the access decide the text.
    return fileErrorText(errno, QFileDevice::NoError, path, access);
}
