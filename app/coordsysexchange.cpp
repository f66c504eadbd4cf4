/*
 * Moves coordinate systems between the open database and a folder of XML files. An export writes
 * each stored system to its own file. An import reads every .xml file of a folder, each of which
 * may hold several systems, and stores them. Both passes call the progress callback before each
 * item and stop when it returns false. Each pass fills a counts record that includes its failures
 * as lines. The two menu commands ask for the folder, starting from the one kept under a shared
 * settings key, run the pass, and show the counts with at most ten failure lines.
 */
#include "coordsysexchange.h"

#include "browser/prompt.h"

#include "database/databaseerror.h"
#include "database/filenames.h"
#include "database/novalue.h"
#include "database/sqlfunctions.h"
#include "database/tablecatalogue.h"
#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"
#include "records/detailsdocument.h"
#include "records/storagereadcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// The same element name is used to write a system and to find one, so the files this export writes
// are the ones this import reads.
const QString coordSysTag = QStringLiteral("coordsys");
// Export and import share this key, so either command opens in the last folder that either one
// used successfully.
const QString lastFolderKey = QStringLiteral("/Settings/LastExpImpPath");
// The keys of every stored system; false, with the database's reason, when they cannot be listed.
bool storedCoordSysKeys(QVector<int>& keys, QString& error)
{
    QSqlQuery query;
    // Only the key column is read here; each system is then read whole, one at a time, by its key.
    const QString statement = QStringLiteral("SELECT %1 FROM %2;").arg(keyColumnName(TableCoordSys), tableName(TableCoordSys));
    if (!execQuery(query, statement)) {
        error = databaseErrorText(query);
        return false;
    }
    // Keys are appended to what the vector already holds; the caller passes it empty.
    while (query.next())
        keys.append(query.value(0).toInt());
    return true;
}

// A file that cannot be read, is not XML or holds no coordinate system is an error with its
// reason, as is a system that does not read valid or cannot be stored.
void importFile(const QString& path, CCoordSysImportCounts& counts)
{
    QList<QDomElement> elements;
    QString fileError;
    const bool read = readDetailsElements(path, coordSysTag, elements, &fileError);
    // A file that reads but holds no matching element gets its own reason here, so the next branch
    // counts it as one error, like an unreadable file.
    if (read && elements.isEmpty())
        fileError = QStringLiteral("в файле нет системы координат (элемент «%1»)").arg(coordSysTag);
    if (!read || elements.isEmpty()) {
        ++counts.errors;
        counts.failures.append(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), fileError));
        return;
    }
    // One system that fails does not stop the rest of the file, and every element counts once in
    // found.
    for (const QDomElement& element : elements) {
        ++counts.found;
        CCoordSysDetails system;
        bool foundExisting = false;
        QString reason;
        // The insert is tried only when the element reads; a failed read gives NoValue with the
        // reading's reason. A valid key with foundExisting set means the system was already
        // stored, so it counts only as found.
        const int key = system.readXml(element, reason) ? insertCoordSysDetails(system, false, &foundExisting, &reason)
                                                        : int(NoValue);
        if (key == NoValue) {
            ++counts.errors;
            counts.failures.append(QStringLiteral("%1: «%2»: %3").arg(QFileInfo(path).fileName(), system.name, reason));
        } else if (!foundExisting)
            ++counts.imported;
    }
}

// Writes the file of the stored system; false with a line that names the system and says why
// it does not read or why its file was not written.
bool exportSystem(int key, const QString& folder, QString& failure)
{
    CCoordSysDetails system;
    const CStorageReadCheck check;
    QString reason;
    // When the read fails, the storage read check gives the reason for the system as the read left
    // it; otherwise the reason is the one the writer gave.
    if (!readCoordSysDetails(key, system))
        reason = check.reason(system);
    else if (writeCoordSysFile(QDir(folder).filePath(coordSysFileName(folder, system.name)), system, &reason))
        return true;
    failure = QStringLiteral("«%1»: %2").arg(system.name, reason);
    return false;
}

// Longer lists of failures are cut, so that the message still fits on the screen.
constexpr int shownFailures = 10;

// The folder of an export or import; empty when no database is open or the user cancels.
QString askFolder(QWidget* window, QSettings& settings, const QString& title)
{
    if (!requireOpenDatabase(window))
        return QString();
    // The folder dialog starts from the folder remembered under the shared key, or from an empty
    // path when none is stored yet.
    return prompt().getExistingDirectory(window, title, settings.value(lastFolderKey, QString()).toString());
}

} // namespace

QString failuresText(const QString& heading, const QStringList& failures)
{
    if (failures.isEmpty())
        return QString();
    // Only the first shownFailures lines are listed: with 13 failures, 10 lines follow the
    // heading, then "... и ещё 3".
    QString text = QStringLiteral("\n\n%1:\n").arg(heading) + failures.mid(0, shownFailures).join(QLatin1Char('\n'));
    if (failures.size() > shownFailures)
        text += QStringLiteral("\n... и ещё %1").arg(failures.size() - shownFailures);
    return text;
}

QString listErrorText(const CCoordSysExportCounts& counts)
{
    if (counts.listError.isEmpty())
        return QString();
    return QStringLiteral("\n\nСистемы координат не прочитаны: %1").arg(counts.listError);
}

QString coordSysFileName(const QString& folder, const QString& systemName)
{
    // The name is made unique against the folder before writing, so two systems whose names give
    // the same base name end up in two files.
    return uniqueFileName(folder, fileBaseName(systemName) + QStringLiteral(".xml"));
}

bool writeCoordSysFile(const QString& path, const CCoordSysDetails& system, QString* error)
{
    return writeDetailsDocument(path, system, coordSysTag, error);
}

CCoordSysExportCounts exportCoordSystems(const QString& folder, const CPassProgress& progress)
{
    CCoordSysExportCounts counts;
    // The total comes from the table's row count, apart from the key list, so it is reported even
    // when listing fails and handled stays 0.
    counts.rows = rowCount(TableCoordSys);
    QVector<int> keys;
    if (!storedCoordSysKeys(keys, counts.listError))
        return counts;
    for (const int key : keys) {
        // Progress is reported before each system with the count handled so far. A cancel leaves
        // the rest unhandled, so they count neither as exported nor as errors.
        if (!progress(counts.handled, keys.size())) {
            counts.cancelled = true;
            break;
        }
        ++counts.handled;
        QString reason;
        if (exportSystem(key, folder, reason))
            ++counts.exported;
        else
            counts.failures.append(reason);
    }
    // The final call reports the full count as done, also after a cancel.
    progress(keys.size(), keys.size());
    return counts;
}

CCoordSysImportCounts importCoordSystems(const QString& folder, const CPassProgress& progress)
{
    CCoordSysImportCounts counts;
    const QDir directory(folder);
    // Only plain files matching *.xml are taken, in the order the directory gives them.
    const QStringList names = directory.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::NoSort);
    counts.files = names.size();
    for (int index = 0; index < names.size(); ++index) {
        // A cancel takes effect between files; a file already started is finished.
        if (!progress(index, names.size())) {
            counts.cancelled = true;
            break;
        }
        // A failing file adds to the counts, and the pass goes on with the next file.
        importFile(directory.filePath(names.at(index)), counts);
    }
    progress(names.size(), names.size());
    return counts;
}

void exportCoordSystemsToFolder(QWidget* window, QSettings& settings)
{
    const QString title = QStringLiteral("Экспорт систем координат");
    const QString folder = askFolder(window, settings, title);
    if (folder.isEmpty())
        return;
    const CCoordSysExportCounts counts = exportCoordSystems(folder, dialogProgress(window, title));
    // The folder is remembered only when at least one file was written.
    if (counts.exported > 0)
        settings.setValue(lastFolderKey, folder);
    prompt().information(nullptr, title,
                         QStringLiteral("Всего систем координат:\t%1\nУспешно экспортировано:\t%2\nОшибок экспорта:\t\t%3")
                             .arg(counts.rows)
                             .arg(counts.exported)
                             .arg(counts.handled - counts.exported)
                             + listErrorText(counts)
                             + failuresText(QStringLiteral("Ошибки экспорта"), counts.failures));
}

void importCoordSystemsFromFolder(QWidget* window, QSettings& settings)
{
    const QString title = QStringLiteral("Импорт систем координат");
    const QString folder = askFolder(window, settings, title);
    if (folder.isEmpty())
        return;
    const CCoordSysImportCounts counts = importCoordSystems(folder, dialogProgress(window, title));
    // A folder whose systems were all already stored, or all failed, is not remembered.
    if (counts.imported > 0)
        settings.setValue(lastFolderKey, folder);
    prompt().information(nullptr, title,
                         QStringLiteral("Всего файлов в папке:\t%1\nНайдено систем координат:\t%2"
                                        "\nУспешно импортировано:\t%3\nОшибок импорта:\t\t%4")
                             .arg(counts.files)
                             .arg(counts.found)
                             .arg(counts.imported)
                             .arg(counts.errors)
                             + failuresText(QStringLiteral("Ошибки импорта"), counts.failures));
}
