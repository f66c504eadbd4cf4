#pragma once

#include <QByteArray>
#include <QString>

// A lock on a file among copies of the program that asks nothing of the disk's lock service: a
// file beside it, the file's name followed by ".lock", made only while none of that name is
// there. The file's new content is written into the lock file, which is then renamed over the
// file, so the lock goes with the change. The lock file is a second name of a file that the work
// keeps in its work folder, so that one a killed copy left is proven its own by that folder (see
// removeSecondName); on a disk without second names it is made alone, and one that a killed copy
// left stays until the user removes it, as the refusal says.
class CLockFile
{
public:
    // The lock on the file at the path, its first name the work name in the work folder.
    CLockFile(const QString& path, const QString& workFolder, const QString& workName);
    // Removes the lock file while it is still this one's.
    ~CLockFile();
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;

    // The lock file of the file at the path.
    static QString lockPath(const QString& path);

    // Makes the lock file, waiting at most lockWaitMilliseconds while another's is there; false
    // with the reason, naming the lock file.
    bool take(QString* reason);
    // Writes the bytes into the lock file, has the disk keep them, renames it over the file and
    // has the disk keep the name; false with the reason, naming the file.
    bool replace(const QByteArray& bytes, QString* reason);

private:
    int makeLockName();
    bool failWriting(const QString& failure, QString* reason) const;

    QString m_path;
    QString m_lockPath;
    QString m_workPath;
    int m_handle = -1;
    bool m_held = false;
};
