#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Work in progress (a database being built, a geoid package being installed) lies in the folder
// of its target under a name of the program's own form, a prefix and six letters, locked while
// the work goes on. The next work of its kind in that folder removes what a killed process left
// there, and leaves what another copy of the program is still busy with.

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

// A work file or folder, removed with its companions (its name followed by one of the suffixes)
// when the object goes, unless kept.
class CWorkEntry
{
public:
    enum Kind { File, Folder };

    CWorkEntry(Kind kind, const QString& prefix, const QStringList& companionSuffixes = QStringList());
    ~CWorkEntry();
    CWorkEntry(const CWorkEntry&) = delete;
    CWorkEntry& operator=(const CWorkEntry&) = delete;

    // Under the folder's lock, removes the unlocked leftovers of its kind there, then makes the
    // entry and locks it; false with the reason when it cannot be made.
    bool create(const QString& folder, QString* reason);
    const QString& path() const;
    void keep();

private:
    bool make(const QString& folder, QString* reason);

    Kind m_kind;
    QString m_prefix;
    QStringList m_companions;
    QString m_path;
    std::unique_ptr<CFileLock> m_lock;
    bool m_kept = false;
};
