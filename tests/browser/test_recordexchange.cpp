/*
 * Exercises the file import and export of records through DialogDatabaseSelector, the folder
 * import importCoordSystems and WKT import. It covers round trips that add no row, files refused
 * with the exact element path and reason, and repeated imports that store a record once. Small XML
 * builders produce systems, datums and their owned lists with chosen identifiers and steps, and
 * the four import roads are picked by ImportRoad. Each test starts from a fresh database seeded
 * from four lines of the shipped WKT file plus one height system, a temporary folder, cleared
 * settings and a scripted prompt that answers file dialogs and records messages, whose texts are
 * compared as "title|text".
 */
#include "guitest.h"
#include "scriptedprompt.h"
#include "storagefixture.h"
#include "testdatabase.h"

#include "app/coordsysexchange.h"
#include "app/recalculation.h"
#include "app/shippeddata.h"
#include "browser/dialogdatabaseselector.h"
#include "database/names.h"
#include "database/novalue.h"
#include "database/tablecatalogue.h"
#include "records/coordsysdetails.h"
#include "records/coordsysstorage.h"
#include "records/datumdetails.h"
#include "records/datumshiftdetails.h"
#include "records/datumshiftstorage.h"
#include "records/datumstorage.h"
#include "records/vertcoordsysdetails.h"
#include "records/vertcoordsysstorage.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

namespace {

// The selector stores the folder of the last successful export or import here; the tests check it
// stays empty after a cancel or a refusal.
const QString lastFolderKey = QStringLiteral("/Settings/LastExpImpPath");

QString shippedWkt()
{
    // SHARED_DATA_DIR must expand to a string literal, which joins the file name by literal
    // concatenation.
    return QStringLiteral(SHARED_DATA_DIR "/coordsys.wkt");
}

// The line of the shipped WKT file that defines the system of that name.
QString shippedWktOf(const QString& name)
{
    // A line matches when the quoted name follows its first "[". "WGS 84" therefore does not match
    // a line such as PROJCS["WGS 84 / UTM zone 37N", because a space, not a quote, follows "WGS
    // 84" there.
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    for (const QByteArray& line : readFile(shippedWkt()).split('\n')) {
        // A line without "[" is tested whole, since indexOf gives -1 and mid then starts at 0.
        if (line.mid(line.indexOf('[') + 1).startsWith(quoted.toUtf8()))
            return QString::fromUtf8(line);
    }
    // No matching line gives an empty string, which callers check before use.
    return QString();
}

// The title a refused import is shown under, compared exactly in many tests.
const QString failedTitle = QStringLiteral("Failed!");

// A geodetic coordinate system with the name, type and links given.
QByteArray coordSysXml(const QByteArray& content)
{
    // The system type record with code 4 is appended after the content, so callers give only the
    // name, the type and the links.
    return "<coordsys>" + content + "<CoordSysType><Code>4</Code><Name>G</Name></CoordSysType></coordsys>";
}

// A transform list with one affine transform "T", the identity, whose type record has the code.
QByteArray transformListXml(int typeRecordCode)
{
    // The transform's own Type is always 1, so any record code other than 1 makes the transform
    // and its type record disagree, as the refusals "(1) ... (2)" expect.
    return "<TransformList><Name>L</Name><Scope>1</Scope><Transforms><Transform><Name>T</Name><Type>1</Type>"
           "<TransformType><Code>"
        + QByteArray::number(typeRecordCode)
        + "</Code><Name>N</Name></TransformType><ParamValues><Param code=\"1\">1</Param><Param code=\"2\">0</Param>"
          "<Param code=\"3\">0</Param><Param code=\"4\">1</Param><Param code=\"5\">0</Param>"
          "<Param code=\"6\">0</Param></ParamValues></Transform></Transforms></TransformList>";
}

// The geocentric translations "T" of the tag, in metres, with the text as its X translation.
QByteArray shiftXml(const QByteArray& tag, const QByteArray& translationX)
{
    // Y and Z are fixed at 1 and 2 and the length unit is a full metre record, so only the X text
    // decides whether the shift reads.
    return "<" + tag + "><Name>T</Name><TranslationX>" + translationX
        + "</TranslationX><TranslationY>1</TranslationY><TranslationZ>2</TranslationZ><Type>1</Type>"
          "<DatumShiftType><Code>1</Code><Name>H</Name></DatumShiftType><LengthUnit><Scope>1</Scope>"
          "<Name>Метр</Name><FactorB>1</FactorB><FactorC>1</FactorC></LengthUnit></"
        + tag + ">";
}

// A pairwise geocentric translation of a datum, with the identifier, name and X translation given.
QByteArray pairwiseShiftXml(const QByteArray& identifier, const QByteArray& name, const QByteArray& translationX)
{
    // Y and Z are zero; the same builder serves the datum's pairwise links and, through
    // pairwiseMember, the owned list forms.
    return "<DatumShift><Name>" + name + "</Name><Identifier>" + identifier + "</Identifier><Type>1</Type>"
        + "<TranslationX>" + translationX + "</TranslationX><TranslationY>0</TranslationY>"
        + "<TranslationZ>0</TranslationZ></DatumShift>";
}

// A transform list of a datum: a horizontal one (scope 3) with a plane shift, or a vertical one
// (scope 4) with a height shift, with the identifier and name given.
QByteArray datumListXml(int scope, const QByteArray& identifier, const QByteArray& name)
{
    // Any scope other than 3 gives the vertical form: scope 3 takes a type 2 step with parameters
    // 5 and 6, scope 4 a type 3 step with parameter 7.
    const QByteArray tag = scope == 3 ? "GeographicDatumShift" : "VerticalDatumShift";
    const QByteArray transform = scope == 3
        ? "<Type>2</Type><ParamValues><Param code=\"5\">1</Param><Param code=\"6\">2</Param></ParamValues>"
        : "<Type>3</Type><ParamValues><Param code=\"7\">0.5</Param></ParamValues>";
    return "<" + tag + "><Name>" + name + "</Name><Scope>" + QByteArray::number(scope) + "</Scope><Identifier>"
        + identifier + "</Identifier><Transforms><Transform><Name>T</Name>" + transform
        + "</Transform></Transforms></" + tag + ">";
}

// The three lists of a datum, each with two links of the identifiers given.
QByteArray datumListsXml(const QByteArray& first, const QByteArray& second)
{
    // The pairwise links are named "P <id>" with X translations 25.00 and 23.57, so the two links
    // of a kind differ in more than their identifier.
    return "<PairwiseDatumShifts>" + pairwiseShiftXml(first, "P " + first, "25.00")
        + pairwiseShiftXml(second, "P " + second, "23.57") + "</PairwiseDatumShifts><GeographicDatumShifts>"
        + datumListXml(3, first, "H " + first) + datumListXml(3, second, "H " + second)
        + "</GeographicDatumShifts><VerticalDatumShifts>" + datumListXml(4, first, "V " + first)
        + datumListXml(4, second, "V " + second) + "</VerticalDatumShifts>";
}

// A list that a datum or a coordinate system owns, as a file writes it.
struct COwnedListForm {
    // The label that opens each generated test row's name.
    const char* title;
    // The container element and the path of its members below the system.
    QByteArray container;
    QString memberPath;
    // The refusal of a member of that name without an identifier.
    QString withoutIdentifier;
    // Builds one member of the list with the identifier and name given.
    QByteArray (*member)(const QByteArray& identifier, const QByteArray& name);
    // The system file whose owner holds the containers.
    QByteArray (*system)(const QByteArray& containers);
};

// These adapters give pairwiseShiftXml and datumListXml the member signature COwnedListForm needs.
QByteArray pairwiseMember(const QByteArray& identifier, const QByteArray& name)
{
    return pairwiseShiftXml(identifier, name, "25.00");
}

QByteArray horizontalMember(const QByteArray& identifier, const QByteArray& name)
{
    return datumListXml(3, identifier, name);
}

QByteArray verticalMember(const QByteArray& identifier, const QByteArray& name)
{
    return datumListXml(4, identifier, name);
}

QByteArray systemListMember(const QByteArray& identifier, const QByteArray& name)
{
    // The system's own list is scope 2 with a single height-shift step named T, the same step
    // shape the vertical datum list uses.
    return "<TransformList><Name>" + name + "</Name><Scope>2</Scope><Identifier>" + identifier
        + "</Identifier><Transforms><Transform><Name>T</Name><Type>3</Type><ParamValues><Param code=\"7\">0.5"
          "</Param></ParamValues></Transform></Transforms></TransformList>";
}

// Wraps the containers inside datum D of system S, for the three forms owned by a datum.
QByteArray systemWithDatum(const QByteArray& datumContent)
{
    return coordSysXml("<Name>S</Name><Type>4</Type><Datum><Name>D</Name>" + datumContent + "</Datum>");
}

// Places the containers directly under system S, for the system's own lists.
QByteArray systemWithLists(const QByteArray& containers)
{
    return coordSysXml("<Name>S</Name><Type>4</Type>" + containers);
}

// A projected coordinate system "S" with the content given.
QByteArray projectedSystem(const QByteArray& content)
{
    // Type 5 with a type record of code 5; there is no datum, so only the map projection element
    // is under test.
    return "<coordsys><Name>S</Name><Type>5</Type>" + content
        + "<CoordSysType><Code>5</Code><Name>P</Name></CoordSysType></coordsys>";
}

QList<COwnedListForm> ownedListForms()
{
    // The first three forms sit under the datum and share systemWithDatum; the last sits under the
    // system itself. The horizontal and vertical forms refuse with the same datum message.
    return {{"datum pairwise", "PairwiseDatumShifts", "Datum/PairwiseDatumShifts/DatumShift",
             "Попарное преобразование датума «E» без идентификатора не может быть сохранено", pairwiseMember,
             systemWithDatum},
            {"datum horizontal", "GeographicDatumShifts", "Datum/GeographicDatumShifts/GeographicDatumShift",
             "Список преобразований датума «E» должен иметь идентификатор", horizontalMember, systemWithDatum},
            {"datum vertical", "VerticalDatumShifts", "Datum/VerticalDatumShifts/VerticalDatumShift",
             "Список преобразований датума «E» должен иметь идентификатор", verticalMember, systemWithDatum},
            {"system's own", "PairwiseTransforms", "PairwiseTransforms/TransformList",
             "Список преобразований системы координат «E» должен иметь идентификатор", systemListMember,
             systemWithLists}};
}

// The identifiers of the lists of the system and of its datum.
QStringList storedIdentifiers(const CCoordSysDetails& system)
{
    // The order is the system's lists, then the pairwise datum shifts, the horizontal and the
    // vertical lists; iterating the pairwise shifts yields pairs whose first member is the
    // identifier.
    QStringList identifiers = system.pairwiseTransforms.keys();
    // A system without a datum contributes only its own lists.
    if (!system.datum)
        return identifiers;
    for (const auto& entry : system.datum->pairwiseDatumShifts)
        identifiers.append(entry.first);
    return identifiers + system.datum->geographicDatumShifts.keys() + system.datum->verticalDatumShifts.keys();
}

// The member of the list kept under the empty identifier, kept under the identifier given instead.
template <class Map>
void reidentifyEmpty(Map& members, const QString& identifier)
{
    // Nothing is done when no member is stored under the empty identifier.
    if (members.find(QString()) == members.end())
        return;
    // The member is taken before erasing, then both its own identifier and its key are set, so the
    // record and the container agree. If the identifier given is itself empty, the member ends up
    // back under the empty key.
    const auto member = members[QString()];
    members.erase(members.find(QString()));
    member->identifier = identifier;
    members[identifier] = member;
}

// The base names of the steps of the stored lists of the system and of its datum, list by list.
QStringList storedSteps(const CCoordSysDetails& system)
{
    // Pairwise datum shifts have no steps and are left out; the lists are visited as the system's
    // own, then horizontal, then vertical.
    QList<std::shared_ptr<CTransformListDetails>> lists = system.pairwiseTransforms.values();
    if (system.datum)
        lists += system.datum->geographicDatumShifts.values() + system.datum->verticalDatumShifts.values();
    QStringList names;
    for (const auto& list : lists) {
        for (const CTransformDetails& step : list->transforms)
            names.append(baseName(step.name));
    }
    return names;
}

const QByteArray stepsOpen = "<Transforms>";

// The steps of the list as the file gives them; empty for a list without steps.
QByteArray stepsOf(const QByteArray& list)
{
    // The slice runs from just past "<Transforms>" to the first "</Transforms>"; for
    // systemListMember("P1", "A") that is its single <Transform> step. A pairwise shift has no
    // "<Transforms>" and gives empty.
    const int from = list.indexOf(stepsOpen);
    return from < 0 ? QByteArray() : list.mid(from + stepsOpen.size(), list.indexOf("</Transforms>") - from - stepsOpen.size());
}

// The list with the steps given in place of its own.
QByteArray withSteps(QByteArray list, const QByteArray& steps)
{
    // The list must contain a <Transforms> element; replace swaps exactly the text between the
    // open tag and the first close tag.
    const int from = list.indexOf(stepsOpen) + stepsOpen.size();
    return list.replace(from, list.indexOf("</Transforms>") - from, steps);
}

QByteArray inContainer(const QByteArray& container, const QByteArray& members)
{
    return "<" + container + ">" + members + "</" + container + ">";
}

// The roads by which a file is imported: the selector of coordinate systems, of datums or of height
// systems, and the folder import.
enum ImportRoad { SelectorSystem, SelectorDatum, FolderImport, SelectorHeights };

const char* roadTitle(ImportRoad road)
{
    switch (road) {
    case SelectorSystem:
        return "system file, selector";
    case SelectorDatum:
        return "datum file, selector";
    case FolderImport:
        return "system file, folder";
    case SelectorHeights:
        return "height system file, selector";
    }
    // Reached only for a value outside the enum, since every enumerator returns inside the switch.
    return "";
}

int selectorTable(int road)
{
    // Only the selector roads reach this; importBy returns before calling it for FolderImport,
    // which would otherwise fall to the coordinate system table.
    switch (road) {
    case SelectorDatum:
        return TableDatum;
    case SelectorHeights:
        return TableVertCoordSys;
    default:
        return TableCoordSys;
    }
}

// The lists of the datum "D", one of each kind, under the identifier as the file writes it.
QByteArray datumListsUnder(const QByteArray& identifier)
{
    // Every kind gets the same identifier, so a repeated import must match all three lists by it.
    return inContainer("PairwiseDatumShifts", pairwiseShiftXml(identifier, "P", "25.00"))
        + inContainer("GeographicDatumShifts", datumListXml(3, identifier, "H"))
        + inContainer("VerticalDatumShifts", datumListXml(4, identifier, "V"));
}

QByteArray datumFileUnder(const QByteArray& identifier)
{
    // A standalone datum file for the datum selector, holding the same lists as the datum inside
    // the system file.
    return "<datum><Name>D</Name>" + datumListsUnder(identifier) + "</datum>";
}

// The system "S" on the datum "D", its own list and the datum's lists under the identifier.
QByteArray systemFileUnder(const QByteArray& identifier)
{
    // The system's own list uses the same identifier too, so one identifier spans four lists.
    return coordSysXml("<Name>S</Name><Type>4</Type><Datum><Name>D</Name>" + datumListsUnder(identifier) + "</Datum>"
                       + inContainer("PairwiseTransforms", systemListMember(identifier, "L")));
}

// The height system "X" on the geoid given, as the road imports it: on its own for the selector of
// height systems, else as the height system of the geodetic system "S".
QByteArray heightSystemFile(int road, const QByteArray& geoid)
{
    // The standalone file uses the lowercase root tag of a height system file, while the nested
    // one uses the VertCoordSys element of a coordinate system.
    const QByteArray tag = road == SelectorHeights ? "vertcoordsys" : "VertCoordSys";
    const QByteArray heights = "<" + tag + "><Name>X</Name><GeoidID>" + geoid + "</GeoidID></" + tag + ">";
    return road == SelectorHeights ? heights : coordSysXml("<Name>S</Name><Type>4</Type>" + heights);
}

int firstKey(int tableId)
{
    // Table and key column names come from the catalogue functions and are pasted into the SQL;
    // the smallest key is taken as the first record.
    const QVariant key =
        CTestDatabase::value(QString("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1;").arg(keyColumnName(tableId), tableName(tableId)));
    // An empty table gives an invalid QVariant and so NoValue, which callers check before
    // exporting.
    return key.isValid() ? key.toInt() : int(NoValue);
}

int coordSysKey(const QString& name)
{
    // Matches the exact name; an unknown name gives NoValue.
    const QVariant key = CTestDatabase::value("SELECT autokey FROM coordsys WHERE name = ?;", {name});
    return key.isValid() ? key.toInt() : int(NoValue);
}

QString nameOf(int tableId, int key)
{
    // An unknown key gives an empty string, since the invalid QVariant converts to one.
    return CTestDatabase::value(QString("SELECT name FROM %1 WHERE %2 = ?;").arg(tableName(tableId), keyColumnName(tableId)),
                                {key})
        .toString();
}

bool rename(int tableId, int key, const QString& name)
{
    return CTestDatabase::exec(QString("UPDATE %1 SET name = ? WHERE %2 = ?;").arg(tableName(tableId), keyColumnName(tableId)),
                               {name, key});
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QFile truncates on WriteOnly, and the result is true only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A selector of the table with the row of the key current.
std::unique_ptr<DialogDatabaseSelector> selectorOn(int tableId, int key = NoValue)
{
    // The rows are loaded before the key is chosen, so the key can be picked from the loaded rows.
    auto selector = std::make_unique<DialogDatabaseSelector>(tableId, SelectorBrowse);
    selector->load();
    selector->selectRowByCode(key);
    return selector;
}

void click(const DialogDatabaseSelector& selector, const char* name)
{
    // The button must exist under that object name.
    selector.findChild<QPushButton*>(name)->click();
}

// The point recalculated from the stored system into the other.
CPointRow recalculated(const QString& source, const QString& target, const CPointRow& point)
{
    CCoordSysDetails from;
    CCoordSysDetails to;
    // An empty CPointRow is returned when either system is not found or the recalculation cannot
    // be prepared; callers check coord1 before comparing.
    if (!readCoordSysDetails(coordSysKey(source), from) || !readCoordSysDetails(coordSysKey(target), to))
        return CPointRow();
    CRecalculation recalculation;
    if (!recalculation.prepare(from, to, nullptr))
        return CPointRow();
    return recalculation.recalculate(point);
}

} // namespace

// Every slot runs on the state init builds, and cleanup fails any test that leaves a transaction
// open.
class TestRecordExchange : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportThenImportAddsNoRow_data();
    void exportThenImportAddsNoRow();
    void datumShiftConventionCrossesTheFile();
    void awkwardNamesRoundTrip_data();
    void awkwardNamesRoundTrip();
    void refusedFiles_data();
    void refusedFiles();
    void brokenFilesAreRefusedInRussian_data();
    void brokenFilesAreRefusedInRussian();
    void refusedOnceAnEqualRecordIsStored_data();
    void refusedOnceAnEqualRecordIsStored();
    void failedImportLeavesNothing();
    void exportFailures();
    void wktImportRecalculatesLikeTheShippedSystem();
    void refusedWkt_data();
    void refusedWkt();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void datumLinksOfDistinctIdentifiersAreAllStored();
    void incompleteListsAndLinksAreRefused_data();
    void incompleteListsAndLinksAreRefused();
    void repeatedImportsStoreOnce_data();
    void repeatedImportsStoreOnce();
    void identifierStoredWithOtherSpacingIsFound_data();
    void identifierStoredWithOtherSpacingIsFound();
    void heightSystemOnOtherGeoidIsStoredOnce_data();
    void heightSystemOnOtherGeoidIsStoredOnce();

private:
    // Exports the record of the key through a selector of its table; the file's path.
    QString exportRecord(int tableId, int key, const QString& fileName = QString());
    // Imports the file through a selector of the table, which is returned.
    std::unique_ptr<DialogDatabaseSelector> importFile(int tableId, const QString& path);
    // Imports the file by the road (an ImportRoad); the failures it reported, none when it stored
    // or found the record.
    QStringList importBy(int road, const QString& path);
    // Imports the file three times by the road: the first stores rows, the others add none.
    void importThreeTimes(int road, const QString& path);
    // Paths inside this test's temporary folder.
    QString filePath(const QString& name) const;

    // Declared first, so it is built before the other members and destroyed after them.
    CGuiTestEnvironment m_environment;
    std::unique_ptr<CTestDatabase> m_database;
    std::unique_ptr<CScriptedPrompt> m_prompt;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestRecordExchange::init()
{
    // Settings are cleared so the remembered folder starts empty in every test.
    CGuiTestEnvironment::clearSettings();
    m_folder = std::make_unique<QTemporaryDir>();
    m_database = std::make_unique<CTestDatabase>();
    QVERIFY(m_database->isOpen());
    // A few of the shipped systems: two geodetic ones and a projected one on each.
    QStringList lines;
    // The projected systems pull in their geodetic systems, datums, ellipsoids, units, meridians
    // and projections, so firstKey finds a record in every table the round-trip test exports.
    for (const char* name : {"WGS 84", "Pulkovo 1942", "WGS 84 / UTM zone 37N", "Pulkovo 1942 / Gauss-Kruger zone 7"})
        lines.append(shippedWktOf(name));
    const QString wktFile = filePath("shipped.wkt");
    QVERIFY(writeBytes(wktFile, lines.join('\n').toUtf8()));
    QString error;
    // If the seed import fails, its error text becomes the failure message.
    QVERIFY2(importWktFile(wktFile, nullptr, &error), qPrintable(error));
    // A height system is inserted directly so the vertical system table has a row to export and a
    // stored geoid to compare against.
    CVertCoordSysDetails heights;
    heights.name = QStringLiteral("Балтийская система высот");
    heights.geoidId = QStringLiteral("egm08");
    QVERIFY(insertVertCoordSysDetails(heights, false) != NoValue);
    m_prompt = std::make_unique<CScriptedPrompt>();
}

void TestRecordExchange::cleanup()
{
    m_prompt.reset();
    // Checked in cleanup so that any test, passing or failing, is caught leaving a transaction
    // open.
    QVERIFY(!CTestDatabase::inTransaction());
    m_database.reset();
    m_folder.reset();
}

void TestRecordExchange::importThreeTimes(int road, const QString& path)
{
    // An empty list of failures counts as success on every road, so any message the selector shows
    // also fails the import here.
    const QMap<QString, int> before = rowCounts();
    QCOMPARE(importBy(road, path), QStringList());
    const QMap<QString, int> once = rowCounts();
    QVERIFY(once != before);
    for (int pass = 2; pass <= 3; ++pass) {
        QCOMPARE(importBy(road, path), QStringList());
        QCOMPARE(rowCounts(), once);
    }
}

QString TestRecordExchange::filePath(const QString& name) const
{
    return QDir(m_folder->path()).filePath(name);
}

QString TestRecordExchange::exportRecord(int tableId, int key, const QString& fileName)
{
    // Without a file name the export goes to "<tableId>-<key>.xml", so table 3 with key 12 gives
    // "3-12.xml", one file per record.
    const QString path = filePath(fileName.isEmpty() ? QString("%1-%2.xml").arg(tableId).arg(key) : fileName);
    // The answer is queued before the click because the export asks for its file while the click
    // is handled; the temporary selector is destroyed once the click returns.
    m_prompt->answerFile(path);
    click(*selectorOn(tableId, key), "buttonExport");
    return path;
}

std::unique_ptr<DialogDatabaseSelector> TestRecordExchange::importFile(int tableId, const QString& path)
{
    // Unlike exportRecord, the selector is kept and returned so the caller can read the row the
    // import made current.
    auto selector = selectorOn(tableId);
    m_prompt->answerFile(path);
    click(*selector, "buttonImport");
    return selector;
}

QStringList TestRecordExchange::importBy(int road, const QString& path)
{
    // The folder road imports every file in the file's folder, so tests that use it give their
    // file a folder of its own.
    if (road == FolderImport)
        return importCoordSystems(QFileInfo(path).path()).failures;
    // Clearing first leaves only this import's messages in the result.
    m_prompt->clear();
    importFile(selectorTable(road), path);
    return m_prompt->messageTexts();
}

void TestRecordExchange::exportThenImportAddsNoRow_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QString>("tag");
    // The tag is both the root element and the doctype of each kind's file; both kinds of unit
    // share "unit".
    QTest::newRow("length unit") << int(TableUnitLength) << "unit";
    QTest::newRow("angular unit") << int(TableUnitAngle) << "unit";
    QTest::newRow("ellipsoid") << int(TableEllipsoid) << "ellipsoid";
    QTest::newRow("prime meridian") << int(TablePrimeMeridian) << "primemeridian";
    QTest::newRow("datum") << int(TableDatum) << "datum";
    QTest::newRow("datum shift") << int(TableDatumShift) << "datumshift";
    QTest::newRow("coordinate system") << int(TableCoordSys) << "coordsys";
    QTest::newRow("map projection") << int(TableMapProj) << "mapproj";
    QTest::newRow("vertical system") << int(TableVertCoordSys) << "vertcoordsys";
}

void TestRecordExchange::exportThenImportAddsNoRow()
{
    QFETCH(int, tableId);
    QFETCH(QString, tag);
    const int key = firstKey(tableId);
    QVERIFY(key != NoValue);
    const QString path = exportRecord(tableId, key);
    const QList<QByteArray> lines = readFile(path).split('\n');
    QVERIFY(lines.size() > 3);
    // The export writes the declaration, the doctype and the root tag on the first three lines.
    QCOMPARE(lines.at(0), QByteArray("<?xml version='1.0' encoding='UTF-8'?>"));
    QCOMPARE(lines.at(1), "<!DOCTYPE " + tag.toUtf8() + ">");
    QCOMPARE(lines.at(2), "<" + tag.toUtf8() + ">");
    // The file dialog has the same caption for every kind of record exported here.
    QCOMPARE(m_prompt->fileRequests().last().caption, QStringLiteral("Экспорт преобразования"));
    // A successful export remembers its folder, which the import's file dialog then opens in.
    QCOMPARE(QSettings().value(lastFolderKey).toString(), m_folder->path());

    const QMap<QString, int> before = rowCounts();
    // Clearing last_use shows that the import, not the export, stamps the record it finds.
    QVERIFY(CTestDatabase::exec(QString("UPDATE %1 SET last_use = NULL;").arg(tableName(tableId))));
    const auto selector = importFile(tableId, path);
    QCOMPARE(m_prompt->fileRequests().last().path, m_folder->path());
    // An identical record is found rather than stored again: no count changes, the record becomes
    // current and is stamped as last used.
    QCOMPARE(rowCounts(), before);
    QCOMPARE(selector->currentCode(), key);
    QCOMPARE(lastUsedKey(tableId), key);
    QVERIFY2(m_prompt->messages().isEmpty(), qPrintable(m_prompt->messageTexts().join('\n')));
}

// A datum shift exported from one database and imported into a new one keeps its rotation
// convention with everything else.
void TestRecordExchange::datumShiftConventionCrossesTheFile()
{
    const int key = firstKey(TableDatumShift);
    QVERIFY(CTestDatabase::exec("UPDATE datumshift SET convention = 1 WHERE autokey = ?;", {key}));
    CDatumShiftDetails original;
    QVERIFY(readDatumShiftDetails(key, original));
    const QString path = exportRecord(TableDatumShift, key);

    // A fresh database has no such record, so the import stores a copy under a new key; equality
    // with the original shows every field, the convention included, crossed the file.
    m_database.reset();
    m_database = std::make_unique<CTestDatabase>();
    const int copy = importFile(TableDatumShift, path)->currentCode();
    QVERIFY(copy != NoValue);
    QCOMPARE(CTestDatabase::value("SELECT convention FROM datumshift WHERE autokey = ?;", {copy}), QVariant(1));
    CDatumShiftDetails imported;
    QVERIFY(readDatumShiftDetails(copy, imported));
    QVERIFY(imported == original);
    QVERIFY2(m_prompt->messages().isEmpty(), qPrintable(m_prompt->messageTexts().join('\n')));
}

void TestRecordExchange::awkwardNamesRoundTrip_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QString>("name");
    // Each awkward name goes both on an ellipsoid and on a coordinate system.
    for (const QString& name : awkwardNames()) {
        QTest::addRow("ellipsoid %s", qPrintable(name)) << int(TableEllipsoid) << name;
        QTest::addRow("coordinate system %s", qPrintable(name)) << int(TableCoordSys) << name;
    }
    // The unit name carries a percent sign, an argument marker that QString::arg would replace
    // were the name used as a format, quotes and an apostrophe.
    QTest::newRow("unit") << int(TableUnitLength) << "100% \"%2\" O'Brien";
}

void TestRecordExchange::awkwardNamesRoundTrip()
{
    QFETCH(int, tableId);
    QFETCH(QString, name);
    const int key = firstKey(tableId);
    QVERIFY(rename(tableId, key, name));
    // An empty answer cancels the file dialog; only the proposed name is inspected, which must be
    // a plain .xml name without quotes or slashes.
    m_prompt->answerFile(QString());
    click(*selectorOn(tableId, key), "buttonExport");
    const QString proposed = QFileInfo(m_prompt->fileRequests().last().path).fileName();
    QVERIFY2(proposed.endsWith(".xml") && !proposed.contains('"') && !proposed.contains('/'), qPrintable(proposed));

    const QString path = exportRecord(tableId, key);
    // Renaming the stored record means the import finds no equal record and stores the file's one
    // under a new key with the awkward name intact.
    QVERIFY(rename(tableId, key, QStringLiteral("Переименовано")));
    const auto selector = importFile(tableId, path);
    QVERIFY(selector->currentCode() != key);
    QCOMPARE(nameOf(tableId, selector->currentCode()), name);
    QVERIFY(m_prompt->messages().isEmpty());
}

void TestRecordExchange::refusedFiles_data()
{
    QTest::addColumn<int>("exportedTable");
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    const QString noRecord = QStringLiteral("Ошибка импорта XML");
    const QString unreadable = QStringLiteral("Ошибка чтения XML");
    // A file exported from another table holds no record of the kind wanted; it is refused under a
    // general title with no fixed reason.
    QTest::newRow("ellipsoid into datums") << int(TableEllipsoid) << int(TableDatum) << QByteArray() << noRecord
                                           << QString();
    QTest::newRow("length unit into angular units") << int(TableUnitLength) << int(TableUnitAngle) << QByteArray()
                                                    << noRecord << QString();
    QTest::newRow("element without a name") << 0 << int(TableEllipsoid) << QByteArray("<ellipsoid><Name/></ellipsoid>")
                                            << failedTitle << "Не задано название (элемент Name)";
    QTest::newRow("ellipsoid without its unit")
        << 0 << int(TableEllipsoid)
        << QByteArray("<ellipsoid><Name>E</Name><MajorSemiAxis>6378245</MajorSemiAxis><InverseFlattening>298.3"
                      "</InverseFlattening></ellipsoid>")
        << failedTitle << "Неполное определение «E» (Эллипсоиды) не может быть сохранено: нет элемента «Unit»";
    QTest::newRow("not XML") << 0 << int(TableEllipsoid) << QByteArray("<ellipsoid><Name>") << unreadable << QString();
    // With no content and no exported table the file is never written, so the import finds no
    // file.
    QTest::newRow("missing file") << 0 << int(TableEllipsoid) << QByteArray() << unreadable << QString();
    // The same WKT line that imports from a .wkt file is refused here as unreadable XML, since the
    // file is named refused.txt.
    QTest::newRow("WKT in a text file") << 0 << int(TableCoordSys) << shippedWktOf("WGS 84").toUtf8() << unreadable
                                        << QString();
    // A coordinate system that does not read is refused with the element at fault.
    QTest::newRow("coordinate system without a name")
        << 0 << int(TableCoordSys) << coordSysXml("<Name></Name><Type>4</Type>") << failedTitle
        << "Пустое название системы координат (элемент Name)";
    QTest::newRow("coordinate system whose type is not a number")
        << 0 << int(TableCoordSys) << coordSysXml("<Name>S</Name><Type>четыре</Type>") << failedTitle
        << "Тип системы координат «четыре» не является целым числом (элемент Type)";
    QTest::newRow("coordinate system without a type")
        << 0 << int(TableCoordSys) << coordSysXml("<Name>S</Name>") << failedTitle
        << "Не задан тип системы координат (элемент Type)";
    // Records that cannot be stored as written.
    QTest::newRow("coordinate system with a transform of another type")
        << 0 << int(TableCoordSys) << coordSysXml("<Name>S</Name><Type>4</Type>" + transformListXml(2)) << failedTitle
        << "Тип преобразования «T» (1) не совпадает с записью типа (2)";
    // 1e309 is beyond the largest double, so the translation does not read as a number.
    QTest::newRow("datum shift with a parameter beyond double")
        << 0 << int(TableDatumShift) << shiftXml("datumshift", "1e309") << failedTitle
        << "Элемент «TranslationX»: «1e309» не является числом в единице «Метр»";
    // A decimal comma does not read as a number; the reason gives the element's path from the
    // record's root.
    QTest::newRow("datum whose shift has a decimal comma")
        << 0 << int(TableDatum) << QByteArray("<datum><Name>D</Name>" + shiftXml("DatumShift", "1,5") + "</datum>")
        << failedTitle << "Элемент «DatumShift/TranslationX»: «1,5» не является числом в единице «Метр»";
}

void TestRecordExchange::refusedFiles()
{
    QFETCH(int, exportedTable);
    QFETCH(int, tableId);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    QString path = filePath("refused.txt");
    // A row gives either an exported table or content; with neither the path is left unwritten.
    if (exportedTable != 0)
        path = exportRecord(exportedTable, firstKey(exportedTable));
    else if (!content.isEmpty())
        QVERIFY(writeBytes(path, content));
    // Clears the export's prompt traffic so only the import's messages are counted.
    m_prompt->clear();

    const QMap<QString, int> before = rowCounts();
    importFile(tableId, path);
    QCOMPARE(rowCounts(), before);
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().title, title);
    // The message names the file in every row; rows with a fixed reason also check the whole text
    // as path, line feed, reason.
    QVERIFY2(m_prompt->messages().first().text.contains(QDir::toNativeSeparators(path)),
             qPrintable(m_prompt->messages().first().text));
    if (!reason.isEmpty())
        QCOMPARE(m_prompt->messages().first().text, QDir::toNativeSeparators(path) + "\n" + reason);
}

void TestRecordExchange::brokenFilesAreRefusedInRussian_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    // An exported file, broken at the first "from": cut there, or "from" replaced by "to".
    QTest::newRow("an ellipsoid cut short") << int(TableEllipsoid) << QByteArray("</Name>") << QByteArray()
                                            << "файл обрывается раньше конца документа";
    // Cutting at "/Datum>" leaves the file ending inside a closing tag.
    QTest::newRow("a coordinate system cut inside a tag") << int(TableCoordSys) << QByteArray("/Datum>")
                                                          << QByteArray() << "файл обрывается раньше конца документа";
    QTest::newRow("a unit whose tags differ") << int(TableUnitLength) << QByteArray("</Name>")
                                              << QByteArray("</Nam>")
                                              << "закрывающий тег не совпадает с открывающим";
}

// A file broken on its way is refused with the line and the parser's message in Russian.
void TestRecordExchange::brokenFilesAreRefusedInRussian()
{
    QFETCH(int, tableId);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    const QString path = exportRecord(tableId, firstKey(tableId));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const int at = whole.indexOf(from);
    QVERIFY(at > 0);
    // Cutting keeps everything before "from"; replacing keeps both sides, so a unit file with
    // "</Name>" turned into "</Nam>" has a closing tag that no longer matches.
    const QByteArray broken = to.isEmpty() ? whole.left(at) : whole.left(at) + to + whole.mid(at + from.size());
    QVERIFY(writeBytes(path, broken));
    // The expected line is one more than the line feeds before the break, so a break on the fourth
    // line follows three feeds.
    const int line = whole.left(at).count('\n') + 1;
    m_prompt->clear();

    const QMap<QString, int> before = rowCounts();
    importFile(tableId, path);
    QCOMPARE(rowCounts(), before);
    QCOMPARE(m_prompt->messageTexts(),
             QStringList(QStringLiteral("Ошибка чтения XML|Файл %1 не является документом XML (строка %2: %3)")
                             .arg(QDir::toNativeSeparators(path))
                             .arg(line)
                             .arg(message)));
}

void TestRecordExchange::refusedOnceAnEqualRecordIsStored_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QByteArray>("agreeing");
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<QString>("reason");
    QTest::newRow("coordinate system with a transform of another type")
        << int(TableCoordSys) << coordSysXml("<Name>S</Name><Type>4</Type>" + transformListXml(1))
        << coordSysXml("<Name>S</Name><Type>4</Type>" + transformListXml(2))
        << "Тип преобразования «T» (1) не совпадает с записью типа (2)";
    // %1 is the element path prefix, empty for a shift read at the file's root.
    const QString notANumber = QStringLiteral("Элемент «%1TranslationX»: «%2» не является числом в единице «Метр»");
    QTest::newRow("datum shift with a parameter that is not a number")
        << int(TableDatumShift) << shiftXml("datumshift", "0") << shiftXml("datumshift", "nan") << notANumber.arg(QString(), "nan");
    QTest::newRow("datum whose shift has a parameter beyond double")
        << int(TableDatum) << QByteArray("<datum><Name>D</Name>" + shiftXml("DatumShift", "0") + "</datum>")
        << QByteArray("<datum><Name>D</Name>" + shiftXml("DatumShift", "-1e309") + "</datum>")
        << notANumber.arg("DatumShift/", "-1e309");
    // 1e-400 is below the smallest positive double; read as 0 it would equal the stored shift of
    // 0, and it must be refused instead.
    QTest::newRow("coordinate system whose datum shift has a parameter below double")
        << int(TableCoordSys)
        << coordSysXml("<Name>S</Name><Type>4</Type><Datum><Name>D</Name>" + shiftXml("DatumShift", "0")
                       + "</Datum>")
        << coordSysXml("<Name>S</Name><Type>4</Type><Datum><Name>D</Name>" + shiftXml("DatumShift", "1e-400")
                       + "</Datum>")
        << notANumber.arg("Datum/DatumShift/", "1e-400");
}

// The agreeing record is stored; the refused one, which the database would hold as equal to
// it, is refused with its reason and changes no row.
void TestRecordExchange::refusedOnceAnEqualRecordIsStored()
{
    QFETCH(int, tableId);
    QFETCH(QByteArray, agreeing);
    QFETCH(QByteArray, refused);
    QFETCH(QString, reason);
    const QString agreeingPath = filePath("agreeing.xml");
    QVERIFY(writeBytes(agreeingPath, agreeing));
    const int rows = rowCounts().value(tableName(tableId));
    // The agreeing file must store exactly one new row in its table before the refused file is
    // tried.
    const int stored = importFile(tableId, agreeingPath)->currentCode();
    QVERIFY2(m_prompt->messages().isEmpty(), qPrintable(m_prompt->messageTexts().join('\n')));
    QCOMPARE(rowCounts().value(tableName(tableId)), rows + 1);
    QVERIFY(stored != NoValue);

    const QString path = filePath("refused.xml");
    QVERIFY(writeBytes(path, refused));
    const QMap<QString, int> before = rowCounts();
    importFile(tableId, path);
    QCOMPARE(rowCounts(), before);
    QCOMPARE(m_prompt->messageTexts(), QStringList(failedTitle + "|" + QDir::toNativeSeparators(path) + "\n" + reason));
}

void TestRecordExchange::failedImportLeavesNothing()
{
    // The export comes from the seeded database and the import goes into a fresh one, where
    // injectFailure makes storing into the coordinate system table fail.
    const QString path = exportRecord(TableCoordSys, coordSysKey("Pulkovo 1942 / Gauss-Kruger zone 7"));
    m_database.reset();
    m_database = std::make_unique<CTestDatabase>();
    QVERIFY(injectFailure(TableCoordSys));
    const QMap<QString, int> before = rowCounts();
    importFile(TableCoordSys, path);
    // Rows already stored for the system's linked records must be undone as well, so no count
    // changes.
    QCOMPARE(rowCounts(), before);
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().title, QStringLiteral("Failed!"));
    QVERIFY(m_prompt->messages().first().text.startsWith(QDir::toNativeSeparators(path) + "\n"));
}

void TestRecordExchange::exportFailures()
{
    const int key = firstKey(TableEllipsoid);
    // A cancelled file dialog writes nothing but still stamps the record.
    click(*selectorOn(TableEllipsoid, key), "buttonExport");
    QCOMPARE(lastUsedKey(TableEllipsoid), key);
    // A cancelled export records no folder.
    QVERIFY(QSettings().value(lastFolderKey).toString().isEmpty());

    const QString intoMissingFolder = filePath("missing/ellipsoid.xml");
    // An export into a missing folder writes nothing, shows one warning and records no folder.
    exportRecord(TableEllipsoid, key, "missing/ellipsoid.xml");
    QVERIFY(!QFile::exists(intoMissingFolder));
    QCOMPARE(m_prompt->messages().size(), 1);
    QVERIFY(m_prompt->messages().first().text.startsWith("Ошибка при экспорте в XML\n"));
    QVERIFY(QSettings().value(lastFolderKey).toString().isEmpty());

    m_prompt->clear();
    // On the TableEpsgEllipsoid selector both buttons do nothing: no file dialog and no message.
    click(*selectorOn(TableEpsgEllipsoid), "buttonExport");
    click(*selectorOn(TableEpsgEllipsoid), "buttonImport");
    QVERIFY(m_prompt->messages().isEmpty());
    QVERIFY(m_prompt->fileRequests().isEmpty());

    // A datum that gives one identifier to two of its shifts is not written with one of them.
    QVERIFY(CTestDatabase::exec(
        "INSERT INTO datumshift (name, identifier, datum, type, tx, ty, tz, rx, ry, rz, dm, convention, exact, "
        "length_unit, angle_unit, scale_unit) SELECT n.name, 'P1', d.autokey, s.type, s.tx, s.ty, s.tz, s.rx, s.ry, "
        "s.rz, s.dm, s.convention, s.exact, s.length_unit, s.angle_unit, s.scale_unit FROM datum d JOIN datumshift s "
        "ON s.autokey = d.datum_shift, (SELECT 'P1 first (survey 1998)' AS name UNION ALL "
        "SELECT 'P1 second (survey 2011)') n WHERE d.name = 'Pulkovo_1942';"));
    // The datum now has two pairwise shifts copied from its main shift, both under identifier P1
    // and differing only in name.
    const int datum = CTestDatabase::value("SELECT autokey FROM datum WHERE name = 'Pulkovo_1942';").toInt();
    // The file must not exist: the datum is refused before anything is written.
    QVERIFY(!QFile::exists(exportRecord(TableDatum, datum, "pulkovo.xml")));
    QCOMPARE(m_prompt->messageTexts(),
             QStringList{"Предупреждение|Ошибка при экспорте в XML\nидентификатор «P1» задан повторно в попарных "
                         "преобразованиях датума: «P1 first (survey 1998)» и «P1 second (survey 2011)»"});
}

void TestRecordExchange::wktImportRecalculatesLikeTheShippedSystem()
{
    const QString shipped = QStringLiteral("Pulkovo 1942 / Gauss-Kruger zone 7");
    const QString imported = QStringLiteral("Пулково 1942 / ГК зона 7");
    QString wkt = shippedWktOf(shipped);
    QVERIFY(!wkt.isEmpty());
    // Only the system's name changes, so the import cannot match the seeded record and stores a
    // new one.
    wkt.replace('"' + shipped + '"', '"' + imported + '"');
    // Written in the encoding such files have on their home platform, with a capital suffix.
    const QString path = filePath("gk7.WKT");
    QVERIFY(writeBytes(path, QTextCodec::codecForName("Windows-1251")->fromUnicode(wkt + "\r\n")));

    const auto selector = importFile(TableCoordSys, path);
    // A WKT import reports success with the name of the stored system.
    QCOMPARE(m_prompt->messageTexts(), QStringList{"Success!|" + imported});
    QCOMPARE(selector->currentCode(), coordSysKey(imported));
    QCOMPARE(lastUsedKey(TableCoordSys), coordSysKey(imported));
    QCOMPARE(QSettings().value(lastFolderKey).toString(), m_folder->path());

    // A point in Gauss-Kruger zone 7 coordinates is recalculated to UTM zone 37N through both
    // systems; identical rows show the imported system defines the same datum and projection.
    const CPointRow point{"P1", "6184432.871", "7406432.123", "250.5"};
    const CPointRow expected = recalculated(shipped, "WGS 84 / UTM zone 37N", point);
    QVERIFY(!expected.coord1.isEmpty());
    QCOMPARE(recalculated(imported, "WGS 84 / UTM zone 37N", point), expected);
}

void TestRecordExchange::refusedWkt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reason");
    // No content means no file, refused at opening.
    QTest::newRow("missing file") << QByteArray() << "Ошибка при открытии файла" << QString();
    // An unclosed bracket is refused for its brackets.
    QTest::newRow("not WKT") << QByteArray("GEOGCS[\"broken\"") << "Ошибка импорта WKT"
                             << "Квадратные скобки текста WKT";
    // A lone SPHEROID node parses but defines no coordinate system.
    QTest::newRow("no coordinate system") << QByteArray("SPHEROID[\"Krassowsky 1940\",6378245,298.3]")
                                          << "Ошибка импорта WKT" << "Узел SPHEROID не задаёт систему координат";
    // Edited by hand: the false easting of zone 7, then that of a zone without its number.
    QTest::newRow("parameter given twice")
        << shippedWktOf(QStringLiteral("Pulkovo 1942 / Gauss-Kruger zone 7"))
               .replace(QStringLiteral("PARAMETER[\"false_northing\""),
                        QStringLiteral("PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\""))
               .toUtf8()
        << "Ошибка импорта WKT" << "параметр «false_easting» задан повторно: 7500000, 500000";
}

void TestRecordExchange::refusedWkt()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, reason);
    const QString path = filePath("refused.wkt");
    if (!content.isEmpty())
        QVERIFY(writeBytes(path, content));
    const QMap<QString, int> before = rowCounts();
    importFile(TableCoordSys, path);
    QCOMPARE(rowCounts(), before);
    QCOMPARE(m_prompt->messages().size(), 1);
    QCOMPARE(m_prompt->messages().first().title, title);
    QVERIFY(m_prompt->messages().first().text.contains(QDir::toNativeSeparators(path)));
    // The reason need only appear in the text; for the missing file it is empty, which any text
    // contains.
    QVERIFY2(m_prompt->messages().first().text.contains(reason), qPrintable(m_prompt->messages().first().text));
    // A refused WKT import records no folder.
    QVERIFY(QSettings().value(lastFolderKey).toString().isEmpty());
}

void TestRecordExchange::damagedFilesAreRefused_data()
{
    QTest::addColumn<int>("tableId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QString>("reason");
    const QString system = QStringLiteral("Pulkovo 1942 / Gauss-Kruger zone 7");
    // Each row damages the export of the Gauss-Kruger system, which carries a datum, an ellipsoid,
    // units, a datum shift and a projection.
    const auto row = [&system](const char* title, const QByteArray& written, const QByteArray& damaged,
                               const QString& reason) {
        QTest::newRow(title) << int(TableCoordSys) << system << written << damaged << reason;
    };
    // A linked record that does not read, at any depth.
    row("datum shift type a word", "<Type>4</Type>", "<Type>Helmert</Type>",
        "Элемент «Datum/DatumShift/Type»: «Helmert» не является целым числом");
    // Emptying a name of a linked record is reported with the path down to that record.
    row("datum shift without a name", "<Name>Pulkovo_1942 to WGS84</Name>", "<Name></Name>",
        "Элемент «Datum/DatumShift»: Не задано название (элемент Name)");
    row("datum shift type record code a word", "<Code>4</Code>", "<Code>H</Code>",
        "Элемент «Datum/DatumShift/DatumShiftType/Code»: «H» не является целым числом");
    row("datum without a name", "<Name>Pulkovo_1942</Name>", "<Name></Name>",
        "Элемент «Datum»: Не задано название (элемент Name)");
    row("unit without a name", "<Name>metre</Name>", "<Name></Name>",
        "Элемент «Datum/Ellipsoid/Unit»: Не задано название (элемент Name)");
    // The first "<Scope>2</Scope>" in the export belongs to the datum shift's angular unit; scope
    // 7 makes it an incomplete unit.
    row("unit of another scope", "<Scope>2</Scope>", "<Scope>7</Scope>",
        "Элемент «Datum/DatumShift/AngleUnit»: Неполное определение «arc-second» (Единицы измерения) не может быть "
        "сохранено");
    row("projection type code a word", "<Code>1</Code>", "<Code>TM</Code>",
        "Элемент «MapProjection/MapProjType/Code»: «TM» не является целым числом");
    row("projection parameter definition of a word type", "<Type>2</Type>", "<Type>угол</Type>",
        "Элемент «MapProjection/ParamInfo/Param/Type»: «угол» не является целым числом");
    // Emptying the code attribute leaves the projection parameter without a code.
    row("projection parameter without its code", "code=\"103\"", "code=\"\"",
        "Элемент «MapProjection/ParamValues/Param»: не задан код параметра (атрибут code)");
    // This text occurs in the system's export; new elements are inserted in front of it, at the
    // system's top level.
    const QByteArray beforeUnits = "<SwapCoords>1</SwapCoords>\n <LengthUnit>";
    row("vertical system without a name", beforeUnits,
        "<VertCoordSys><Name></Name><GeoidID>egm08</GeoidID></VertCoordSys>" + beforeUnits,
        "Элемент «VertCoordSys»: Не задано название (элемент Name)");
    // Builds a top-level list L with one step, placed before the length unit.
    const auto withTransform = [&beforeUnits](const QByteArray& transform) {
        return "<TransformList><Name>L</Name><Scope>1</Scope><Transforms><Transform>" + transform
            + "</Transform></Transforms></TransformList>" + beforeUnits;
    };
    row("transform list without a name", beforeUnits, "<TransformList><Scope>1</Scope></TransformList>" + beforeUnits,
        "Элемент «TransformList»: Не задано название (элемент Name)");
    row("transform type a word", beforeUnits, withTransform("<Name>T</Name><Type>сдвиг</Type>"),
        "Элемент «TransformList/Transforms/Transform/Type»: «сдвиг» не является целым числом");
    const QByteArray heightShift =
        "<Name>H</Name><Type>3</Type><ParamValues><Param code=\"7\">0.5</Param></ParamValues>";
    // The first step is whole, so the refusal points at the second.
    row("second transform of a list without a name", beforeUnits,
        withTransform(heightShift + "</Transform><Transform><Type>3</Type><ParamValues><Param code=\"7\">1</Param>"
                                    "</ParamValues>"),
        "Элемент «TransformList/Transforms/Transform»: Не задано название (элемент Name)");
    row("pairwise shift without a name", "<Name>Pulkovo_1942</Name>",
        "<Name>Pulkovo_1942</Name><PairwiseDatumShifts><DatumShift><Identifier>A</Identifier><Type>1</Type>"
        "<TranslationX>1</TranslationX><TranslationY>2</TranslationY><TranslationZ>3</TranslationZ>"
        "</DatumShift></PairwiseDatumShifts>",
        "Элемент «Datum/PairwiseDatumShifts/DatumShift»: Не задано название (элемент Name)");
    // Two links of a datum's list under one identifier, of which reading would keep the second.
    const QByteArray datumName = "<Name>Pulkovo_1942</Name>";
    row("two pairwise shifts of one identifier", datumName,
        datumName + "<PairwiseDatumShifts>" + pairwiseShiftXml("P1", "P1 first (survey 1998)", "25.00")
            + pairwiseShiftXml("P1", "P1 second (survey 2011)", "23.57") + "</PairwiseDatumShifts>",
        "Элемент «Datum/PairwiseDatumShifts»: идентификатор «P1» задан повторно: «P1 first (survey 1998)» и "
        "«P1 second (survey 2011)»");
    row("two horizontal lists of one identifier", datumName,
        datumName + "<GeographicDatumShifts>" + datumListXml(3, "MSK", "МСК-50 (1998)")
            + datumListXml(3, "MSK", "МСК-50 (2011)") + "</GeographicDatumShifts>",
        "Элемент «Datum/GeographicDatumShifts»: идентификатор «MSK» задан повторно: «МСК-50 (1998)» и "
        "«МСК-50 (2011)»");
    row("two vertical lists of one identifier", datumName,
        datumName + "<VerticalDatumShifts>" + datumListXml(4, "BSV", "БСВ (1977)")
            + datumListXml(4, "BSV", "БСВ (2011)") + "</VerticalDatumShifts>",
        "Элемент «Datum/VerticalDatumShifts»: идентификатор «BSV» задан повторно: «БСВ (1977)» и «БСВ (2011)»");
    // Identifiers are compared as the database gives them back: trimmed.
    row("two pairwise shifts of one trimmed identifier", datumName,
        datumName + "<PairwiseDatumShifts>" + pairwiseShiftXml("P1", "P1 first", "25.00")
            + pairwiseShiftXml("P1 ", "P1 second", "23.57") + "</PairwiseDatumShifts>",
        "Элемент «Datum/PairwiseDatumShifts»: идентификатор «P1» задан повторно: «P1 first» и «P1 second»");
    const auto pairwiseList = [&heightShift](const QByteArray& name) {
        return "<TransformList><Name>" + name + "</Name><Scope>2</Scope><Identifier>W</Identifier><Transforms>"
            + "<Transform>" + heightShift + "</Transform></Transforms></TransformList>";
    };
    row("two pairwise lists of a system under one identifier", beforeUnits,
        "<PairwiseTransforms>" + pairwiseList("W 1998") + pairwiseList("W 2011") + "</PairwiseTransforms>"
            + beforeUnits,
        "Элемент «PairwiseTransforms»: идентификатор «W» задан повторно: «W 1998» и «W 2011»");
    // A number that its reader cannot read.
    row("inverse flattening with a decimal comma", "298.3", "298,3",
        "Элемент «Datum/Ellipsoid/InverseFlattening»: «298,3» не является числом");
    row("semi-major axis with blanks between thousands", "<MajorSemiAxis>6378245", "<MajorSemiAxis>6 378 245",
        "Элемент «Datum/Ellipsoid/MajorSemiAxis»: «6 378 245» не является числом в единице «metre»");
    row("unit factor a word", "<FactorB>1</FactorB>", "<FactorB>один</FactorB>",
        "Элемент «Datum/Ellipsoid/Unit/FactorB»: «один» не является числом");
    row("unit factor empty", "<FactorB>1</FactorB>", "<FactorB></FactorB>",
        "Элемент «Datum/Ellipsoid/Unit/FactorB»: значение не задано");
    row("datum shift parameter with a decimal comma", "<RotationY>0.35", "<RotationY>0,35",
        "Элемент «Datum/DatumShift/RotationY»: «0,35» не является числом в единице «arc-second»");
    row("prime meridian longitude a word", "<Longitude>0</Longitude>", "<Longitude>zz</Longitude>",
        "Элемент «PrimeMeridian/Longitude»: «zz» не является числом в единице «degree»");
    const QString centralMeridian =
        QStringLiteral("Элемент «MapProjection/ParamValues/Param[code=103, «Долгота осевого меридиана»]»: ");
    // Projection parameters appear in the path with their code and title in brackets.
    row("projection parameter with a decimal comma", ">39<", ">39,5<",
        centralMeridian + "«39,5» не является числом в единице «degree»");
    row("projection parameter in degrees and minutes", ">39<", ">39 30<",
        centralMeridian + "«39 30» не является числом в единице «degree»");
    const QString falseEasting =
        QStringLiteral("Элемент «MapProjection/ParamValues/Param[code=5, «Сдвиг на восток»]»: ");
    row("projection parameter with blanks between thousands", ">7500000<", ">7 500 000<",
        falseEasting + "«7 500 000» не является числом в единице «metre»");
    // A second false easting is placed before the export's own, so the parameter occurs twice.
    row("projection parameter given twice", "<ParamValues>", "<ParamValues><Param code=\"5\">500000</Param>",
        falseEasting + "параметр задан повторно");
    row("transform parameter with a decimal comma", beforeUnits,
        withTransform("<Name>T</Name><Type>2</Type><ParamValues><Param code=\"5\">-12,5</Param>"
                      "<Param code=\"6\">3</Param></ParamValues>"),
        "Элемент «TransformList/Transforms/Transform/ParamValues/Param[code=5, «B1»]»: «-12,5» не является числом");
    row("EPSG code with a letter", "<EpsgCode>28407</EpsgCode>", "<EpsgCode>28407a</EpsgCode>",
        "Элемент «EpsgCode»: «28407a» не является целым числом");
    // A parameter that the shift's type uses, given empty.
    row("datum shift parameter empty", "<TranslationX>23.92</TranslationX>", "<TranslationX></TranslationX>",
        "Элемент «Datum/DatumShift/TranslationX»: значение не задано");
    // A parameter that the transform's type uses, left out, given empty or given twice.
    const QString transformParam = QStringLiteral("Элемент «TransformList/Transforms/Transform/ParamValues/Param");
    // Type 2 needs parameters 5 and 6; only 5 is given, so 6 is reported.
    row("transform parameter left out", beforeUnits,
        withTransform("<Name>T</Name><Type>2</Type><ParamValues><Param code=\"5\">-12.5</Param></ParamValues>"),
        transformParam + "[code=6, «B2»]»: значение не задано");
    // Type 1 takes six parameters; the fourth is left empty.
    row("transform parameter empty", beforeUnits,
        withTransform("<Name>T</Name><Type>1</Type><ParamValues><Param code=\"1\">1</Param><Param code=\"2\">0</Param>"
                      "<Param code=\"3\">0</Param><Param code=\"4\"></Param><Param code=\"5\">0</Param>"
                      "<Param code=\"6\">0</Param></ParamValues>"),
        transformParam + "[code=4, «A22»]»: значение не задано");
    // Type 3 takes parameter 7, given twice.
    row("transform parameter given twice", beforeUnits,
        withTransform("<Name>T</Name><Type>3</Type><ParamValues><Param code=\"7\">0.5</Param>"
                      "<Param code=\"7\">5</Param></ParamValues>"),
        transformParam + "[code=7, «dH»]»: параметр задан повторно");
    // Files of the other kinds, through their own selectors.
    QTest::newRow("datum file, shift type a word")
        << int(TableDatum) << "Pulkovo_1942" << QByteArray("<Type>4</Type>") << QByteArray("<Type>Helmert</Type>")
        << "Элемент «DatumShift/Type»: «Helmert» не является целым числом";
    // A self-closing element counts as empty too.
    QTest::newRow("datum shift file, parameter empty")
        << int(TableDatumShift) << "Pulkovo_1942 to WGS84" << QByteArray("<RotationZ>0.82</RotationZ>")
        << QByteArray("<RotationZ/>") << "Элемент «RotationZ»: значение не задано";
    QTest::newRow("ellipsoid file, inverse flattening")
        << int(TableEllipsoid) << "Krassowsky 1940" << QByteArray("298.3") << QByteArray("298,3")
        << "Элемент «InverseFlattening»: «298,3» не является числом";
    QTest::newRow("prime meridian file, longitude")
        << int(TablePrimeMeridian) << "Greenwich" << QByteArray("<Longitude>0") << QByteArray("<Longitude>0,0")
        << "Элемент «Longitude»: «0,0» не является числом в единице «degree»";
    QTest::newRow("map projection file, parameter")
        << int(TableMapProj) << system << QByteArray(">39<") << QByteArray(">39,5<")
        << "Элемент «ParamValues/Param[code=103, «Долгота осевого меридиана»]»: «39,5» не является числом в единице "
           "«degree»";
    QTest::newRow("unit file, factor") << int(TableUnitLength) << "metre" << QByteArray("<FactorB>1</FactorB>")
                                       << QByteArray("<FactorB>1 000</FactorB>")
                                       << "Элемент «FactorB»: «1 000» не является числом";
    // Inserted after the geoid, the nameless list sits inside the height system file.
    QTest::newRow("vertical system file, transform list without a name")
        << int(TableVertCoordSys) << "Балтийская система высот" << QByteArray("</GeoidID>")
        << QByteArray("</GeoidID><TransformList><Scope>1</Scope></TransformList>")
        << "Элемент «TransformList»: Не задано название (элемент Name)";
}

// A file that the program wrote, with one element damaged, is refused with the element and
// its text, through the selector of its table and (a coordinate system) the folder import,
// and changes no row, though the database holds the record as it was written.
void TestRecordExchange::damagedFilesAreRefused()
{
    QFETCH(int, tableId);
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, damaged);
    QFETCH(QString, reason);
    const QVariant key = CTestDatabase::value(
        QString("SELECT %1 FROM %2 WHERE name = ?;").arg(keyColumnName(tableId), tableName(tableId)), {name});
    QVERIFY2(key.isValid(), qPrintable(name));
    // The written text must be found, so a changed export format fails here instead of passing
    // with nothing damaged; only its first occurrence is replaced.
    QByteArray content = readFile(exportRecord(tableId, key.toInt()));
    QVERIFY2(content.contains(written), content.constData());
    content.replace(content.indexOf(written), written.size(), damaged);
    // The damaged file goes to a folder of its own so the folder import sees only it.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("damaged.xml");
    QVERIFY(writeBytes(path, content));
    m_prompt->clear();

    const QMap<QString, int> before = rowCounts();
    importFile(tableId, path);
    QCOMPARE(m_prompt->messageTexts(), QStringList(failedTitle + "|" + QDir::toNativeSeparators(path) + "\n" + reason));
    QCOMPARE(rowCounts(), before);
    // Only coordinate system files also go through the folder import.
    if (tableId != TableCoordSys)
        return;
    const CCoordSysImportCounts counts = importCoordSystems(folder.path());
    QCOMPARE(counts.errors, 1);
    QCOMPARE(counts.imported, 0);
    // The folder import prefixes each failure with the file name and the system's name.
    QCOMPARE(counts.failures, QStringList(QStringLiteral("damaged.xml: «%1»: %2").arg(name, reason)));
    QCOMPARE(rowCounts(), before);
}

// A datum whose lists each give two links of distinct identifiers keeps them all when it is
// imported.
void TestRecordExchange::datumLinksOfDistinctIdentifiersAreAllStored()
{
    const QByteArray datumName = "<Name>Pulkovo_1942</Name>";
    QByteArray content = readFile(exportRecord(TableCoordSys, coordSysKey("Pulkovo 1942 / Gauss-Kruger zone 7")));
    QVERIFY(content.contains(datumName));
    // The three lists go right after the datum's name in the exported system.
    content.replace(content.indexOf(datumName), datumName.size(), datumName + datumListsXml("P1", "P2"));
    const QString path = filePath("distinct.xml");
    QVERIFY(writeBytes(path, content));
    m_prompt->clear();
    importFile(TableCoordSys, path);
    const QString shown = m_prompt->messageTexts().join('\n');
    QVERIFY2(!shown.contains(failedTitle), qPrintable(shown));

    CDatumDetails datum;
    // The newest datum row is taken as the one this import stored.
    QVERIFY(readDatumDetails(CTestDatabase::value("SELECT MAX(autokey) FROM datum;").toInt(), datum));
    QStringList pairwise;
    for (const auto& entry : datum.pairwiseDatumShifts)
        pairwise.append(entry.first + QLatin1Char('=') + entry.second->name);
    // Pairwise links are checked with their names, the other lists by identifier only.
    QCOMPARE(pairwise, (QStringList{"P1=P P1", "P2=P P2"}));
    QCOMPARE(datum.geographicDatumShifts.keys(), (QStringList{"P1", "P2"}));
    QCOMPARE(datum.verticalDatumShifts.keys(), (QStringList{"P1", "P2"}));
}

void TestRecordExchange::incompleteListsAndLinksAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QStringList>("steps");
    const QString emptyElement = QStringLiteral("Элемент «%1»: пустой элемент вместо записи");
    // Each form gets a valid member P1 named "A" and a member "E" whose identifier is empty, a
    // space or a tab, in the same container or a second one; either way the refusal names the
    // member path.
    for (const COwnedListForm& form : ownedListForms()) {
        const QString path = form.memberPath.left(form.memberPath.lastIndexOf('/'));
        const QByteArray valid = form.member("P1", "A");
        for (const QByteArray& blank : {QByteArray(), QByteArray(" "), QByteArray("\t")}) {
            const QByteArray empty = form.member(blank, "E");
            const QString reason = QStringLiteral("Элемент «%1»: %2").arg(form.memberPath, form.withoutIdentifier);
            QTest::addRow("%s, identifier \"%s\"", form.title, blank.constData())
                << form.system(inContainer(form.container, valid + empty)) << reason << form.withoutIdentifier
                << QString(blank) << QStringList();
            QTest::addRow("%s, identifier \"%s\" in a second container", form.title, blank.constData())
                << form.system(inContainer(form.container, valid) + inContainer(form.container, empty)) << reason
                << form.withoutIdentifier << QString(blank) << QStringList();
        }
        // The path is the container's, one step above the member.
        const QString repeated = QStringLiteral("Элемент «%1»: идентификатор «P1» задан повторно: «A» и «B»").arg(path);
        QTest::addRow("%s, one identifier in two containers", form.title)
            << form.system(inContainer(form.container, valid) + inContainer(form.container, form.member("P1", "B")))
            << repeated << QString() << QString() << QStringList();
        // Identifiers are read trimmed, so past the check the file gives one record under it.
        QTest::addRow("%s, one trimmed identifier in two containers", form.title)
            << form.system(inContainer(form.container, valid) + inContainer(form.container, form.member(" P1", "B")))
            << repeated << QString() << QString() << QStringList();
        // Pairwise datum shifts have no steps, so no step names are expected for them; the other
        // forms store T once per list.
        const QByteArray step = stepsOf(valid);
        QTest::addRow("%s, two identifiers in two containers", form.title)
            << form.system(inContainer(form.container, valid) + inContainer(form.container, form.member("P2", "B")))
            << QString() << QString() << QString() << (step.isEmpty() ? QStringList() : QStringList{"T", "T"});
        // The empty-step rows apply only to forms whose members have steps.
        if (step.isEmpty())
            continue;
        // A step given empty, blank or as a comment alone, also after a whole one; every form of it on the
        // system's own list.
        const QList<QPair<const char*, QByteArray>> emptySteps{{"a step empty", "<Transform/>"},
                                                                {"a step of blanks", "<Transform> \n\t </Transform>"},
                                                                {"a step of a comment", "<Transform><!-- T --></Transform>"},
                                                                {"a whole step, then an empty one", step + "<Transform/>"}};
        // Every empty-step form is tried on the system's own list; the datum's lists get only the
        // first, an empty <Transform/>.
        const int forms = form.container == "PairwiseTransforms" ? emptySteps.size() : 1;
        for (int i = 0; i < forms; ++i)
            QTest::addRow("%s, %s", form.title, emptySteps.at(i).first)
                << form.system(inContainer(form.container, withSteps(valid, emptySteps.at(i).second)))
                << emptyElement.arg(form.memberPath + "/Transforms/Transform") << QString() << QString()
                << QStringList();
    }
    // A list at the system's top level, outside any container, with its step replaced by an empty
    // element.
    QTest::newRow("system's sequence, a step empty")
        << systemWithLists(withSteps(transformListXml(1), "<Transform/>"))
        << emptyElement.arg("TransformList/Transforms/Transform") << QString() << QString() << QStringList();
    const QByteArray ownList = systemListMember("P1", "A");
    const QByteArray ownStep = stepsOf(ownList);
    // List P1 gets two renamed steps T1 and T2, then list P2 keeps its single T, so storedSteps
    // must give T1, T2, T in that order.
    QTest::newRow("system's own, two whole steps")
        << systemWithLists(inContainer("PairwiseTransforms",
                                       withSteps(ownList, QByteArray(ownStep).replace("<Name>T<", "<Name>T1<")
                                                              + QByteArray(ownStep).replace("<Name>T<", "<Name>T2<"))
                                           + systemListMember("P2", "B")))
        << QString() << QString() << QString() << QStringList{"T1", "T2", "T"};
    // A linked record given as an empty element is refused by its path rather than read as a
    // record with no fields.
    QTest::newRow("datum shift emptied") << systemWithDatum("<DatumShift></DatumShift>")
                                         << emptyElement.arg("Datum/DatumShift") << QString() << QString()
                                         << QStringList();
    QTest::newRow("ellipsoid emptied") << systemWithDatum("<Ellipsoid></Ellipsoid>")
                                       << emptyElement.arg("Datum/Ellipsoid") << QString() << QString()
                                       << QStringList();
    QTest::newRow("map projection emptied") << projectedSystem("<MapProjection/>") << emptyElement.arg("MapProjection")
                                            << QString() << QString() << QStringList();
}

// A system whose owned list lacks an identifier or repeats one, across however many container
// elements, or that gives a linked record or a list's step as an empty element, is refused naming
// it, through the selector and (twice) the folder import, and changes no row; so is the list's
// record stored past the file's reading check, with its blank identifier, which the file's reading
// gives as empty. Distinct identifiers are all stored, once, with every step of their lists in order.
void TestRecordExchange::incompleteListsAndLinksAreRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QFETCH(QString, stored);
    QFETCH(QString, blank);
    QFETCH(QStringList, steps);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("owned.xml");
    QVERIFY(writeBytes(path, file));
    m_prompt->clear();

    const QMap<QString, int> before = rowCounts();
    importFile(TableCoordSys, path);
    // Rows without a reason must store both identifiers and every step, and a folder import of the
    // same file then adds nothing.
    if (reason.isEmpty()) {
        const QString shown = m_prompt->messageTexts().join('\n');
        QVERIFY2(!shown.contains(failedTitle), qPrintable(shown));
        CCoordSysDetails system;
        QVERIFY(readCoordSysDetails(coordSysKey("S"), system));
        QCOMPARE(storedIdentifiers(system), (QStringList{"P1", "P2"}));
        QCOMPARE(storedSteps(system), steps);
        const QMap<QString, int> importedOnce = rowCounts();
        QCOMPARE(importCoordSystems(folder.path()).imported, 0);
        QCOMPARE(rowCounts(), importedOnce);
        return;
    }
    QCOMPARE(m_prompt->messageTexts(), QStringList(failedTitle + "|" + QDir::toNativeSeparators(path) + "\n" + reason));
    // The folder import runs twice to show a refused file stays refused and leaves nothing for the
    // next pass.
    for (int pass = 0; pass < 2; ++pass) {
        const CCoordSysImportCounts counts = importCoordSystems(folder.path());
        QCOMPARE(counts.failures, QStringList("owned.xml: «S»: " + reason));
        QCOMPARE(counts.imported, 0);
    }
    QCOMPARE(rowCounts(), before);
    // Only blank-identifier rows go on: the file is read with fromXml, the member under the empty
    // key is put back under its blank identifier, and storing it directly must fail with the
    // form's own message and change no row.
    if (stored.isEmpty())
        return;
    QDomDocument document;
    QVERIFY(document.setContent(file));
    CCoordSysDetails system;
    QVERIFY(system.fromXml(document.documentElement()));
    reidentifyEmpty(system.pairwiseTransforms, blank);
    if (system.datum) {
        reidentifyEmpty(system.datum->pairwiseDatumShifts, blank);
        reidentifyEmpty(system.datum->geographicDatumShifts, blank);
        reidentifyEmpty(system.datum->verticalDatumShifts, blank);
    }
    QString error;
    QCOMPARE(insertCoordSysDetails(system, false, nullptr, &error), int(NoValue));
    QCOMPARE(error, stored);
    QCOMPARE(rowCounts(), before);
}

void TestRecordExchange::repeatedImportsStoreOnce_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QByteArray>("identifier");
    QTest::addColumn<QString>("stored");
    // Blanks around an identifier, including the newlines and indent of pretty-printed XML, are
    // trimmed; blanks inside are kept.
    const struct {
        const char* blanks;
        QByteArray identifier;
        QString stored;
    } spacings[] = {{"around", " P1 ", "P1"},
                    {"on their own lines", "\n      P1\n    ", "P1"},
                    {"leading", " P1", "P1"},
                    {"inside", "P 1", "P 1"},
                    {"two inside", "P  1", "P  1"},
                    {"none", "P1", "P1"}};
    // SelectorHeights is left out, since these files carry no height system.
    for (const ImportRoad road : {SelectorSystem, SelectorDatum, FolderImport}) {
        for (const auto& spacing : spacings)
            QTest::addRow("%s, blanks %s", roadTitle(road), spacing.blanks)
                << int(road) << spacing.identifier << spacing.stored;
    }
}

// A file whose identifiers stand with blanks, pretty-printed ones included, is stored once over
// three imports by every road; the pairwise shift's identifier is stored as it reads back, blanks
// inside kept.
void TestRecordExchange::repeatedImportsStoreOnce()
{
    QFETCH(int, road);
    QFETCH(QByteArray, identifier);
    QFETCH(QString, stored);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("owned.xml");
    // The datum selector reads the datum file, the other roads the system file.
    QVERIFY(writeBytes(path, road == SelectorDatum ? datumFileUnder(identifier) : systemFileUnder(identifier)));

    importThreeTimes(road, path);
    // A failing QCOMPARE inside importThreeTimes returns only from that helper, so the test checks
    // for failure before going on.
    if (QTest::currentTestFailed())
        return;
    // Exactly one datum shift has an identifier, the pairwise link, stored as it reads back.
    QCOMPARE(CTestDatabase::column("SELECT identifier FROM datumshift WHERE identifier IS NOT NULL;"),
             QVariantList{stored});
}

void TestRecordExchange::identifierStoredWithOtherSpacingIsFound_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("withBlanks");
    QTest::newRow("a shift stored with the file's blanks") << "datumshift" << true;
    QTest::newRow("a list stored with the file's blanks") << "transformlist" << true;
    QTest::newRow("a list saved trimmed by its editor") << "transformlist" << false;
}

// A database whose identifiers are spaced otherwise than the file, as an older version stored
// them or an editor saved them, is found by the same file on every road.
void TestRecordExchange::identifierStoredWithOtherSpacingIsFound()
{
    QFETCH(QString, table);
    QFETCH(bool, withBlanks);
    // The pretty-printed form, with a newline and indent on each side of P1.
    const QByteArray identifier = "\n      P1\n    ";
    // withBlanks puts the raw spacing in the database; otherwise the trimmed P1.
    const QString spaced = withBlanks ? QString(identifier) : QStringLiteral("P1");
    QTemporaryDir folder;
    const QString systemPath = QDir(folder.path()).filePath("owned.xml");
    // The datum file lies outside the system's folder, so the folder import reads only the system
    // file.
    const QString datumPath = filePath("datum.xml");
    QVERIFY(writeBytes(systemPath, systemFileUnder(identifier)));
    QVERIFY(writeBytes(datumPath, datumFileUnder(identifier)));
    // The first import stores the records; the update then respaces the identifiers of one table.
    QCOMPARE(importBy(FolderImport, systemPath), QStringList());
    QVERIFY(CTestDatabase::exec(QString("UPDATE %1 SET identifier = ? WHERE identifier IS NOT NULL;").arg(table),
                                {spaced}));
    const QVariantList identifiers =
        CTestDatabase::column(QString("SELECT DISTINCT identifier FROM %1 WHERE identifier IS NOT NULL;").arg(table));
    // Every row with an identifier now holds the chosen spacing.
    QCOMPARE(identifiers, QVariantList{spaced});

    const QMap<QString, int> stored = rowCounts();
    // Each road must find the stored records despite the spacing, so no row count changes.
    QCOMPARE(importBy(FolderImport, systemPath), QStringList());
    QCOMPARE(importBy(SelectorSystem, systemPath), QStringList());
    QCOMPARE(importBy(SelectorDatum, datumPath), QStringList());
    QCOMPARE(rowCounts(), stored);
}

void TestRecordExchange::heightSystemOnOtherGeoidIsStoredOnce_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QByteArray>("geoid");
    const struct {
        const char* title;
        QByteArray geoid;
    } geoids[] = {{"another geoid", "H"}, {"the geoid with blanks around", " G "}};
    for (const ImportRoad road : {SelectorSystem, FolderImport, SelectorHeights}) {
        for (const auto& geoid : geoids)
            QTest::addRow("%s, %s", roadTitle(road), geoid.title) << int(road) << geoid.geoid;
    }
}

// Beside a stored system whose height system "X" is on the geoid "G", a height system "X" on
// another geoid is stored once, under a numbered name, and that copy is found by the later imports;
// the geoid is kept as the file gives it.
void TestRecordExchange::heightSystemOnOtherGeoidIsStoredOnce()
{
    QFETCH(int, road);
    QFETCH(QByteArray, geoid);
    const QString plainPath = filePath("plain.xml");
    // System S with height system X on geoid G is stored first, through the system selector.
    QVERIFY(writeBytes(plainPath, heightSystemFile(SelectorSystem, "G")));
    QCOMPARE(importBy(SelectorSystem, plainPath), QStringList());
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("heights.xml");
    QVERIFY(writeBytes(path, heightSystemFile(road, geoid)));

    importThreeTimes(road, path);
    if (QTest::currentTestFailed())
        return;
    // Rows whose name begins with X, in key order: the original on G, then the numbered copy on
    // the file's geoid, blanks kept.
    QCOMPARE(CTestDatabase::column(QString("SELECT geoid FROM vertcoordsys WHERE name LIKE 'X%' ORDER BY %1;")
                                       .arg(keyColumnName(TableVertCoordSys))),
             (QVariantList{"G", QString(geoid)}));
}

QTEST_MAIN(TestRecordExchange)


#include "test_recordexchange.moc"
