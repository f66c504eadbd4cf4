#include "geoidpackage.h"
#include "geoidpackageindex.h"
#include "placedlist.h"

#include "browser/prompt.h"

#include "database/failure.h"
#include "database/fileerror.h"
#include "database/filenames.h"
#include "database/lockfile.h"
#include "database/novalue.h"
#include "database/savefile.h"
#include "database/savepoint.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "database/workfiles.h"
#include "database/xmlwriters.h"
#include "geodesy/geoid.h"
#include "records/vertcoordsysdetails.h"
#include "records/vertcoordsysstorage.h"
#include "values/filereading.h"
#include "values/geoidgrid.h"
#include "values/geoidlist.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVector>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <private/qzipreader_p.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString lastPackageKey = QStringLiteral("/Settings/LastDatPath");

// No grid that a package carries needs more: a global grid of one-minute cells in 4-byte values
// is 0.93 GiB.
const quint32 maxMemberSize = 1u << 30;
const int storedMethod = 0;
const int deflatedMethod = 8;
// Deflate makes at most about 1032 bytes of one.
const quint64 maxDeflateRatio = 1032;

// Why the member cannot be unpacked as its index declares it: a name outside the archive's
// root as the archive stores it, a link, a size beyond reach of its compressed bytes; empty
// when it can.
QString memberFault(const CPackageMember& member)
{
    if (member.isSymLink)
        return QStringLiteral("ссылка на другой файл");
    if (!isInsideFolder(member.name.toStdString()))
        return QStringLiteral("путь ведёт за пределы архива");
    if (member.size > maxMemberSize)
        return QStringLiteral("объявленный размер больше, чем нужен любой сетке");
    if (member.isDir())
        return QString();
    if (member.method == storedMethod)
        return member.size == member.compressedSize ? QString() : QStringLiteral("объявленный размер не совпадает с данными");
    if (member.method != deflatedMethod)
        return QStringLiteral("неизвестный способ сжатия");
    return member.size <= quint64(member.compressedSize) * maxDeflateRatio + 64
               ? QString()
               : QStringLiteral("объявленный размер больше, чем дают сжатые данные");
}

bool makeMemberFolder(const QString& folder, QString* reason)
{
    return QDir().mkpath(folder) || failWith(reason, fileErrorText(folder, FileWrite));
}

// False with the reason, which names no path, when the file cannot be written, without one when
// the data is not of the declared size.
bool writeMember(const QString& path, const QByteArray& data, qint64 size, QString* reason)
{
    if (data.size() != size || !makeMemberFolder(QFileInfo(path).absolutePath(), reason))
        return false;
    CTextFileWriter file(path);
    return (file.open() && file.write(data.constData(), data.size()) && file.commit()) || failWith(reason, file.reason());
}

// Checks every member by the archive's index before anything is read; false with the reason for
// a file that is no zip archive or is empty, or a member refused by its index entry.
bool checkPackage(const QString& packagePath, QVector<CPackageMember>& members, QString* error)
{
    if (!QFileInfo(packagePath).isFile())
        return failWith(error, QStringLiteral("нет такого файла"));
    if (!readPackageIndex(packagePath, members))
        return failWith(error, QStringLiteral("файл не является zip-архивом или повреждён"));
    if (members.isEmpty())
        return failWith(error, QStringLiteral("архив пуст"));
    for (const CPackageMember& member : members) {
        const QString fault = memberFault(member);
        if (!fault.isEmpty())
            return failWith(error, QStringLiteral("элемент архива \"%1\": %2").arg(member.name, fault));
    }
    return true;
}

// Whether the installation reads the member of the name, in its normal form.
using CMemberFilter = std::function<bool(const QString& name)>;

// Extracts the checked files that the filter takes one by one into the folder; false with the
// reason, naming the member and the data folder, for one that cannot be read or written as
// declared.
bool unpackPackage(const QZipReader& reader, const QVector<CPackageMember>& members, const QString& folder,
                   const QString& dataFolder, const CMemberFilter& isRead, QString* error)
{
    if (!reader.isReadable())
        return failWith(error, QStringLiteral("файл не является zip-архивом или повреждён"));
    const QDir root(folder);
    for (const CPackageMember& member : members) {
        const QString name = QDir::cleanPath(member.name);
        if (member.isDir() || !isRead(name))
            continue;
        // The reader finds a member by its stored name read in the local encoding.
        QString reason;
        if (writeMember(root.filePath(name), reader.fileData(QString::fromLocal8Bit(member.storedName)), member.size,
                        &reason))
            continue;
        const QString failure = QStringLiteral("не удалось распаковать элемент архива \"%1\"").arg(member.name);
        return failWith(error, reason.isEmpty() ? failure
                                                : QStringLiteral("%1 в папку «%2»: %3")
                                                      .arg(failure, QDir::toNativeSeparators(dataFolder), reason));
    }
    return true;
}

// The work folder of an installation in the data folder, into which the package is unpacked and
// in which the grids and the registry keep their first names until the registry names them.
const QString workFolderPrefix = QStringLiteral(".geoid-install-");
const QByteArray workFolderMark = QByteArrayLiteral("VELMORAN Quarvelometer: geoid installation\n");
const QString packageFolderName = QStringLiteral("package");
// The work folder's name of the new registry file, renamed over the registry file.
const QString newRegistryWorkName = QStringLiteral("registry.new");

QString moveFailure(const QString& relativePath, const QString& dataFolder, const QString& reason)
{
    return QStringLiteral("Не удалось перенести файл \"%1\" в папку «%2»: %3")
        .arg(relativePath, QDir::toNativeSeparators(dataFolder), reason);
}

// The registry as it was read and its file as it now stands both read; false with the fault,
// naming the file, when one does not.
bool registryReads(const CGeoidList& registry, const QString& dataFolder, QString* error)
{
    if (!registry.readFault().isEmpty())
        return failWith(error, registry.readFault());
    CGeoidList current;
    return readCurrentRegistry(dataFolder, current, error);
}

// The failure of making the folder, errno telling why.
QString folderCreationFailure(const QString& folder)
{
    return QStringLiteral("Не удалось создать папку «%1»: %2")
        .arg(QDir::toNativeSeparators(folder), fileErrorText(folder, FileWrite));
}

bool makeDataFolder(const QString& dataFolder, QString* error)
{
    return QDir().mkpath(dataFolder) || failWith(error, folderCreationFailure(dataFolder));
}

CWorkKind installationKind(const QString& dataFolder)
{
    CWorkKind kind;
    kind.kind = CWorkKind::Folder;
    kind.prefix = workFolderPrefix;
    kind.mark = workFolderMark;
    // The list goes last, so that a clean-up cut short finds it again.
    kind.ownNames = QStringList{packageFolderName} + gridWorkNames
                  + QStringList{registryWorkName, newRegistryWorkName, placedListName + ".??????", placedListName};
    kind.release = [dataFolder](int folderHandle, int workHandle) {
        return releasePlacedFiles(dataFolder, folderHandle, workHandle);
    };
    return kind;
}

// The entry's grid files by their names in the package (a name given twice once), each with its
// name in the work folder.
using CGatheredGrids = std::map<std::string, QString>;

// Moves the entry's grid files out of the unpacked package to their names in the work folder.
bool gatherGridFiles(const QString& packageFolder, const QString& dataFolder, const QString& workFolder,
                     const CGeoidEntry& entry, CGatheredGrids& gathered, QString* error)
{
    for (const std::string* name : gridFileNames(entry))
        gathered[*name];
    int number = 0;
    for (auto& [name, workName] : gathered) {
        const QString relativePath = cleanFileName(name);
        const QFileInfo source(QDir(packageFolder).filePath(relativePath));
        workName = gridWorkNames.at(number++);
        QString reason = QStringLiteral("в пакете нет такого файла");
        if (!source.isFile() || source.isSymLink()
            || !moveFile(source.filePath(), QDir(workFolder).filePath(workName), &reason))
            return failWith(error, moveFailure(relativePath, dataFolder, reason));
    }
    return true;
}

// Gives the file a second name, the path, that an existing entry refuses; on a disk without
// second names, the file's own name moves there, as no entry is replaced. False with the reason,
// which names no path.
bool linkFile(const QString& from, const QString& to, QString* reason)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (isUnsupportedCall(errno))
        return placeFile(from, to, reason) == Renamed::Kept;
    return failWith(reason, fileErrorText(to, FileWrite));
}

// The names that the grid files of the work folder take in the data folder, and their placing
// there: the list first, then the folders and the names, each kept by the disk before the
// registry names them. Each placed grid is held open, so that on any disk a placing withdrawn
// removes the names it gave while they still name its files, and the folders it made while they
// are empty. What a killed installation placed, or a withdrawal could not remove, goes by the list
// (see releasePlacedFiles).
class CGridPlacement
{
public:
    CGridPlacement(const QString& dataFolder, const QString& workFolder, std::set<QString> registered)
        : m_dataFolder(dataFolder)
        , m_workFolder(workFolder)
        , m_registered(std::move(registered))
    {
    }
    ~CGridPlacement()
    {
        for (const int handle : m_handles)
            ::close(handle);
    }
    CGridPlacement(const CGridPlacement&) = delete;
    CGridPlacement& operator=(const CGridPlacement&) = delete;

    // Chooses the grid's name: the relative path in the data folder when no entry is there and no
    // registry entry names it, else the first such of its «[n]» names; gives the path chosen.
    QString choose(const QString& workName, const QString& relativePath)
    {
        const QFileInfo wanted(QDir(m_dataFolder).filePath(relativePath));
        addFoldersFor(wanted.absolutePath());
        const QDir folder(wanted.absolutePath());
        const QString name =
            uniqueFileName(wanted.fileName(), [&](const QString& candidate) { return isTaken(folder.filePath(candidate)); });
        const QString chosenPath = QDir(m_dataFolder).relativeFilePath(folder.filePath(name));
        m_list.grids.append({workName, chosenPath});
        return chosenPath;
    }

    // Writes the list into the work folder, makes the folders and gives the files their chosen
    // names; false with the reason.
    bool place(QString* error)
    {
        const QByteArray list = m_list.bytes();
        CTextFileWriter file(QDir(m_workFolder).filePath(placedListName));
        if (!file.open() || !file.write(list.constData(), list.size()) || !file.commit())
            return failWith(error, folderWriteFailureText(m_dataFolder, file.reason()));
        for (const QString& folder : m_list.folders) {
            const QString path = QDir(m_dataFolder).filePath(folder);
            QString reason;
            if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
                return failWith(error, folderCreationFailure(path));
            m_madeFolders.append(folder);
            if (!syncFolderOf(path, &reason))
                return failWith(error, moveFailure(folder, m_dataFolder, reason));
        }
        for (const CPlacedList::CGrid& grid : m_list.grids) {
            const QString workPath = QDir(m_workFolder).filePath(grid.workName);
            const QString target = QDir(m_dataFolder).filePath(grid.relativePath);
            const int handle = ::open(QFile::encodeName(workPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (handle < 0)
                return failWith(error, moveFailure(grid.relativePath, m_dataFolder, fileErrorText(workPath, FileRead)));
            m_handles.append(handle);
            QString reason;
            if (!linkFile(workPath, target, &reason) || !syncFolderOf(target, &reason))
                return failWith(error, moveFailure(grid.relativePath, m_dataFolder, reason));
        }
        return true;
    }

    // Removes the names given and the folders made; false when the disk did not let one go, each
    // told after the reason with what the user can do. A grid that kept its first name in the work
    // folder stays proven there for the next installation, which removes it.
    bool withdraw(QString* error) const
    {
        const int folder = ::open(QFile::encodeName(m_dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QStringList stayed;
        for (int k = 0; k < m_handles.size(); ++k) {
            const CPlacedList::CGrid& grid = m_list.grids.at(k);
            if (folder >= 0 && removeNameOf(folder, grid.relativePath, m_handles.at(k)))
                continue;
            const QString reason = failureText(grid.relativePath);
            const QString workPath = QDir(m_workFolder).filePath(grid.workName);
            stayed.append(QStringLiteral("Файл «%1» не удалось удалить из папки «%2»: %3. %4")
                              .arg(grid.relativePath, QDir::toNativeSeparators(m_dataFolder), reason,
                                   stillNames(AT_FDCWD, QFile::encodeName(workPath), m_handles.at(k))
                                       ? QStringLiteral("Следующая установка геоида удалит его")
                                       : QStringLiteral("Его можно удалить: %1 его не называет").arg(registryFileName)));
        }
        for (auto made = m_madeFolders.crbegin(); made != m_madeFolders.crend(); ++made) {
            if (folder < 0 || !removeEmptyFolder(folder, *made))
                stayed.append(QStringLiteral("Папку «%1» не удалось удалить из папки «%2»: %3. Следующая установка "
                                             "геоида удалит ее")
                                  .arg(*made, QDir::toNativeSeparators(m_dataFolder), failureText(*made)));
        }
        if (folder >= 0)
            ::close(folder);
        if (error && !stayed.isEmpty())
            *error += QLatin1Char('\n') + stayed.join(QLatin1Char('\n'));
        return stayed.isEmpty();
    }

private:
    // The failure of the call on the path that has just failed.
    QString failureText(const QString& relativePath) const
    {
        const int systemError = errno;
        const QString path = QDir(m_dataFolder).filePath(relativePath);
        return fileErrorText(systemError, QFileDevice::RemoveError, path, FileWrite);
    }

    bool isTaken(const QString& path) const
    {
        struct stat status {};
        const QString relativePath = QDir(m_dataFolder).relativeFilePath(path);
        if (m_registered.count(relativePath) != 0 || ::lstat(QFile::encodeName(path).constData(), &status) == 0)
            return true;
        return m_list.folders.contains(relativePath)
            || std::any_of(m_list.grids.cbegin(), m_list.grids.cend(),
                           [&](const CPlacedList::CGrid& grid) { return grid.relativePath == relativePath; });
    }

    // Lists the folders to make for the folder, outermost first.
    void addFoldersFor(const QString& folder)
    {
        QStringList missing;
        for (QDir dir(folder); !dir.exists(); dir.setPath(QFileInfo(dir.path()).path())) {
            const QString relativePath = QDir(m_dataFolder).relativeFilePath(dir.path());
            if (isTaken(dir.path()))
                break;
            missing.prepend(relativePath);
        }
        m_list.folders.append(missing);
    }

    QString m_dataFolder;
    QString m_workFolder;
    std::set<QString> m_registered;
    CPlacedList m_list;
    QStringList m_madeFolders;
    // The files of the list's first grids, held open from their placing on.
    QVector<int> m_handles;
};

// What the user should know when the disk reported failing to keep the registry file's new name:
// the geoid is installed, the data folder may not survive a power cut, and what to do.
QString nameNotKeptWarning(const QString& dataFolder, const QString& reason)
{
    return QStringLiteral("Геоид установлен, и им можно пользоваться, но диск сообщил об ошибке, сохраняя имя файла "
                          "«%1»: %2. При отключении питания изменения в папке «%3» могут пропасть. Скопируйте эту "
                          "папку в другое место, проверьте диск и, если после перезагрузки компьютера геоида в "
                          "списке нет, установите его снова")
        .arg(QDir::toNativeSeparators(QDir(dataFolder).filePath(registryFileName)), reason,
             QDir::toNativeSeparators(dataFolder));
}

// Withdraws the placing after its failure, told in the error; false. A work folder some of whose
// placed names did not go is kept whole, so that this run does not remove them unseen after telling
// they stayed, and the next installation proves and removes them.
bool withdrawPlacing(const CGridPlacement& placement, CWorkEntry& workFolder, QString* error)
{
    if (!placement.withdraw(error))
        workFolder.keep();
    return false;
}

// While the registry's lock file is held, so that no other copy of the program places or
// registers files meanwhile, gives the gathered grid files their names in the data folder, names
// them in the entry and adds the entry to the registry, whose new file is renamed over the
// registry file; false with the reason, and the grids' names removed. What the user should know
// although the registry file has its new content goes into the warning.
bool placeAndRegister(const QString& dataFolder, CWorkEntry& workFolder, const CGatheredGrids& gathered,
                      CGeoidEntry& entry, CGeoidList& registry, QString& warning, QString* error)
{
    CLockFile lock(QDir(dataFolder).filePath(registryFileName), workFolder.path(), registryWorkName,
                   newRegistryWorkName, QStringLiteral("устанавливает геоид"));
    CGeoidList current;
    if (!lock.take(error) || !readCurrentRegistry(dataFolder, current, error))
        return false;
    CGridPlacement placement(dataFolder, workFolder.path(), registeredFiles({&registry, &current}));
    std::map<std::string, std::string> placedNames;
    for (const auto& [name, workName] : gathered)
        placedNames[name] = placement.choose(workName, cleanFileName(name)).toStdString();
    if (!placement.place(error))
        return withdrawPlacing(placement, workFolder, error);
    for (std::string* name : gridFileNames(entry))
        *name = placedNames.at(*name);
    if (!registry.writeXml(entry, error, [&lock](const QString&, const QByteArray& bytes, QString* reason) {
            return lock.publish(bytes, reason);
        }))
        return withdrawPlacing(placement, workFolder, error);
    if (!lock.nameNotKept().isEmpty())
        warning = nameNotKeptWarning(dataFolder, lock.nameNotKept());
    return true;
}

// The geoid of the package: the entry with the first ID of its registry fragment, read from
// the package folder; false with the reason when none reads.
bool readPackageEntry(const QString& folder, CGeoidList& fragment, CGeoidEntry& entry, QString* error)
{
    if (!QFileInfo::exists(QDir(folder).filePath(registryFileName)))
        return failWith(error, QStringLiteral("В пакете нет файла %1").arg(registryFileName));
    QString reason;
    if (!fragment.readXml(folder.toStdString(), registryFileName.toStdString(), &reason)) {
        if (reason.isEmpty())
            reason = QStringLiteral("нет ни одного геоида с ID и тремя именами файлов внутри пакета");
        return failWith(error, QStringLiteral("%1: %2").arg(registryFileName, reason));
    }
    if (!fragment.repeatedIds().empty())
        return failWith(error, QStringLiteral("%1: ID \"%2\" указан у нескольких разных геоидов")
                                   .arg(registryFileName, QString::fromStdString(*fragment.repeatedIds().begin())));
    entry = fragment.getEntries().begin()->second;
    return true;
}

// The entry's geoid loaded from the package folder as the recalculation will load it; false with
// the member at fault and the reason when it does not load.
bool loadPackageGeoid(CGeoidList& fragment, const CGeoidEntry& entry, QString* error)
{
    CGeoidFault fault;
    const auto geoid = fragment.getGeoid(entry.ID, &fault);
    // A raster grid is read on demand once installed, so every value of it is read here.
    if (fault.reason.isEmpty() && geoid->grid.isFileBacked())
        fault = {entry.GridDataFileName, geoidHeightFault(*geoid)};
    if (!fault.reason.isEmpty())
        return failWith(error, QStringLiteral("%1: %2").arg(QString::fromStdString(fault.fileName), fault.reason));
    return true;
}

// The members that the installation reads besides the registry fragment: the entry's files and
// the XML files at the root, which may hold vertical coordinate systems.
CMemberFilter entryMembers(const CGeoidEntry& entry)
{
    std::set<QString> files;
    for (const std::string* name : gridFileNames(entry))
        files.insert(cleanFileName(*name));
    return [files](const QString& name) {
        return name != registryFileName
            && (files.count(name) != 0
                || (!name.contains(QLatin1Char('/')) && name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)));
    };
}

// The element's GeoidID holds the ID, whatever the file gave.
void setGeoidId(QDomElement& element, const QString& geoidId)
{
    const QString tag = QStringLiteral("GeoidID");
    for (QDomElement given = element.firstChildElement(tag); !given.isNull(); given = element.firstChildElement(tag))
        element.removeChild(given);
    QDomDocument document = element.ownerDocument();
    appendTextElement(document, element, tag, geoidId, false);
}

// The vertical coordinate systems of the XML files at the folder's root, each read on the geoid
// of the ID through the reading check of the exchange imports; false with the file, the system
// and the reason when a file or a system does not read.
bool readVertCoordSystems(const QString& folder, const QString& geoidId, QVector<CVertCoordSysDetails>& records,
                          QString* error)
{
    const QDir root(folder);
    for (const QString& name : root.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        QDomDocument document;
        QString reason;
        if (!readXmlFile(root.filePath(name), document, &reason))
            return failWith(error, QStringLiteral("%1: %2").arg(name, reason));
        for (QDomElement element = document.firstChildElement(QStringLiteral("vertcoordsys")); !element.isNull();
             element = element.nextSiblingElement(QStringLiteral("vertcoordsys"))) {
            setGeoidId(element, geoidId);
            CVertCoordSysDetails record;
            if (!record.readXml(element, reason))
                return failWith(error, QStringLiteral("%1: «%2»: %3").arg(name, record.name, reason));
            records.append(record);
        }
    }
    return true;
}

QString storedVertCoordSysName(int key)
{
    QSqlQuery query;
    const QString statement =
        QStringLiteral("SELECT name FROM %1 WHERE %2=?;").arg(tableName(TableVertCoordSys), keyColumnName(TableVertCoordSys));
    if (!execQuery(query, statement, {key}) || !query.next())
        return QString();
    return query.value(0).toString();
}

// Stores the systems on the geoid, all or none; the reason when none could be stored.
QString storeVertCoordSystems(QVector<CVertCoordSysDetails> records, const QString& geoidId, QStringList& names)
{
    if (records.isEmpty())
        return QString();
    if (!QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen())
        return QStringLiteral("Не открыта база данных");
    CSavepoint savepoint(QStringLiteral("GeoidPackage_Install"));
    QStringList stored;
    for (CVertCoordSysDetails& record : records) {
        record.geoidId = geoidId;
        QString error;
        const int key = insertVertCoordSysDetails(record, false, &error);
        if (key == NoValue)
            return QStringLiteral("Не удалось записать систему высот \"%1\". %2").arg(record.name, error);
        const QString name = storedVertCoordSysName(key);
        if (!name.isEmpty())
            stored.append(name);
    }
    if (!savepoint.release())
        return QStringLiteral("Ошибка записи в базу данных: %1; изменения отменены").arg(savepoint.errorText());
    names = stored;
    return QString();
}

} // namespace

CGeoidInstallation installGeoidPackage(const QString& packagePath, const QString& dataFolder, CGeoidList& registry,
                                       const CGeoidNameQuestion& addUnderOtherName)
{
    CGeoidInstallation installation;
    QVector<CPackageMember> members;
    // A registry that does not read refuses the package before anything is cleaned up or placed.
    if (!checkPackage(packagePath, members, &installation.error) || !makeDataFolder(dataFolder, &installation.error)
        || !registryReads(registry, dataFolder, &installation.error))
        return installation;
    // The package is unpacked into the installation's work folder in the data folder, where the
    // grids and the registry file take their names only once all of them are there; what an
    // interrupted installation left is removed first.
    CWorkEntry workFolder(installationKind(dataFolder));
    if (!workFolder.create(dataFolder, &installation.error))
        return installation;
    // Only what the installation reads is unpacked.
    const QString packageFolder = QDir(workFolder.path()).filePath(packageFolderName);
    CGeoidList fragment(registry.getGridCoordSysReader());
    CGeoidEntry entry;
    QVector<CVertCoordSysDetails> vertCoordSystems;
    const CMemberFilter isFragment = [](const QString& name) { return name == registryFileName; };
    const QZipReader reader(packagePath);
    if (!unpackPackage(reader, members, packageFolder, dataFolder, isFragment, &installation.error)
        || !readPackageEntry(packageFolder, fragment, entry, &installation.error)
        || !unpackPackage(reader, members, packageFolder, dataFolder, entryMembers(entry), &installation.error)
        || !loadPackageGeoid(fragment, entry, &installation.error)
        || !readVertCoordSystems(packageFolder, QString::fromStdString(entry.ID), vertCoordSystems, &installation.error))
        return installation;
    const QString name = QString::fromStdString(entry.Name);
    if (registry.containsName(entry.Name) && !addUnderOtherName(name)) {
        installation.error = QStringLiteral("Геоид с именем \"%1\" уже установлен").arg(name);
        return installation;
    }
    CGatheredGrids gathered;
    if (!gatherGridFiles(packageFolder, dataFolder, workFolder.path(), entry, gathered, &installation.error)
        || !placeAndRegister(dataFolder, workFolder, gathered, entry, registry, installation.warning,
                             &installation.error))
        return installation;
    installation.installed = true;
    installation.name = QString::fromStdString(entry.Name);
    installation.vertCoordSysError =
        storeVertCoordSystems(vertCoordSystems, QString::fromStdString(entry.ID), installation.vertCoordSystems);
    return installation;
}

void addGeoidFromPackage(QWidget* window, QSettings& settings, const QString& dataFolder, CGeoidList& registry)
{
    const QString path = prompt().getOpenFileName(window, QStringLiteral("Выбрать файл данных"),
                                                  settings.value(lastPackageKey, QString()).toString(),
                                                  QStringLiteral("Файлы данных (*.dat);;Все файлы (*.*)"),
                                                  QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    const auto addUnderOtherName = [window](const QString& name) {
        const QString text =
            QStringLiteral("Геоид с именем \"%1\" уже существует. Добавить новый геоид под другим именем?").arg(name);
        return prompt().question(window, QStringLiteral("Подтверждение"), text) == QMessageBox::Yes;
    };
    const CGeoidInstallation installation = installGeoidPackage(path, dataFolder, registry, addUnderOtherName);
    if (!installation.installed) {
        prompt().warning(window, QStringLiteral("Ошибка"),
                         QStringLiteral("Не удалось установить геоид из файла %1\n%2").arg(path, installation.error));
        return;
    }
    settings.setValue(lastPackageKey, path);
    QString text = installation.vertCoordSysError.isEmpty()
                     ? QStringLiteral("Успешно установлен геоид ") + installation.name + QStringLiteral("\n")
                     : QStringLiteral("Геоид %1 установлен, но системы высот не добавлены: %2")
                           .arg(installation.name, installation.vertCoordSysError);
    if (!installation.vertCoordSystems.isEmpty())
        text += QStringLiteral("Добавлены системы высот:\n") + installation.vertCoordSystems.join(QStringLiteral("\n"));
    if (!installation.warning.isEmpty())
        text += (text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + installation.warning;
    if (installation.vertCoordSysError.isEmpty() && installation.warning.isEmpty())
        prompt().information(window, QStringLiteral("ОК"), text);
    else
        prompt().warning(window, QStringLiteral("Предупреждение"), text);
}
