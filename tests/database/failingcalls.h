#pragma once

#include <QString>
#include <QtGlobal>

// System calls of this process that fail on demand, for as long as the object lives, as a
// failing disk, a full one or a second file system would make them fail. Every other call goes
// through to the system, and so does every call while the error number given is 0.

// Every fdatasync and fsync fails with the error number.
class CFailingSync
{
public:
    explicit CFailingSync(int systemError);
    ~CFailingSync();
    CFailingSync(const CFailingSync&) = delete;
    CFailingSync& operator=(const CFailingSync&) = delete;
};

// A rename onto the given path fails with the error number; with no path given, every rename
// between two folders does, as between two file systems.
class CFailingRename
{
public:
    explicit CFailingRename(int systemError, const QString& onto = QString());
    ~CFailingRename();
    CFailingRename(const CFailingRename&) = delete;
    CFailingRename& operator=(const CFailingRename&) = delete;
};

// Writes into files below the folder fail with the error number once they have written the free
// bytes in all, as on a disk of its own with that much room: the write that reaches the end
// writes what fits.
class CFailingWrites
{
public:
    CFailingWrites(int systemError, qint64 freeBytes, const QString& folder);
    ~CFailingWrites();
    CFailingWrites(const CFailingWrites&) = delete;
    CFailingWrites& operator=(const CFailingWrites&) = delete;
};

// The folder takes no new file from this process, while the files in it stay as writable as
// their rights make them for others; root, whom rights do not stop, is checked as another user
// meanwhile.
class CClosedFolder
{
public:
    explicit CClosedFolder(const QString& folder);
    ~CClosedFolder();
    CClosedFolder(const CClosedFolder&) = delete;
    CClosedFolder& operator=(const CClosedFolder&) = delete;

private:
    QString m_folder;
    int m_user;
};
