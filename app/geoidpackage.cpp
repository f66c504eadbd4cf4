#include "geoidpackage.h"
#include "geoidpackageindex.h"

#include "browser/prompt.h"

#include "database/failure.h"
#include "database/fileerror.h"
#include "database/filenames.h"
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
#include <array>
#include <map>
#include <set>
#include <private/qzipreader_p.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString registryFileName = QStringLiteral("data.xml");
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
    return QDir().mkpath(folder) || failWith(reason, fileErrorText(folder, FolderWrite));
}

// False with the reason when the file cannot be written, without one when the data is not of
// the declared size.
bool writeMember(const QString& path, const QByteArray& data, qint64 size, QString* reason)
{
    return data.size() == size && makeMemberFolder(QFileInfo(path).absolutePath(), reason)
        && writeFileBytes(path, data, reason);
}

// Checks every member by the archive's index before anything is read, then extracts them one
// by one; false with the reason for a file that is no zip archive or is empty, a member refused
// by its index entry or one that cannot be read or written as declared.
bool extractPackage(const QString& packagePath, const QString& folder, QString* error)
{
    if (!QFileInfo(packagePath).isFile())
        return failWith(error, QStringLiteral("нет такого файла"));
    QVector<CPackageMember> members;
    if (!readPackageIndex(packagePath, members))
        return failWith(error, QStringLiteral("файл не является zip-архивом или повреждён"));
    if (members.isEmpty())
        return failWith(error, QStringLiteral("архив пуст"));
    for (const CPackageMember& member : members) {
        const QString fault = memberFault(member);
        if (!fault.isEmpty())
            return failWith(error, QStringLiteral("элемент архива \"%1\": %2").arg(member.name, fault));
    }
    const QZipReader reader(packagePath);
    if (!reader.isReadable())
        return failWith(error, QStringLiteral("файл не является zip-архивом или повреждён"));
    const QDir root(folder);
    for (const CPackageMember& member : members) {
        const QString target = root.filePath(QDir::cleanPath(member.name));
        // The reader finds a member by its stored name read in the local encoding.
        QString reason;
        const bool written = member.isDir() ? makeMemberFolder(target, &reason)
                                            : writeMember(target, reader.fileData(QString::fromLocal8Bit(member.storedName)),
                                                          member.size, &reason);
        if (written)
            continue;
        const QString failure = QStringLiteral("не удалось распаковать элемент архива \"%1\"").arg(member.name);
        return failWith(error, reason.isEmpty() ? failure : QStringLiteral("%1: %2").arg(failure, reason));
    }
    return true;
}

// The work folder of an installation in the data folder, and the one in the temporary folder into
// which the package is unpacked.
const QString workFolderPrefix = QStringLiteral(".geoid-install-");
const QString packageFolderPrefix = QStringLiteral(".geoid-package-");
const QByteArray workFolderMark = QByteArrayLiteral("VELMORAN Quarvelometer: geoid installation\n");
const QByteArray packageFolderMark = QByteArrayLiteral("VELMORAN Quarvelometer: geoid package\n");
const QString packageFolderName = QStringLiteral("package");
// The file of the work folder that names what the installation places in the data folder.
const QString placedListName = QStringLiteral("list");

QString moveFailure(const QString& relativePath, const QString& dataFolder, const QString& reason)
{
    return QStringLiteral("Не удалось перенести файл \"%1\" в папку «%2»: %3")
        .arg(relativePath, QDir::toNativeSeparators(dataFolder), reason);
}

// The entry's three grid file names, in the registry's order.
template <class Entry>
auto gridFileNames(Entry& entry)
{
    return std::array{&entry.GridDataFileName, &entry.GridCoordSysFileName, &entry.GridMetadataFileName};
}

QString cleanFileName(const std::string& name)
{
    return QDir::cleanPath(QString::fromStdString(name));
}

// The registry file and the grid files that the registries name, relative to the data folder.
std::set<QString> registeredFiles(std::initializer_list<const CGeoidList*> registries)
{
    std::set<QString> files{registryFileName};
    for (const CGeoidList* list : registries) {
        for (const auto& item : list->getEntries()) {
            for (const std::string* name : gridFileNames(item.second))
                files.insert(cleanFileName(*name));
        }
    }
    return files;
}

// The registry file of the data folder as it now stands; false with the reason, naming the file,
// when it does not read.
bool readCurrentRegistry(const QString& dataFolder, CGeoidList& current, QString* error)
{
    current.readXml(dataFolder.toStdString(), registryFileName.toStdString());
    return current.readFault().isEmpty() || failWith(error, current.readFault());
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

bool makeDataFolder(const QString& dataFolder, QString* error)
{
    return QDir().mkpath(dataFolder)
        || failWith(error, QStringLiteral("Не удалось создать папку «%1»: %2")
                               .arg(QDir::toNativeSeparators(dataFolder), fileErrorText(dataFolder, FileWrite)));
}

// One line of the list of what an installation places: a grid ("grid") or a folder made for one
// ("folder"), the file system's device and file numbers of the grid, and the path relative to the
// data folder.
struct CPlacedEntry {
    bool isFolder = false;
    quint64 device = 0;
    quint64 inode = 0;
    QString relativePath;

    QByteArray line() const
    {
        return QByteArray(isFolder ? "folder" : "grid") + ' ' + QByteArray::number(device) + ' '
               + QByteArray::number(inode) + ' ' + relativePath.toUtf8().toPercentEncoding() + '\n';
    }
};

QVector<CPlacedEntry> readPlacedList(const QByteArray& bytes)
{
    QVector<CPlacedEntry> entries;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 4)
            continue;
        entries.append({fields[0] == "folder", fields[1].toULongLong(), fields[2].toULongLong(),
                        QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3]))});
    }
    return entries;
}

// Removes from the data folder what a killed installation placed there and the registry does not
// name: a grid only while it is the very file that was placed (the same file numbers), a folder
// only while it is empty. False, leaving the leftover, when the registry does not read.
bool releasePlacedFiles(const QString& dataFolder, int folderHandle, int leftoverHandle)
{
    QByteArray list;
    // Without the list, no grid has been moved there.
    if (!readFileAt(leftoverHandle, placedListName, list))
        return true;
    CGeoidList current;
    if (!readCurrentRegistry(dataFolder, current, nullptr))
        return false;
    const std::set<QString> registered = registeredFiles({&current});
    const QVector<CPlacedEntry> placed = readPlacedList(list);
    for (const CPlacedEntry& grid : placed) {
        struct stat status {};
        const QByteArray path = QFile::encodeName(grid.relativePath);
        if (grid.isFolder || registered.count(grid.relativePath)
            || ::fstatat(folderHandle, path.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)
            || quint64(status.st_dev) != grid.device || quint64(status.st_ino) != grid.inode)
            continue;
        ::unlinkat(folderHandle, path.constData(), 0);
    }
    for (auto folder = placed.crbegin(); folder != placed.crend(); ++folder) {
        if (folder->isFolder)
            ::unlinkat(folderHandle, QFile::encodeName(folder->relativePath).constData(), AT_REMOVEDIR);
    }
    return true;
}

CWorkKind installationKind(const QString& dataFolder)
{
    CWorkKind kind;
    kind.kind = CWorkKind::Folder;
    kind.prefix = workFolderPrefix;
    kind.mark = workFolderMark;
    // Grids under numbers and the writer's temporary files of them, the registry, the list.
    kind.ownNames = QStringList{"[0-9]*", registryFileName, registryFileName + ".??????", placedListName + ".??????",
                                placedListName};
    kind.release = [dataFolder](int folderHandle, int leftoverHandle) {
        return releasePlacedFiles(dataFolder, folderHandle, leftoverHandle);
    };
    return kind;
}

CWorkKind packageKind()
{
    CWorkKind kind;
    kind.kind = CWorkKind::Folder;
    kind.prefix = packageFolderPrefix;
    kind.mark = packageFolderMark;
    kind.ownNames = QStringList{packageFolderName};
    return kind;
}

// The entry's grid files by their names in the package (a name given twice once), each with the
// file in the work folder that it was moved to.
using CGatheredGrids = std::map<std::string, QString>;

// Moves the entry's grid files into the work folder, under numbers.
bool gatherGridFiles(const QString& packageFolder, const QString& dataFolder, const QString& workFolder,
                     const CGeoidEntry& entry, CGatheredGrids& gathered, QString* error)
{
    for (const std::string* name : gridFileNames(entry))
        gathered[*name];
    int number = 0;
    for (auto& [name, workPath] : gathered) {
        const QString relativePath = cleanFileName(name);
        const QFileInfo source(QDir(packageFolder).filePath(relativePath));
        workPath = QDir(workFolder).filePath(QString::number(number++));
        QString reason = QStringLiteral("в пакете нет такого файла");
        if (!source.isFile() || source.isSymLink() || !moveFile(source.filePath(), workPath, &reason))
            return failWith(error, moveFailure(relativePath, dataFolder, reason));
    }
    return true;
}

// The device and file numbers of the entry; false when it cannot be read.
bool fileNumbers(const QString& path, CPlacedEntry& entry)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    entry.device = quint64(status.st_dev);
    entry.inode = quint64(status.st_ino);
    return true;
}

// Grid files renamed from the work folder into the data folder, each to its own name there or
// to the first free of its «[n]» names, never over an entry there; removed again unless the
// installation is kept. Before the first of them takes its name, the list of what is placed is
// written into the work folder, so that the next installation removes exactly that if this one is
// killed.
class CPlacedGridFiles
{
public:
    CPlacedGridFiles(const QString& dataFolder, std::set<QString> registered)
        : m_dataFolder(dataFolder)
        , m_registered(std::move(registered))
    {
    }
    ~CPlacedGridFiles()
    {
        for (const QString& path : m_paths)
            QFile::remove(path);
        for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder)
            QDir(m_dataFolder).rmdir(*folder);
    }

    // Chooses the name of the file in the work folder: the relative path in the data folder when
    // no entry is there and no registry entry names it, else the first such of its «[n]» names;
    // gives the relative path chosen.
    bool choose(const QString& workPath, const QString& relativePath, QString& chosenPath, QString* reason)
    {
        CPlacedEntry grid;
        if (!fileNumbers(workPath, grid))
            return failWith(reason, fileErrorText(workPath, FileRead));
        const QFileInfo wanted(QDir(m_dataFolder).filePath(relativePath));
        addFoldersFor(wanted.absolutePath());
        const QDir folder(wanted.absolutePath());
        const QString name =
            uniqueFileName(wanted.fileName(), [&](const QString& candidate) { return isTaken(folder.filePath(candidate)); });
        grid.relativePath = QDir(m_dataFolder).relativeFilePath(folder.filePath(name));
        m_list.append(grid);
        m_moves.append({workPath, grid.relativePath});
        chosenPath = grid.relativePath;
        return true;
    }

    // Writes the list into the work folder, makes the folders and renames the files to their
    // chosen names; false with the relative path in the package that failed and the reason.
    bool place(const QString& workFolder, QString* error)
    {
        QByteArray list;
        for (const CPlacedEntry& entry : m_list)
            list += entry.line();
        CTextFileWriter file(QDir(workFolder).filePath(placedListName));
        if (!file.open() || !file.write(list.constData(), list.size()) || !file.commit())
            return failWith(error, QStringLiteral("Не удалось записать в папку «%1»: %2")
                                       .arg(QDir::toNativeSeparators(m_dataFolder), file.reason()));
        for (const CPlacedEntry& entry : m_list) {
            if (!entry.isFolder)
                continue;
            if (!QDir(m_dataFolder).mkdir(entry.relativePath))
                return failWith(error, fileErrorText(QDir(m_dataFolder).filePath(entry.relativePath), FileWrite));
            m_madeFolders.append(entry.relativePath);
        }
        for (const auto& [workPath, relativePath] : m_moves) {
            const QString target = QDir(m_dataFolder).filePath(relativePath);
            QString reason;
            if (!placeFile(workPath, target, &reason))
                return failWith(error, moveFailure(relativePath, m_dataFolder, reason));
            m_paths.append(target);
        }
        return true;
    }

    void keep()
    {
        m_paths.clear();
        m_madeFolders.clear();
    }

private:
    bool isTaken(const QString& path) const
    {
        struct stat status {};
        const QString relativePath = QDir(m_dataFolder).relativeFilePath(path);
        if (m_registered.count(relativePath) != 0 || ::lstat(QFile::encodeName(path).constData(), &status) == 0)
            return true;
        return std::any_of(m_list.cbegin(), m_list.cend(),
                           [&](const CPlacedEntry& entry) { return entry.relativePath == relativePath; });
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
        for (const QString& relativePath : missing)
            m_list.append({true, 0, 0, relativePath});
    }

    QString m_dataFolder;
    std::set<QString> m_registered;
    QVector<CPlacedEntry> m_list;
    QVector<QPair<QString, QString>> m_moves;
    QStringList m_paths;
    QStringList m_madeFolders;
};

// Under the data folder's lock, so that no other copy of the program places or registers files
// meanwhile, renames the gathered grid files to their names there, names them in the entry and
// adds the entry to the registry, written by way of the work folder; false with the reason,
// leaving no grid file placed.
bool placeAndRegister(const QString& dataFolder, const QString& workFolder, const CGatheredGrids& gathered,
                      CGeoidEntry& entry, CGeoidList& registry, QString* error)
{
    const CFileLock lock(dataFolder, true);
    CGeoidList current;
    if (!readCurrentRegistry(dataFolder, current, error))
        return false;
    CPlacedGridFiles placed(dataFolder, registeredFiles({&registry, &current}));
    std::map<std::string, std::string> placedNames;
    for (const auto& [name, workPath] : gathered) {
        const QString relativePath = cleanFileName(name);
        QString chosenPath;
        QString reason;
        if (!placed.choose(workPath, relativePath, chosenPath, &reason))
            return failWith(error, moveFailure(relativePath, dataFolder, reason));
        placedNames[name] = chosenPath.toStdString();
    }
    if (!placed.place(workFolder, error))
        return false;
    for (std::string* name : gridFileNames(entry))
        *name = placedNames.at(*name);
    if (!registry.writeXml(entry, error, workFolder))
        return false;
    placed.keep();
    return true;
}

// The geoid of the package: the entry with the first ID of its registry fragment, loaded from
// the package folder as the recalculation will load it; false with the member at fault and the
// reason when it does not load.
bool readPackageGeoid(const QString& folder, const CGridCoordSysReader& reader, CGeoidEntry& entry, QString* error)
{
    if (!QFileInfo::exists(QDir(folder).filePath(registryFileName)))
        return failWith(error, QStringLiteral("В пакете нет файла %1").arg(registryFileName));
    CGeoidList fragment(reader);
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
    CGeoidFault fault;
    const auto geoid = fragment.getGeoid(entry.ID, &fault);
    // A raster grid is read on demand once installed, so every value of it is read here.
    if (fault.reason.isEmpty() && geoid->grid.isFileBacked())
        fault = {entry.GridDataFileName, geoidHeightFault(*geoid)};
    if (!fault.reason.isEmpty())
        return failWith(error, QStringLiteral("%1: %2").arg(QString::fromStdString(fault.fileName), fault.reason));
    return true;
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
    // The package is unpacked into a work folder of the temporary folder, which the next
    // installation removes should this one be killed.
    CWorkEntry packageWork(packageKind());
    if (!packageWork.create(QDir::tempPath(), &installation.error))
        return installation;
    const QString packageFolder = QDir(packageWork.path()).filePath(packageFolderName);
    CGeoidEntry entry;
    QVector<CVertCoordSysDetails> vertCoordSystems;
    if (!extractPackage(packagePath, packageFolder, &installation.error)
        || !readPackageGeoid(packageFolder, registry.getGridCoordSysReader(), entry, &installation.error)
        || !readVertCoordSystems(packageFolder, QString::fromStdString(entry.ID), vertCoordSystems, &installation.error))
        return installation;
    const QString name = QString::fromStdString(entry.Name);
    if (registry.containsName(entry.Name) && !addUnderOtherName(name)) {
        installation.error = QStringLiteral("Геоид с именем \"%1\" уже установлен").arg(name);
        return installation;
    }
    // A registry that does not read refuses the package before anything is cleaned up or placed.
    if (!makeDataFolder(dataFolder, &installation.error) || !registryReads(registry, dataFolder, &installation.error))
        return installation;
    // The grids and the registry file reach the data folder in a work folder of their own, and
    // take their names there only once all of them are there; what an interrupted installation
    // left is removed first.
    CWorkEntry workFolder(installationKind(dataFolder));
    CGatheredGrids gathered;
    if (!workFolder.create(dataFolder, &installation.error)
        || !gatherGridFiles(packageFolder, dataFolder, workFolder.path(), entry, gathered, &installation.error)
        || !placeAndRegister(dataFolder, workFolder.path(), gathered, entry, registry, &installation.error))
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
    if (!installation.vertCoordSysError.isEmpty()) {
        prompt().warning(window, QStringLiteral("Предупреждение"),
                         QStringLiteral("Геоид %1 установлен, но системы высот не добавлены: %2")
                             .arg(installation.name, installation.vertCoordSysError));
        return;
    }
    QString text = QStringLiteral("Успешно установлен геоид ") + installation.name + QStringLiteral("\n");
    if (!installation.vertCoordSystems.isEmpty())
        text += QStringLiteral("Добавлены системы высот:\n") + installation.vertCoordSystems.join(QStringLiteral("\n"));
    prompt().information(window, QStringLiteral("ОК"), text);
}
