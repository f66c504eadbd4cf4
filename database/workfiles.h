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
// what the work writes there goes. Everything else stays, whatever its name. Where locks cannot
// be taken at all, nothing is removed.

// An advisory lock (flock) on a file or folder, held while the object lives; the system releases
// it when the process ends, killed or not.
class CFileLock
{
public:
    // Waits while another holds it when wait is true, else gives up at once.
    CFileLock(const QString& path, bool wait);
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    bool isHeld() const;

private:
    int m_handle = -1;
};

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
    // A folder: run on a leftover proven the work's, given the handles of the folder that holds it
    // and of the leftover itself, before its own names go; false leaves the leftover as it is.
    std::function<bool(int folderHandle, int leftoverHandle)> release;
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
    // locks it and, for a folder, writes its mark; false with the reason when it cannot be made.
    bool create(const QString& folder, QString* reason);
    const QString& path() const;
    void keep();

private:
    bool make(const QString& folder, QString* reason);
    bool lockAndMark(QString* reason);

    CWorkKind m_kind;
    QString m_path;
    int m_handle = -1;
    bool m_kept = false;
};

// Reads the whole regular file of the name in the folder of the handle, not following a link;
// false when there is none or it cannot be read.
bool readFileAt(int folderHandle, const QString& name, QByteArray& bytes);
