#include "failingcalls.h"
#include "failingreads.h"
#include "filesizelimit.h"
#include "geoidfiles.h"
#include "guitest.h"
#include "scriptedprompt.h"
#include "testdatabase.h"
#include "testfiles.h"

#include "app/geoidpackage.h"
#include "database/savefile.h"
#include "database/novalue.h"
#include "records/coordsysinfoxml.h"
#include "records/vertcoordsysdetails.h"
#include "records/vertcoordsysstorage.h"
#include "values/geoidlist.h"

#include <QDir>
#include <QDomDocument>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtEndian>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <memory>
#include <private/qzipwriter_p.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Members = QList<QPair<QString, QByteArray>>;

const QString geoidName = QStringLiteral("EGM Тест");
const QString vertName = QStringLiteral("Высоты EGM");
const QString lastPackageKey = QStringLiteral("/Settings/LastDatPath");

QByteArray geoidElement(const QString& id, const QString& name, const QString& data, const QString& coordSys,
                        const QString& metadata)
{
    return QStringLiteral("<Geoid><ID>%1</ID><Name>%2</Name><Description>Тестовый геоид</Description>"
                          "<GridDataFileName>%3</GridDataFileName><GridCoordSysFileName>%4</GridCoordSysFileName>"
                          "<GridMetadataFileName>%5</GridMetadataFileName></Geoid>")
        .arg(id, name, data, coordSys, metadata)
        .toUtf8();
}

QByteArray registry(const QByteArray& geoids)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data><Geoids>" + geoids + "</Geoids></Data>\n";
}

// A vertical shift of -12.5 m.
const QByteArray heightShift = "<TransformList><Name>Сдвиг EGM</Name><Scope>1</Scope><Transforms><Transform>"
                               "<Name>dH</Name><Type>3</Type><ParamValues><Param code=\"7\">-12.5</Param>"
                               "</ParamValues></Transform></Transforms></TransformList>";

QByteArray vertCoordSys(const QString& tag, const QString& name, const QString& geoidId,
                        const QByteArray& transformList = QByteArray())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%1><Name>%2</Name><ShortName>EGM</ShortName>"
                          "<GeoidID>%3</GeoidID>%4</%1>\n")
        .arg(tag, name, geoidId, QString::fromUtf8(transformList))
        .toUtf8();
}

// Undulations of 10 m over latitudes 50 to 60 and longitudes 30 to 40 degrees.
const QByteArray undulations = "50 60 30 40 5 5\n10 10 10\n10 10 10\n10 10 10\n";

// Two geoids, of which the one with the smaller ID is installed, and a vertical system with its
// height shift on another geoid; the other XML files are no vertical systems at the root.
Members standardMembers()
{
    return {
        {QStringLiteral("data.xml"),
         registry(geoidElement("egm-b", "Второй", "b.grd", "b_cs.xml", "b_meta.xml")
                  + geoidElement("egm-a", geoidName, "egm.grd", "egm_cs.xml", "egm_meta.xml"))},
        {QStringLiteral("egm.grd"), undulations},
        {QStringLiteral("egm_cs.xml"), gridCoordSys()},
        {QStringLiteral("egm_meta.xml"), gridMetadata("<Format>grd</Format>")},
        {QStringLiteral("b.grd"), "other grid"},
        {QStringLiteral("b_cs.xml"), "<coordsys/>"},
        {QStringLiteral("b_meta.xml"), "<Metadata/>"},
        {QStringLiteral("vcs.xml"),
         vertCoordSys(QStringLiteral("vertcoordsys"), vertName, QStringLiteral("other"), heightShift)},
        {QStringLiteral("upper.xml"), vertCoordSys(QStringLiteral("VertCoordSys"), QStringLiteral("Верхний"), "x")},
        {QStringLiteral("sub/inner.xml"), vertCoordSys(QStringLiteral("vertcoordsys"), QStringLiteral("Вложенный"), "x")},
    };
}

// The members with one member's content given; a null content leaves the member out.
Members withMember(Members members, const QString& name, const QByteArray& content)
{
    for (int k = 0; k < members.size(); ++k) {
        if (members[k].first != name)
            continue;
        if (content.isNull())
            members.removeAt(k);
        else
            members[k].second = content;
        return members;
    }
    members.append(qMakePair(name, content));
    return members;
}

// The standard members with a text of one member replaced.
Members withReplaced(const QString& name, const QByteArray& before, const QByteArray& after)
{
    Members members = standardMembers();
    for (auto& member : members) {
        if (member.first == name)
            member.second.replace(before, after);
    }
    return members;
}

// The standard members whose registry names one geoid "egm-a" with these grid files.
Members withGeoid(const QString& data, const QString& coordSys, const QString& metadata)
{
    Members members = standardMembers();
    members[0].second = registry(geoidElement("egm-a", geoidName, data, coordSys, metadata));
    return members;
}

// A package of the one geoid of the ID, "G" unless given, whose grid is the fixture's, its files
// named after the ID.
Members fixturePackage(const CGridFixture& fixture, const QString& id = QStringLiteral("G"))
{
    const QString grid = id + "." + fixture.format;
    return {{QStringLiteral("data.xml"), registry(geoidElement(id, geoidName, grid, id + "_cs.xml", id + "_meta.xml"))},
            {grid, fixture.grid},
            {id + "_cs.xml", gridCoordSys()},
            {id + "_meta.xml", fixture.metadata}};
}

// The heights of the plane geoid's points recalculated on the registry's geoid "G".
QStringList planeHeights(CGeoidList& registry)
{
    QStringList heights;
    for (const QStringList& point : planePoints)
        heights << recalculate(registry, true, point).value(2);
    return heights;
}

// Members too small to shrink are stored, as archivers store them; the others are deflated.
void writePackage(const QString& path, const Members& members, const QString& link = QString())
{
    QZipWriter writer(path);
    for (const auto& member : members) {
        writer.setCompressionPolicy(member.second.size() < 16 ? QZipWriter::NeverCompress : QZipWriter::AlwaysCompress);
        writer.addFile(member.first, member.second);
    }
    if (!link.isEmpty())
        writer.addSymLink(link, QStringLiteral("/etc/passwd"));
    writer.close();
}

QStringList folderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Every file below the folder, by its path relative to the folder.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The files that the registry file in the folder names, and the registry file.
QStringList registeredFiles(const QString& folder)
{
    CGeoidList registry;
    registry.readXml(folder.toStdString(), "data.xml");
    QStringList files{QStringLiteral("data.xml")};
    for (const auto& item : registry.getEntries()) {
        for (const std::string& name : {item.second.GridDataFileName, item.second.GridCoordSysFileName,
                                        item.second.GridMetadataFileName})
            files.append(QString::fromStdString(name));
    }
    files.sort();
    return files;
}

// A field of a member's entry in the archive's index given another value: its compressed
// size (at 20) or its size (at 24).
struct DeclaredSize {
    QByteArray member;
    int field = 0;
    quint32 value = 0;
};

bool declareSize(const QString& path, const DeclaredSize& declared)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const QByteArray entry = QByteArray("PK\x01\x02", 4);
    for (int at = bytes.indexOf(entry); at >= 0; at = bytes.indexOf(entry, at + 1)) {
        const int nameSize = qFromLittleEndian<quint16>(bytes.constData() + at + 28);
        if (bytes.mid(at + 46, nameSize) != declared.member)
            continue;
        qToLittleEndian(declared.value, bytes.data() + at + declared.field);
        return file.seek(0) && file.write(bytes) == bytes.size();
    }
    return false;
}

QVariantList storedVertCoordSystems()
{
    return CTestDatabase::column(QStringLiteral("SELECT name || '|' || geoid FROM vertcoordsys ORDER BY autokey;"));
}

// The rows of the vertical systems and their transforms.
QVariantList storedRowCounts()
{
    QVariantList counts;
    for (const char* table : {"vertcoordsys", "transformlist", "transform", "transformparamvalue"})
        counts.append(CTestDatabase::value(QStringLiteral("SELECT count(*) FROM %1;").arg(table)));
    return counts;
}

// The package's vertical system as it is read, on the geoid.
CVertCoordSysDetails packageVertCoordSys(const QString& geoidId)
{
    QDomDocument document;
    document.setContent(vertCoordSys(QStringLiteral("vertcoordsys"), vertName, geoidId, heightShift));
    CVertCoordSysDetails record;
    record.fromXml(document.documentElement());
    return record;
}

// The system's temporary folder is the folder while the object lives, for this process and the
// children it starts.
class CTemporaryFolderScope
{
public:
    explicit CTemporaryFolderScope(const QString& folder)
        : m_before(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~CTemporaryFolderScope() { qputenv("TMPDIR", m_before); }
    CTemporaryFolderScope(const CTemporaryFolderScope&) = delete;
    CTemporaryFolderScope& operator=(const CTemporaryFolderScope&) = delete;

private:
    QByteArray m_before;
};

// The package's standard geoid "egm-a" with its grid files under these names.
Members renamedGrids(const QString& data, const QString& coordSys, const QString& metadata)
{
    Members members = withGeoid(data, coordSys, metadata);
    members = withMember(members, data, undulations);
    members = withMember(members, coordSys, gridCoordSys());
    return withMember(members, metadata, gridMetadata("<Format>grd</Format>"));
}

QByteArray memberBytes(const Members& members, const QString& name)
{
    for (const auto& member : members) {
        if (member.first == name)
            return member.second;
    }
    return QByteArray();
}

int permissionBits(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

int groupOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_gid) : -1;
}

constexpr uid_t nobody = 65534;

// Root works on files as the user, of a group of the user's own number and a member of the other
// groups, while the object lives.
class CActingUser
{
public:
    CActingUser(uid_t user, const std::vector<gid_t>& groups)
    {
        if (geteuid() != 0)
            return;
        m_groups.resize(size_t(std::max(::getgroups(0, nullptr), 0)));
        m_groups.resize(size_t(std::max(::getgroups(int(m_groups.size()), m_groups.data()), 0)));
        ::setgroups(groups.size(), groups.data());
        m_user = int(setfsuid(user));
        m_group = int(setfsgid(user));
    }
    ~CActingUser()
    {
        if (m_user < 0)
            return;
        setfsuid(uid_t(m_user));
        setfsgid(gid_t(m_group));
        ::setgroups(m_groups.size(), m_groups.data());
    }
    CActingUser(const CActingUser&) = delete;
    CActingUser& operator=(const CActingUser&) = delete;

private:
    int m_user = -1;
    int m_group = -1;
    std::vector<gid_t> m_groups;
};

// Root gives the folders and all they hold to the user nobody, as whom it then works on them.
void giveToNobody(const QStringList& folders)
{
    if (geteuid() != 0)
        return;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        ::lchown(QFile::encodeName(folder).constData(), nobody, nobody);
        while (it.hasNext())
            ::lchown(QFile::encodeName(it.next()).constData(), nobody, nobody);
    }
}

} // namespace

Q_DECLARE_METATYPE(Members)
Q_DECLARE_METATYPE(DeclaredSize)

class TestGeoidPackage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void packageInstallsTheGeoidWithTheSmallerId();
    void nameClash_data();
    void nameClash();
    void packageShapes_data();
    void packageShapes();
    void damagedPackages_data();
    void damagedPackages();
    void failedRegistryWriteLeavesNoGridFile();
    void registryNotWrittenWholeRefusesThePackage_data();
    void registryNotWrittenWholeRefusesThePackage();
    void diskRefusesTheGrid_data();
    void diskRefusesTheGrid();
    void interruptedInstallation_data();
    void interruptedInstallation();
    void filesOfThePackagesNames_data();
    void filesOfThePackagesNames();
    void onlyOwnLeftoversRemoved_data();
    void onlyOwnLeftoversRemoved();
    void leftoverListsProveOnlyTheirOwnFiles_data();
    void leftoverListsProveOnlyTheirOwnFiles();
    void lockHeldByAnotherProcess_data();
    void lockHeldByAnotherProcess();
    void deadlineEndsHeldLocks();
    void registryLockedByAnotherCopy_data();
    void registryLockedByAnotherCopy();
    void registryLockTakenAway_data();
    void registryLockTakenAway();
    void installationsAtOnceWithoutLocks();
    void namesKeptBeforeSuccess();
    void folderSyncRefused_data();
    void folderSyncRefused();
    void reportAgreesWithTheDisk_data();
    void reportAgreesWithTheDisk();
    void refusedWithoutSecondNames();
    void registryFileKinds_data();
    void registryFileKinds();
    void unusedMemberNeedsNoRoom();
    void vertCoordSystemsWithoutDatabase();
    void vertCoordSystemsOnBusyDatabase();
    void gridValues_data();
    void gridValues();
    void rawGridDamagedAfterInstallation();

private:
    QString package(const Members& members, const QString& link = QString());
    // Installs through the command, the file dialog answered with the package.
    void runCommand(const QString& packagePath);
    QString dataFolder() const;
    // The refusal of the package, as the command shows it.
    QString refusal(const QString& packagePath, const QString& reason) const;
    // Nothing of a package is left: no file in the data folder, the registry file as it was,
    // no geoid in the registry, no vertical system and no transform stored.
    void verifyNothingInstalled(const QByteArray& registryBefore);

    CGuiTestEnvironment m_environment;
    std::unique_ptr<CTestDatabase> m_database;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_dataFolder;
    std::unique_ptr<CScriptedPrompt> m_prompt;
    std::unique_ptr<QSettings> m_settings;
    CGeoidList m_registry{readCoordSysInfo};
};

void TestGeoidPackage::init()
{
    CGuiTestEnvironment::clearSettings();
    m_database = std::make_unique<CTestDatabase>();
    QVERIFY(m_database->isOpen());
    m_work = std::make_unique<QTemporaryDir>();
    m_dataFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(writeFile(QDir(dataFolder()).filePath("data.xml"), registry(QByteArray())));
    m_registry.readXml(dataFolder().toStdString(), "data.xml");
    m_prompt = std::make_unique<CScriptedPrompt>();
    m_settings = std::make_unique<QSettings>();
}

void TestGeoidPackage::cleanup()
{
    m_settings.reset();
    m_prompt.reset();
    m_registry.clear();
    m_dataFolder.reset();
    m_work.reset();
    m_database.reset();
}

QString TestGeoidPackage::package(const Members& members, const QString& link)
{
    const QString path = m_work->filePath(QStringLiteral("geoid%1.dat").arg(QDir(m_work->path()).count()));
    writePackage(path, members, link);
    return path;
}

void TestGeoidPackage::runCommand(const QString& packagePath)
{
    m_prompt->answerFile(packagePath);
    addGeoidFromPackage(nullptr, *m_settings, dataFolder(), m_registry);
}

QString TestGeoidPackage::dataFolder() const
{
    return m_dataFolder->path();
}

QString TestGeoidPackage::refusal(const QString& packagePath, const QString& reason) const
{
    return QStringLiteral("Ошибка|Не удалось установить геоид из файла %1\n%2").arg(packagePath, reason);
}

void TestGeoidPackage::verifyNothingInstalled(const QByteArray& registryBefore)
{
    QCOMPARE(filesBelow(dataFolder()), QStringList{"data.xml"});
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(readFile(QDir(dataFolder()).filePath("data.xml")), registryBefore);
    QVERIFY(!m_registry.hasEntries());
    QCOMPARE(storedRowCounts(), (QVariantList{0, 0, 0, 0}));
    QVERIFY(!m_settings->contains(lastPackageKey));
}

// The package's vertical system, equal to one stored already, is listed but not stored again;
// the registry gives the geoid at once.
void TestGeoidPackage::packageInstallsTheGeoidWithTheSmallerId()
{
    QVERIFY(insertVertCoordSysDetails(packageVertCoordSys(QStringLiteral("egm-a")), true) != NoValue);
    const QVariantList rowsBefore = storedRowCounts();
    CGeoidFault fault;
    m_registry.getGeoid("egm-a", &fault);
    QVERIFY(!fault.reason.isEmpty());
    const QString path = package(standardMembers());
    runCommand(path);

    QCOMPARE(m_prompt->messageTexts(),
             QStringList{QStringLiteral("ОК|Успешно установлен геоид %1\nДобавлены системы высот:\n%2").arg(geoidName, vertName)});
    QCOMPARE(m_prompt->fileRequests().first().filter, QStringLiteral("Файлы данных (*.dat);;Все файлы (*.*)"));
    QCOMPARE(folderFiles(dataFolder()), (QStringList{"data.xml", "egm.grd", "egm_cs.xml", "egm_meta.xml"}));
    QCOMPARE(readFile(QDir(dataFolder()).filePath("egm.grd")), undulations);
    QCOMPARE(storedVertCoordSystems(), QVariantList{vertName + "|egm-a"});
    QCOMPARE(storedRowCounts(), rowsBefore);
    QCOMPARE(m_settings->value(lastPackageKey).toString(), path);

    CGeoidList reread;
    QVERIFY(reread.readXml(dataFolder().toStdString(), "data.xml"));
    QCOMPARE(int(reread.getEntries().size()), 1);
    const CGeoidEntry& entry = reread.getEntries().at("egm-a");
    QCOMPARE(QString::fromStdString(entry.Name), geoidName);
    QCOMPARE(entry.GridMetadataFileName, std::string("egm_meta.xml"));
    QVERIFY(m_registry.containsName(geoidName.toStdString()));
    // The geoid asked for while it was not installed is usable once it is.
    m_registry.getGeoid("egm-a", &fault);
    QCOMPARE(fault.reason, QString());
}

void TestGeoidPackage::nameClash_data()
{
    QTest::addColumn<bool>("addUnderOtherName");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// The second installation of a package asks; on yes the geoid and its files get numbered
// names and the equal vertical system is listed, not stored again.
void TestGeoidPackage::nameClash()
{
    QFETCH(bool, addUnderOtherName);
    const QString path = package(standardMembers());
    runCommand(path);
    const QByteArray registryBefore = readFile(QDir(dataFolder()).filePath("data.xml"));
    m_prompt->clear();
    m_settings->remove(lastPackageKey);

    m_prompt->answerMessage(addUnderOtherName ? QMessageBox::Yes : QMessageBox::No);
    runCommand(path);

    const QString question = QStringLiteral(
        "Подтверждение|Геоид с именем \"%1\" уже существует. Добавить новый геоид под другим именем?").arg(geoidName);
    if (!addUnderOtherName) {
        QCOMPARE(m_prompt->messageTexts(),
                 (QStringList{question, refusal(path, QStringLiteral("Геоид с именем \"%1\" уже установлен").arg(geoidName))}));
        QCOMPARE(folderFiles(dataFolder()), (QStringList{"data.xml", "egm.grd", "egm_cs.xml", "egm_meta.xml"}));
        QCOMPARE(readFile(QDir(dataFolder()).filePath("data.xml")), registryBefore);
        QVERIFY(!m_settings->contains(lastPackageKey));
        return;
    }
    QCOMPARE(m_prompt->messageTexts(),
             (QStringList{question, QStringLiteral("ОК|Успешно установлен геоид %1[1]\nДобавлены системы высот:\n%2[1]")
                                        .arg(geoidName, vertName)}));
    QCOMPARE(folderFiles(dataFolder()), (QStringList{"data.xml", "egm.grd", "egm[1].grd", "egm_cs.xml", "egm_cs[1].xml",
                                                      "egm_meta.xml", "egm_meta[1].xml"}));
    CGeoidList reread;
    QVERIFY(reread.readXml(dataFolder().toStdString(), "data.xml"));
    const CGeoidEntry& entry = reread.getEntries().at("egm-a[1]");
    QCOMPARE(QString::fromStdString(entry.Name), geoidName + "[1]");
    QCOMPARE(entry.GridDataFileName, std::string("egm[1].grd"));
    QCOMPARE(entry.GridCoordSysFileName, std::string("egm_cs[1].xml"));
    QCOMPARE(storedVertCoordSystems(), (QVariantList{vertName + "|egm-a", vertName + "[1]|egm-a[1]"}));
}

void TestGeoidPackage::packageShapes_data()
{
    QTest::addColumn<Members>("members");
    QTest::addColumn<QString>("link");
    QTest::addColumn<DeclaredSize>("declared");
    QTest::addColumn<QStringList>("installedFiles");
    QTest::addColumn<QString>("reason");

    const Members standard = standardMembers();
    const QStringList refused;
    const QStringList plainFiles{"data.xml", "egm.grd", "egm_cs.xml", "egm_meta.xml"};
    const DeclaredSize asWritten;
    QTest::newRow("plain") << standard << QString() << asWritten << plainFiles << QString();
    Members dotted;
    for (const auto& member : standard)
        dotted.append(qMakePair("./" + member.first, member.second));
    QTest::newRow("names starting with ./") << dotted << QString() << asWritten << plainFiles << QString();
    // The vertical systems are put on the installed geoid, whatever geoid they name.
    QTest::newRow("vertical system naming no geoid")
        << withReplaced(QStringLiteral("vcs.xml"), "<GeoidID>other</GeoidID>", "") << QString() << asWritten
        << plainFiles << QString();
    Members gridInFolder = withGeoid("egm/2008/egm.grd", "egm_cs.xml", "egm_meta.xml");
    gridInFolder.append(qMakePair(QStringLiteral("egm/2008/egm.grd"), undulations));
    QTest::newRow("grid in a sub-folder") << gridInFolder << QString() << asWritten
                                          << QStringList{"data.xml", "egm/2008/egm.grd", "egm_cs.xml", "egm_meta.xml"}
                                          << QString();

    const QString goingUp = QStringLiteral("элемент архива \"%1\": путь ведёт за пределы архива");
    QTest::newRow("member going up") << (standard + Members{{"../escaped.grd", "x"}}) << QString() << asWritten
                                     << refused << goingUp.arg("../escaped.grd");
    QTest::newRow("member going up twice") << (standard + Members{{"../../escaped.grd", "x"}}) << QString() << asWritten
                                           << refused << goingUp.arg("../../escaped.grd");
    QTest::newRow("member going up inside its path")
        << (standard + Members{{"sub/../../escaped.grd", "x"}}) << QString() << asWritten << refused
        << goingUp.arg("sub/../../escaped.grd");
    QTest::newRow("member going up with backslashes")
        << (standard + Members{{"sub\\..\\..\\escaped.grd", "x"}}) << QString() << asWritten << refused
        << goingUp.arg("sub\\..\\..\\escaped.grd");
    QTest::newRow("member with an absolute path")
        << (standard + Members{{"/tmp/absolute.grd", "x"}}) << QString() << asWritten << refused
        << goingUp.arg("/tmp/absolute.grd");
    QTest::newRow("link") << standard << QStringLiteral("link.grd") << asWritten << refused
                          << QStringLiteral("элемент архива \"link.grd\": ссылка на другой файл");

    // A grid of some 120000 bytes that deflates to a few hundred.
    QByteArray dense = "50 60 30 40 0.05 0.05\n";
    for (int row = 0; row < 201; ++row)
        dense += QByteArray("10 ").repeated(200) + "10\n";
    const Members deflated = withMember(standard, QStringLiteral("egm.grd"), dense);
    const QString tooLarge = QStringLiteral("элемент архива \"egm.grd\": объявленный размер больше, чем нужен любой сетке");
    QTest::newRow("deflated grid") << deflated << QString() << asWritten << plainFiles << QString();
    QTest::newRow("declared size near 2 GB") << deflated << QString() << DeclaredSize{"egm.grd", 24, 0x7ffffff0u}
                                             << refused << tooLarge;
    QTest::newRow("declared size beyond 4 GB in 32 bits") << deflated << QString()
                                                          << DeclaredSize{"egm.grd", 24, 0xffffffffu} << refused
                                                          << tooLarge;
    QTest::newRow("declared size smaller than the data")
        << deflated << QString() << DeclaredSize{"egm.grd", 24, 10} << refused
        << QStringLiteral("не удалось распаковать элемент архива \"egm.grd\"");
    QTest::newRow("declared size beyond what the bytes can give")
        << deflated << QString() << DeclaredSize{"egm.grd", 24, 500000000} << refused
        << QStringLiteral("элемент архива \"egm.grd\": объявленный размер больше, чем дают сжатые данные");
    QTest::newRow("compressed size beyond the file")
        << deflated << QString() << DeclaredSize{"egm.grd", 20, 50000000} << refused
        << QStringLiteral("файл не является zip-архивом или повреждён");
    QTest::newRow("stored member of another size")
        << standard << QString() << DeclaredSize{"b_cs.xml", 24, 12} << refused
        << QStringLiteral("элемент архива \"b_cs.xml\": объявленный размер не совпадает с данными");

    const QString noGeoid = QStringLiteral("data.xml: нет ни одного геоида с ID и тремя именами файлов внутри пакета");
    QTest::newRow("no registry") << withMember(standard, QStringLiteral("data.xml"), QByteArray()) << QString()
                                 << asWritten << refused << QStringLiteral("В пакете нет файла data.xml");
    QTest::newRow("grid name going up") << withGeoid("../egm.grd", "egm_cs.xml", "egm_meta.xml") << QString()
                                        << asWritten << refused << noGeoid;
    QTest::newRow("absolute grid name") << withGeoid("/tmp/egm.grd", "egm_cs.xml", "egm_meta.xml") << QString()
                                        << asWritten << refused << noGeoid;
    QTest::newRow("geoid without metadata") << withGeoid("egm.grd", "egm_cs.xml", "") << QString() << asWritten
                                            << refused << noGeoid;
    // The geoid is loaded before any grid file moves.
    Members missingGrid = withGeoid("sub/egm.grd", "egm_cs.xml", "z_meta.xml");
    missingGrid.append(qMakePair(QStringLiteral("sub/egm.grd"), undulations));
    QTest::newRow("missing grid file") << missingGrid << QString() << asWritten << refused
                                       << QStringLiteral("z_meta.xml: нет такого файла");
}

// Each package is installed whole or refused with its reason, and nothing is written outside the
// data folder (the temporary folder of the unpacking lies in a folder of the test's own); a
// refused package leaves no grid file, no registry entry and no vertical system.
void TestGeoidPackage::packageShapes()
{
    QFETCH(Members, members);
    QFETCH(QString, link);
    QFETCH(DeclaredSize, declared);
    QFETCH(QStringList, installedFiles);
    QFETCH(QString, reason);
    const QString path = package(members, link);
    if (!declared.member.isEmpty())
        QVERIFY(declareSize(path, declared));
    const QByteArray registryBefore = readFile(QDir(dataFolder()).filePath("data.xml"));
    QTemporaryDir sandbox;
    const QByteArray tempBefore = qgetenv("TMPDIR");
    QVERIFY(QDir(sandbox.path()).mkpath("unpack"));
    qputenv("TMPDIR", sandbox.filePath("unpack").toUtf8());
    runCommand(path);
    qputenv("TMPDIR", tempBefore);

    QCOMPARE(filesBelow(sandbox.path()), QStringList());
    QCOMPARE(filesBelow(m_work->path()), QStringList{QFileInfo(path).fileName()});
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/absolute.grd")));
    if (!installedFiles.isEmpty()) {
        QCOMPARE(m_prompt->messageTexts(),
                 QStringList{QStringLiteral("ОК|Успешно установлен геоид %1\nДобавлены системы высот:\n%2").arg(geoidName, vertName)});
        QCOMPARE(filesBelow(dataFolder()), installedFiles);
        QCOMPARE(readFile(QDir(dataFolder()).filePath(installedFiles.at(1))),
                 members.at(1).second.isEmpty() ? undulations : members.at(1).second);
        CGeoidList reread;
        QVERIFY(reread.readXml(dataFolder().toStdString(), "data.xml"));
        QCOMPARE(QString::fromStdString(reread.getEntries().at("egm-a").GridDataFileName), installedFiles.at(1));
        QCOMPARE(storedRowCounts(), (QVariantList{1, 1, 1, 1}));
        CVertCoordSysDetails stored;
        QVERIFY(readVertCoordSysDetails(CTestDatabase::value(QStringLiteral("SELECT autokey FROM vertcoordsys;")).toInt(),
                                        stored));
        QVERIFY(stored == packageVertCoordSys(QStringLiteral("egm-a")));
        return;
    }
    QCOMPARE(m_prompt->messageTexts(), QStringList{refusal(path, reason)});
    verifyNothingInstalled(registryBefore);
}

void TestGeoidPackage::damagedPackages_data()
{
    QTest::addColumn<Members>("members");
    QTest::addColumn<QString>("reason");

    QTest::newRow("grid values with decimal commas")
        << withReplaced(QStringLiteral("egm.grd"), "10 10 10\n", "10,5 10,5 10,5\n")
        << QStringLiteral("egm.grd: «10,5» не является числом");
    Members repeatedId = standardMembers();
    repeatedId[0].second = registry(geoidElement("egm-a", "Первый", "b.grd", "b_cs.xml", "b_meta.xml")
                                    + geoidElement("egm-a", geoidName, "egm.grd", "egm_cs.xml", "egm_meta.xml"));
    QTest::newRow("one ID given to two geoids")
        << repeatedId << QStringLiteral("data.xml: ID \"egm-a\" указан у нескольких разных геоидов");
    QTest::newRow("grid cut short") << withMember(standardMembers(), QStringLiteral("egm.grd"), undulations.left(40))
                                    << QStringLiteral("egm.grd: значений 8, а заголовок задаёт 9");
    QTest::newRow("format in capitals")
        << withReplaced(QStringLiteral("egm_meta.xml"), "grd", "GRD")
        << QStringLiteral("egm_meta.xml: формат сетки «GRD» не читается: сетка читается только в формате «grd» или "
                          "«raw»");
    QTest::newRow("metadata missing") << withMember(standardMembers(), QStringLiteral("egm_meta.xml"), QByteArray())
                                      << QStringLiteral("egm_meta.xml: нет такого файла");
    Members raw = withGeoid("egm.raw", "egm_cs.xml", "egm_meta.xml");
    raw = withMember(raw, QStringLiteral("egm_meta.xml"),
                     gridMetadata("<Format>raw</Format><BytesPerValue>4</BytesPerValue><ColumnCount>3</ColumnCount>"
                                  "<RowCount>3</RowCount><CellWidth>5</CellWidth><CellHeight>5</CellHeight>"
                                  "<MinColumnCoord>30</MinColumnCoord><MinRowCoord>50</MinRowCoord>"));
    QTest::newRow("raw grid a few bytes short")
        << withMember(raw, QStringLiteral("egm.raw"), rawFloats({10, 10, 10, 10, 10, 10, 10, 10, 10}).left(33))
        << QStringLiteral("egm.raw: размер файла 33 байт, а метаданные (3 × 3 значений по 4 байта) задают 36 байт");
    QTest::newRow("grid coordinate system cut short")
        << withMember(standardMembers(), QStringLiteral("egm_cs.xml"), gridCoordSys().left(200))
        << QStringLiteral("egm_cs.xml: не является документом XML (строка 8: файл обрывается раньше конца документа)");
    // The vertical systems are read through the reading check of the exchange imports.
    const QString vertical = QStringLiteral("vcs.xml: «%1»: ").arg(vertName);
    QTest::newRow("transform of a word type")
        << withReplaced(QStringLiteral("vcs.xml"), "<Type>3</Type>", "<Type>сдвиг</Type>")
        << vertical + QStringLiteral("Элемент «TransformList/Transforms/Transform/Type»: «сдвиг» не является целым "
                                     "числом");
    QTest::newRow("transform value with a decimal comma")
        << withReplaced(QStringLiteral("vcs.xml"), "-12.5", "-12,5")
        << vertical + QStringLiteral("Элемент «TransformList/Transforms/Transform/ParamValues/Param[code=7, «dH»]»: «-12,5» не "
                                     "является числом");
    QTest::newRow("transform without the parameter its type uses")
        << withReplaced(QStringLiteral("vcs.xml"), "<Param code=\"7\">-12.5</Param>", "")
        << vertical + QStringLiteral("Элемент «TransformList/Transforms/Transform/ParamValues/Param[code=7, «dH»]»: "
                                     "значение не задано");
    QTest::newRow("transform parameter given twice")
        << withReplaced(QStringLiteral("vcs.xml"), "<Param code=\"7\">-12.5</Param>",
                        "<Param code=\"7\">-12.5</Param><Param code=\"7\">-2.5</Param>")
        << vertical + QStringLiteral("Элемент «TransformList/Transforms/Transform/ParamValues/Param[code=7, «dH»]»: "
                                     "параметр задан повторно");
    QTest::newRow("vertical system without a name")
        << withReplaced(QStringLiteral("vcs.xml"), "<Name>" + vertName.toUtf8() + "</Name>", "")
        << QStringLiteral("vcs.xml: «»: Не задано название (элемент Name)");
    QTest::newRow("vertical system file cut short")
        << withMember(standardMembers(), QStringLiteral("vcs.xml"),
                      vertCoordSys(QStringLiteral("vertcoordsys"), vertName, "x").left(80))
        << QStringLiteral("vcs.xml: не является документом XML (строка 2: файл обрывается раньше конца документа)");
}

// A package whose geoid or vertical system does not read is refused, naming the member and what
// is wrong with it, before anything is installed.
void TestGeoidPackage::damagedPackages()
{
    QFETCH(Members, members);
    QFETCH(QString, reason);
    const QString path = package(members);
    const QByteArray registryBefore = readFile(QDir(dataFolder()).filePath("data.xml"));

    runCommand(path);

    QCOMPARE(m_prompt->messageTexts(), QStringList{refusal(path, reason)});
    verifyNothingInstalled(registryBefore);
}

// A registry file that does not read is named as the reason, whether it broke after it was read
// or was read broken (the registry is not written then, even when the file is mended meanwhile).
void TestGeoidPackage::failedRegistryWriteLeavesNoGridFile()
{
    const QString registryPath = QDir(dataFolder()).filePath("data.xml");
    const QString fault = QStringLiteral("Реестр геоидов \"%1\" не читается: не является документом XML "
                                         "(строка 1: файл обрывается раньше конца документа)").arg(registryPath);
    const auto addUnderOtherName = [](const QString&) { return true; };
    QVERIFY(writeFile(registryPath, "<Data><Geoids>"));
    CGeoidInstallation installation =
        installGeoidPackage(package(standardMembers()), dataFolder(), m_registry, addUnderOtherName);
    QVERIFY(!installation.installed);
    QCOMPARE(installation.error, fault);
    QCOMPARE(folderFiles(dataFolder()), QStringList{"data.xml"});
    QVERIFY(storedVertCoordSystems().isEmpty());

    QVERIFY(!m_registry.readXml(dataFolder().toStdString(), "data.xml"));
    QVERIFY(writeFile(registryPath, registry(QByteArray())));
    installation = installGeoidPackage(package(standardMembers()), dataFolder(), m_registry, addUnderOtherName);
    QCOMPARE(installation.error, fault);
    QCOMPARE(folderFiles(dataFolder()), QStringList{"data.xml"});

    const QString notZip = m_work->filePath("text.dat");
    QVERIFY(writeFile(notZip, "not a zip archive"));
    QCOMPARE(installGeoidPackage(notZip, dataFolder(), m_registry, addUnderOtherName).error,
             QStringLiteral("файл не является zip-архивом или повреждён"));
}

void TestGeoidPackage::registryNotWrittenWholeRefusesThePackage_data()
{
    QTest::addColumn<Members>("members");
    QTest::newRow("grids at the root") << standardMembers();
    Members gridInFolder = withGeoid("egm/2008/egm.grd", "egm_cs.xml", "egm_meta.xml");
    gridInFolder.append(qMakePair(QStringLiteral("egm/2008/egm.grd"), undulations));
    QTest::newRow("a grid in folders made for it") << gridInFolder;
}

// The registry grows past what can be written: the last bytes of it are refused, and the
// package with them; the folders made for its grids go too.
void TestGeoidPackage::registryNotWrittenWholeRefusesThePackage()
{
    QFETCH(Members, members);
    const QString registryPath = QDir(dataFolder()).filePath("data.xml");
    QVERIFY(writeFile(registryPath, registry("<!--" + QByteArray(8 * 1024, 'x') + "-->")));
    m_registry.readXml(dataFolder().toStdString(), "data.xml");
    const QByteArray registryBefore = readFile(registryPath);
    const QString path = package(members);
    {
        const CFileSizeLimit limit(registryBefore.size());
        QVERIFY(limit.isActive());
        runCommand(path);
    }
    const QString reason = QStringLiteral("Не удалось записать файл \"%1\": файл слишком велик")
                               .arg(QDir::toNativeSeparators(registryPath));
    QCOMPARE(m_prompt->messageTexts(), QStringList{refusal(path, reason)});
    verifyNothingInstalled(registryBefore);
}

void TestGeoidPackage::diskRefusesTheGrid_data()
{
    QTest::addColumn<int>("syncError");
    // The data folder lies on a disk of its own, so the grids are copied there.
    QTest::addColumn<bool>("otherDisk");
    QTest::addColumn<int>("writeError");
    // A rename onto this file of the data folder is refused.
    QTest::addColumn<QString>("refusedName");
    // The disk refuses to remove this file of the data folder: every time, or only the count-th.
    QTest::addColumn<QString>("unremovable");
    QTest::addColumn<int>("removalCount");
    // The end of the refusal, %1 standing for the data folder.
    QTest::addColumn<QString>("reason");

    // The grid is refused as the package is unpacked into the data folder, which the refusal names.
    const QString noSpace = QStringLiteral("элемент архива \"G.raw\" в папку «%1»: нет места на диске");
    const QString notKept = QStringLiteral("элемент архива \"data.xml\" в папку «%1»: ошибка ввода-вывода");
    const QString registryRefused = QStringLiteral("Не удалось записать файл \"%1/data.xml\": ошибка ввода-вывода");
    QTest::newRow("the disk does not keep the files") << EIO << false << 0 << QString() << QString() << 0 << notKept;
    QTest::newRow("another disk, full") << 0 << true << ENOSPC << QString() << QString() << 0 << noSpace;
    QTest::newRow("another disk, quota exceeded") << 0 << true << EDQUOT << QString() << QString() << 0 << noSpace;
    QTest::newRow("another disk, the copy not kept") << EIO << true << 0 << QString() << QString() << 0 << notKept;
    QTest::newRow("the registry refused its name")
        << 0 << false << 0 << QStringLiteral("data.xml") << QString() << 0 << registryRefused;
    QTest::newRow("a grid refused its name, the registry writable")
        << 0 << false << 0 << QStringLiteral("G_meta.xml") << QString() << 0
        << QStringLiteral("Не удалось перенести файл \"G_meta.xml\" в папку «%1»: ошибка ввода-вывода");
    QTest::newRow("the registry refused its name, a grid's name not removed")
        << 0 << false << 0 << QStringLiteral("data.xml") << QStringLiteral("G.raw") << 1
        << registryRefused + QStringLiteral("\nФайл «G.raw» не удалось удалить из папки «%1»: ошибка ввода-вывода. "
                                            "Следующая установка геоида удалит его");
    QTest::newRow("the registry refused its name, its lock file not removed")
        << 0 << false << 0 << QStringLiteral("data.xml") << QStringLiteral("data.xml.lock") << 0 << registryRefused;
}

// A grid the disk does not take whole refuses the package and leaves the data folder as it was,
// the registry unchanged, but for a grid whose removal the disk refused, which the refusal names
// and the work folder keeps proven; with the disk well again, the grid is stored under its own
// name. A file moved across disks whose copy the disk does not keep stays where it was, and the
// old file at the target too.
void TestGeoidPackage::diskRefusesTheGrid()
{
    QFETCH(int, syncError);
    QFETCH(bool, otherDisk);
    QFETCH(int, writeError);
    QFETCH(QString, refusedName);
    QFETCH(QString, unremovable);
    QFETCH(int, removalCount);
    QFETCH(QString, reason);
    const CGridFixture raw = planeGeoidFixtures().at(1);
    const QMap<QString, QByteArray> contentsBefore = folderContents(dataFolder());
    const auto addUnderOtherName = [](const QString&) { return true; };
    const int renameError = otherDisk ? EXDEV : refusedName.isEmpty() ? 0 : EIO;
    const QString renamed = otherDisk ? dataFolder() : QDir(dataFolder()).filePath(refusedName);
    CGeoidInstallation installation;
    {
        const CFailingRename rename(renameError, renamed);
        const CFailingRemoval removal(unremovable.isEmpty() ? 0 : EIO, QDir(dataFolder()).filePath(unremovable),
                                      removalCount);
        const CFailingSync sync(syncError, dataFolder());
        // Room for the installation's mark, the package's registry and half the grid.
        const CFailingWrites writes(writeError, 64 + fixturePackage(raw).first().second.size() + raw.grid.size() / 2,
                                    dataFolder());
        installation = installGeoidPackage(package(fixturePackage(raw)), dataFolder(), m_registry, addUnderOtherName);
    }
    QVERIFY(!installation.installed);
    QMap<QString, QByteArray> after = folderContents(dataFolder());
    if (!unremovable.isEmpty()) {
        // The work folder stays, keeping the proof that the file is the installation's own.
        QVERIFY(after.remove(unremovable) == 1);
        const QStringList work = after.keys().filter(QRegularExpression(QStringLiteral("^\\.geoid-install-")));
        QVERIFY(work.filter(QRegularExpression(QStringLiteral("/list$"))).size() == 1);
        for (const QString& name : work)
            after.remove(name);
    }
    QCOMPARE(after, contentsBefore);
    QVERIFY(!m_registry.hasEntries());

    if (otherDisk && syncError != 0) {
        const QString source = m_work->filePath("moved.grd");
        const QString target = QDir(dataFolder()).filePath("old.grd");
        QVERIFY(writeFile(source, "new") && writeFile(target, "old"));
        {
            const CFailingRename rename(EXDEV, dataFolder());
            const CFailingSync sync(syncError, dataFolder());
            QVERIFY(!moveFile(source, target));
        }
        QCOMPARE(readFile(source), QByteArray("new"));
        QCOMPARE(readFile(target), QByteArray("old"));
        QVERIFY(QFile::remove(target));
    }
    QVERIFY2(installation.error.endsWith(QString(reason).replace("%1", QDir::toNativeSeparators(dataFolder()))),
             qPrintable(installation.error));

    const CFailingRename rename(otherDisk ? EXDEV : 0, dataFolder());
    installation = installGeoidPackage(package(fixturePackage(raw)), dataFolder(), m_registry, addUnderOtherName);
    QVERIFY2(installation.installed, qPrintable(installation.error));
    QCOMPARE(readFile(QDir(dataFolder()).filePath("G.raw")), raw.grid);
    QCOMPARE(folderContents(dataFolder()).keys(), (QStringList{"G.raw", "G_cs.xml", "G_meta.xml", "data.xml"}));
}

void TestGeoidPackage::interruptedInstallation_data()
{
    QTest::addColumn<bool>("installedBefore");
    QTest::newRow("into an empty data folder") << false;
    QTest::newRow("beside the same geoid installed") << true;
}

// A data folder on another disk that gives no unnamed temporary files, such as a FAT stick: an
// installation killed at any of its writes there, then run again, leaves the folder holding only
// what the registry names and the user's own files, the geoid's grids under their own names, and
// what was there before as it was.
void TestGeoidPackage::interruptedInstallation()
{
    QFETCH(bool, installedBefore);
    const CGridFixture raw = planeGeoidFixtures().at(1);
    const Members members = fixturePackage(raw);
    const QString path = package(members);
    const auto addUnderOtherName = [](const QString&) { return true; };
    const QString counter = installedBefore ? QStringLiteral("[1]") : QString();
    const QStringList ownNames{"G" + counter + ".raw", "G_cs" + counter + ".xml", "G_meta" + counter + ".xml"};
    const QRegularExpression writerFile(QStringLiteral("\\.[A-Za-z]{6}$"));
    bool writerFileLeft = false;
    int count = 1;
    for (;; ++count) {
        QTemporaryDir folder;
        QTemporaryDir temporary;
        const CTemporaryFolderScope temporaryScope(temporary.path());
        QVERIFY(writeFile(QDir(folder.path()).filePath("data.xml"), registry(QByteArray())));
        // Named as the writer's own temporary files are: a dot and six letters.
        QVERIFY(writeFile(QDir(folder.path()).filePath("data.xml.backup"), "<Data/>"));
        CGeoidList geoids(readCoordSysInfo);
        geoids.readXml(folder.path().toStdString(), "data.xml");
        if (installedBefore)
            QVERIFY(installGeoidPackage(path, folder.path(), geoids, addUnderOtherName).installed);
        const QMap<QString, QByteArray> contentsBefore = folderContents(folder.path());
        const CFailingRename rename(EXDEV, folder.path());
        const CNoUnnamedFiles unnamed(folder.path());
        const ChildEnd end = runKilledAtChange(folder.path(), count, [&] {
            return installGeoidPackage(path, folder.path(), geoids, addUnderOtherName).installed;
        });
        QVERIFY(end != ChildEnd::Failed);
        if (end == ChildEnd::Succeeded)
            break;
        writerFileLeft = writerFileLeft || !filesBelow(folder.path()).filter(writerFile).isEmpty();

        // The program is started again.
        geoids.readXml(folder.path().toStdString(), "data.xml");
        const CGeoidInstallation installation = installGeoidPackage(path, folder.path(), geoids, addUnderOtherName);
        QVERIFY2(installation.installed, qPrintable(QStringLiteral("%1: %2").arg(count).arg(installation.error)));
        QCOMPARE(folderContents(temporary.path()).keys(), QStringList());
        QStringList kept = registeredFiles(folder.path()) << QStringLiteral("data.xml.backup");
        kept.sort();
        QCOMPARE(folderContents(folder.path()).keys(), kept);
        const CGeoidEntry& entry = geoids.getEntries().at("G" + counter.toStdString());
        QCOMPARE((QStringList{QString::fromStdString(entry.GridDataFileName), QString::fromStdString(entry.GridCoordSysFileName),
                              QString::fromStdString(entry.GridMetadataFileName)}),
                 ownNames);
        for (int k = 0; k < ownNames.size(); ++k)
            QCOMPARE(readFile(QDir(folder.path()).filePath(ownNames[k])), members[k + 1].second);
        for (auto before = contentsBefore.cbegin(); before != contentsBefore.cend(); ++before) {
            if (before.key() != QLatin1String("data.xml"))
                QCOMPARE(readFile(QDir(folder.path()).filePath(before.key())), before.value());
        }
    }
    QVERIFY(count > 1);
    QVERIFY(writerFileLeft);
}

void TestGeoidPackage::filesOfThePackagesNames_data()
{
    // The package's three grid file names.
    QTest::addColumn<QStringList>("gridNames");
    // The registry file of the data folder before.
    QTest::addColumn<QByteArray>("registryBefore");
    // A file of the data folder that has one of the package's names, and when it came: "before"
    // the installation, "appearing" just before the grid takes its name, "killed" placed by a
    // killed installation; none for "registered", a name that the registry gives without a file.
    QTest::addColumn<QString>("clash");
    QTest::addColumn<QString>("when");
    // The names the grid files take; none when the package is refused.
    QTest::addColumn<QStringList>("placed");

    const QStringList standard{"egm.grd", "egm_cs.xml", "egm_meta.xml"};
    const QByteArray firstOfTwo = registry(geoidElement("X", "Первый", "egm.grd", "x_cs.xml", "x_meta.xml")
                                           + geoidElement("X", "Второй", "other.grd", "x_cs.xml", "x_meta.xml"));
    const QByteArray namesTheGrid = registry(geoidElement("X", "Первый", "egm.grd", "x_cs.xml", "x_meta.xml"));
    QTest::newRow("the definitions database")
        << QStringList{"egm.grd", "egm_cs.xml", "definitions.db"} << registry(QByteArray()) << "definitions.db" << "before"
        << QStringList{"egm.grd", "egm_cs.xml", "definitions[1].db"};
    QTest::newRow("a user's file") << QStringList{"egm.grd", "notes.xml", "egm_meta.xml"} << registry(QByteArray())
                                   << "notes.xml" << "before" << QStringList{"egm.grd", "notes[1].xml", "egm_meta.xml"};
    QTest::newRow("a grid that an unreadable registry names")
        << standard << namesTheGrid.left(60) << "egm.grd" << "before" << QStringList();
    QTest::newRow("a grid that the first of two entries of one ID names")
        << standard << firstOfTwo << "egm.grd" << "before" << QStringList{"egm[1].grd", "egm_cs.xml", "egm_meta.xml"};
    QTest::newRow("a registry entry whose file is missing")
        << standard << namesTheGrid << QString() << "registered" << QStringList{"egm[1].grd", "egm_cs.xml", "egm_meta.xml"};
    QTest::newRow("a file appearing at a grid's name") << standard << registry(QByteArray()) << "egm_cs.xml"
                                                       << "appearing" << QStringList();
    QTest::newRow("a file appearing in a folder made for a grid")
        << QStringList{"egm/2008/egm.grd", "egm_cs.xml", "egm_meta.xml"} << registry(QByteArray()) << "egm/2008/egm.grd"
        << "appearing" << QStringList();
    QTest::newRow("a killed installation's grid") << standard << registry(QByteArray()) << "egm.grd" << "killed" << standard;
}

// A file of the data folder that has one of the package's names stays byte for byte as it was,
// whether the package is installed or refused, and the package's file takes a «[n]» name beside
// it; only what a killed installation placed and no registry entry names is replaced.
void TestGeoidPackage::filesOfThePackagesNames()
{
    QFETCH(QStringList, gridNames);
    QFETCH(QByteArray, registryBefore);
    QFETCH(QString, clash);
    QFETCH(QString, when);
    QFETCH(QStringList, placed);
    const Members members = renamedGrids(gridNames[0], gridNames[1], gridNames[2]);
    const QString path = package(members);
    const QDir data(dataFolder());
    const QByteArray clashBytes = "the user's " + clash.toUtf8();
    QVERIFY(writeFile(data.filePath("data.xml"), registryBefore));
    if (when == QLatin1String("before"))
        QVERIFY(writeFile(data.filePath(clash), clashBytes));
    m_registry.readXml(dataFolder().toStdString(), "data.xml");
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    const auto addUnderOtherName = [](const QString&) { return true; };
    if (when == QLatin1String("killed")) {
        // Killed once its grid had its name, before the registry named it.
        int count = 1;
        for (; !data.exists(clash); ++count)
            QCOMPARE(runKilledAtChange(dataFolder(), count, [&] {
                         return installGeoidPackage(path, dataFolder(), m_registry, addUnderOtherName).installed;
                     }),
                     ChildEnd::Killed);
        QCOMPARE(readFile(data.filePath("data.xml")), registryBefore);
    }

    CGeoidInstallation installation;
    {
        const CAppearingFile appearing(when == QLatin1String("appearing") ? data.filePath(clash) : QString(), clashBytes);
        installation = installGeoidPackage(path, dataFolder(), m_registry, addUnderOtherName);
    }
    QCOMPARE(installation.installed, !placed.isEmpty());
    QMap<QString, QByteArray> after = folderContents(dataFolder());
    for (auto file = before.cbegin(); file != before.cend(); ++file) {
        if (file.key() != QLatin1String("data.xml") || placed.isEmpty())
            QCOMPARE(after.take(file.key()), file.value());
    }
    if (when == QLatin1String("appearing")) {
        QCOMPARE(after.take(clash), clashBytes);
        // The folders made for the grid stay with the other program's file.
        for (QString folder = QFileInfo(clash).path(); folder != QLatin1String("."); folder = QFileInfo(folder).path())
            QVERIFY2(after.remove(folder + '/') == 1, qPrintable(folder));
    }
    after.remove(QStringLiteral("data.xml"));
    QStringList expected = placed;
    expected.sort();
    QCOMPARE(after.keys(), expected);
    if (placed.isEmpty())
        return;
    const CGeoidEntry& entry = m_registry.getEntries().at("egm-a");
    QCOMPARE((QStringList{QString::fromStdString(entry.GridDataFileName), QString::fromStdString(entry.GridCoordSysFileName),
                          QString::fromStdString(entry.GridMetadataFileName)}),
             placed);
    for (int k = 0; k < placed.size(); ++k)
        QCOMPARE(readFile(data.filePath(placed[k])), memberBytes(members, gridNames[k]));
}

void TestGeoidPackage::onlyOwnLeftoversRemoved_data()
{
    // The user's entry made under the work forms; -1 for a killed installation's leftovers, -2
    // for a registered grid named like a work folder.
    QTest::addColumn<int>("userEntry");
    for (const auto& [title, entry] : userEntries())
        QTest::newRow(title) << int(entry);
    QTest::newRow("a registered grid named like a work folder") << -2;
    QTest::newRow("a killed installation's leftovers") << -1;
}

// An installation removes from the data folder and the temporary folder only what a killed
// installation left there: whatever a user keeps under a name of the same form stays, and so
// does what a link of it points to.
void TestGeoidPackage::onlyOwnLeftoversRemoved()
{
    QFETCH(int, userEntry);
    const QString path = package(fixturePackage(planeGeoidFixtures().at(1)));
    QTemporaryDir temporary;
    QTemporaryDir elsewhere;
    const CTemporaryFolderScope temporaryScope(temporary.path());
    const QDir data(dataFolder());
    if (userEntry >= 0) {
        QVERIFY(makeUserEntry(UserEntry(userEntry), data.filePath(".geoid-install-backup"), elsewhere.filePath("data")));
        QVERIFY(makeUserEntry(UserEntry(userEntry), temporary.filePath(".geoid-package-backup"), elsewhere.filePath("temp")));
    }
    if (userEntry == -2) {
        const QString grid = QStringLiteral(".geoid-install-abc123");
        QVERIFY(writeFile(data.filePath("data.xml"), registry(geoidElement("W", "Рабочий", grid, "w_cs.xml", "w_meta.xml"))));
        QVERIFY(writeFile(data.filePath(grid), "the registered grid"));
        m_registry.readXml(dataFolder().toStdString(), "data.xml");
    }
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    const QMap<QString, QByteArray> temporaryBefore = folderContents(temporary.path());
    const QMap<QString, QByteArray> elsewhereBefore = folderContents(elsewhere.path());
    const auto addUnderOtherName = [](const QString&) { return true; };
    if (userEntry == -1) {
        QCOMPARE(runKilledAtChange(dataFolder(), 3, [&] {
                     return installGeoidPackage(path, dataFolder(), m_registry, addUnderOtherName).installed;
                 }),
                 ChildEnd::Killed);
        QVERIFY(folderContents(dataFolder()) != before);
    }

    const CGeoidInstallation installation = installGeoidPackage(path, dataFolder(), m_registry, addUnderOtherName);
    QVERIFY2(installation.installed, qPrintable(installation.error));
    QMap<QString, QByteArray> after = folderContents(dataFolder());
    for (const char* installed : {"G.raw", "G_cs.xml", "G_meta.xml", "data.xml"})
        QVERIFY2(after.remove(installed) == 1, qPrintable(installed));
    QMap<QString, QByteArray> kept = before;
    kept.remove(QStringLiteral("data.xml"));
    QCOMPARE(after, kept);
    QCOMPARE(folderContents(temporary.path()), temporaryBefore);
    QCOMPARE(folderContents(elsewhere.path()), elsewhereBefore);
}

void TestGeoidPackage::leftoverListsProveOnlyTheirOwnFiles_data()
{
    // The leftover's list, "%1" standing for the folder that holds the data folder and "outside".
    QTest::addColumn<QByteArray>("list");
    // Made first, below that folder: a folder for a name ending in "/", else a user's file.
    QTest::addColumn<QStringList>("made");
    // A file below that folder to which the leftover gave its second name "0"; none when empty.
    QTest::addColumn<QString>("linked");
    // The user then puts a file of their own with these bytes in its place; none when null.
    QTest::addColumn<QByteArray>("userFile");
    // The grid that the registry names; none when empty.
    QTest::addColumn<QString>("registered");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<bool>("leftoverStays");
    // The registry file is a link to one on a disk that is not plugged in now: the installation is
    // refused.
    QTest::addColumn<bool>("registryAway");

    const QStringList none;
    const QByteArray noFile;
    QTest::newRow("nothing changed since the kill")
        << QByteArray("grid 0 stray.grd\n") << none << "data/stray.grd" << noFile << QString() << "data/stray.grd" << false
        << false << false;
    QTest::newRow("the user's file at a listed name")
        << QByteArray("grid 0 stray.grd\n") << none << "data/stray.grd" << QByteArray("the user's own text") << QString()
        << "data/stray.grd" << true << false << false;
    QTest::newRow("a copy of the grid at a listed name")
        << QByteArray("grid 0 stray.grd\n") << none << "data/stray.grd" << QByteArray("the placed grid") << QString()
        << "data/stray.grd" << true << false << false;
    QTest::newRow("a line going up") << QByteArray("grid 0 ../outside/x.grd\n") << QStringList{"outside/"}
                                     << "outside/x.grd" << noFile << QString() << "outside/x.grd" << true << true << false;
    QTest::newRow("an absolute path") << QByteArray("grid 0 %1/outside/x.grd\n") << QStringList{"outside/"}
                                      << "outside/x.grd" << noFile << QString() << "outside/x.grd" << true << true << false;
    QTest::newRow("a path through a link in the data folder")
        << QByteArray("grid 0 ln/x.grd\n") << QStringList{"outside/"} << "outside/x.grd" << noFile << QString()
        << "outside/x.grd" << true << true << false;
    QTest::newRow("a work name going up") << QByteArray("grid ../stray.grd stray.grd\n") << QStringList{"data/stray.grd"}
                                          << QString() << noFile << QString() << "data/stray.grd" << true << true << false;
    QTest::newRow("a NUL in a listed path") << QByteArray("grid 0 stray.grd%00.x\n") << none << "data/stray.grd" << noFile
                                            << QString() << "data/stray.grd" << true << true << false;
    QTest::newRow("a folder outside the data folder") << QByteArray("folder ../outside/empty\n")
                                                      << QStringList{"outside/", "outside/empty/"} << QString() << noFile
                                                      << QString() << "outside/empty" << true << true << false;
    QTest::newRow("a registered grid spelt with ./") << QByteArray("grid 0 ./reg.gtx\n") << none << "data/reg.gtx"
                                                     << noFile << "reg.gtx" << "data/reg.gtx" << true << true << false;
    QTest::newRow("a grid that the registry spells with ./")
        << QByteArray("grid 0 reg.gtx\n") << none << "data/reg.gtx" << noFile << "./reg.gtx" << "data/reg.gtx" << true
        << false << false;
    QTest::newRow("the grids of an installed geoid") << QByteArray("grid 0 reg.gtx\n") << none << "data/reg.gtx" << noFile
                                                     << "reg.gtx" << "data/reg.gtx" << true << false << false;
    QTest::newRow("a user's file in a folder that the installation made")
        << QByteArray("folder made\n") << QStringList{"data/made/", "data/made/notes.txt"} << QString() << noFile
        << QString() << "data/made/notes.txt" << true << false << false;
    QTest::newRow("folders listed, not yet made") << QByteArray("folder a\nfolder a/b\ngrid 0 a/b/g.grd\n") << none
                                                  << QString() << noFile << QString() << "data/a" << false << false << false;
    QTest::newRow("a registry that is a link to nothing, naming the grid")
        << QByteArray("grid 0 reg.gtx\n") << none << "data/reg.gtx" << noFile << "reg.gtx" << "data/reg.gtx" << true
        << true << true;
    // The mark stays while anything of the leftover does, so that it is found again.
    QTest::newRow("a user's file in the leftover")
        << QByteArray() << QStringList{"data/.geoid-install-abc123/notes.txt"} << QString() << noFile << QString()
        << "data/.geoid-install-abc123/mark" << true << true << false;
}

// A killed installation's leftover, made by hand, removes from the data folder only a grid it
// still holds the second name of and that no registry entry names; a list that leaves the data
// folder removes nothing, and its leftover stays.
void TestGeoidPackage::leftoverListsProveOnlyTheirOwnFiles()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, made);
    QFETCH(QString, linked);
    QFETCH(QByteArray, userFile);
    QFETCH(QString, registered);
    QFETCH(QString, checked);
    QFETCH(bool, stays);
    QFETCH(bool, leftoverStays);
    QFETCH(bool, registryAway);
    QTemporaryDir root;
    const QDir top(root.path());
    const QString data = top.filePath("data");
    const QDir leftover(QDir(data).filePath(".geoid-install-abc123"));
    QVERIFY(leftover.mkpath("."));
    QVERIFY(writeFile(leftover.filePath("mark"), "VELMORAN Quarvelometer: geoid installation\n"));
    QVERIFY(writeFile(leftover.filePath("list"), list.replace("%1", QFile::encodeName(root.path()))));
    for (const QString& entry : made)
        QVERIFY(entry.endsWith('/') ? top.mkpath(entry) : writeFile(top.filePath(entry), "the user's text"));
    QVERIFY(QFile::link("../outside", QDir(data).filePath("ln")));
    const QByteArray geoids = registered.isEmpty() ? QByteArray() : geoidElement("W", "Рабочий", registered, "w_cs.xml", "w_meta.xml");
    QVERIFY(writeFile(QDir(data).filePath("data.xml"), registry(geoids)));
    if (!linked.isEmpty()) {
        QVERIFY(writeFile(top.filePath(linked), "the placed grid"));
        QCOMPARE(::link(QFile::encodeName(top.filePath(linked)).constData(), QFile::encodeName(leftover.filePath("0")).constData()), 0);
    }
    if (!userFile.isNull())
        QVERIFY(QFile::remove(top.filePath(linked)) && writeFile(top.filePath(linked), userFile));
    const QByteArray checkedBytes = readFile(top.filePath(checked));
    const QString registryPath = QDir(data).filePath("data.xml");
    if (registryAway)
        QVERIFY(top.mkdir("stick") && QFile::rename(registryPath, top.filePath("stick/data.xml"))
                && QFile::link(top.filePath("stick/data.xml"), registryPath) && QDir(root.path()).rename("stick", "stick-away"));
    m_registry.readXml(data.toStdString(), "data.xml");

    const CGeoidInstallation installation = installGeoidPackage(package(fixturePackage(planeGeoidFixtures().at(1))), data,
                                                                m_registry, [](const QString&) { return true; });

    QVERIFY2(installation.installed != registryAway, qPrintable(installation.error));
    if (registryAway)
        QVERIFY2(installation.error.contains(QDir::toNativeSeparators(registryPath)), qPrintable(installation.error));
    QCOMPARE(QFileInfo::exists(top.filePath(checked)), stays);
    if (stays)
        QCOMPARE(readFile(top.filePath(checked)), checkedBytes);
    QCOMPARE(leftover.exists(), leftoverStays);
}

void TestGeoidPackage::lockHeldByAnotherProcess_data()
{
    QTest::addColumn<bool>("onDataFolder");
    QTest::newRow("on the temporary folder") << false;
    QTest::newRow("on the data folder") << true;
}

// Another process holds a lock for good: the installation ends within the bound, installed, or
// refused naming the folder with nothing left.
void TestGeoidPackage::lockHeldByAnotherProcess()
{
    QFETCH(bool, onDataFolder);
    QTemporaryDir temporary;
    const CTemporaryFolderScope temporaryScope(temporary.path());
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    const QString path = package(fixturePackage(planeGeoidFixtures().at(1)));
    const CHeldLock lock(onDataFolder ? dataFolder() : temporary.path());
    QVERIFY(lock.isHeld());
    QElapsedTimer timer;
    timer.start();
    CGeoidInstallation installation;
    {
        const CDeadline deadline(30);
        installation = installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; });
    }

    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(installation.installed, !onDataFolder);
    if (!onDataFolder)
        return;
    QCOMPARE(installation.error, QStringLiteral("Папка «%1» занята другой программой или другой копией этой программы. "
                                                "Закройте ее или дождитесь, пока она закончит работу, и повторите")
                                     .arg(QDir::toNativeSeparators(dataFolder())));
    QCOMPARE(folderContents(dataFolder()), before);
}

// A test failed by its deadline ends at once, and so does the process holding a lock for it, so
// that nothing keeps the test's output open.
void TestGeoidPackage::deadlineEndsHeldLocks()
{
    int output[2];
    QCOMPARE(::pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(output[0]);
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        const CHeldLock lock(dataFolder());
        const CDeadline deadline(1);
        for (;;)
            ::pause();
    }
    ::close(output[1]);
    pollfd closed{output[0], POLLIN, 0};
    char byte = 0;
    const bool ended = ::poll(&closed, 1, 20000) == 1 && ::read(output[0], &byte, 1) == 0;
    ::close(output[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    QVERIFY(ended);
}

void TestGeoidPackage::registryLockedByAnotherCopy_data()
{
    // The disk gives no second names, so the lock file is made alone.
    QTest::addColumn<bool>("noLinks");
    // A living copy locks a work folder beside the lock file.
    QTest::addColumn<bool>("living");
    // The lock file is a second name of that work folder's file.
    QTest::addColumn<bool>("holder");
    QTest::newRow("a lock file whose holder cannot be told") << false << false << false;
    QTest::newRow("a lock file on a disk without second names") << true << false << false;
    QTest::newRow("a living copy's lock file") << false << true << true;
    QTest::newRow("a stale lock file beside a living copy that does not hold it") << false << true << false;
}

// While another copy's lock file stands beside the registry, the installation waits for it
// within the bound, then is refused naming the file, and leaves that file as it was; removing it
// is advised only where its holder is not known to be alive, and once it is removed the package
// installs.
void TestGeoidPackage::registryLockedByAnotherCopy()
{
    QFETCH(bool, noLinks);
    QFETCH(bool, living);
    QFETCH(bool, holder);
    const QDir data(dataFolder());
    const QString lockPath = data.filePath("data.xml.lock");
    const QString working = data.filePath(".geoid-install-abc123");
    std::unique_ptr<CHeldLock> held;
    if (living) {
        QVERIFY(data.mkdir(".geoid-install-abc123"));
        QVERIFY(writeFile(QDir(working).filePath("mark"), "VELMORAN Quarvelometer: geoid installation\n"));
        QVERIFY(writeFile(QDir(working).filePath("registry")));
        held = std::make_unique<CHeldLock>(working);
        QVERIFY(held->isHeld());
    }
    if (holder)
        QCOMPARE(::link(QFile::encodeName(QDir(working).filePath("registry")).constData(), QFile::encodeName(lockPath).constData()),
                 0);
    else
        QVERIFY(writeFile(lockPath, "another copy's registry"));
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    const QString path = package(fixturePackage(planeGeoidFixtures().at(1)));
    QElapsedTimer timer;
    timer.start();
    CGeoidInstallation installation;
    {
        const CDeadline deadline(30);
        const CMissingCalls missing(noLinks);
        installation = installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; });
    }

    QVERIFY(timer.elapsed() < 10000);
    QVERIFY(!installation.installed);
    const QString registryPath = QDir::toNativeSeparators(data.filePath("data.xml"));
    const QString expected =
        holder ? QStringLiteral("Другая копия этой программы устанавливает геоид и изменяет файл «%1». Дождитесь, пока она "
                                "закончит, и повторите")
                     .arg(registryPath)
               : QStringLiteral("Файл «%1» изменяет другая программа или другая копия этой программы. Если ни одна копия "
                                "этой программы сейчас не устанавливает геоид, удалите файл «%2» и повторите")
                     .arg(registryPath, QDir::toNativeSeparators(lockPath));
    QCOMPARE(installation.error, expected);
    QCOMPARE(folderContents(dataFolder()), before);
    if (holder)
        return;
    QVERIFY(QFile::remove(lockPath));
    installation = installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; });
    QVERIFY2(installation.installed, qPrintable(installation.error));
}

void TestGeoidPackage::registryLockTakenAway_data()
{
    // Another copy's lock file takes the place of this one's just after the named file gets its
    // name.
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("installed");
    QTest::newRow("before the registry is published") << "data.xml.lock" << false;
    QTest::newRow("once the registry is published") << "data.xml" << true;
}

// The user removes the lock file of a slow copy and another copy takes a new one: the slow copy
// publishes the registry only while the lock file is its own, and never removes the other's.
void TestGeoidPackage::registryLockTakenAway()
{
    QFETCH(QString, named);
    QFETCH(bool, installed);
    const QDir data(dataFolder());
    const QString registryPath = data.filePath("data.xml");
    const QByteArray registryBefore = readFile(registryPath);
    const QByteArray otherLock = "another copy's lock";
    const QString path = package(fixturePackage(planeGeoidFixtures().at(1)));
    CGeoidInstallation installation;
    {
        const CReplacedAfterNaming replaced(data.filePath(named), data.filePath("data.xml.lock"), otherLock);
        installation = installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; });
    }
    QCOMPARE(installation.installed, installed);
    QCOMPARE(readFile(data.filePath("data.xml.lock")), otherLock);
    QCOMPARE(registeredFiles(dataFolder()).contains("G.raw"), installed);
    if (installed)
        return;
    QCOMPARE(installation.error,
             QStringLiteral("Блокировку файла «%1» забрала другая программа или другая копия этой программы: файл «%2» "
                            "заменен. Файл «%1» не изменен")
                 .arg(QDir::toNativeSeparators(registryPath), QDir::toNativeSeparators(data.filePath("data.xml.lock"))));
    QCOMPARE(readFile(registryPath), registryBefore);
    QCOMPARE(folderContents(dataFolder()).keys(), (QStringList{"data.xml", "data.xml.lock"}));
}

// On a disk that keeps no locks, two copies installing two geoids into one data folder at once
// each end registered or refused: no installation reported is missing from the registry.
void TestGeoidPackage::installationsAtOnceWithoutLocks()
{
    const CGridFixture raw = planeGeoidFixtures().at(1);
    const QStringList paths{package(fixturePackage(raw)), package(fixturePackage(raw, QStringLiteral("H")))};
    const CRefusedLocks locks(ENOLCK);
    const CDeadline deadline(120);
    for (int attempt = 0; attempt < 12; ++attempt) {
        QTemporaryDir folder;
        QVERIFY(writeFile(QDir(folder.path()).filePath("data.xml"), registry(QByteArray())));
        QVector<pid_t> children;
        for (const QString& path : paths) {
            const pid_t child = fork();
            if (child == 0) {
                CGeoidList geoids(readCoordSysInfo);
                geoids.readXml(folder.path().toStdString(), "data.xml");
                _exit(installGeoidPackage(path, folder.path(), geoids, [](const QString&) { return true; }).installed ? 0 : 1);
            }
            children.append(child);
        }
        QStringList installed;
        for (int k = 0; k < children.size(); ++k) {
            int status = 0;
            QCOMPARE(waitpid(children[k], &status, 0), children[k]);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                installed.append(k == 0 ? "G" : "H");
        }
        QVERIFY(!installed.isEmpty());
        CGeoidList reread;
        reread.readXml(folder.path().toStdString(), "data.xml");
        for (const QString& id : installed)
            QVERIFY2(reread.containsId(id.toStdString()), qPrintable(QStringLiteral("%1: %2").arg(attempt).arg(id)));
    }
}

// The data folder keeps the registry's and each grid's name before the installation says it is
// done; the registry's lock file still stands as the registry file takes its new content, so that
// no other copy reads the old one meanwhile.
void TestGeoidPackage::namesKeptBeforeSuccess()
{
    const QString path = package(fixturePackage(planeGeoidFixtures().at(1)));
    const CFolderSyncLog log(dataFolder());
    const CEntryAtRename looked(QDir(dataFolder()).filePath("data.xml"), QDir(dataFolder()).filePath("data.xml.lock"));
    QVERIFY(installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; }).installed);
    QVERIFY(looked.sawEntry());
    QVERIFY(!QFileInfo::exists(QDir(dataFolder()).filePath("data.xml.lock")));
    for (const char* name : {"G.raw", "G_cs.xml", "G_meta.xml", "data.xml"})
        QVERIFY2(log.isSyncedAfter(name), qPrintable(QStringLiteral("%1: %2").arg(name, log.events().join(", "))));
}

void TestGeoidPackage::folderSyncRefused_data()
{
    // The folder below the data folder whose syncs fail; the data folder itself when empty.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("gridPath");
    QTest::addColumn<QString>("refused");
    QTest::newRow("the data folder") << QString() << "egm.grd" << "egm.grd";
    QTest::newRow("a folder made for a grid") << "egm" << "egm/2008/egm.grd" << "egm/2008";
}

// A data folder that does not keep its names refuses the installation with the reason, and
// leaves the folder as it was.
void TestGeoidPackage::folderSyncRefused()
{
    QFETCH(QString, folder);
    QFETCH(QString, gridPath);
    QFETCH(QString, refused);
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    Members members = withGeoid(gridPath, "egm_cs.xml", "egm_meta.xml");
    members.append(qMakePair(gridPath, undulations));
    CGeoidInstallation installation;
    {
        const CFailingFolderSync sync(EIO, QDir(dataFolder()).filePath(folder));
        installation = installGeoidPackage(package(members), dataFolder(), m_registry, [](const QString&) { return true; });
    }
    QVERIFY(!installation.installed);
    QCOMPARE(installation.error, QStringLiteral("Не удалось перенести файл \"%1\" в папку «%2»: ошибка ввода-вывода")
                                     .arg(refused, QDir::toNativeSeparators(dataFolder())));
    QCOMPARE(folderContents(dataFolder()), before);
}

void TestGeoidPackage::reportAgreesWithTheDisk_data()
{
    QTest::addColumn<bool>("folderSync");
    QTest::addColumn<int>("systemError");
    QTest::newRow("folder syncs failing") << true << EIO;
    QTest::newRow("folder syncs without room") << true << ENOSPC;
    QTest::newRow("file syncs failing") << false << EIO;
}

// Each sync of the data folder, or of a file in it, fails in turn: the installation is refused
// with the data folder and the database as they were, or reported installed with the geoid in
// the registry file and its vertical system stored; a failure once the registry file has its new
// name is told as a warning, and no failed sync of a file is followed by success.
void TestGeoidPackage::reportAgreesWithTheDisk()
{
    QFETCH(bool, folderSync);
    QFETCH(int, systemError);
    QTemporaryDir packages;
    const QString path = packages.filePath("egm.dat");
    writePackage(path, standardMembers());
    bool warned = false;
    bool refused = false;
    for (int count = 1;; ++count) {
        cleanup();
        init();
        const QMap<QString, QByteArray> before = folderContents(dataFolder());
        bool failed = false;
        {
            const CFailingFolderSync folders(folderSync ? systemError : 0, dataFolder(), count);
            const CFailingSync files(folderSync ? 0 : systemError, dataFolder(), count);
            runCommand(path);
            failed = folders.hasFailed() || files.hasFailed();
        }
        const QString message = m_prompt->messageTexts().value(0);
        const QString where = QStringLiteral("%1: %2").arg(count).arg(message);
        if (message.startsWith(QStringLiteral("Ошибка|"))) {
            refused = true;
            QVERIFY2(folderContents(dataFolder()) == before, qPrintable(where));
            QVERIFY2(!m_registry.hasEntries(), qPrintable(where));
            QCOMPARE(storedRowCounts(), (QVariantList{0, 0, 0, 0}));
            continue;
        }
        QVERIFY2(folderSync || !failed, qPrintable(where));
        QVERIFY2(registeredFiles(dataFolder()).contains("egm.grd"), qPrintable(where));
        QCOMPARE(folderFiles(dataFolder()), (QStringList{"data.xml", "egm.grd", "egm_cs.xml", "egm_meta.xml"}));
        QVERIFY2(m_registry.containsId("egm-a"), qPrintable(where));
        QCOMPARE(storedVertCoordSystems(), QVariantList{vertName + "|egm-a"});
        const QString installed =
            QStringLiteral("Успешно установлен геоид %1\nДобавлены системы высот:\n%2").arg(geoidName, vertName);
        if (message == QStringLiteral("ОК|") + installed) {
            QVERIFY2(!failed, qPrintable(where));
            break;
        }
        warned = true;
        QCOMPARE(message, QStringLiteral("Предупреждение|%1\nГеоид установлен, и им можно пользоваться, но диск сообщил об "
                                         "ошибке, сохраняя имя файла «%2»: %3. При отключении питания изменения в папке "
                                         "«%4» могут пропасть. Скопируйте эту папку в другое место, проверьте диск и, если "
                                         "после перезагрузки компьютера геоида в списке нет, установите его снова")
                              .arg(installed, QDir::toNativeSeparators(QDir(dataFolder()).filePath("data.xml")),
                                   systemError == EIO ? QStringLiteral("ошибка ввода-вывода")
                                                      : QStringLiteral("нет места на диске"),
                                   QDir::toNativeSeparators(dataFolder())));
    }
    QVERIFY(refused);
    QCOMPARE(warned, folderSync);
}

void TestGeoidPackage::refusedWithoutSecondNames()
{
    const CGridFixture raw = planeGeoidFixtures().at(1);
    const QString path = package(fixturePackage(raw));
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    const auto addUnderOtherName = [](const QString&) { return true; };
    const CMissingCalls missing(true);
    CGeoidInstallation installation;
    {
        const CFailingRename rename(EIO, QDir(dataFolder()).filePath("data.xml"));
        installation = installGeoidPackage(path, dataFolder(), m_registry, addUnderOtherName);
    }
    QVERIFY(!installation.installed);
    QCOMPARE(folderContents(dataFolder()), before);

    installation = installGeoidPackage(path, dataFolder(), m_registry, addUnderOtherName);
    QVERIFY2(installation.installed, qPrintable(installation.error));
    QCOMPARE(folderFiles(dataFolder()), (QStringList{"G.raw", "G_cs.xml", "G_meta.xml", "data.xml"}));
}

// A member that no entry names is not unpacked, so it needs no room in the data folder.
void TestGeoidPackage::unusedMemberNeedsNoRoom()
{
    const Members members = fixturePackage(planeGeoidFixtures().at(1));
    qint64 used = 0;
    for (const auto& member : members)
        used += member.second.size();
    const QByteArray unused(512 * 1024, 'u');
    CGeoidInstallation installation;
    {
        const CFailingWrites writes(ENOSPC, 2 * used + 64 * 1024, dataFolder());
        installation = installGeoidPackage(package(members + Members{{"other/unused.grd", unused}}), dataFolder(),
                                           m_registry, [](const QString&) { return true; });
    }
    QVERIFY2(installation.installed, qPrintable(installation.error));
    QCOMPARE(folderFiles(dataFolder()), (QStringList{"G.raw", "G_cs.xml", "G_meta.xml", "data.xml"}));
}

void TestGeoidPackage::registryFileKinds_data()
{
    // The registry file: "mode NNN" with those permission bits, "shared" by a group in a folder of
    // the group, "link" to a registry elsewhere, "folder" in its place.
    QTest::addColumn<QString>("kind");
    // The refusal, %1 standing for the registry file; none when installed.
    QTest::addColumn<QString>("refusal");
    QTest::newRow("group-writable") << "mode 664" << QString();
    QTest::newRow("shared by a group, installed by another member") << "shared" << QString();
    QTest::newRow("read-only") << "mode 444" << QStringLiteral("Не удалось записать файл \"%1\": нет прав на запись");
    QTest::newRow("a link") << "link"
                            << QStringLiteral("Файл «%1» является ссылкой на другой файл; программа не заменяет ссылку. "
                                              "Поместите на его место сам файл и повторите");
    QTest::newRow("a folder") << "folder"
                              << QStringLiteral("Реестр геоидов \"%1\" не читается: на этом месте папка, а не файл");
}

// As an ordinary user: the new registry file keeps the old one's permission bits and group, so
// that a registry shared by a group stays writable for its first member; one the user may not
// write is refused and stays as it was, and so do a link and a folder in its place.
void TestGeoidPackage::registryFileKinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    if (kind == QLatin1String("shared") && geteuid() != 0)
        QSKIP("Members of a group are played by root");
    constexpr gid_t sharedGroup = 4242;
    constexpr uid_t otherMember = 4243;
    QTemporaryDir elsewhere;
    const QString registryPath = QDir(dataFolder()).filePath("data.xml");
    const QString linked = elsewhere.filePath("registry.xml");
    const QByteArray registryBytes = readFile(registryPath);
    const int mode = kind.startsWith("mode ") ? kind.mid(5).toInt(nullptr, 8) : 0;
    if (mode != 0)
        QCOMPARE(::chmod(QFile::encodeName(registryPath).constData(), mode_t(mode)), 0);
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::rename(registryPath, linked) && QFile::link(linked, registryPath));
    if (kind == QLatin1String("folder"))
        QVERIFY(QFile::remove(registryPath) && QDir().mkdir(registryPath));
    m_registry.readXml(dataFolder().toStdString(), "data.xml");
    const QMap<QString, QByteArray> before = folderContents(dataFolder());
    QTemporaryDir packages;
    const QString path = packages.filePath("geoid.dat");
    writePackage(path, fixturePackage(planeGeoidFixtures().at(1)));
    CGeoidInstallation installation;
    if (kind == QLatin1String("shared")) {
        QCOMPARE(::chown(QFile::encodeName(dataFolder()).constData(), nobody, sharedGroup), 0);
        QCOMPARE(::chown(QFile::encodeName(registryPath).constData(), nobody, sharedGroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(dataFolder()).constData(), 0775), 0);
        QCOMPARE(::chmod(QFile::encodeName(registryPath).constData(), 0664), 0);
        QCOMPARE(::chmod(QFile::encodeName(packages.path()).constData(), 0755), 0);
        const CActingUser member(otherMember, {sharedGroup});
        installation = installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; });
    } else {
        giveToNobody({dataFolder(), elsewhere.path(), packages.path()});
        const CActingUser user(nobody, {});
        installation = installGeoidPackage(path, dataFolder(), m_registry, [](const QString&) { return true; });
    }
    QCOMPARE(installation.installed, refusal.isEmpty());
    if (refusal.isEmpty()) {
        QCOMPARE(permissionBits(registryPath), 0664);
        QVERIFY(registeredFiles(dataFolder()).contains("G.raw"));
        if (kind != QLatin1String("shared"))
            return;
        QCOMPARE(groupOf(registryPath), int(sharedGroup));
        const QString second = packages.filePath("second.dat");
        writePackage(second, fixturePackage(planeGeoidFixtures().at(1), QStringLiteral("H")));
        const CActingUser first(nobody, {sharedGroup});
        installation = installGeoidPackage(second, dataFolder(), m_registry, [](const QString&) { return true; });
        QVERIFY2(installation.installed, qPrintable(installation.error));
        return;
    }
    QCOMPARE(installation.error, refusal.arg(QDir::toNativeSeparators(registryPath)));
    QCOMPARE(folderContents(dataFolder()), before);
    if (mode != 0)
        QCOMPARE(permissionBits(registryPath), 0444);
    if (kind == QLatin1String("link"))
        QCOMPARE(readFile(linked), registryBytes);
}

// The geoid is installed; the result says that its vertical systems were not added.
void TestGeoidPackage::vertCoordSystemsWithoutDatabase()
{
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    runCommand(package(standardMembers()));
    QCOMPARE(m_prompt->messageTexts(),
             QStringList{QStringLiteral("Предупреждение|Геоид %1 установлен, но системы высот не добавлены: "
                                        "Не открыта база данных").arg(geoidName)});
    QVERIFY(m_registry.containsName(geoidName.toStdString()));

    m_prompt->clear();
    Members withoutVertical = standardMembers();
    withoutVertical.removeAt(7);
    m_prompt->answerMessage(QMessageBox::Yes);
    runCommand(package(withoutVertical));
    QCOMPARE(m_prompt->messageTexts().last(), QStringLiteral("ОК|Успешно установлен геоид %1[1]\n").arg(geoidName));
}

void TestGeoidPackage::gridValues_data()
{
    QTest::addColumn<int>("fixture");
    const QList<CGridFixture> fixtures = planeGeoidFixtures();
    for (int k = 0; k < fixtures.size(); ++k)
        QTest::newRow(fixtures[k].name) << k;
}

// Every value of the package's grid, raw or text, is read before anything is installed: a value
// that is no geoid height refuses the package, naming the member, the node and the value.
void TestGeoidPackage::gridValues()
{
    QFETCH(int, fixture);
    const CGridFixture grid = planeGeoidFixtures().at(fixture);
    const QString path = package(fixturePackage(grid));
    const QByteArray registryBefore = readFile(QDir(dataFolder()).filePath("data.xml"));

    runCommand(path);

    if (grid.reason.isEmpty()) {
        QCOMPARE(m_prompt->messageTexts(), QStringList{QStringLiteral("ОК|Успешно установлен геоид %1\n").arg(geoidName)});
        QCOMPARE(planeHeights(m_registry), grid.heights);
        return;
    }
    QCOMPARE(m_prompt->messageTexts(), QStringList{refusal(path, "G." + grid.format + ": " + grid.reason)});
    verifyNothingInstalled(registryBefore);
}

// A node of an installed raw grid overwritten with a no-data marker gives no height after a
// restart, while points away from it are recalculated.
void TestGeoidPackage::rawGridDamagedAfterInstallation()
{
    const QList<CGridFixture> fixtures = planeGeoidFixtures();
    runCommand(package(fixturePackage(fixtures.at(1))));
    QCOMPARE(planeHeights(m_registry), (QStringList{"123.500", "125.750"}));
    QVERIFY(writeFile(QDir(dataFolder()).filePath("G.raw"), planeGeoidRaw(-9999.0f)));

    QVERIFY(m_registry.readXml(dataFolder().toStdString(), "data.xml"));

    QCOMPARE(planeHeights(m_registry), (QStringList{"", "125.750"}));
}

// Another copy of the program reads the database meanwhile, so the systems cannot be committed:
// the geoid is installed, and the result says why its vertical systems were not added.
void TestGeoidPackage::vertCoordSystemsOnBusyDatabase()
{
    {
        const CHeldRead read;
        QVERIFY(read.isActive());
        runCommand(package(standardMembers()));
    }
    QCOMPARE(m_prompt->messageTexts(),
             QStringList{QStringLiteral("Предупреждение|Геоид %1 установлен, но системы высот не добавлены: Ошибка записи "
                                        "в базу данных: база данных занята другой программой; изменения отменены")
                             .arg(geoidName)});
    QVERIFY(m_registry.containsName(geoidName.toStdString()));
    QCOMPARE(storedRowCounts(), (QVariantList{0, 0, 0, 0}));
}

QTEST_MAIN(TestGeoidPackage)
#include "test_geoidpackage.moc"
