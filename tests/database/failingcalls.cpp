/*
 * Replaces a set of C library calls (syncs, renames, links, removals, opens, writes and flock)
 * with wrappers that find the real call through dlsym(RTLD_NEXT). As file-scope switches say, a
 * wrapper fails its call with a chosen error number, shortens writes, acts as another program on a
 * path just before or after a naming, counts changes to signal the process, or logs syncs and
 * namings in a folder. Each scoped class fills in its switch's data in its constructor, sets the
 * enabling flag or error last, and turns the switch off in its destructor. The switches are
 * process-wide, so a second object of one kind overwrites the first. Helpers fork children that
 * run work until their count-th change below a folder, or that hold a lock, and a deadline ends a
 * test that hangs.
 */
#include "failingcalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// User id the file-system uid is switched to by CClosedFolder when running as root, since root's
// file access ignores the folder's permission bits.
constexpr uid_t nobody = 65534;

// Error number the sync wrappers fail with; 0 leaves syncs alone.
std::atomic<int> syncError{0};
QByteArray syncFolder;
// The matching syncs still to pass before the one that fails; 0: every one fails.
std::atomic<int> syncsBeforeFailure{0};
std::atomic<int> syncsRefused{0};
std::atomic<int> renameError{0};
QString renamePath;
// The folder's prefix when the path given is a folder.
QByteArray renameFolder;
std::atomic<int> writeError{0};
// Bytes that writes below writeFolder may still take, shared by write, pwrite and pwrite64 and
// lowered only under roomFor's lock.
std::atomic<qint64> writeRoom{0};
QByteArray writeFolder;
std::atomic<bool> unnamedFilesRefused{false};
QByteArray unnamedFilesFolder;
std::atomic<int> creationError{0};
QByteArray creationSuffix;
std::atomic<int> lockError{0};
std::atomic<bool> refusingRenameMissing{false};
std::atomic<bool> linksMissing{false};
std::atomic<bool> renamesAtLock{false};
QByteArray renamedAtLockFrom;
QByteArray renamedAtLockOnto;
std::atomic<bool> fileAppears{false};
// The renames and links onto the path still to pass before the file appears.
std::atomic<int> appearingAfter{0};
QString appearingPath;
QByteArray appearingBytes;
// Stays 0 in the test process; only a child made by startChild sets it, and 0 or less there means
// no signal.
std::atomic<int> changesBeforeSignal{0};
QByteArray signalFolder;
// SIGKILL ends the child at the counted change; SIGSTOP halts it for CStoppedChild.
int changeSignal = SIGKILL;
std::atomic<int> folderSyncError{0};
std::atomic<int> folderSyncsBeforeFailure{0};
std::atomic<int> folderSyncsRefused{0};
// The folder's real path; empty for every folder.
QByteArray folderSyncFolder;
std::atomic<bool> folderLogged{false};
QByteArray loggedFolder;
// Entries are sync, rename <name> or link <name>; read and written only under logLock.
QStringList loggedEvents;
std::mutex logLock;
std::atomic<bool> replacesAfterNaming{false};
QString replacedAfterNamed;
QString replacedPath;
QByteArray replacedBytes;
std::atomic<bool> writesBeforeMove{false};
QString writtenPath;
QByteArray writtenBytes;
std::atomic<bool> replacesBeforeMove{false};
QString replacedBeforeMovePath;
QByteArray replacedBeforeMoveBytes;
std::atomic<bool> movesAfterNaming{false};
QString movedPath;
QByteArray movedFrom;
QByteArray movedTo;
std::atomic<int> removalError{0};
// Canonical folder plus the last name as given, built as pathAt builds paths so the two compare
// byte for byte.
QByteArray removalPath;
std::atomic<int> removalsBeforeFailure{0};
std::atomic<bool> looksAtRename{false};
QString lookedOnto;
QByteArray lookedPath;
std::atomic<bool> entrySeen{false};

template <typename Function>
Function* systemCall(const char* name)
{
    // RTLD_NEXT finds the next definition in lookup order, the library's own call, since the
    // wrappers below take the same names; each wrapper keeps the pointer in a static.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

int refuse(int systemError)
{
    // Fails the way the system calls do; roomFor passes the -1 on as a negative ssize_t.
    errno = systemError;
    return -1;
}

// The folder's real path followed by a slash, as paths below it start.
QByteArray folderPrefix(const QString& folder)
{
    // The trailing slash keeps a sibling with a longer name out: for folder /tmp/db the prefix is
    // /tmp/db/, which /tmp/dbx/f does not start with.
    return QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '/';
}

// Whether the path (its folder, for a file not yet made) lies below the folder prefix.
bool isBelow(const char* path, const QByteArray& prefix)
{
    // An existing path is resolved whole and given a slash, so the folder itself counts as below.
    // For a path not yet made, the text before its last slash (or . for a bare name) is resolved
    // instead: /tmp/db/new.tmp is tested as /tmp/db/.
    char real[PATH_MAX];
    if (realpath(path, real))
        return QByteArray(real).append('/').startsWith(prefix);
    const char* slash = strrchr(path, '/');
    const QByteArray folder = slash ? QByteArray(path, int(slash - path)) : QByteArray(".");
    return realpath(folder.constData(), real) && QByteArray(real).append('/').startsWith(prefix);
}

bool renameRefused(const char* from, const char* to)
{
    // With a file path only the target counts, compared as an absolute path. With a folder, a move
    // is refused when exactly one end lies below it: /tmp/db/a to /tmp/out/a fails, while
    // /tmp/db/a to /tmp/db/b passes.
    if (renameError == 0)
        return false;
    if (renameFolder.isEmpty())
        return QFileInfo(QString::fromLocal8Bit(to)).absoluteFilePath() == renamePath;
    return isBelow(from, renameFolder) != isBelow(to, renameFolder);
}

// Another program writes the file at the path, once, just before the rename or link onto it that
// it waits for.
void makeAppearingFile(const char* to)
{
    // The counter falls only for matching targets, and the file is written once it reaches 0 or
    // less: a count of 3 lets two namings pass and writes before the third, while 0 or 1 writes
    // before the first. The real call then runs against the file now there.
    if (!fileAppears || QFileInfo(QString::fromLocal8Bit(to)).absoluteFilePath() != appearingPath || --appearingAfter > 0)
        return;
    fileAppears = false;
    QFile file(appearingPath);
    if (file.open(QIODevice::WriteOnly))
        file.write(appearingBytes);
}

bool isBelow(int fd, const QByteArray& prefix)
{
    // The /proc link gives the kernel's resolved path for the handle, with no trailing NUL, hence
    // the length. No slash is added, so a handle on the prefix folder itself does not match, only
    // entries below it.
    char path[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = readlink(link.constData(), path, sizeof(path));
    return length > 0 && QByteArray(path, int(length)).startsWith(prefix);
}

// Whether a matching call is the one that fails: every one, or the count-th.
bool isCountedFailure(std::atomic<int>& before)
{
    // Only matching calls reach the counter. With 0 every call fails; with 3 the first two pass (3
    // to 2, 2 to 1) and the third fails (1 to 0). From then on the counter is 0, so every later
    // call fails too.
    if (before == 0)
        return true;
    return --before == 0;
}

bool syncRefused(int fd)
{
    // The checks short-circuit, so a sync of a handle outside the folder does not use up the
    // count.
    const bool refused =
        syncError != 0 && (syncFolder.isEmpty() || isBelow(fd, syncFolder)) && isCountedFailure(syncsBeforeFailure);
    if (refused)
        ++syncsRefused;
    return refused;
}

void signalAtChange()
{
    // Only the change that brings the count to exactly 0 signals; a child resumed after SIGSTOP
    // goes on with a negative count and is not signalled again.
    if (--changesBeforeSignal == 0)
        ::kill(::getpid(), changeSignal);
}

void countChange(int fd, size_t count)
{
    // Zero-byte writes do not count. The signal comes before the real write, so with SIGKILL the
    // counted write is never made, and with SIGSTOP it is made only after resume.
    if (changesBeforeSignal > 0 && count > 0 && isBelow(fd, signalFolder))
        signalAtChange();
}

void countRename(const char* to)
{
    if (changesBeforeSignal > 0 && isBelow(to, signalFolder))
        signalAtChange();
}

// Another program renames its file onto the path of the handle, once, just before it is locked.
void renameAtLock(int fd)
{
    // Runs on every flock, unlocks included. The real rename keeps the move itself out of the
    // wrappers' refusals, counts and one-shots. The handle's path comes resolved from /proc while
    // renamedAtLockOnto is only made absolute, so they match only for a path without symlinks.
    static const auto call = systemCall<int(const char*, const char*)>("rename");
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = readlink(link.constData(), path, sizeof(path));
    if (!renamesAtLock || length <= 0 || QByteArray(path, int(length)) != renamedAtLockOnto)
        return;
    renamesAtLock = false;
    call(renamedAtLockFrom.constData(), renamedAtLockOnto.constData());
}

bool isPath(const char* path, const QString& absolutePath)
{
    // Symlinks are not resolved, so both sides must name the file the same way.
    return QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath() == absolutePath;
}

// Looks, once, whether an entry has the looked-at path just before the rename onto the path.
void lookBeforeRename(const char* to)
{
    // lstat, so a symbolic link at lookedPath counts as an entry even when it points nowhere.
    if (!looksAtRename || !isPath(to, lookedOnto))
        return;
    looksAtRename = false;
    struct stat status {};
    entrySeen = ::lstat(lookedPath.constData(), &status) == 0;
}

// In a child process: ends with its parent, the test process, whatever ends that.
void endWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended between fork and prctl, and then no death signal would come; a
    // changed parent id shows this, and the child leaves at once.
    if (::getppid() != parent)
        _exit(1);
}

// Another program appends to the file at the path, once, just before it is renamed away.
void writeBeforeMove(const char* from)
{
    if (!writesBeforeMove || !isPath(from, writtenPath))
        return;
    writesBeforeMove = false;
    QFile file(writtenPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(writtenBytes);
}

// Another program removes the file at the path and writes its own there.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    // Removing first gives the path a new file, so handles still open on the old one keep its
    // content.
    QFile::remove(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Another program replaces the file at the path with its own, once, just before it is renamed away.
void replaceBeforeMove(const char* from)
{
    if (!replacesBeforeMove || !isPath(from, replacedBeforeMovePath))
        return;
    replacesBeforeMove = false;
    replaceFile(replacedBeforeMovePath, replacedBeforeMoveBytes);
}

// Another program renames the file at the path elsewhere, once, just after a rename or link onto
// it went through.
void moveAfterNaming(const char* to, int result)
{
    // The real rename keeps this move out of the wrappers' counts and refusals; movedFrom is
    // movedPath itself, so the file just named is carried to movedTo.
    static const auto call = systemCall<int(const char*, const char*)>("rename");
    if (result != 0 || !movesAfterNaming || !isPath(to, movedPath))
        return;
    movesAfterNaming = false;
    call(movedFrom.constData(), movedTo.constData());
}

// What a rename or link onto the path meets before it is made: the error number that refuses it,
// 0 when it goes through.
int beforeRename(const char* from, const char* to)
{
    // A refused naming runs no one-shot action and counts no change. Otherwise the change is
    // counted last, so a child killed there already has every action before it done.
    if (renameRefused(from, to))
        return renameError;
    lookBeforeRename(to);
    writeBeforeMove(from);
    replaceBeforeMove(from);
    makeAppearingFile(to);
    countRename(to);
    return 0;
}

// Another program replaces its file at the replaced path, once, just after the path waited for was
// given by a rename or link that went through.
int afterNaming(const char* to, int result)
{
    moveAfterNaming(to, result);
    if (result != 0 || !replacesAfterNaming || !isPath(to, replacedAfterNamed))
        return result;
    replacesAfterNaming = false;
    replaceFile(replacedPath, replacedBytes);
    return result;
}

// The error number that refuses the open; 0 when it goes through.
int openRefusal(const char* path, int flags)
{
    // O_TMPFILE carries O_DIRECTORY's bits too, so all of them are compared; its path is the
    // folder, which exists, so isBelow resolves it whole.
    if (unnamedFilesRefused && (flags & O_TMPFILE) == O_TMPFILE && isBelow(path, unnamedFilesFolder))
        return EOPNOTSUPP;
    // Only a file not yet there fails: an O_CREAT open of an existing path with the suffix passes.
    if (creationError == 0 || !(flags & O_CREAT) || !QByteArray(path).endsWith(creationSuffix) || access(path, F_OK) == 0)
        return 0;
    return creationError;
}

// The mode argument that an open creating a file gives.
mode_t openMode(int flags, va_list arguments)
{
    // The mode is read only when the flags say one was passed, as an int since variable arguments
    // promote mode_t.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int)) : 0;
}

// The bytes of a write that still fit; -1 when none do and the write fails.
ssize_t roomFor(int fd, size_t count)
{
    if (writeError == 0 || count == 0 || !isBelow(fd, writeFolder))
        return ssize_t(count);
    // The lock makes reading and lowering the room one step, so concurrent writers cannot spend
    // the same bytes. With room 10, a write of 4 gets 4 (room 6), a write of 8 gets 6 (room 0),
    // and the next fails with writeError.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    const qint64 room = writeRoom;
    if (room <= 0)
        return refuse(writeError);
    const qint64 written = qMin<qint64>(room, qint64(count));
    writeRoom = room - written;
    return ssize_t(written);
}

// A child process running the work, sent the signal at its count-th change below the folder.
pid_t startChild(const QString& folder, int count, const std::function<bool()>& work, int signal)
{
    // The parent gets the child's id, or -1 when fork fails, and its own counters stay 0. Only the
    // child's copy of the signal state is set, and _exit gives work's result as status 0 or 1
    // without running exit handlers.
    const pid_t parent = ::getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    endWithParent(parent);
    signalFolder = folderPrefix(folder);
    changeSignal = signal;
    changesBeforeSignal = count;
    _exit(work() ? 0 : 1);
}

// How the child ended or stopped; false when that cannot be told.
bool waitFor(pid_t child, int options, int& status)
{
    // Waits again when a signal interrupts it; any other failure gives false.
    while (waitpid(child, &status, options) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// The real path of the folder whose own handle this is; empty for a handle of anything else.
QByteArray folderOf(int fd)
{
    // Only directories count, so a file handle gives an empty result and is never taken for a
    // folder sync.
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode))
        return QByteArray();
    char path[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = readlink(link.constData(), path, sizeof(path));
    return length > 0 ? QByteArray(path, int(length)) : QByteArray();
}

bool folderSyncRefused(const QByteArray& folder)
{
    // An empty folderSyncFolder matches any folder; the counter follows isCountedFailure, so from
    // the count-th matching folder sync on, every one fails.
    const bool refused = folderSyncError != 0 && !folder.isEmpty()
                      && (folderSyncFolder.isEmpty() || folder == folderSyncFolder)
                      && isCountedFailure(folderSyncsBeforeFailure);
    if (refused)
        ++folderSyncsRefused;
    return refused;
}

// The absolute path of the name in the folder of the handle (AT_FDCWD: the working folder), its
// folder's real path.
QByteArray pathAt(int folder, const char* name)
{
    // A relative name under a folder handle is joined to that folder's real path. Otherwise the
    // name's folder is resolved and its last part kept, so removing a symbolic link names the
    // link: db/x from working folder /tmp gives /tmp/db/x.
    if (folder != AT_FDCWD && name[0] != '/')
        return folderOf(folder) + '/' + name;
    const QFileInfo info(QString::fromLocal8Bit(name));
    return QFile::encodeName(QFileInfo(info.absolutePath()).canonicalFilePath() + '/' + info.fileName());
}

bool removalRefused(int folder, const char* name)
{
    // With 2, the first matching removal passes (2 to 1) and the second fails and sets -1; later
    // ones go to -2 and below, never 0 again.
    if (removalError == 0 || pathAt(folder, name) != removalPath)
        return false;
    if (removalsBeforeFailure == 0)
        return true;
    // Only the count-th fails: the ones after it go through.
    if (--removalsBeforeFailure != 0)
        return false;
    removalsBeforeFailure = -1;
    return true;
}


void logEvent(const QString& event)
{
    const std::lock_guard<std::mutex> guard(logLock);
    loggedEvents.append(event);
}

// A sync that goes through unless it is a refused one of a folder; a logged folder's is logged.
int syncWithFolders(int fd, int (*call)(int))
{
    if (folderSyncError == 0 && !folderLogged)
        return call(fd);
    const QByteArray folder = folderOf(fd);
    if (folderSyncRefused(folder))
        return refuse(folderSyncError);
    // Only successful syncs of the logged folder's own handle are logged, not those of files
    // inside it.
    const int result = call(fd);
    if (result == 0 && folderLogged && !folder.isEmpty() && folder == loggedFolder)
        logEvent(QStringLiteral("sync"));
    return result;
}

// Logs the step that has given the name at the path, when it went through into the logged folder.
int logNaming(const char* step, int toFolder, const char* to, int result)
{
    // Names relative to a folder handle are not resolved here and are never logged. The target's
    // folder is compared by canonical path, and the entry keeps only the last name part, as
    // isSyncedAfter looks it up.
    if (result != 0 || !folderLogged || (toFolder != AT_FDCWD && to[0] != '/'))
        return result;
    const QFileInfo target(QString::fromLocal8Bit(to));
    if (QFile::encodeName(QFileInfo(target.absolutePath()).canonicalFilePath()) == loggedFolder)
        logEvent(QString::fromLatin1(step) + QLatin1Char(' ') + target.fileName());
    return result;
}

// Kills the child process, when there is one, and waits for its end.
void killChild(pid_t child)
{
    if (child <= 0)
        return;
    ::kill(child, SIGKILL);
    int status = 0;
    waitFor(child, 0, status);
}

} // namespace

extern "C" {

int fdatasync(int fd)
{
    static const auto call = systemCall<int(int)>("fdatasync");
    // A sync refused here never reaches the folder checks or the log; fsync runs the same way.
    return syncRefused(fd) ? refuse(syncError) : syncWithFolders(fd, call);
}

int fsync(int fd)
{
    static const auto call = systemCall<int(int)>("fsync");
    return syncRefused(fd) ? refuse(syncError) : syncWithFolders(fd, call);
}

int rename(const char* from, const char* to) noexcept
{
    static const auto call = systemCall<int(const char*, const char*)>("rename");
    const int refusal = beforeRename(from, to);
    // Order: refusals and one-shots, the real rename, the log entry, then the after-naming
    // actions.
    return refusal != 0 ? refuse(refusal) : afterNaming(to, logNaming("rename", AT_FDCWD, to, call(from, to)));
}

// The program's renames name their paths from the working folder.
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    static const auto call = systemCall<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    // Renames from folder handles skip beforeRename; otherwise its one-shots and count run even
    // when the RENAME_NOREPLACE refusal then fails the call.
    const int refusal = fromFolder == AT_FDCWD && toFolder == AT_FDCWD ? beforeRename(from, to) : 0;
    if (refusal == 0 && refusingRenameMissing && (flags & RENAME_NOREPLACE))
        return refuse(EINVAL);
    return refusal != 0 ? refuse(refusal)
                        : afterNaming(to, logNaming("rename", toFolder, to, call(fromFolder, from, toFolder, to, flags)));
}

int flock(int fd, int operation) noexcept
{
    static const auto call = systemCall<int(int, int)>("flock");
    renameAtLock(fd);
    // The rename at lock happens even when lockError then refuses the lock.
    return lockError != 0 ? refuse(lockError) : call(fd, operation);
}

int open64(const char* path, int flags, ...)
{
    static const auto call = systemCall<int(const char*, int, ...)>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = openMode(flags, arguments);
    va_end(arguments);
    const int refusal = openRefusal(path, flags);
    // The mode is passed on even when 0; the real call ignores it without O_CREAT or O_TMPFILE.
    return refusal != 0 ? refuse(refusal) : call(path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto call = systemCall<ssize_t(int, const void*, size_t)>("write");
    // Counted before the room check, so a write that fails for lack of room still counts toward
    // the signal.
    countChange(fd, count);
    const ssize_t room = roomFor(fd, count);
    return room < 0 ? room : call(fd, data, size_t(room));
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset)
{
    static const auto call = systemCall<ssize_t(int, const void*, size_t, off_t)>("pwrite");
    countChange(fd, count);
    const ssize_t room = roomFor(fd, count);
    return room < 0 ? room : call(fd, data, size_t(room), offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset)
{
    static const auto call = systemCall<ssize_t(int, const void*, size_t, off64_t)>("pwrite64");
    countChange(fd, count);
    const ssize_t room = roomFor(fd, count);
    return room < 0 ? room : call(fd, data, size_t(room), offset);
}

int link(const char* from, const char* to) noexcept
{
    static const auto call = systemCall<int(const char*, const char*)>("link");
    // Checked before beforeRename, so a missing link triggers no one-shot and counts no change.
    if (linksMissing)
        return refuse(EPERM);
    const int refusal = beforeRename(from, to);
    return refusal != 0 ? refuse(refusal) : afterNaming(to, logNaming("link", AT_FDCWD, to, call(from, to)));
}

int unlink(const char* path) noexcept
{
    static const auto call = systemCall<int(const char*)>("unlink");
    // unlink, unlinkat and rmdir share removalPath and its counter.
    return removalRefused(AT_FDCWD, path) ? refuse(removalError) : call(path);
}

int unlinkat(int folder, const char* name, int flags) noexcept
{
    static const auto call = systemCall<int(int, const char*, int)>("unlinkat");
    return removalRefused(folder, name) ? refuse(removalError) : call(folder, name, flags);
}

int rmdir(const char* path) noexcept
{
    static const auto call = systemCall<int(const char*)>("rmdir");
    return removalRefused(AT_FDCWD, path) ? refuse(removalError) : call(path);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) noexcept
{
    static const auto call = systemCall<int(int, const char*, int, const char*, int)>("linkat");
    // Only logged: linkat meets no refusal, count or one-shot action.
    return logNaming("link", toFolder, to, call(fromFolder, from, toFolder, to, flags));
}

} // extern "C"

CFailingSync::CFailingSync(int systemError, const QString& folder, int count)
{
    // The error number goes in last because it turns the check on; the destructor clears only it.
    syncFolder = folder.isEmpty() ? QByteArray() : folderPrefix(folder);
    syncsBeforeFailure = count;
    syncsRefused = 0;
    syncError = systemError;
}

bool CFailingSync::hasFailed() const
{
    return syncsRefused > 0;
}

CFailingSync::~CFailingSync()
{
    syncError = 0;
}

CFailingRename::CFailingRename(int systemError, const QString& path)
{
    // A folder path switches renameRefused to its crossing test.
    renamePath = QFileInfo(path).absoluteFilePath();
    renameFolder = QFileInfo(path).isDir() ? folderPrefix(path) : QByteArray();
    renameError = systemError;
}

CFailingRename::~CFailingRename()
{
    renameError = 0;
}

CRefusedLocks::CRefusedLocks(int systemError)
{
    lockError = systemError;
}

CRefusedLocks::~CRefusedLocks()
{
    lockError = 0;
}

CAppearingFile::CAppearingFile(const QString& path, const QByteArray& bytes, int count)
{
    appearingPath = QFileInfo(path).absoluteFilePath();
    appearingBytes = bytes;
    appearingAfter = count;
    fileAppears = !path.isEmpty();
}

CAppearingFile::~CAppearingFile()
{
    fileAppears = false;
}

CFailingWrites::CFailingWrites(int systemError, qint64 freeBytes, const QString& folder)
{
    // freeBytes is shared by all writes below the folder; once spent, each further write there
    // fails.
    writeFolder = folderPrefix(folder);
    writeRoom = freeBytes;
    writeError = systemError;
}

CFailingWrites::~CFailingWrites()
{
    writeError = 0;
}

CNoUnnamedFiles::CNoUnnamedFiles(const QString& folder)
{
    unnamedFilesFolder = folderPrefix(folder);
    unnamedFilesRefused = true;
}

CNoUnnamedFiles::~CNoUnnamedFiles()
{
    unnamedFilesRefused = false;
}

CFailingCreation::CFailingCreation(int systemError, const QString& nameSuffix)
{
    creationSuffix = QFile::encodeName(nameSuffix);
    creationError = systemError;
}

CFailingCreation::~CFailingCreation()
{
    creationError = 0;
}

ChildEnd runKilledAtChange(const QString& folder, int count, const std::function<bool()>& work)
{
    // Killed means the count-th change below the folder was reached; Succeeded means work returned
    // true first; a false return, another signal, or a failed fork or wait gives Failed.
    const pid_t child = startChild(folder, count, work, SIGKILL);
    int status = 0;
    if (child < 0 || !waitFor(child, 0, status))
        return ChildEnd::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return ChildEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Succeeded : ChildEnd::Failed;
}

CStoppedChild::CStoppedChild(const QString& folder, int count, const std::function<bool()>& work)
    : m_child(startChild(folder, count, work, SIGSTOP))
{
    int status = 0;
    // WUNTRACED returns once the child stops at its count-th change; a child that ends first gives
    // false and has already been waited for.
    m_stopped = m_child > 0 && waitFor(m_child, WUNTRACED, status) && WIFSTOPPED(status);
}

CStoppedChild::~CStoppedChild()
{
    killChild(m_child);
}

bool CStoppedChild::isStopped() const
{
    return m_stopped;
}

ChildEnd CStoppedChild::resume()
{
    int status = 0;
    const pid_t child = m_child;
    // Cleared before anything can fail, so the destructor never signals a child that was resumed.
    m_child = -1;
    if (child <= 0 || ::kill(child, SIGCONT) != 0 || !waitFor(child, 0, status))
        return ChildEnd::Failed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Succeeded : ChildEnd::Failed;
}

CClosedFolder::CClosedFolder(const QString& folder)
    : m_folder(folder)
{
    // Read and search for all, write for none, so no entry can be made in the folder. As root the
    // bits are not enforced, so the file-system uid is switched; setfsuid's earlier id is kept,
    // and -1 means no switch.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    m_user = geteuid() == 0 ? setfsuid(nobody) : -1;
}

CClosedFolder::~CClosedFolder()
{
    // The uid comes back first, since only the folder's owner may change its permissions again.
    // The folder is left owner-only, whatever it was before.
    if (m_user >= 0)
        setfsuid(uid_t(m_user));
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

CFailingFolderSync::CFailingFolderSync(int systemError, const QString& folder, int count)
{
    const QFileInfo info(folder);
    // A folder not yet made cannot be resolved, so its cleaned absolute path is kept for a later
    // match against folderOf's resolved path.
    const QString real = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    folderSyncFolder = folder.isEmpty() ? QByteArray() : QFile::encodeName(real);
    folderSyncsBeforeFailure = count;
    folderSyncsRefused = 0;
    folderSyncError = systemError;
}

bool CFailingFolderSync::hasFailed() const
{
    return folderSyncsRefused > 0;
}

CFailingFolderSync::~CFailingFolderSync()
{
    folderSyncError = 0;
}

CFolderSyncLog::CFolderSyncLog(const QString& folder)
{
    // Emptied under the lock before logging starts, so events hold only what follows.
    loggedFolder = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    const std::lock_guard<std::mutex> guard(logLock);
    loggedEvents.clear();
    folderLogged = true;
}

CFolderSyncLog::~CFolderSyncLog()
{
    folderLogged = false;
}

QStringList CFolderSyncLog::events() const
{
    const std::lock_guard<std::mutex> guard(logLock);
    return loggedEvents;
}

bool CFolderSyncLog::isSyncedAfter(const QString& name) const
{
    // The last rename or link entry for the name counts, and a sync must come after it: with link
    // a, sync, rename a, the naming at 2 has no later sync, so the answer is false.
    const QStringList logged = events();
    int named = -1;
    for (int k = 0; k < logged.size(); ++k) {
        if (logged.at(k) == QStringLiteral("rename ") + name || logged.at(k) == QStringLiteral("link ") + name)
            named = k;
    }
    // The naming's own entry is not a sync, so a found index above it is a later sync.
    return named >= 0 && logged.indexOf(QStringLiteral("sync"), named) > named;
}

CMissingCalls::CMissingCalls(bool noLinks)
{
    // RENAME_NOREPLACE is always refused; links only with noLinks.
    linksMissing = noLinks;
    refusingRenameMissing = true;
}

CMissingCalls::~CMissingCalls()
{
    refusingRenameMissing = false;
    linksMissing = false;
}

CRenamedAtLock::CRenamedAtLock(const QString& from, const QString& onto)
{
    renamedAtLockFrom = QFile::encodeName(QFileInfo(from).absoluteFilePath());
    renamedAtLockOnto = QFile::encodeName(QFileInfo(onto).absoluteFilePath());
    renamesAtLock = true;
}

CRenamedAtLock::~CRenamedAtLock()
{
    renamesAtLock = false;
}

CReplacedAfterNaming::CReplacedAfterNaming(const QString& named, const QString& replaced, const QByteArray& bytes)
{
    replacedAfterNamed = QFileInfo(named).absoluteFilePath();
    replacedPath = QFileInfo(replaced).absoluteFilePath();
    replacedBytes = bytes;
    replacesAfterNaming = true;
}

CReplacedAfterNaming::~CReplacedAfterNaming()
{
    replacesAfterNaming = false;
}

CWrittenBeforeMove::CWrittenBeforeMove(const QString& path, const QByteArray& bytes)
{
    writtenPath = QFileInfo(path).absoluteFilePath();
    writtenBytes = bytes;
    writesBeforeMove = true;
}

CWrittenBeforeMove::~CWrittenBeforeMove()
{
    writesBeforeMove = false;
}

namespace {

void failAtDeadline(int)
{
    // Runs in a signal handler, so it writes a fixed text with write and leaves with _exit instead
    // of using Qt or exit.
    static const char text[] = "FAIL!  : the test did not end within its deadline\n";
    ::write(STDERR_FILENO, text, sizeof text - 1);
    _exit(1);
}

} // namespace

CDeadline::CDeadline(unsigned seconds)
{
    // A later CDeadline replaces any earlier alarm; the destructor's alarm(0) cancels it.
    std::signal(SIGALRM, failAtDeadline);
    ::alarm(seconds);
}

CDeadline::~CDeadline()
{
    ::alarm(0);
}

CHeldLock::CHeldLock(const QString& path)
{
    int ready[2];
    // One byte over the pipe tells whether the child took the lock; the parent closes its write
    // end first, so a child that ends without writing makes read return 0 rather than wait
    // forever.
    if (pipe(ready) != 0)
        return;
    const pid_t parent = ::getpid();
    m_child = fork();
    if (m_child == 0) {
        endWithParent(parent);
        // The real flock, so lockError and renameAtLock leave the child's lock alone; the child
        // then sleeps, holding it until killed.
        static const auto call = systemCall<int(int, int)>("flock");
        const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        const char held = handle >= 0 && call(handle, LOCK_EX) == 0 ? 1 : 0;
        ::write(ready[1], &held, 1);
        for (;;)
            pause();
    }
    ::close(ready[1]);
    char held = 0;
    m_held = m_child > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
    ::close(ready[0]);
}

CHeldLock::~CHeldLock()
{
    killChild(m_child);
}

bool CHeldLock::isHeld() const
{
    return m_held;
}

CReplacedBeforeMove::CReplacedBeforeMove(const QString& path, const QByteArray& bytes)
{
    replacedBeforeMovePath = QFileInfo(path).absoluteFilePath();
    replacedBeforeMoveBytes = bytes;
    replacesBeforeMove = !path.isEmpty();
}

CReplacedBeforeMove::~CReplacedBeforeMove()
{
    replacesBeforeMove = false;
}

CMovedAfterNaming::CMovedAfterNaming(const QString& path, const QString& to)
{
    movedPath = QFileInfo(path).absoluteFilePath();
    movedFrom = QFile::encodeName(movedPath);
    movedTo = QFile::encodeName(QFileInfo(to).absoluteFilePath());
    movesAfterNaming = true;
}

CMovedAfterNaming::~CMovedAfterNaming()
{
    movesAfterNaming = false;
}

CFailingRemoval::CFailingRemoval(int systemError, const QString& path, int count)
{
    const QFileInfo info(path);
    // Built as pathAt builds paths, so removals of the same entry compare equal.
    removalPath = QFile::encodeName(QFileInfo(info.absolutePath()).canonicalFilePath() + '/' + info.fileName());
    removalsBeforeFailure = count;
    removalError = systemError;
}

CFailingRemoval::~CFailingRemoval()
{
    removalError = 0;
}

CEntryAtRename::CEntryAtRename(const QString& onto, const QString& looked)
{
    lookedOnto = QFileInfo(onto).absoluteFilePath();
    lookedPath = QFile::encodeName(QFileInfo(looked).absoluteFilePath());
    // Reset so sawEntry reports only a look made during this object's life.
    entrySeen = false;
    looksAtRename = true;
}

CEntryAtRename::~CEntryAtRename()
{
    looksAtRename = false;
}

bool CEntryAtRename::sawEntry() const
{
    return entrySeen;
}
