/*
 * Builds the shipped data folder. It writes an empty geoid registry when none exists, and a
 * definitions database filled from a WKT list, with a stamp file holding the database's SHA-256.
 * The database is made as a .new file, filled in one transaction and then moved over the real
 * name, so a failure leaves no half-made file under that name. The stamp lets a rebuild tell a
 * database still as it was made, which is replaced, from one changed since, which is left alone.
 */
#include "shippeddata.h"

#include "database/createdatabase.h"
#include "database/databaseerror.h"
#include "database/failure.h"
#include "database/novalue.h"
#include "database/savefile.h"
#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

const char* const shippedDatabaseName = "definitions.db";

namespace {

const QByteArray emptyRegistry = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data>\n  <Geoids/>\n</Data>\n";

// A WKT text, optionally followed by a tab and the system's description.
bool storeWkt(const QString& line, QString* reason)
{
    // With no tab, indexOf gives -1 and left(-1) is the whole line, so the whole line is WKT and
    // no description is set.
    const int tab = line.indexOf(QLatin1Char('\t'));
    CCoordSysDetails system;
    if (!system.fromWktText(line.left(tab).trimmed(), reason))
        return false;
    if (tab >= 0)
        system.description = line.mid(tab + 1).trimmed();
    // NoValue from the insert means the system was refused, with the reason filled in.
    return insertCoordSysDetails(system, false, nullptr, reason) != NoValue;
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An unreadable file gives an empty result rather than a hash.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    // Trimmed so that a stamp ending in a newline still compares equal to the hex hash.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Fills the new database file on the default connection, in one transaction.
bool fillDatabase(const QString& path, const QString& wktFile, QString* error)
{
    // Queries made without a named connection run on the default connection, so the file is opened
    // there; whatever was open on it is closed first.
    QSqlDatabase database = QSqlDatabase::contains()
                                ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
                                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.close();
    database.setDatabaseName(path);
    if (!database.open())
        return failWith(error, QStringLiteral("Не удалось открыть базу данных: ") + path);
    // A single refused line rolls back every system stored before it.
    database.transaction();
    bool filled = importWktFile(wktFile, nullptr, error);
    if (filled && !database.commit())
        filled = failWith(error, QStringLiteral("Ошибка записи в базу данных: ") + databaseErrorText(database));
    if (!filled)
        database.rollback();
    // Closed in every case, so that the file can be moved or removed afterwards.
    database.close();
    return filled;
}

bool makeDatabase(const QString& wktFile, const QString& path, QString* error)
{
    const QString newPath = path + QStringLiteral(".new");
    // A .new file left by an earlier run is removed before a fresh one is created.
    QFile::remove(newPath);
    QString reason;
    const QString description = QStringLiteral(
        "Общие системы координат: WGS 84, UTM, Пулково 1942 и 1995 с зонами Гаусса-Крюгера, ГСК-2011, ПЗ-90.11");
    if (!createDatabase(newPath, QStringLiteral("Основная"), description, &reason))
        return failWith(error, reason);
    if (!fillDatabase(newPath, wktFile, error)) {
        QFile::remove(newPath);
        return false;
    }
    // Only a fully filled database replaces the old file: definitions.db.new is moved to
    // definitions.db.
    if (moveFile(newPath, path, &reason))
        return true;
    QFile::remove(newPath);
    return failWith(error, writeFailureText(path, reason));
}

} // namespace

bool importWktFile(const QString& wktFile, int* stored, QString* error)
{
    QFile file(wktFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return failWith(error, QStringLiteral("Не удалось прочитать файл ") + wktFile);
    int count = 0;
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Lines are trimmed first, so blank lines and lines whose first non-space character is #
        // are skipped.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Every line read is counted, skipped ones included, so the number in a message is the
        // line's place in the file.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString reason;
        if (!storeWkt(line, &reason))
            return failWith(error, QStringLiteral("%1, строка %2: система координат не сохранена:\n%3")
                                   .arg(wktFile)
                                   .arg(lineNumber)
                                   .arg(reason));
        ++count;
    }
    // The count is given only on success, and only when stored is not null.
    if (stored)
        *stored = count;
    return true;
}

bool makeDataFolder(const QString& wktFile, const QString& folder, const QString& stampFile, QString* message)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return failWith(message, QStringLiteral("Не удалось создать папку ") + folder);
    const QString registryPath = QDir(folder).filePath(QStringLiteral("data.xml"));
    // An existing registry is never overwritten, so geoids already registered stay.
    if (!QFileInfo::exists(registryPath) && !writeFileBytes(registryPath, emptyRegistry, message))
        return false;
    const QString databasePath = QDir(folder).filePath(QString::fromLatin1(shippedDatabaseName));
    // A database whose hash differs from the stamp has changed since it was made and is kept. The
    // message is set but the result is true, so the build goes on.
    if (QFileInfo::exists(databasePath) && fileHash(databasePath) != readSmallFile(stampFile)) {
        if (message)
            *message = QStringLiteral("База данных изменена после создания и оставлена как есть: ") + databasePath;
        return true;
    }
    if (!makeDatabase(wktFile, databasePath, message))
        return false;
    // The stamp is written from the new file's hash, so the next run sees this database as
    // unchanged.
    return writeFileBytes(stampFile, fileHash(databasePath), message);
}
