/*
 * Keeps the geoid registry: an XML file of Data/Geoids/Geoid elements, read into CGeoidEntry
 * values keyed by ID and extendable with new entries. readXml clears all state, loads the complete
 * entries, keeps the last of repeated IDs and records which IDs clashed for readWarning. writeXml
 * needs a successful readXml first; it rereads the file, makes the new ID and name unique against
 * both memory and file, appends the entry to every Geoids list and saves. getGeoid serves grids
 * from a cache keyed by ID and loads on a miss. geoidForVertCoordSys turns any fault or exception
 * into a null result.
 */
#include "values/geoidlist.h"

#include "database/failure.h"
#include "database/savefile.h"
#include "database/xmlwriters.h"
#include "geodesy/geoid.h"
#include "values/filereading.h"
#include "values/vertcoordsysinfo.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

// The tags follow the same order as the members that fields() returns, so index k pairs a tag with
// its member. Both hold six entries, and the loops below hard-code that count.
const char* const kFieldTags[] = {"ID", "Name", "Description", "GridDataFileName",
                                  "GridCoordSysFileName", "GridMetadataFileName"};

// Precondition: index is in the range 0 to 5.
std::string* fields(CGeoidEntry& entry, int index)
{
    std::string* const all[] = {&entry.ID, &entry.Name, &entry.Description,
                                &entry.GridDataFileName, &entry.GridCoordSysFileName,
                                &entry.GridMetadataFileName};
    return all[index];
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Unknown child tags are ignored, and when a tag repeats, the text of the later element overwrites
// the earlier one.
CGeoidEntry entryFromElement(const QDomElement& geoid)
{
    CGeoidEntry entry;
    for (QDomElement child = geoid.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        for (int k = 0; k < 6; ++k) {
            if (child.tagName() == QLatin1String(kFieldTags[k]))
                *fields(entry, k) = child.text().toStdString();
        }
    }
    return entry;
}

QDomElement entryElement(QDomDocument& document, CGeoidEntry entry)
{
    QDomElement geoid = document.createElement(QStringLiteral("Geoid"));
    for (int k = 0; k < 6; ++k)
        appendTextElement(document, geoid, QLatin1String(kFieldTags[k]), fromStd(*fields(entry, k)),
                          true);
    return geoid;
}

// Every Data/Geoids element of the document.
QList<QDomElement> geoidsElements(const QDomDocument& document)
{
    QList<QDomElement> found;
    for (QDomElement data = document.firstChildElement(QStringLiteral("Data")); !data.isNull();
         data = data.nextSiblingElement(QStringLiteral("Data"))) {
        for (QDomElement geoids = data.firstChildElement(QStringLiteral("Geoids"));
             !geoids.isNull(); geoids = geoids.nextSiblingElement(QStringLiteral("Geoids")))
            found.append(geoids);
    }
    return found;
}

// Whether no entry at all has the path: a link, even one to nothing, is an entry.
bool hasNoEntry(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}

// The Data/Geoids elements of the registry file as it stands, or of an empty registry when
// there is no file yet; none, with what is wrong with the file, when it does not read or has none.
// A registry that is there but does not read, a link to nothing among them, is no empty one.
QList<QDomElement> registryLists(const QString& path, QDomDocument& document, QString& reason)
{
    // With no file yet, a Data/Geoids skeleton is built in memory, so the first writeXml creates
    // the file.
    if (hasNoEntry(path))
        document.appendChild(document.createElement(QStringLiteral("Data")))
            .appendChild(document.createElement(QStringLiteral("Geoids")));
    else if (!readXmlFile(path, document, &reason))
        return {};
    const QList<QDomElement> lists = geoidsElements(document);
    // The reason is also set when a file reads but has no Data/Geoids; callers treat an empty
    // result as the failure signal.
    if (lists.isEmpty())
        reason = QStringLiteral("нет элемента Data/Geoids");
    return lists;
}

// The complete geoids of the registry's lists in file order, as a reading takes them.
std::vector<CGeoidEntry> registryEntries(const QList<QDomElement>& lists)
{
    std::vector<CGeoidEntry> found;
    for (const QDomElement& geoids : lists) {
        for (QDomElement geoid = geoids.firstChildElement(QStringLiteral("Geoid"));
             !geoid.isNull(); geoid = geoid.nextSiblingElement(QStringLiteral("Geoid"))) {
            CGeoidEntry entry = entryFromElement(geoid);
            if (entry.isComplete())
                found.push_back(std::move(entry));
        }
    }
    return found;
}

bool sameEntry(const CGeoidEntry& a, const CGeoidEntry& b)
{
    return std::tie(a.ID, a.Name, a.Description, a.GridDataFileName, a.GridCoordSysFileName, a.GridMetadataFileName)
           == std::tie(b.ID, b.Name, b.Description, b.GridDataFileName, b.GridCoordSysFileName, b.GridMetadataFileName);
}

// One line per ID that several different geoids of the registry give, naming the geoid used.
QString duplicateReport(const QString& path, const std::set<std::string>& ids,
                        const std::map<std::string, CGeoidEntry>& entries)
{
    QStringList lines;
    for (const std::string& id : ids) {
        // entries holds the last entry for each ID, which is the one the report names as used.
        const CGeoidEntry& used = entries.at(id);
        QString which = QStringLiteral("файл сетки \"%1\"").arg(fromStd(used.GridDataFileName));
        if (!used.Name.empty())
            which = QStringLiteral("имя \"%1\", ").arg(fromStd(used.Name)) + which;
        lines << QStringLiteral("Реестр геоидов \"%1\": ID \"%2\" указан у нескольких разных геоидов; "
                                "используется последний из них в файле (%3), остальные не используются")
                     .arg(QDir::toNativeSeparators(path), fromStd(id), which);
    }
    return lines.join(QLatin1Char('\n'));
}

QString registryFault(const QString& path, const QString& reason)
{
    return QStringLiteral("Реестр геоидов \"%1\" не читается: %2").arg(QDir::toNativeSeparators(path), reason);
}

// The declaration names the encoding the file is written in.
void declareUtf8(QDomDocument& document)
{
    const QDomNode first = document.firstChild();
    // Any existing declaration is removed first, so the document ends up with exactly one, and it
    // names UTF-8.
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml"))
        document.removeChild(first);
    document.insertBefore(document.createProcessingInstruction(
                              QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                          document.firstChild());
}

// Written with an indent of 2. A non-empty saver replaces writeFileBytes and receives the same
// path and bytes.
bool saveDocument(const QString& path, QDomDocument& document, QString* error, const CRegistrySaver& save)
{
    declareUtf8(document);
    const QByteArray bytes = document.toByteArray(2);
    return save ? save(path, bytes, error) : writeFileBytes(path, bytes, error);
}

// The counter of a "[n]" suffix, scanned as "[%d]" would: blanks, a sign, digits;
// whatever follows the digits is not looked at.
bool suffixNumber(const std::string& suffix, long long* number)
{
    // Index 1 skips the '[' at the front of the suffix.
    std::size_t pos = 1;
    while (pos < suffix.size() && std::isspace(static_cast<unsigned char>(suffix[pos])))
        ++pos;
    const bool negative = pos < suffix.size() && suffix[pos] == '-';
    if (pos < suffix.size() && (suffix[pos] == '+' || suffix[pos] == '-'))
        ++pos;
    if (pos >= suffix.size() || !std::isdigit(static_cast<unsigned char>(suffix[pos])))
        return false;
    // from_chars into an int fails on overflow, so "[99999999999]" gives result_out_of_range and
    // the text is not treated as numbered.
    int value = 0;
    const auto result = std::from_chars(suffix.data() + pos, suffix.data() + suffix.size(), value);
    if (result.ec != std::errc())
        return false;
    *number = negative ? -static_cast<long long>(value) : value;
    return true;
}

template <class Taken>
std::string makeUnique(const std::string& text, Taken taken)
{
    if (!taken(text))
        return text;
    std::string base = text;
    long long number = 0;
    const std::size_t bracket = text.rfind('[');
    if (bracket != std::string::npos && suffixNumber(text.substr(bracket), &number))
        base = text.substr(0, bracket);
    std::string candidate;
    do {
        candidate = base + "[" + std::to_string(++number) + "]";
    } while (taken(candidate));
    return candidate;
}

} // namespace

// Accepts only relative paths with '/' separators that never step up. An empty path, a leading
// '/', any ':' or '\\', or a ".." segment fails. For example, "grids/a.gtx" passes and
// "grids/../a" fails at its second segment.
bool isInsideFolder(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find_first_of(":\\") != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // find returns npos after the last slash, and min clamps it to the end so the last segment
        // is still checked. start then becomes size + 1, which ends the loop.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Name and Description may be empty; only the ID and the three grid paths are required.
bool CGeoidEntry::isComplete() const
{
    return !ID.empty() && isInsideFolder(GridDataFileName) && isInsideFolder(GridCoordSysFileName)
           && isInsideFolder(GridMetadataFileName);
}

CGeoidList::CGeoidList(CGridCoordSysReader gridCoordSysReader)
    : gridCoordSysReader(std::move(gridCoordSysReader))
{
}

// Resets everything readXml fills, including the cache and the clash set, so a failed read keeps
// nothing from an earlier one.
void CGeoidList::clear()
{
    entries.clear();
    folder.clear();
    listFilePath.clear();
    cache.clear();
    lastReadFault.clear();
    repeatedIdSet.clear();
}

bool CGeoidList::readXml(const std::string& folder, const std::string& fileName, QString* reason)
{
    clear();
    const QFileInfo file(QDir(fromStd(folder)).filePath(fromStd(fileName)));
    QDomDocument document;
    QString fault;
    const QList<QDomElement> lists = registryLists(file.filePath(), document, fault);
    // lastReadFault keeps the message with the absolute path for a later writeXml, while the
    // caller's reason gets only the bare cause.
    if (lists.isEmpty()) {
        lastReadFault = registryFault(file.absoluteFilePath(), fault);
        return failWith(reason, fault);
    }
    // Of several geoids with one ID the last in the file is kept.
    for (const CGeoidEntry& entry : registryEntries(lists)) {
        // When the ID is already present, emplace leaves the element alone and points at it. The
        // entry then replaces it, and only a differing entry marks the ID as repeated.
        const auto placed = entries.emplace(entry.ID, entry);
        if (placed.second)
            continue;
        if (!sameEntry(placed.first->second, entry))
            repeatedIdSet.insert(entry.ID);
        placed.first->second = entry;
    }
    // These are set whenever the file yields a Geoids list, even with no complete entries. That
    // lets writeXml add to an empty registry, although readXml still returns false in that case.
    this->folder = folder;
    listFilePath = file.absoluteFilePath().toStdString();
    return hasEntries();
}

// entry is in/out: on success it receives the ID and name that were actually stored.
bool CGeoidList::writeXml(CGeoidEntry& entry, QString* error, const CRegistrySaver& save)
{
    // Without a successful read there is no path to write to, and the last read fault, if any,
    // becomes the error.
    if (listFilePath.empty())
        return failWith(error, lastReadFault.isEmpty() ? QStringLiteral("Реестр геоидов не прочитан") : lastReadFault);
    if (!entry.isComplete())
        return failWith(error, QStringLiteral("Геоид \"%1\" задан не полностью").arg(fromStd(entry.Name)));
    const QString path = fromStd(listFilePath);
    QDomDocument document;
    QString reason;
    const QList<QDomElement> lists = registryLists(path, document, reason);
    if (lists.isEmpty())
        return failWith(error, registryFault(path, reason));

    // Another copy of the program may have added geoids to the file since it was read.
    std::set<std::string> fileIds;
    std::set<std::string> fileNames;
    for (const CGeoidEntry& inFile : registryEntries(lists)) {
        fileIds.insert(inFile.ID);
        fileNames.insert(inFile.Name);
    }
    CGeoidEntry stored = entry;
    // The callable returns true for text already held in memory or found in the file as it is now.
    // makeUnique keeps numbering until neither holds it.
    stored.ID = makeUnique(entry.ID, [&](const std::string& text) { return containsId(text) || fileIds.count(text); });
    stored.Name = makeUnique(entry.Name,
                             [&](const std::string& text) { return containsName(text) || fileNames.count(text); });
    // The entry is appended to each Data/Geoids list, so a file with several lists gets a copy in
    // each.
    for (QDomElement geoids : lists)
        geoids.appendChild(entryElement(document, stored));
    // Memory is updated only after the save succeeds, so a failed save leaves the entries matching
    // the file.
    if (!saveDocument(path, document, error, save))
        return false;

    entries[stored.ID] = stored;
    // A geoid asked for before its ID was registered is loaded anew.
    cache.erase(stored.ID);
    entry = stored;
    return true;
}

// The text is empty when readXml met no conflicting repeated IDs.
QString CGeoidList::readWarning() const
{
    return duplicateReport(fromStd(listFilePath), repeatedIdSet, entries);
}

bool CGeoidList::containsName(const std::string& name) const
{
    for (const auto& item : entries) {
        if (item.second.Name == name)
            return true;
    }
    return false;
}

bool CGeoidList::containsId(const std::string& id) const
{
    return entries.count(id) != 0;
}

bool CGeoidList::hasEntries() const
{
    return !entries.empty();
}

std::string CGeoidList::makeUniqueName(const std::string& name) const
{
    return makeUnique(name, [this](const std::string& text) { return containsName(text); });
}

std::string CGeoidList::makeUniqueId(const std::string& id) const
{
    return makeUnique(id, [this](const std::string& text) { return containsId(text); });
}

// A miss goes to loadGeoid, whose result is bound by reference. When fault is given it receives
// that load's fault.
std::shared_ptr<vexa::CGeoidGridParams> CGeoidList::getGeoid(const std::string& id, CGeoidFault* fault)
{
    const auto cached = cache.find(id);
    const CLoadedGeoid& loaded = cached != cache.end() ? cached->second : loadGeoid(id);
    if (fault)
        *fault = loaded.fault;
    return loaded.geoid;
}

// Grid file names in entries are relative to the folder that readXml received.
std::string CGeoidList::filePath(const std::string& fileName) const
{
    return QDir(fromStd(folder)).filePath(fromStd(fileName)).toStdString();
}

// Returns null when no list is given, when the load reports a fault reason, when the grid is not
// valid, or when loading throws a std::exception.
std::shared_ptr<vexa::CGeoidParams> geoidForVertCoordSys(const CVertCoordSysInfo& system,
                                                         CGeoidList* geoids)
{
    if (!geoids)
        return nullptr;
    try {
        CGeoidFault fault;
        std::shared_ptr<vexa::CGeoidParams> geoid = geoids->getGeoid(system.geoid, &fault);
        return fault.reason.isEmpty() && geoid->isValid() ? geoid : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}
