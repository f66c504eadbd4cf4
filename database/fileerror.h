#pragma once

#include <QFileDevice>
#include <QString>

// What was being done with a file when it failed.
enum FileAccess {
    FileRead,
    FileWrite,
    // A new file was to be made in the folder.
    FolderWrite
};

// The reason for the user why a file could not be read or written, in Russian: from the system's
// error number of the call that failed (no space, no rights, read-only, no such file, too large,
// input/output), else from the file's error; a general text with the number when none fits.
// The caller names the file; a reason names only a folder closed to writing.
QString fileErrorText(int systemError, QFileDevice::FileError fileError, const QString& path, FileAccess access);
// The same for the file whose last call has just failed: reads errno and the file's error.
QString fileErrorText(const QFileDevice& file, FileAccess access);
// The same for a call on the path, not through a file, that has just failed: reads errno.
QString fileErrorText(const QString& path, FileAccess access);
