#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Files the program writes go through QSaveFile: the file is replaced only by a commit after every
// byte was written and the disk has kept it, so a failed write leaves the old file whole.
// Failures give their reason for the user, in Russian.

// Has the disk keep the bytes of the open file; false with errno set when it cannot.
bool syncToDisk(int handle);

// Has the disk keep the names in the folder that holds the path, so that a name just given stays
// after a power cut. A disk that cannot sync folders is taken as done. False with the reason,
// which names no path.
bool syncFolderOf(const QString& path, QString* reason = nullptr);

// The failure of writing the file at the path, for the user, with the reason.
QString writeFailureText(const QString& path, const QString& reason);
// The failure of writing into the folder, for the user, with the reason.
QString folderWriteFailureText(const QString& folder, const QString& reason);

// Writes the bytes as the whole file.
bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Moves the file to the path, replacing a file there: renamed within a file system, copied
// through the writer across file systems, so that the path holds the whole file or stays as it
// was. False with the reason, which names no path.
bool moveFile(const QString& from, const QString& to, QString* reason = nullptr);

// How a rename ended. The reason of a failure names no path.
enum class Renamed {
    // The file keeps its old name.
    No,
    // The file has the new name, and the disk keeps it.
    Kept,
    // The file has the new name, but the disk reported failing to keep it: after a power cut the
    // file may have its old name, or none.
    Unconfirmed
};

// Moves the file to the path only while no entry is there, within a file system: an entry that is
// there, or appears meanwhile, is never replaced.
Renamed placeFile(const QString& from, const QString& to, QString* reason = nullptr);

// Renames the file to the path within a file system, replacing a file there.
Renamed renameReplacing(const QString& from, const QString& to, QString* reason = nullptr);

// Writes a file in pieces. Once a piece is refused, so is the commit.
class CTextFileWriter
{
public:
    explicit CTextFileWriter(const QString& path);

    bool open(QString* error = nullptr);
    bool write(const char* data, qint64 size, QString* error = nullptr);
    bool commit(QString* error = nullptr);

    // Why the writing failed, naming no path; empty while it has not.
    QString reason() const;

private:
    bool fail(const QString& failure, const QString& reason, QString* error);
    bool failWriting(QString* error);
    bool failSaving(const QString& reason, QString* error);
    bool cancel(QString* error);

    QSaveFile m_file;
    QString m_failure;
    QString m_reason;
};
