#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Work in progress (a database being built, a geoid package being installed) lies in a folder
// under a name of the program's own form, a prefix and six letters, locked while the work goes
// on and marked as the program's own from its first moment. The next work of its kind in that
// folder removes what a killed process left there, and only that: an entry of the name form is
// removed when it is a real file or folder of the work's kind (never a link, opened without
// following one), carries the work's mark and nobody holds its lock; inside a work folder, only
// the names that the work writes go, the mark last of all. Everything else stays, whatever its
// name. Where locks cannot be taken at all, nothing is removed. No lock that another process
// holds is waited for longer than lockWaitMilliseconds.

constexpr int lockWaitMilliseconds = 5000;

// How one kind of work's entries are made, told and removed.
struct CWorkKind {
    enum Kind { File, Folder };

    Kind kind = File;
    // The name form: this prefix and six letters.
    QString prefix;
    // A file: the names beside it, its own followed by one of these suffixes, that go with it.
    QStringList companionSuffixes;
    // A file: whether the open file is the work's; an empty file always is, as the work makes it.
    std::function<bool(int handle)> isMarked;
    // A folder: the text of the mark file that the work writes in it first.
    QByteArray mark;
    // A folder: the names (wildcards) of what the work writes in it, removed in this order, a
    // folder among them with all it holds; the mark file goes last.
    QStringList ownNames;
    // A folder: run before the own names of a work folder go, whether a leftover proven the
    // work's or the entry of a work that ends, given the handles of the folder that holds it and
    // of the work folder itself; false leaves the work folder as it is.
    std::function<bool(int folderHandle, int workHandle)> release;
};

// A work file or folder, removed with what the work wrote in it or beside it when the object
// goes, unless kept.
class CWorkEntry
{
public:
    explicit CWorkEntry(CWorkKind kind);
    ~CWorkEntry();
    CWorkEntry(const CWorkEntry&) = delete;
    CWorkEntry& operator=(const CWorkEntry&) = delete;

    // Under the folder's lock, removes the leftovers of its kind there, then makes the entry,
    // locks it and, for a folder, writes its mark; false with the reason when it cannot be made
    // or another holds the folder's lock too long.
    bool create(const QString& folder, QString* reason);
    const QString& path() const;
    // The entry, open (a file for reading and writing) and locked while the object lives.
    int handle() const;
    void keep();

private:
    bool make(const QString& folder, QString* reason);
    bool lockAndMark(QString* reason);

    CWorkKind m_kind;
    QString m_path;
    int m_handle = -1;
    bool m_kept = false;
};

// The refusal of a work whose folder or file another program or copy of the program holds,
// naming it and saying what to do.
QString busyText(const QString& path);

// Whether another process holds the lock of the work folder of the name in the folder of the
// handle: a work in progress, not a leftover.
bool isLockedByAnother(int folderHandle, const QString& name);

// The names in the folder of the handle, without "." and "..".
QStringList entryNames(int folder);

// Whether the name in the folder of the handle (AT_FDCWD: the working folder) still names the open
// file or folder of the other handle, not following a link.
bool stillNames(int folder, const QByteArray& name, int handle);

// Reads the whole regular file of the name in the folder of the handle, not following a link;
// false when there is none or it cannot be read.
bool readFileAt(int folderHandle, const QString& name, QByteArray& bytes);

// A path of plain names below a folder: not empty, relative, no empty, "." or ".." part.
bool isPlainRelativePath(const QString& path);

// Removes the plain relative path below the folder of the handle, reached through real folders
// only, while it names the open regular file of the file handle. False, errno telling why, when
// a link or another entry than a folder stands on the way or the disk refuses the removal.
bool removeNameOf(int folderHandle, const QString& relativePath, int fileHandle);

// The same while the path names the very file that the name in the work folder of the handle
// names: a second name that the work gave that file.
bool removeSecondName(int folderHandle, const QString& relativePath, int workHandle, const QString& workName);

// Removes the plain relative path's folder below the folder of the handle, reached through real
// folders only, while it is empty; one that is not stays. False, errno telling why, when a link or
// another entry than a folder stands on the way or the disk refuses the removal.
bool removeEmptyFolder(int folderHandle, const QString& relativePath);

// Whether the error number of a failed call says that the disk has no such call, as a disk
// without hard links or without the refusing rename answers.
bool isUnsupportedCall(int systemError);
