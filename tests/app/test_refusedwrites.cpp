/*
 * Checks that each kind of save either writes its file whole or reports a failure and leaves the
 * folder's files byte for byte as they were. Each test prepares a temporary folder with
 * `prepareFolder`, snapshots it with `filesWithBytes`, then runs the save through `runSave` while
 * a scoped failing-call object is alive. That object is a file size limit, a failing sync, a
 * closed folder or a failing folder sync. The failure is checked with `failsWith` or by comparing
 * the error text. The refused-write test first runs the same save unrestricted in another folder,
 * so it can place the size limit just below what the save really writes.
 */
#include "failingcalls.h"
#include "filesizelimit.h"
#include "guitest.h"
#include "testdatabase.h"
#include "testfiles.h"

#include "app/coordsysexchange.h"
#include "app/helpdocument.h"
#include "app/pointfilerecalculation.h"
#include "app/recalculation.h"
#include "app/shippeddata.h"
#include "database/savefile.h"
#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"
#include "records/coordsysinfoxml.h"
#include "values/geoidlist.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// The kinds of save the tests drive through `runSave`; each value picks the files `prepareFolder`
// lays out and the call that writes.
enum class Save {
    AtOnce,
    InPieces,
    PointFile,
    GeoidRegistry,
    FolderExport,
    SingleExport,
    HelpDocument,
    // The file of the work folder moved onto the target: renamed, copied from another disk,
    // placed where no file is, or renamed over the old one.
    Move,
    MoveAcrossDisks,
    Place,
    Rename
};

// Pieces of a save in pieces past the write buffer, written straight through.
constexpr int pieceBytes = 20 * 1024;
// The blocks of a point file recalculation, each giving more than the write buffer holds; of
// 16346 points the last block holds some 4 KB.
constexpr qint64 pointBlockBytes = 64 * 1024;
// What every prepared `target.txt` (and the export's `old.xml`) holds, so an untouched old file
// can be told apart from one the save wrote.
const QByteArray oldBytes = "old bytes\n";

// An `error` may hold several failures, one per line, as the folder export joins them.
struct CSaveOutcome {
    bool saved = false;
    QString error;
};

// The save was refused, and each of its failures ends with the reason.
bool failsWith(const CSaveOutcome& outcome, const QString& reason)
{
    // A save that reports success never counts as refused, whatever its error text says.
    if (outcome.saved)
        return false;
    // An empty error splits into one empty string, which cannot end with `": " + reason`, so a
    // refusal without a reason is rejected too.
    for (const QString& failure : outcome.error.split(QLatin1Char('\n'))) {
        if (!failure.endsWith(QStringLiteral(": ") + reason))
            return false;
    }
    return true;
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> filesWithBytes(const QString& folder)
{
    // `QDir::Hidden` brings hidden files into the snapshot as well, so any file a refused save
    // leaves behind shows up when two snapshots are compared; subfolders such as `work` are not
    // listed.
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents.insert(name, readFile(QDir(folder).filePath(name)));
    return contents;
}

// The size of the file the save writes: of the smallest file an export writes.
qint64 savedBytes(Save save, const QString& folder)
{
    // The registry save rewrites `data.xml` in place.
    if (save == Save::GeoidRegistry)
        return readFile(QDir(folder).filePath("data.xml")).size();
    // Every other save except the folder export writes `target.txt`.
    if (save != Save::FolderExport)
        return readFile(QDir(folder).filePath("target.txt")).size();
    // The export writes several new files beside `old.xml`. Taking the smallest of them, with -1
    // when none is found, means a limit set below it refuses every exported file, so each line of
    // the joined error carries the reason.
    qint64 smallest = -1;
    for (const QByteArray& bytes : filesWithBytes(folder)) {
        if (bytes != oldBytes && (smallest < 0 || bytes.size() < smallest))
            smallest = bytes.size();
    }
    return smallest;
}

// One line per point, about 33 to 36 bytes depending on the digits of `k`. For 180 points: 10 × 33
// + 90 × 34 + 80 × 35 = 6190 bytes, the "6 KB" of the test rows.
QByteArray pointFile(int points)
{
    QByteArray content;
    for (int k = 0; k < points; ++k)
        content += "P" + QByteArray::number(k) + ";6184432.871;7406432.123;250.5\n";
    return content;
}

// A registry of one geoid whose comment takes the bytes given.
QByteArray paddedRegistry(int bytes)
{
    // The padding sits inside an XML comment, so it grows the file to the size asked for without
    // changing the one `old` entry the registry reads.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data><!--" + QByteArray(bytes, 'x')
        + "--><Geoids><Geoid><ID>old</ID><Name>Old</Name><GridDataFileName>old.grd</GridDataFileName>"
          "<GridCoordSysFileName>old_cs.xml</GridCoordSysFileName><GridMetadataFileName>old_meta.xml"
          "</GridMetadataFileName></Geoid></Geoids></Data>\n";
}

// Looks the system's key up by name in the `coordsys` table of the test database, then reads its
// details under that key.
bool readSystem(const QString& name, CCoordSysDetails& system)
{
    return readCoordSysDetails(
        CTestDatabase::value(QStringLiteral("SELECT autokey FROM coordsys WHERE name=?;"), {name}).toInt(), system);
}

// The old files of the save in the folder.
bool prepareFolder(Save save, int size, const QString& folder)
{
    // Each kind of save gets the files it reads plus the old target it must not damage; `size` is
    // the point count for the point file and the padding for the registry.
    const QDir dir(folder);
    switch (save) {
    case Save::PointFile:
        return writeFile(dir.filePath("points.txt"), pointFile(size)) && writeFile(dir.filePath("target.txt"), oldBytes);
    case Save::GeoidRegistry:
        return writeFile(dir.filePath("data.xml"), paddedRegistry(size));
    case Save::FolderExport:
        // The export writes new files beside this one, so after a refusal the folder must still
        // hold only `old.xml`.
        return writeFile(dir.filePath("old.xml"), oldBytes);
    case Save::HelpDocument:
        return writeFile(dir.filePath("help.md"), "# Справка\n\nПересчёт точек.\n") && writeFile(dir.filePath("target.txt"), oldBytes);
    case Save::Move:
    case Save::MoveAcrossDisks:
    case Save::Place:
    case Save::Rename:
        // `mkdir` fails if `work` already exists, so a folder must be prepared only once.
        return dir.mkdir("work") && writeFile(dir.filePath("work/source.txt"), "new bytes\n")
            && writeFile(dir.filePath("target.txt"), oldBytes);
    default:
        // `AtOnce`, `InPieces` and `SingleExport` only need the old target.
        return writeFile(dir.filePath("target.txt"), oldBytes);
    }
}

// Writes `size / pieceBytes` full pieces and then the remainder. For 400 × 1024 + 100 that is 20
// pieces of 20 KB (409600 bytes) and a last piece of 100 bytes. The loop stops at the first failed
// write, so `outcome.error` keeps that write's reason, and `commit` runs only after every write
// succeeded.
CSaveOutcome saveInPieces(const QString& path, int size)
{
    CSaveOutcome outcome;
    CTextFileWriter writer(path);
    const QByteArray piece(pieceBytes, 'x');
    bool written = writer.open(&outcome.error);
    for (int k = 0; written && k < size / pieceBytes; ++k)
        written = writer.write(piece.constData(), piece.size(), &outcome.error);
    const QByteArray last(size % pieceBytes, 'y');
    outcome.saved = written && writer.write(last.constData(), last.size(), &outcome.error) && writer.commit(&outcome.error);
    return outcome;
}

// Both systems come from the file `initTestCase` imports. Failing to prepare returns a reason that
// `failsWith` rejects, so a broken setup cannot pass as a refused write.
CSaveOutcome recalculate(const QString& folder)
{
    CSaveOutcome outcome;
    CCoordSysDetails source;
    CCoordSysDetails target;
    CRecalculation recalculation;
    if (!readSystem(QStringLiteral("Pulkovo 1942 / Gauss-Kruger zone 7"), source)
        || !readSystem(QStringLiteral("WGS 84 / UTM zone 37N"), target) || !recalculation.prepare(source, target, nullptr))
        return {false, QStringLiteral("the recalculation is not prepared")};
    const QDir dir(folder);
    // `pointBlockBytes` is passed as the block size, so the output is written in 64 KB blocks.
    outcome.saved = recalculatePointFile(recalculation, dir.filePath("points.txt"), dir.filePath("target.txt"),
                                         &outcome.error, pointBlockBytes);
    return outcome;
}

// Reads the prepared registry, then tries to add one new entry and write it back.
CSaveOutcome addGeoid(const QString& folder)
{
    CSaveOutcome outcome;
    CGeoidList registry(readCoordSysInfo);
    registry.readXml(folder.toStdString(), "data.xml");
    CGeoidEntry entry{"new", "New", "", "new.grd", "new_cs.xml", "new_meta.xml"};
    outcome.saved = registry.writeXml(entry, &outcome.error);
    // A refused write must also leave the in-memory registry without the entry. If `new` is still
    // there, the error is replaced with one that `failsWith` rejects.
    if (!outcome.saved && registry.containsId("new"))
        outcome.error = QStringLiteral("registered although not written");
    return outcome;
}

// Counts as saved only when every row was exported and no failure was recorded.
CSaveOutcome exportSystems(const QString& folder)
{
    const CCoordSysExportCounts counts = exportCoordSystems(folder);
    return {counts.exported == counts.rows && counts.failures.isEmpty(), counts.failures.join(QLatin1Char('\n'))};
}

// Writes the one system `WGS 84 / UTM zone 37N` to the target path.
CSaveOutcome exportSystem(const QString& path)
{
    CSaveOutcome outcome;
    CCoordSysDetails system;
    if (!readSystem(QStringLiteral("WGS 84 / UTM zone 37N"), system))
        return {false, QStringLiteral("the system does not read")};
    outcome.saved = writeCoordSysFile(path, system, &outcome.error);
    return outcome;
}

CSaveOutcome renderHelp(const QString& folder, const QString& path)
{
    CSaveOutcome outcome;
    // Renders the prepared `help.md` to the target path.
    outcome.saved = renderHelpPdf(QDir(folder).filePath("help.md"), path, &outcome.error);
    return outcome;
}

// `source` lies in the `work` subfolder and `target` holds the old bytes, except where a test
// removed it first.
CSaveOutcome moveWorkFile(Save save, const QString& folder)
{
    const QDir dir(folder);
    const QString source = dir.filePath("work/source.txt");
    const QString target = dir.filePath("target.txt");
    CSaveOutcome outcome;
    if (save == Save::Place) {
        // Placing and renaming count as saved only when the call returns `Renamed::Kept`.
        outcome.saved = placeFile(source, target, &outcome.error) == Renamed::Kept;
        return outcome;
    }
    if (save == Save::Rename) {
        outcome.saved = renameReplacing(source, target, &outcome.error) == Renamed::Kept;
        return outcome;
    }
    // The object lives until the function returns, so `moveFile` runs under it. For
    // `MoveAcrossDisks` it is given `EXDEV`, the errno a rename across file systems gives, for the
    // `work` folder; the plain move passes 0.
    const CFailingRename otherDisk(save == Save::MoveAcrossDisks ? EXDEV : 0, dir.filePath("work"));
    outcome.saved = moveFile(source, target, &outcome.error);
    return outcome;
}

// Every save writes into `folder`. The target path is `target.txt` for all but the registry and
// the folder export.
CSaveOutcome runSave(Save save, int size, const QString& folder)
{
    const QString target = QDir(folder).filePath("target.txt");
    CSaveOutcome outcome;
    switch (save) {
    case Save::AtOnce:
        outcome.saved = writeFileBytes(target, QByteArray(size, 'x'), &outcome.error);
        return outcome;
    case Save::InPieces:
        return saveInPieces(target, size);
    case Save::PointFile:
        return recalculate(folder);
    case Save::GeoidRegistry:
        return addGeoid(folder);
    case Save::FolderExport:
        return exportSystems(folder);
    case Save::SingleExport:
        return exportSystem(target);
    case Save::HelpDocument:
        return renderHelp(folder, target);
    case Save::Move:
    case Save::MoveAcrossDisks:
    case Save::Place:
    case Save::Rename:
        return moveWorkFile(save, folder);
    }
    // Reached only for a value outside the enum; it returns an unsaved outcome with an empty
    // error.
    return outcome;
}

} // namespace

// Lets a `Save` be held in a `QTest` data column and read back with `QFETCH`.
Q_DECLARE_METATYPE(Save)

class TestRefusedWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWriteKeepsTheOldFile_data();
    void refusedWriteKeepsTheOldFile();
    void refusedSyncKeepsTheOldFile_data();
    void refusedSyncKeepsTheOldFile();
    void closedFolderIsNamed();
    void commitAfterRefusedWriteIsRefused();
    void folderIsSyncedAfterNaming_data();
    void folderIsSyncedAfterNaming();
    void refusedFolderSync_data();
    void refusedFolderSync();

private:
    CGuiTestEnvironment m_environment;
    // The database `readSystem` queries; `initTestCase` fills it with the systems the saves use.
    CTestDatabase m_database;
};

void TestRefusedWrites::initTestCase()
{
    QVERIFY(m_database.isOpen());
    QString error;
    // The systems the point file recalculation and the single export look up by name come from
    // this file.
    QVERIFY2(importWktFile(QStringLiteral(TESTDATA_DIR "/exchange.wkt"), nullptr, &error), qPrintable(error));
}

void TestRefusedWrites::refusedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<Save>("save");
    // The bytes written, the points recalculated or the registry's padding.
    QTest::addColumn<int>("size");
    // How much of the file, or of the smallest file of an export, can be written.
    QTest::addColumn<qint64>("refusedBytes");

    // The limit is the whole size minus `refusedBytes`. Here that is 100 − 100 = 0, so not one
    // byte may be written.
    QTest::newRow("100 B at once, none of it written") << Save::AtOnce << 100 << qint64(100);
    // 10 KB − 6 KB leaves a limit of 4 KB.
    QTest::newRow("10 KB at once, 4 KB written") << Save::AtOnce << 10 * 1024 << qint64(6 * 1024);
    // 40 KB − 24 KB leaves a limit of 16 KB.
    QTest::newRow("40 KB at once, 16 KB written") << Save::AtOnce << 40 * 1024 << qint64(24 * 1024);
    // A limit one byte short of the whole file falls inside the last 100-byte piece, so the
    // refusal comes only at the end of the save.
    QTest::newRow("400 KB in pieces, the last one small") << Save::InPieces << 400 * 1024 + 100 << qint64(1);
    QTest::newRow("point file of 6 KB") << Save::PointFile << 180 << qint64(1);
    QTest::newRow("point file of 16346 points, the last block small") << Save::PointFile << 16346 << qint64(1);
    QTest::newRow("geoid registry") << Save::GeoidRegistry << 8 * 1024 << qint64(1);
    // `size` is unused by the export; the limit comes from its smallest written file.
    QTest::newRow("folder export") << Save::FolderExport << 0 << qint64(1);
}

// Writes past a size fail as on a full disk; the save that cannot write its file whole says so,
// with the reason, and leaves the folder's files as they were.
void TestRefusedWrites::refusedWriteKeepsTheOldFile()
{
    QFETCH(Save, save);
    QFETCH(int, size);
    QFETCH(qint64, refusedBytes);
    // An unrestricted run in a separate folder measures what the save writes, so the limit below
    // can be placed relative to it.
    QTemporaryDir free;
    QVERIFY(prepareFolder(save, size, free.path()));
    const CSaveOutcome whole = runSave(save, size, free.path());
    QVERIFY2(whole.saved, qPrintable(whole.error));
    const qint64 wholeBytes = savedBytes(save, free.path());

    QTemporaryDir folder;
    // A fresh folder with the same files, so the refused run starts from exactly what the
    // measuring run started from.
    QVERIFY(prepareFolder(save, size, folder.path()));
    const QMap<QString, QByteArray> before = filesWithBytes(folder.path());
    CSaveOutcome refused;
    {
        // The limit is scoped to the save alone and is lifted before the folder is read back.
        const CFileSizeLimit limit(wholeBytes - refusedBytes);
        // Stops at once if the limit could not be set, instead of failing later on a save that
        // succeeded.
        QVERIFY(limit.isActive());
        refused = runSave(save, size, folder.path());
    }
    QVERIFY2(failsWith(refused, QStringLiteral("файл слишком велик")), qPrintable(refused.error));
    // The whole folder is compared: no file added, removed or changed.
    QVERIFY(filesWithBytes(folder.path()) == before);
}

void TestRefusedWrites::refusedSyncKeepsTheOldFile_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<int>("size");

    QTest::newRow("point list of 100 B") << Save::AtOnce << 100;
    QTest::newRow("point list of 20000 points") << Save::AtOnce << 20000 * 40;
    QTest::newRow("400 KB in pieces") << Save::InPieces << 400 * 1024 + 100;
    QTest::newRow("point file recalculation") << Save::PointFile << 20000;
    QTest::newRow("geoid registry") << Save::GeoidRegistry << 8 * 1024;
    QTest::newRow("folder export") << Save::FolderExport << 0;
    QTest::newRow("single export") << Save::SingleExport << 0;
    QTest::newRow("help document") << Save::HelpDocument << 0;
}

// A disk that does not keep the new file makes the save fail as a refused write does.
void TestRefusedWrites::refusedSyncKeepsTheOldFile()
{
    QFETCH(Save, save);
    QFETCH(int, size);
    QTemporaryDir folder;
    QVERIFY(prepareFolder(save, size, folder.path()));
    const QMap<QString, QByteArray> before = filesWithBytes(folder.path());
    CSaveOutcome refused;
    {
        // Every sync during the save fails with `EIO` until this scope ends.
        const CFailingSync sync(EIO);
        refused = runSave(save, size, folder.path());
    }
    QVERIFY2(failsWith(refused, QStringLiteral("ошибка ввода-вывода")), qPrintable(refused.error));
    QVERIFY(filesWithBytes(folder.path()) == before);
}

// A folder that takes no new file is named, and its file once; the file stays.
void TestRefusedWrites::closedFolderIsNamed()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("old.txt");
    QVERIFY(writeFile(path, oldBytes));
    // Only the folder, not the file, refuses the write.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    QString error;
    {
        const CClosedFolder closed(folder.path());
        QVERIFY(!writeFileBytes(path, "new bytes\n", &error));
    }
    // The expected message is compared whole, so the file's name and the folder's native path must
    // each appear exactly as given.
    QCOMPARE(error, QStringLiteral("Не удалось открыть файл \"old.txt\" для записи: нет прав на запись в папку «%1»")
                        .arg(QDir::toNativeSeparators(folder.path())));
    QCOMPARE(readFile(path), oldBytes);
}

// A piece written short stays refused: the commit that follows, with room again, does not put
// the cut file in place.
void TestRefusedWrites::commitAfterRefusedWriteIsRefused()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("target.txt");
    QVERIFY(writeFile(path, oldBytes));
    CTextFileWriter writer(path);
    // The writer is opened before the limit, so only the write meets it.
    QVERIFY(writer.open());
    const QByteArray piece(40 * 1024, 'x');
    {
        // A 4 KB limit against a 40 KB piece cuts the write short.
        const CFileSizeLimit limit(4 * 1024);
        QVERIFY(limit.isActive());
        QVERIFY(!writer.write(piece.constData(), piece.size()));
    }
    QString error;
    // The limit is gone by now, yet the earlier short write must still refuse the commit.
    QVERIFY(!writer.commit(&error));
    QVERIFY2(error.endsWith(QStringLiteral(": файл слишком велик")), qPrintable(error));
    // No temporary or cut file remains beside the old target.
    QCOMPARE(filesWithBytes(folder.path()).keys(), QStringList{"target.txt"});
    QCOMPARE(readFile(path), oldBytes);
}

void TestRefusedWrites::folderIsSyncedAfterNaming_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<bool>("overOldFile");

    QTest::newRow("point file over an old one") << Save::PointFile << true;
    QTest::newRow("point file as a new one") << Save::PointFile << false;
    QTest::newRow("bytes over an old file") << Save::AtOnce << true;
    QTest::newRow("bytes as a new file") << Save::AtOnce << false;
    QTest::newRow("file moved over an old one") << Save::Move << true;
    QTest::newRow("file moved across disks") << Save::MoveAcrossDisks << true;
    // Placing needs a target that does not exist, so this row never starts with an old file.
    QTest::newRow("file placed") << Save::Place << false;
    QTest::newRow("file renamed over an old one") << Save::Rename << true;
}

// The folder has the disk keep the file's new name before the save says it is done.
void TestRefusedWrites::folderIsSyncedAfterNaming()
{
    QFETCH(Save, save);
    QFETCH(bool, overOldFile);
    QTemporaryDir folder;
    // 180 is the point count for the point file and the byte count for `AtOnce`.
    QVERIFY(prepareFolder(save, 180, folder.path()));
    // `QFile::remove` runs only when the row wants no old file.
    QVERIFY(overOldFile || QFile::remove(folder.filePath("target.txt")));
    // Records the folder's syncs and namings from here on, so the order can be checked after the
    // save.
    const CFolderSyncLog log(folder.path());
    const CSaveOutcome outcome = runSave(save, 180, folder.path());
    QVERIFY2(outcome.saved, qPrintable(outcome.error));
    // On failure the recorded events are printed in order.
    QVERIFY2(log.isSyncedAfter("target.txt"), qPrintable(log.events().join(", ")));
}

void TestRefusedWrites::refusedFolderSync_data()
{
    QTest::addColumn<Save>("save");
    QTest::addColumn<int>("syncError");
    // The failure, naming the target as %1; empty when the save is done.
    QTest::addColumn<QString>("failure");

    // `%1` is replaced with the native path of the target when the row is checked.
    const QString writing = QStringLiteral("Не удалось записать файл \"%1\": ошибка ввода-вывода");
    const QString reason = QStringLiteral("ошибка ввода-вывода");
    QTest::newRow("bytes, input/output") << Save::AtOnce << EIO << writing;
    QTest::newRow("point file, input/output") << Save::PointFile << EIO << writing;
    QTest::newRow("moved, input/output") << Save::Move << EIO << reason;
    QTest::newRow("moved across disks, input/output") << Save::MoveAcrossDisks << EIO << reason;
    QTest::newRow("placed, input/output") << Save::Place << EIO << reason;
    QTest::newRow("renamed, input/output") << Save::Rename << EIO << reason;
    // `EINVAL` stands for a disk that cannot sync folders at all. An empty failure means the save
    // must succeed.
    QTest::newRow("bytes, no folder syncs on the disk") << Save::AtOnce << EINVAL << QString();
    QTest::newRow("moved, no folder syncs on the disk") << Save::Move << EINVAL << QString();
    QTest::newRow("placed, no folder syncs on the disk") << Save::Place << EINVAL << QString();
    QTest::newRow("renamed, no folder syncs on the disk") << Save::Rename << EINVAL << QString();
}

// A folder that does not keep the file's new name fails the save with the reason; a disk that
// syncs no folder at all fails none.
void TestRefusedWrites::refusedFolderSync()
{
    QFETCH(Save, save);
    QFETCH(int, syncError);
    QFETCH(QString, failure);
    QTemporaryDir folder;
    const QString target = folder.filePath("target.txt");
    QVERIFY(prepareFolder(save, 180, folder.path()));
    // Placing needs the target absent, as in `folderIsSyncedAfterNaming`.
    QVERIFY(save != Save::Place || QFile::remove(target));
    CSaveOutcome outcome;
    {
        const CFailingFolderSync sync(syncError, folder.path());
        outcome = runSave(save, 180, folder.path());
    }
    if (failure.isEmpty()) {
        QVERIFY2(outcome.saved, qPrintable(outcome.error));
        return;
    }
    QVERIFY(!outcome.saved);
    // `failure` is a local copy from `QFETCH`, so replacing `%1` in it changes only this row's
    // expectation.
    QCOMPARE(outcome.error, failure.replace(QStringLiteral("%1"), QDir::toNativeSeparators(target)));
}

QTEST_MAIN(TestRefusedWrites)
#include "test_refusedwrites.moc"
