#include "createdatabase.h"

#include "codetablesaxes.h"
#include "codetablesmapproj.h"
#include "codetablestypes.h"
#include "databaseerror.h"
#include "failure.h"
#include "fileerror.h"
#include "filenames.h"
#include "novalue.h"
#include "savefile.h"
#include "schema.h"
#include "sqlfunctions.h"
#include "tablecatalogue.h"
#include "workfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QSysInfo>
#include <QVariantList>

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The application identifier in the header of a database still being built.
constexpr quint32 workMark = 0x4E455744;

// The fixed rows of one code table: every code from 0 to bound that check keeps and whose
// row (its first value being the name) has a name.
struct CFixedRows {
    int table;
    int bound;
    std::function<int(int)> check;
    QStringList columns;
    std::function<QVariantList(int)> row;
};

// Empty texts are stored as empty texts, not as NULL.
QVariant text(const std::string& value)
{
    return value.empty() ? QVariant(QStringLiteral("")) : QVariant(QString::fromStdString(value));
}

// The local date and time in the English form of Qt::TextDate, whatever the desktop language.
QString creationDateText()
{
    return QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

QVariant codeOrNull(int code, int none)
{
    return code == none ? QVariant() : QVariant(code);
}

QVariantList mapProjTypeRow(int code)
{
    MapProjTypeAxes axes;
    mapProjTypeAxes(code, axes);
    return {text(mapProjTypeName(code)),
            text(mapProjTypeDescription(code)),
            text(mapProjTypeShortName(code)),
            text(axes.coord1Abbr),
            text(axes.coord2Abbr),
            text(axes.coord1Desc),
            text(axes.coord2Desc),
            axes.coord1Sign,
            axes.coord2Sign,
            axes.swapCoords,
            codeOrNull(mapProjTypeEpsgCode(code), 0),
            codeOrNull(mapProjTypeMapInfoCode(code), NoValue)};
}

QVector<CFixedRows> fixedRowTables()
{
    return {
        {TableAngleFormat, 99, [](int c) { return checkAngleFormatCode(c, 0); },
         {"name", "description", "short_name", "epsg"},
         [](int c) -> QVariantList {
             return {text(angleFormatName(c)), text(angleFormatHint(c)),
                     text(angleFormatShortName(c)), codeOrNull(angleFormatEpsgCode(c), 0)};
         }},
        {TableDatumShiftType, 5, checkDatumShiftTypeCode, {"name", "description", "epsg"},
         [](int c) -> QVariantList {
             return {text(datumShiftTypeName(c)), text(datumShiftTypeDescription(c)),
                     codeOrNull(datumShiftTypeEpsgCode(c), 0)};
         }},
        {TableTransformType, 999, checkTransformTypeCode, {"name", "description"},
         [](int c) -> QVariantList {
             return {text(transformTypeName(c)), text(transformTypeDescription(c))};
         }},
        {TableTransformParam, 999, checkTransformParamCode, {"name", "description", "short_name"},
         [](int c) -> QVariantList {
             return {text(transformParamName(c)), text(transformParamDescription(c)),
                     text(transformParamShortName(c))};
         }},
        {TableMapProjType, 9999, checkMapProjTypeCode,
         {"name", "description", "short_name", "coord1_abbr", "coord2_abbr", "coord1_desc",
          "coord2_desc", "coord1_sign", "coord2_sign", "swap_coords", "epsg", "mapinfo"},
         mapProjTypeRow},
        {TableMapProjParam, 999, checkProjParamCode,
         {"name", "description", "short_name", "epsg", "wkt"},
         [](int c) -> QVariantList {
             return {text(projParamName(c)), text(projParamDescription(c)),
                     text(projParamShortName(c)), codeOrNull(projParamEpsgCode(c), 0),
                     text(projParamWktName(c))};
         }},
        {TableCoordSysType, 6, checkCoordSysTypeCode, {"name", "description"},
         [](int c) -> QVariantList {
             return {text(coordSysTypeName(c)), text(coordSysTypeDescription(c))};
         }},
    };
}

class CDatabaseBuilder
{
public:
    CDatabaseBuilder(QSqlDatabase database, QString* error)
        : m_database(database)
        , m_error(error)
    {
    }

    bool build(const QString& name, const QString& description)
    {
        if (!m_database.transaction())
            return fail(QString("Не удалось начать транзакцию: %1")
                            .arg(databaseErrorText(m_database)));
        if (!exec(QString("PRAGMA application_id=%1;").arg(workMark)) || !createTables()
            || !insertVersionRow(name, description)) {
            m_database.rollback();
            return false;
        }
        if (!m_database.commit()) {
            const QString reason = databaseErrorText(m_database);
            m_database.rollback();
            return fail(QString("Не удалось сохранить базу данных: %1").arg(reason));
        }
        return true;
    }

private:
    bool createTables()
    {
        const QVector<CFixedRows> fixedRows = fixedRowTables();
        for (const CTableSchema& table : databaseSchema()) {
            if (!exec(createTableStatement(table)))
                return false;
            for (const CFixedRows& rows : fixedRows) {
                if (rows.table == table.table && !insertFixedRows(rows))
                    return false;
            }
        }
        return true;
    }

    bool insertFixedRows(const CFixedRows& rows)
    {
        QStringList placeholders;
        for (int i = 0; i <= rows.columns.size(); ++i)
            placeholders.append(QStringLiteral("?"));
        const QString statement = QString("INSERT INTO %1 (code,%2) VALUES(%3);")
                                      .arg(tableName(rows.table), rows.columns.join(QLatin1Char(',')),
                                           placeholders.join(QLatin1Char(',')));
        for (int code = 0; code <= rows.bound; ++code) {
            if (rows.check(code) == 0)
                continue;
            QVariantList values = rows.row(code);
            if (values.first().toString().isEmpty())
                continue;
            values.prepend(code);
            if (!exec(statement, values))
                return false;
        }
        return true;
    }

    bool insertVersionRow(const QString& name, const QString& description)
    {
        return exec(QString("INSERT INTO %1 (database_version,name,description,software_version,"
                            " creation_date,language,readonly) VALUES(?,?,?,?,?,?,?);")
                        .arg(tableName(TableMaintenance)),
                    {1, name, description, QCoreApplication::applicationVersion(),
                     creationDateText(), QStringLiteral("RU"), 0});
    }

    bool exec(const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query(m_database);
        if (execQuery(query, statement, values))
            return true;
        return fail(QString("Не удалось записать базу данных: %1").arg(databaseErrorText(query)));
    }

    bool fail(const QString& reason) { return failWith(m_error, reason); }

    QSqlDatabase m_database;
    QString* m_error;
};

// The form of the name of a database being built, whatever its target; its journal beside it.
const QString workFilePrefix = QStringLiteral(".new-database-");
const QString journalSuffix = QStringLiteral("-journal");
const int headerSize = 100;
const int applicationIdOffset = 68;

// A file of the creation's: empty as it is made, or a database whose header carries the work's
// mark. The first page, which holds it, is the first that SQLite writes.
bool isWorkDatabase(int handle)
{
    struct stat status {};
    if (::fstat(handle, &status) != 0)
        return false;
    if (status.st_size == 0)
        return true;
    char header[headerSize];
    return ::pread(handle, header, headerSize, 0) == headerSize && std::memcmp(header, "SQLite format 3", 16) == 0
        && qFromBigEndian<quint32>(header + applicationIdOffset) == workMark;
}

CWorkKind workDatabaseKind()
{
    CWorkKind kind;
    kind.kind = CWorkKind::File;
    kind.prefix = workFilePrefix;
    kind.companionSuffixes = QStringList{journalSuffix};
    kind.isMarked = isWorkDatabase;
    return kind;
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A work entry of the creation beside the target; its refusal says that no database was made.
bool createWorkEntry(CWorkEntry& entry, const QString& target, QString* error)
{
    QString reason;
    if (entry.create(QFileInfo(target).absolutePath(), &reason))
        return true;
    return failWith(error, reason + QStringLiteral(". База данных не создана"));
}

// Makes the file in which the database is built, beside the target, readable by all.
bool createWorkFile(CWorkEntry& file, const QString& target, QString* error)
{
    if (!createWorkEntry(file, target, error))
        return false;
    QFile::setPermissions(file.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther);
    return true;
}

QString newConnectionName()
{
    static int serial = 0;
    return QString("createDatabase_%1").arg(++serial);
}

// Runs the work on a connection of its own to the database file; false with the reason when it
// cannot be opened or the work fails.
bool onConnection(const QString& path, QString* error, const std::function<bool(QSqlDatabase&)>& work)
{
    const QString connection = newConnectionName();
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        database.setUserName(QStringLiteral("VELMORAN"));
        database.setHostName(QSysInfo::machineHostName());
        database.setPassword(QStringLiteral("BRISKOLT"));
        if (database.open()) {
            done = work(database);
            database.close();
        } else {
            failWith(error, QString("Не удалось открыть базу данных \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), databaseErrorText(database)));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
}

bool buildDatabase(const QString& path, const QString& name, const QString& description, QString* error)
{
    return onConnection(path, error, [&](QSqlDatabase& database) {
        return CDatabaseBuilder(database, error).build(name, description);
    });
}

// The placed database carries the work's mark no more. It is written through the file's own
// handle, so that nothing is made at the target, whatever lies there by now. A database whose mark
// stays is whole all the same, so a failure here is not the creation's.
void clearWorkMark(int handle)
{
    const char cleared[sizeof workMark] = {};
    if (::pwrite(handle, cleared, sizeof cleared, applicationIdOffset) == ssize_t(sizeof cleared))
        syncToDisk(handle);
}

// The placed database stays where it is, the creation's own file no more.
void settle(CWorkEntry& file)
{
    file.keep();
    clearWorkMark(file.handle());
}

// True when the target may be written: it does not exist or is an empty file.
bool targetIsFree(const QFileInfo& target)
{
    return !target.exists() || (target.isFile() && !target.isSymLink() && target.size() == 0);
}

QString targetTakenText(const QString& target)
{
    return QString("Файл \"%1\" уже существует и не пуст").arg(nativePath(target));
}

// A handle, closed when the object goes.
class CHandle
{
public:
    explicit CHandle(int handle)
        : m_handle(handle)
    {
    }
    ~CHandle()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    int get() const { return m_handle; }

private:
    int m_handle;
};

bool isEmptyFile(int handle)
{
    struct stat status {};
    return ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}

bool hasEntry(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Renames the file to the path as placeFile does; true once the file has left its name, even when
// the folder's sync failed after.
bool renamedAway(const QString& from, const QString& to)
{
    return placeFile(from, to) || !hasEntry(from);
}

QString keptAsideText(const QString& target, const QString& kept)
{
    return targetTakenText(target)
         + QString("; файл, бывший на его месте, сохранен под именем \"%1\"").arg(nativePath(kept));
}

// Puts the file moved aside back at the target. Where another file has taken the target meanwhile,
// the moved one gets a free visible name beside it, which no clean-up removes; only when that
// fails too, it keeps its work name. The creation is refused, naming where the file is.
bool putBack(CWorkEntry& aside, const QString& target, QString* error)
{
    if (renamedAway(aside.path(), target))
        return failWith(error, targetTakenText(target));
    const QString folder = QFileInfo(target).absolutePath();
    const QString kept = QDir(folder).filePath(uniqueFileName(folder, QFileInfo(target).fileName()));
    if (renamedAway(aside.path(), kept))
        return failWith(error, keptAsideText(target, kept));
    aside.keep();
    return failWith(error, keptAsideText(target, aside.path()));
}

// The target that was to be moved aside could not be opened: gone, as another creation moved it
// aside first, a link, or refused.
bool unopenedTarget(const QString& target, int systemError, QString* error)
{
    if (systemError == ENOENT)
        return true;
    if (systemError == ELOOP)
        return failWith(error, targetTakenText(target));
    const QString reason = fileErrorText(systemError, QFileDevice::OpenError, target, FileRead);
    return failWith(error, QString("Не удалось открыть файл \"%1\": %2").arg(nativePath(target), reason));
}

// Moves the empty file at the target aside, under a new work file's name, so that only a database
// that takes the free name is placed. What was moved must be the very file looked at, still
// empty; anything else is put back and the creation refused.
bool moveEmptyTargetAside(const QString& target, QString* error)
{
    const QByteArray targetName = QFile::encodeName(target);
    const CHandle looked(::open(targetName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (looked.get() < 0)
        return unopenedTarget(target, errno, error);
    if (!isEmptyFile(looked.get()))
        return failWith(error, targetTakenText(target));
    CWorkEntry aside(workDatabaseKind());
    if (!createWorkEntry(aside, target, error))
        return false;
    // Another creation may have moved it aside first.
    if (::rename(targetName.constData(), QFile::encodeName(aside.path()).constData()) != 0)
        return errno == ENOENT || failWith(error, writeFailureText(target, fileErrorText(target, FileWrite)));
    if (stillNames(AT_FDCWD, QFile::encodeName(aside.path()), looked.get()) && isEmptyFile(looked.get()))
        return true;
    return putBack(aside, target, error);
}

bool isPlaced(const CWorkEntry& file, const QString& target)
{
    return stillNames(AT_FDCWD, QFile::encodeName(target), file.handle());
}

// The built file has the target's name though its placing failed: the folder's sync did. It stays
// there as the new database, and the refusal says so with the disk's reason.
bool keepUnconfirmed(CWorkEntry& file, const QString& target, const QString& reason, QString* error)
{
    settle(file);
    return failWith(error, QString("Файл базы данных \"%1\" записан, но диск не подтвердил сохранение его имени: %2")
                               .arg(nativePath(target), reason));
}

// Renames the built file to the target while nothing is there, or, when it may, while an empty
// file is there that this creation moves aside; a file that is no longer free is left as it is. A
// built file that has the name though the folder's sync failed stays there.
bool moveIntoPlace(CWorkEntry& file, const QString& target, bool mayMoveEmptyAside, QString* error)
{
    QString reason;
    if (placeFile(file.path(), target, &reason))
        return true;
    if (isPlaced(file, target))
        return keepUnconfirmed(file, target, reason, error);
    const QFileInfo there(target);
    if (!there.exists())
        return failWith(error, writeFailureText(target, reason));
    if (!mayMoveEmptyAside || !targetIsFree(there))
        return failWith(error, targetTakenText(target));
    return moveEmptyTargetAside(target, error) && moveIntoPlace(file, target, false, error);
}

} // namespace

bool createDatabase(const QString& fileName, const QString& name, const QString& description,
                    QString* error)
{
    if (fileName.isEmpty())
        return failWith(error, QString("Не задано имя файла базы данных"));
    const QFileInfo target(fileName);
    if (!targetIsFree(target))
        return failWith(error, targetTakenText(target.absoluteFilePath()));
    CWorkEntry file(workDatabaseKind());
    if (!createWorkFile(file, target.absoluteFilePath(), error)
        || !buildDatabase(file.path(), name, description, error)
        || !moveIntoPlace(file, target.absoluteFilePath(), true, error))
        return false;
    settle(file);
    return true;
}
