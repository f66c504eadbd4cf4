/*
 * Keeps the list of what an installation places in the data folder, in a line format that bytes
 * writes and read checks. It uses that list to undo a placement. The registry lock file's second
 * name and each listed grid the current registry no longer names are removed, then the listed
 * folders in reverse order. It also gathers the registry file and every grid file the given
 * registries name, in the cleaned form paths are compared in.
 */
#include "placedlist.h"

#include "database/failure.h"
#include "database/lockfile.h"
#include "database/workfiles.h"
#include "values/geoidlist.h"

#include <QDir>

#include <algorithm>

namespace {

QByteArray encodedPath(const QString& path)
{
    // Only '/' is kept among reserved characters, so spaces and newlines cannot break the
    // space-separated, line-based list; "egm 96/a.grd" becomes "egm%2096/a.grd".
    return path.toUtf8().toPercentEncoding("/");
}

// A NUL would end the name early, where the text is decoded or given to the system.
bool hasControlCharacter(const QByteArray& bytes)
{
    // Checks the decoded bytes, so an encoded newline such as %0A is caught as well as a raw one.
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; });
}

} // namespace

QString cleanFileName(const std::string& name)
{
    return QDir::cleanPath(QString::fromStdString(name));
}

std::set<QString> registeredFiles(std::initializer_list<const CGeoidList*> registries)
{
    // The registry file always counts as registered, so it is never removed as a placed grid.
    std::set<QString> files{registryFileName};
    for (const CGeoidList* list : registries) {
        for (const auto& item : list->getEntries()) {
            for (const std::string* name : gridFileNames(item.second))
                files.insert(cleanFileName(*name));
        }
    }
    return files;
}

bool readCurrentRegistry(const QString& dataFolder, CGeoidList& current, QString* error)
{
    current.readXml(dataFolder.toStdString(), registryFileName.toStdString());
    // True when there is no fault; otherwise the result of failWith, which carries the fault out
    // through error.
    return current.readFault().isEmpty() || failWith(error, current.readFault());
}

QByteArray CPlacedList::bytes() const
{
    QByteArray text;
    for (const QString& folder : folders)
        text += "folder " + encodedPath(folder) + '\n';
    for (const CGrid& grid : grids)
        text += "grid " + grid.workName.toUtf8() + ' ' + encodedPath(grid.relativePath) + '\n';
    return text;
}

bool CPlacedList::read(const QByteArray& text)
{
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        // The path is the last field of either form. It is checked before the kind of line, so one
        // bad path refuses the whole list.
        const QByteArray pathBytes = QByteArray::fromPercentEncoding(fields.last());
        const QString path = QString::fromUtf8(pathBytes);
        if (hasControlCharacter(pathBytes) || !isPlainRelativePath(path))
            return false;
        // A grid line needs one of the three known work names: "grid 1 egm.grd" is accepted, "grid
        // 3 egm.grd" is not.
        if (fields.size() == 2 && fields[0] == "folder")
            folders.append(path);
        else if (fields.size() == 3 && fields[0] == "grid" && gridWorkNames.contains(QString::fromUtf8(fields[1])))
            grids.append({QString::fromUtf8(fields[1]), path});
        else
            return false;
    }
    return true;
}

bool releasePlacedFiles(const QString& dataFolder, int folderHandle, int workHandle)
{
    // The lock file is released first, whatever happens next; its result is combined with each
    // later removal.
    bool released =
        removeSecondName(folderHandle, CLockFile::lockPath(registryFileName), workHandle, registryWorkName);
    QByteArray text;
    // Without the list, no grid has been given a name there.
    if (!readFileAt(workHandle, placedListName, text))
        return released;
    CPlacedList placed;
    CGeoidList current;
    // An unreadable list or registry returns before any grid or folder is touched, since the
    // registry decides which grids are still in use.
    if (!placed.read(text) || !readCurrentRegistry(dataFolder, current, nullptr))
        return false;
    const std::set<QString> registered = registeredFiles({&current});
    for (const CPlacedList::CGrid& grid : placed.grids) {
        // A grid the current registry still names is kept even though this installation placed it.
        if (registered.count(grid.relativePath) == 0)
            released = removeSecondName(folderHandle, grid.relativePath, workHandle, grid.workName) && released;
    }
    // Folders are tried in reverse of their listed order, so a folder listed after its parent is
    // emptied and removed before the parent is tried.
    for (auto folder = placed.folders.crbegin(); folder != placed.folders.crend(); ++folder)
        released = removeEmptyFolder(folderHandle, *folder) && released;
    return released;
}
