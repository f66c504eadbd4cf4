#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// System calls of this process that fail on demand, for as long as the object lives, as a
// failing disk, a full one or a second file system would make them fail. Every other call goes
// through to the system, and so does every call while the error number given is 0.

// Every fdatasync and fsync fails with the error number; given a folder, those of files below it;
// given a count, the count-th of those and every one after it.
class CFailingSync
{
public:
    explicit CFailingSync(int systemError, const QString& folder = QString(), int count = 0);
    ~CFailingSync();
    CFailingSync(const CFailingSync&) = delete;
    CFailingSync& operator=(const CFailingSync&) = delete;

    // Whether a sync has failed since the object was made.
    bool hasFailed() const;
};

// A rename (rename, renameat2) or link onto the file fails with the error number; given a folder,
// every one into or out of it (its sub-folders included) does, as between two file systems.
class CFailingRename
{
public:
    CFailingRename(int systemError, const QString& path);
    ~CFailingRename();
    CFailingRename(const CFailingRename&) = delete;
    CFailingRename& operator=(const CFailingRename&) = delete;
};

// Every flock fails with the error number, as on a network disk that takes no locks.
class CRefusedLocks
{
public:
    explicit CRefusedLocks(int systemError);
    ~CRefusedLocks();
    CRefusedLocks(const CRefusedLocks&) = delete;
    CRefusedLocks& operator=(const CRefusedLocks&) = delete;
};

// Just before the count-th rename or link onto the path, another program writes a file there with
// the bytes; an empty path, never.
class CAppearingFile
{
public:
    CAppearingFile(const QString& path, const QByteArray& bytes, int count = 1);
    ~CAppearingFile();
    CAppearingFile(const CAppearingFile&) = delete;
    CAppearingFile& operator=(const CAppearingFile&) = delete;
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

// The disk of the folder gives no unnamed temporary files: an O_TMPFILE open in the folder or below
// it fails with EOPNOTSUPP, as on a FAT disk.
class CNoUnnamedFiles
{
public:
    explicit CNoUnnamedFiles(const QString& folder);
    ~CNoUnnamedFiles();
    CNoUnnamedFiles(const CNoUnnamedFiles&) = delete;
    CNoUnnamedFiles& operator=(const CNoUnnamedFiles&) = delete;
};

// A new file whose name ends with the suffix cannot be made: the open that would create it fails
// with the error number, as ENOSPC on a disk with no inode left.
class CFailingCreation
{
public:
    CFailingCreation(int systemError, const QString& nameSuffix);
    ~CFailingCreation();
    CFailingCreation(const CFailingCreation&) = delete;
    CFailingCreation& operator=(const CFailingCreation&) = delete;
};

// How a work run in a child process ended.
enum class ChildEnd { Killed, Succeeded, Failed };

// Runs the work in a child process that is killed (SIGKILL) at its count-th change below the
// folder, a write into a file there or a rename into it, as a power cut or a killed program
// stops it; that change is not made. The stand-ins active here are active in the child.
ChildEnd runKilledAtChange(const QString& folder, int count, const std::function<bool()>& work);

// A child process running the work, stopped (SIGSTOP) at its count-th change below the folder,
// as another copy of the program busy there; killed when the object goes.
class CStoppedChild
{
public:
    CStoppedChild(const QString& folder, int count, const std::function<bool()>& work);
    ~CStoppedChild();
    CStoppedChild(const CStoppedChild&) = delete;
    CStoppedChild& operator=(const CStoppedChild&) = delete;

    // False when the work ended before that change.
    bool isStopped() const;
    // Lets the stopped work go on and waits for its end.
    ChildEnd resume();

private:
    int m_child;
    bool m_stopped = false;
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

// Every fsync and fdatasync of a folder's own handle fails with the error number; given a folder,
// which need not be there yet, those of that folder alone; given a count, the count-th of those
// and every one after it. Syncs of files go through.
class CFailingFolderSync
{
public:
    explicit CFailingFolderSync(int systemError, const QString& folder = QString(), int count = 0);
    ~CFailingFolderSync();
    CFailingFolderSync(const CFailingFolderSync&) = delete;
    CFailingFolderSync& operator=(const CFailingFolderSync&) = delete;

    // Whether a sync has failed since the object was made.
    bool hasFailed() const;
};

// Logs, in their order, the names given in the folder ("rename NAME" for rename and renameat2,
// "link NAME" for link and linkat) and the syncs of the folder's own handle ("sync"), each once
// it has gone through. One log at a time.
class CFolderSyncLog
{
public:
    explicit CFolderSyncLog(const QString& folder);
    ~CFolderSyncLog();
    CFolderSyncLog(const CFolderSyncLog&) = delete;
    CFolderSyncLog& operator=(const CFolderSyncLog&) = delete;

    QStringList events() const;
    // Whether a sync of the folder follows the last step that gave the name.
    bool isSyncedAfter(const QString& name) const;
};

// The disk has no rename that refuses an existing target (renameat2 with RENAME_NOREPLACE fails
// with EINVAL), and without links no second names either (link fails with EPERM), as a FAT disk.
class CMissingCalls
{
public:
    explicit CMissingCalls(bool noLinks);
    ~CMissingCalls();
    CMissingCalls(const CMissingCalls&) = delete;
    CMissingCalls& operator=(const CMissingCalls&) = delete;
};

// Just before the first lock taken on the entry at the path, another program renames its file
// from the other path onto it.
class CRenamedAtLock
{
public:
    CRenamedAtLock(const QString& from, const QString& onto);
    ~CRenamedAtLock();
    CRenamedAtLock(const CRenamedAtLock&) = delete;
    CRenamedAtLock& operator=(const CRenamedAtLock&) = delete;
};

// Just after the first rename or link onto the named path goes through, another program removes
// the file at the replaced path and writes a new one there with the bytes.
class CReplacedAfterNaming
{
public:
    CReplacedAfterNaming(const QString& named, const QString& replaced, const QByteArray& bytes);
    ~CReplacedAfterNaming();
    CReplacedAfterNaming(const CReplacedAfterNaming&) = delete;
    CReplacedAfterNaming& operator=(const CReplacedAfterNaming&) = delete;
};

// Just before the first rename away from the path, another program appends the bytes to the file
// there.
class CWrittenBeforeMove
{
public:
    CWrittenBeforeMove(const QString& path, const QByteArray& bytes);
    ~CWrittenBeforeMove();
    CWrittenBeforeMove(const CWrittenBeforeMove&) = delete;
    CWrittenBeforeMove& operator=(const CWrittenBeforeMove&) = delete;
};

// The test process fails at once, saying so, when the object lives longer than the seconds given:
// a wait that never ends fails by the test's own clock. The child processes that the stand-ins
// here start end with the test process.
class CDeadline
{
public:
    explicit CDeadline(unsigned seconds);
    ~CDeadline();
    CDeadline(const CDeadline&) = delete;
    CDeadline& operator=(const CDeadline&) = delete;
};

// A child process that holds a lock (flock) on the file or folder, as another program does, until
// the object goes.
class CHeldLock
{
public:
    explicit CHeldLock(const QString& path);
    ~CHeldLock();
    CHeldLock(const CHeldLock&) = delete;
    CHeldLock& operator=(const CHeldLock&) = delete;

    bool isHeld() const;

private:
    int m_child = -1;
    bool m_held = false;
};

// Just before the first rename away from the path, another program removes the file there and
// writes its own with the bytes; an empty path, never.
class CReplacedBeforeMove
{
public:
    CReplacedBeforeMove(const QString& path, const QByteArray& bytes);
    ~CReplacedBeforeMove();
    CReplacedBeforeMove(const CReplacedBeforeMove&) = delete;
    CReplacedBeforeMove& operator=(const CReplacedBeforeMove&) = delete;
};

// Just after the first rename or link onto the path goes through, another program renames the file
// there to the other path.
class CMovedAfterNaming
{
public:
    CMovedAfterNaming(const QString& path, const QString& to);
    ~CMovedAfterNaming();
    CMovedAfterNaming(const CMovedAfterNaming&) = delete;
    CMovedAfterNaming& operator=(const CMovedAfterNaming&) = delete;
};

// Every removal (unlink, unlinkat, rmdir) of the path fails with the error number, as on a failing
// disk; given a count, only the count-th.
class CFailingRemoval
{
public:
    CFailingRemoval(int systemError, const QString& path, int count = 0);
    ~CFailingRemoval();
    CFailingRemoval(const CFailingRemoval&) = delete;
    CFailingRemoval& operator=(const CFailingRemoval&) = delete;
};

// Just before the first rename or link onto the path, looks whether an entry has the other path.
class CEntryAtRename
{
public:
    CEntryAtRename(const QString& onto, const QString& looked);
    ~CEntryAtRename();
    CEntryAtRename(const CEntryAtRename&) = delete;
    CEntryAtRename& operator=(const CEntryAtRename&) = delete;

    bool sawEntry() const;
};
