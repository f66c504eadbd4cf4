#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A lock on a file among copies of the program that asks nothing of the disk's lock service: a
// file beside it, the file's name followed by ".lock", made only while none of that name is
// there. The lock file is a second name of a file that the work keeps in its locked work folder,
// so that one a killed copy left is proven its own by that folder (see removeSecondName) and a
// waiting copy tells a living holder by the lock of that folder; on a disk without second names
// it is made alone, and one that a killed copy left stays until the user removes it, as the
// refusal says. The file's new content is written into a file of the work folder, which is
// renamed over the file only while the lock file is still this one's; the lock file is removed
// only while it is.
class CLockFile
{
public:
    // The lock on the file at the path, its first name the lock's work name in the work folder; the
    // new content is written under the content's work name there. The holder's work says what a
    // living copy holding the lock does, for the refusal.
    CLockFile(const QString& path, const QString& workFolder, const QString& lockName, const QString& contentName,
              const QString& holderWork);
    // Removes the lock file while it is still this one's.
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // The lock file of the file at the path.
    static QString lockPath(const QString& path);

    // Makes the lock file, waiting at most lockWaitMilliseconds while another's is there, and
    // checks that the file can be replaced: none yet, or a file, not a link, that may be
    // written; false with the reason, naming the file.
    bool take(QString* reason);
    // Publishes the bytes as the file's new content: writes them into the content file, with the
    // permission bits, group and (as root) owner of the file it replaces, has the disk keep them
    // and renames it over the file while the lock file is still this one's; false with the reason,
    // the file as it was. True once the file has the new content, even when the disk then reports
    // failing to keep its name, which nameNotKept() tells.
    bool publish(const QByteArray& bytes, QString* reason);
    // Why the disk reported failing to keep the file's new name after a publishing that succeeded,
    // naming no path; empty when it kept it.
    const QString& nameNotKept() const;

private:
    int makeLockName();
    bool checkTarget(QString* reason);
    bool keepAccess(int handle) const;
    bool isHolderAlive() const;
    bool failWriting(int systemError, QString* reason) const;

    QString m_path;
    QString m_lockPath;
    // The lock's first name, in the work folder.
    QString m_lockWorkPath;
    QString m_contentPath;
    QString m_holderWork;
    QString m_nameNotKept;
    int m_handle = -1;
    // The permission bits of the file replaced; -1 while there is none.
    int m_mode = -1;
    uid_t m_owner = uid_t(-1);
    gid_t m_group = gid_t(-1);
    bool m_held = false;
};
