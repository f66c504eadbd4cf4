// The record commands of the selector: details, create, edit, duplicate, delete, and the
// export and import of one record.
#include "dialogdatabaseselector.h"

#include "browser/dialoginfoviewer.h"
#include "browser/editorregistry.h"
#include "browser/guihelpers.h"
#include "browser/prompt.h"
#include "browser/recordexchange.h"
#include "browser/recordkind.h"
#include "database/novalue.h"
#include "database/tablecatalogue.h"
#include "database/textdecoding.h"
#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"
#include "records/detailsdocument.h"
#include "records/storagereadcheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Settings key for the folder of the last export or import; the info viewer saves its XML tab
// under the same key, so all three share one folder.
const QString lastFolderKey = QStringLiteral("/Settings/LastExpImpPath");
const QString xmlFilter = QStringLiteral("XML файлы (*.xml);;Все файлы (*.*)");
const QString xmlSuffix = QStringLiteral("xml");
const QString warningTitle = QStringLiteral("Предупреждение");
const QString failedTitle = QStringLiteral("Failed!");

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The coordinate system of a WKT text; null with the reason when the text gives none.
std::shared_ptr<CCoordSysDetails> readWktSystem(const QString& text, QString& reason)
{
    auto system = std::make_shared<CCoordSysDetails>();
    try {
        if (system->fromWktText(text, &reason))
            return system;
    } catch (const std::exception& error) {
        // A throwing parse is reported like a refused one: null is returned, with the exception
        // text as the reason.
        reason = QString::fromStdString(error.what());
    }
    return nullptr;
}

bool isWktFile(const QString& path)
{
    // Only the last suffix counts, and case is ignored: "a.WKT" matches, but "a.wkt.xml" does not.
    return QFileInfo(path).suffix().compare(QStringLiteral("wkt"), Qt::CaseInsensitive) == 0;
}

// A stored kind: one the table reads and stores.
const CRecordKind* storedKind(int tableId)
{
    const CRecordKind* kind = recordKind(tableId);
    return kind && kind->insert ? kind : nullptr;
}

} // namespace

void DialogDatabaseSelector::runCommand(Command command)
{
    // The chosen command runs through guardSlot with this dialog; export is the only command given
    // a key, which is the current one.
    guardSlot(this, [this, command] {
        switch (command) {
        case Command::Details:
            return showDetails();
        case Command::Create:
            return createRecord();
        case Command::Edit:
            return editRecord();
        case Command::Duplicate:
            return duplicateRecord();
        case Command::Delete:
            return deleteRecord();
        case Command::Export:
            return exportRecord(currentCode());
        case Command::Import:
            return importRecord();
        }
    });
    // An export stamps the record whatever became of the file.
    if (command == Command::Export && currentCode() != NoValue)
        touchLastUse(m_tableId, currentCode());
}

void DialogDatabaseSelector::showDetails()
{
    const CRecordKind* kind = recordKind(m_tableId);
    const int key = currentCode();
    const std::unique_ptr<CAbstractDetails> record = kind ? kind->make() : nullptr;
    // One warning covers three cases: the table has no kind, no row is current, or the read fails.
    // The record outlives the modal viewer, which only borrows the pointer.
    if (!record || key == NoValue || !kind->read(key, *record)) {
        prompt().warning(this, warningTitle, QStringLiteral("Ошибка чтения данных"));
        return;
    }
    DialogInfoViewer::execute(record.get());
}

void DialogDatabaseSelector::createRecord()
{
    const CEditorOperations editor = EditorRegistry::get(m_tableId);
    if (!editor.create)
        return;
    // The editor returns the new record's key, or NoValue when nothing was stored; in that case
    // the list is left as it was.
    const int key = editor.create();
    if (key != NoValue)
        showStored(key);
}

void DialogDatabaseSelector::editRecord()
{
    const CEditorOperations editor = EditorRegistry::get(m_tableId);
    const int key = currentCode();
    // An editor opened without a record would save a new one.
    if (!editor.edit || key == NoValue)
        return;
    const bool saved = editor.edit(key);
    // The list is reloaded and the same key reselected even when the edit was not saved; only a
    // saved edit stamps last use.
    load();
    selectRowByCode(key);
    if (saved)
        touchLastUse(m_tableId, key);
}

void DialogDatabaseSelector::duplicateRecord()
{
    const CRecordKind* kind = storedKind(m_tableId);
    const int key = currentCode();
    const std::unique_ptr<CAbstractDetails> record = kind ? kind->make() : nullptr;
    QString reason;
    // The copy is stored under the record's name moved on to its next free "[n]" form.
    const int copy = record && key != NoValue && kind->read(key, *record) ? kind->insert(*record, true, &reason) : NoValue;
    // A failure before the insert leaves reason empty, so the warning then says only "Duplicate".
    // Each step is skipped once an earlier one fails.
    if (copy == NoValue) {
        prompt().warning(this, failedTitle, withReason(QStringLiteral("Duplicate"), reason));
        return;
    }
    showStored(copy);
}

void DialogDatabaseSelector::deleteRecord()
{
    const CEditorOperations editor = EditorRegistry::get(m_tableId);
    const int key = currentCode();
    if (!editor.erase || key == NoValue)
        return;
    if (prompt().question(nullptr, QStringLiteral("Подтверждение"), QStringLiteral("Удалить?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The neighbour is taken before the erase and reload, while the row still has neighbours: the
    // next row, else the previous one. With neither, NoValue is selected.
    const int next = nextCode();
    const int neighbour = next != NoValue ? next : previousCode();
    // A refused erase has shown the dependents itself; the record stays current.
    const bool erased = editor.erase(key);
    load();
    selectRowByCode(erased ? neighbour : key);
}

void DialogDatabaseSelector::exportRecord(int key)
{
    // Only a kind that stores records can be exported; any other returns without a message.
    const CRecordKind* kind = storedKind(m_tableId);
    if (!kind)
        return;
    const std::unique_ptr<CAbstractDetails> record = kind->make();
    const CStorageReadCheck check;
    // With no key the warning carries no reason; after a failed read the check supplies one.
    if (key == NoValue || !kind->read(key, *record)) {
        prompt().warning(this, warningTitle,
                         withReason(QStringLiteral("Ошибка при экспорте в XML"),
                                    key == NoValue ? QString() : check.reason(*record)));
        return;
    }
    // The document is built once before the file dialog, so a record that yields none is dropped
    // silently before any path is asked for.
    if (detailsDocument(*record, record->kindName()).isNull())
        return;
    const QString folder = lastExchangeFolder();
    // The proposed file name is placed in the last exchange folder when one is stored.
    const QString proposed = recordFileName(*record, xmlSuffix);
    const QString path = prompt().getSaveFileName(this, QStringLiteral("Экспорт преобразования"),
                                                  folder.isEmpty() ? proposed : QDir(folder).filePath(proposed),
                                                  xmlFilter, xmlSuffix);
    if (path.isEmpty())
        return;
    QString reason;
    if (!writeDetailsDocument(path, *record, record->kindName(), &reason)) {
        prompt().warning(this, warningTitle, withReason(QStringLiteral("Ошибка при экспорте в XML"), reason));
        return;
    }
    // The folder is remembered only after a successful write.
    rememberExchangeFolder(path);
}

void DialogDatabaseSelector::importRecord()
{
    const CRecordKind* kind = storedKind(m_tableId);
    if (!kind)
        return;
    const QString path = prompt().getOpenFileName(this, kind->importTitle, lastExchangeFolder(), xmlFilter, xmlSuffix);
    if (path.isEmpty())
        return;
    // Example: in the coordinate-system table "crs.wkt" goes to importWkt; "crs.xml", or "crs.wkt"
    // in another table, goes to importXml.
    const int key = m_tableId == TableCoordSys && isWktFile(path) ? importWkt(path) : importXml(path, *kind);
    // Only a stored key reloads the list, selects that key and stamps it.
    if (key != NoValue)
        showStored(key);
}

int DialogDatabaseSelector::importXml(const QString& path, const CRecordKind& kind)
{
    // A throwaway record gives the element tag the file is searched for.
    const QString tag = kind.make()->kindName();
    QList<QDomElement> elements;
    QString reason;
    if (!readDetailsElements(path, tag, elements, &reason)) {
        prompt().warning(this, QStringLiteral("Ошибка чтения XML"), reason);
        return NoValue;
    }
    // The folder is remembered once the file reads, even if no record from it is then stored.
    rememberExchangeFolder(path);
    // key ends as the last stored record: if elements store keys 4 and then 9, 9 is returned and
    // only 9 is selected.
    int key = NoValue;
    // matched is set by an element that fails to parse or that belongs to this table. So the
    // closing warning appears only when every element parsed and none belonged.
    bool matched = false;
    for (const QDomElement& element : elements) {
        const std::unique_ptr<CAbstractDetails> record = kind.make();
        QString fault;
        if (!record->readXml(element, fault)) {
            matched = true;
            prompt().warning(this, failedTitle, withReason(shown(path), fault));
            continue;
        }
        // Parsed records of another kind are skipped without a message.
        if (!kind.belongs(*record))
            continue;
        matched = true;
        // Inserted with the flag false, where duplicateRecord passes true; each failed insert
        // warns and the loop goes on.
        const int stored = kind.insert(*record, false, &reason);
        if (stored == NoValue)
            prompt().warning(this, failedTitle, withReason(shown(path), reason));
        else
            key = stored;
    }
    if (!matched)
        prompt().warning(this, QStringLiteral("Ошибка импорта XML"),
                         QString("В файле \"%1\" нет записи для таблицы \"%2\"").arg(shown(path), tableTitle(m_tableId)));
    return key;
}

int DialogDatabaseSelector::importWkt(const QString& path)
{
    QString text;
    QString reason;
    // A file that cannot be read warns and returns before anything is parsed or remembered.
    if (!readTextFile(path, text, &reason)) {
        prompt().warning(this, QStringLiteral("Ошибка при открытии файла"), reason);
        return NoValue;
    }
    const std::shared_ptr<CCoordSysDetails> system = readWktSystem(text, reason);
    if (!system) {
        prompt().warning(this, QStringLiteral("Ошибка импорта WKT"), withReason(shown(path), reason));
        return NoValue;
    }
    // Stored with the flag false and nullptr as the third argument; a refused insert warns with
    // its reason.
    const int key = insertCoordSysDetails(*system, false, nullptr, &reason);
    if (key == NoValue) {
        prompt().warning(this, failedTitle, withReason(shown(path), reason));
        return NoValue;
    }
    // The folder and the success box come only after the record is stored; the box shows the
    // system's name.
    rememberExchangeFolder(path);
    prompt().warning(this, QStringLiteral("Success!"), system->name);
    return key;
}

void DialogDatabaseSelector::showStored(int key)
{
    // Shared end of create, duplicate and import: reload the list, select the key, and stamp its
    // last use.
    load();
    selectRowByCode(key);
    touchLastUse(m_tableId, key);
}

QString DialogDatabaseSelector::lastExchangeFolder() const
{
    // Empty when nothing is stored yet; callers then offer the bare file name or no starting
    // folder.
    return m_settings.value(lastFolderKey, QString()).toString();
}

void DialogDatabaseSelector::rememberExchangeFolder(const QString& path)
{
    m_settings.setValue(lastFolderKey, QFileInfo(path).absolutePath());
}
