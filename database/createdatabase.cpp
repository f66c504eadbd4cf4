/*
 * Builds a new definitions database in a work file beside the target and then moves it onto the
 * target. createDatabase checks that the target is free, makes the work file, builds the database
 * in it and places it, and each step runs only if the one before it succeeded. Building opens an
 * SQLite connection under a fresh name. CDatabaseBuilder then does all its writes in one
 * transaction: it stamps the header with the work's mark, creates each schema table, fills the
 * code tables from fixedRowTables and adds the version row. Any failure rolls the transaction back
 * and leaves the reason in error.
 */
#include "createdatabase.h"

#include "codetablesaxes.h"
#include "codetablesmapproj.h"
#include "codetablestypes.h"
#include "databaseerror.h"
#include "databaseplacement.h"
#include "failure.h"
#include "novalue.h"
#include "schema.h"
#include "sqlfunctions.h"
#include "tablecatalogue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QSysInfo>
#include <QVariantList>

#include <functional>
#include <string>

namespace {

// The fixed rows of one code table: every code from 0 to bound that check keeps and whose
// row (its first value being the name) has a name.
struct CFixedRows {
    // The table's identifier, matched in createTables against each schema table's identifier.
    int table;
    // The highest code tried; every code from 0 up to and including bound is passed to check.
    int bound;
    // A result of zero rejects the code; any other result keeps it.
    std::function<int(int)> check;
    // The column names that follow code in the statement, in the order that row returns its
    // values.
    QStringList columns;
    // The values for one code, one per column; an empty first value, the name, makes the code
    // skipped.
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

// Gives NULL when the code equals its source's value for "none", so an absent code is stored as
// NULL rather than as a number: an EPSG code of 0 or a MapInfo code of NoValue, for example.
QVariant codeOrNull(int code, int none)
{
    return code == none ? QVariant() : QVariant(code);
}

QVariantList mapProjTypeRow(int code)
{
    // Filled by mapProjTypeAxes before its fields are read into the row.
    MapProjTypeAxes axes;
    mapProjTypeAxes(code, axes);
    // Twelve values, in the order of the twelve columns listed for TableMapProjType.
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
    // Each entry pairs a code table with the codes to try, its check, its columns and its row; the
    // bounds differ by table, for example 5 for datum shift types and 9999 for projection types.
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
    // error may be null, as createDatabase allows.
    CDatabaseBuilder(QSqlDatabase database, QString* error)
        : m_database(database)
        , m_error(error)
    {
    }

    bool build(const QString& name, const QString& description)
    {
        // All writes go into one transaction, so a failure leaves no partial schema or rows.
        if (!m_database.transaction())
            return fail(QString("Не удалось начать транзакцию: %1")
                            .arg(databaseErrorText(m_database)));
        // application_id is set first so that the header carries the work's mark that
        // isWorkDatabase looks for while the file is a work file; placeDatabase clears it once the
        // file is placed.
        if (!exec(QString("PRAGMA application_id=%1;").arg(workMark)) || !createTables()
            || !insertVersionRow(name, description)) {
            // exec or fail has already put the reason in error.
            m_database.rollback();
            return false;
        }
        if (!m_database.commit()) {
            // The reason is read before the rollback, because the rollback would replace the
            // connection's last error.
            const QString reason = databaseErrorText(m_database);
            m_database.rollback();
            return fail(QString("Не удалось сохранить базу данных: %1").arg(reason));
        }
        return true;
    }

private:
    bool createTables()
    {
        // Built once for all schema tables rather than once for each.
        const QVector<CFixedRows> fixedRows = fixedRowTables();
        for (const CTableSchema& table : databaseSchema()) {
            if (!exec(createTableStatement(table)))
                return false;
            // A table's fixed rows go in right after its CREATE statement; a table with no entry
            // gets no rows.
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
        // One placeholder more than there are columns, for the code: four columns give five
        // question marks.
        for (int i = 0; i <= rows.columns.size(); ++i)
            placeholders.append(QStringLiteral("?"));
        const QString statement = QString("INSERT INTO %1 (code,%2) VALUES(%3);")
                                      .arg(tableName(rows.table), rows.columns.join(QLatin1Char(',')),
                                           placeholders.join(QLatin1Char(',')));
        for (int code = 0; code <= rows.bound; ++code) {
            if (rows.check(code) == 0)
                continue;
            QVariantList values = rows.row(code);
            // A code that the check keeps but whose name is empty is still skipped.
            if (values.first().toString().isEmpty())
                continue;
            // The code goes first, to match the leading code column of the statement.
            values.prepend(code);
            if (!exec(statement, values))
                return false;
        }
        return true;
    }

    bool insertVersionRow(const QString& name, const QString& description)
    {
        // Writes one row: database version 1, the caller's name and description, the application's
        // version, the creation date, language RU and readonly 0.
        return exec(QString("INSERT INTO %1 (database_version,name,description,software_version,"
                            " creation_date,language,readonly) VALUES(?,?,?,?,?,?,?);")
                        .arg(tableName(TableMaintenance)),
                    {1, name, description, QCoreApplication::applicationVersion(),
                     creationDateText(), QStringLiteral("RU"), 0});
    }

    bool exec(const QString& statement, const QVariantList& values = {})
    {
        // A fresh query for each statement, so the error read on failure belongs to this
        // statement.
        QSqlQuery query(m_database);
        if (execQuery(query, statement, values))
            return true;
        return fail(QString("Не удалось записать базу данных: %1").arg(databaseErrorText(query)));
    }

    // Hands the reason to failWith, whose result each caller returns as its own failure.
    bool fail(const QString& reason) { return failWith(m_error, reason); }

    QSqlDatabase m_database;
    QString* m_error;
};

QString newConnectionName()
{
    // Counts up on each call, so each creation gets its own connection name: createDatabase_1,
    // then createDatabase_2, and so on.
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
        // This QSqlDatabase lives in an inner scope so that no copy of the connection is left when
        // removeDatabase runs.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        database.setUserName(QStringLiteral("VELMORAN"));
        database.setHostName(QSysInfo::machineHostName());
        database.setPassword(QStringLiteral("BRISKOLT"));
        // done stays false when the open fails, and the reason goes to error instead.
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
        // The builder uses the connection only inside the work, which runs while the connection is
        // open.
        return CDatabaseBuilder(database, error).build(name, description);
    });
}

} // namespace

bool createDatabase(const QString& fileName, const QString& name, const QString& description,
                    QString* error)
{
    // An empty name is refused before any file is looked at.
    if (fileName.isEmpty())
        return failWith(error, QString("Не задано имя файла базы данных"));
    const QFileInfo target(fileName);
    // Checked before any work file is made, so a taken target is refused without touching the
    // folder; moveIntoPlace checks again while placing, because the target can change in the
    // meantime.
    if (!targetIsFree(target))
        return failWith(error, targetTakenText(target.absoluteFilePath()));
    // The entry is of the database work kind, so its name has the work prefix and its journal is
    // counted with it.
    CWorkEntry file(workDatabaseKind());
    // The work file is made beside the absolute target and built at its own path, and only then
    // moved onto the target.
    return createWorkFile(file, target.absoluteFilePath(), error)
        && buildDatabase(file.path(), name, description, error)
        && placeDatabase(file, target.absoluteFilePath(), error);
}
