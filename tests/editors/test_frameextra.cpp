/*
 * Tests FrameExtra, a panel that shows in a tree the datum shifts and transform lists an owner
 * holds. Each case drives the panel through setOwner, add, edit, delete, import, export and
 * reassignOwner against a test database. Most cases build the same records with datumWithExtras
 * and point a frame at the datum with setOwner. They then call a slot directly or click a button,
 * answering modal dialogs and file requests through watches and the scripted prompt. Checks read
 * the tree rows with the current one marked, which buttons are enabled, and table names and
 * counts, to show what was written and what was left alone.
 */
#include "datumfixture.h"
#include "transformfixture.h"

#include "browser/framegeneralinfo.h"
#include "database/novalue.h"
#include "editors/transform/frameextra.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

QTreeWidget* tree(FrameExtra& frame)
{
    // Found by the object name treeExtra; rows and selectRow both go through it.
    return frame.findChild<QTreeWidget*>("treeExtra");
}

// The tree's rows as "table|name", the current one marked with "*".
QStringList rows(FrameExtra& frame)
{
    QStringList result;
    QTreeWidget* view = tree(frame);
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        // Column 0 holds the table and column 1 the name, so the current list Б reads
        // "*transformlist|Б".
        result.append((item == view->currentItem() ? "*" : "") + item->text(0) + '|' + item->text(1));
    }
    return result;
}

// The enabled state of the add, edit, delete and delete-all buttons, as "1111".
QString buttons(FrameExtra& frame)
{
    QString result;
    // The order is fixed, so "1000" means only add is enabled, as on an empty tree.
    for (const char* name : {"buttonAdd", "buttonEdit", "buttonDelete", "buttonDeleteAll"})
        result += frame.findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
    return result;
}

void selectRow(FrameExtra& frame, int row)
{
    // Sets the current item, which rows marks with "*" and which delete, edit and export act on.
    tree(frame)->setCurrentItem(tree(frame)->topLevelItem(row));
}

bool writeContent(const QString& path, const QByteArray& content)
{
    QFile out(path);
    // True only if the file opened and every byte was written; a short write counts as failure.
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

// A list of one plane shift, with the values given.
QByteArray listContent(const QByteArray& values)
{
    // The list is named L, with scope 3 and identifier B, and holds one step T of type 2. The
    // given Param elements are spliced into ParamValues; the import tests vary only these, or
    // patch the identifier or the steps afterwards.
    return "<transformlist><Name>L</Name><Scope>3</Scope><Identifier>B</Identifier><Transforms><Transform>"
           "<Name>T</Name><Type>2</Type><ParamValues>"
        + values + "</ParamValues></Transform></Transforms></transformlist>";
}

} // namespace

// Each private slot is one test case; a _data slot feeds rows to the slot of the same name, which
// reads them with QFETCH.
class TestFrameExtra : public CEditorTestCase
{
    Q_OBJECT

private slots:
    void listsWhatTheOwnerHolds_data();
    void listsWhatTheOwnerHolds();
    void deleteKeepsNeighbourCurrent_data();
    void deleteKeepsNeighbourCurrent();
    void deletingAUsedShiftIsRefused();
    void deleteAll();
    void addAndEditAShift();
    void cancelledAddChangesNothing_data();
    void cancelledAddChangesNothing();
    void addAList_data();
    void addAList();
    void editAList();
    void exchangeOfWholeLists();
    void refusedImports_data();
    void refusedImports();
    void importIntoANewOwner();
    void reassignOwner();
    void failedReassignWritesNothing();
    void reassignRefusesARepeatedIdentifier();

private:
    // Пулково owns the shift and the list "Общее" and the list "Б"; a list of a coordinate
    // system with the same key and a shift of another datum are not its.
    int datumWithExtras();
};

int TestFrameExtra::datumWithExtras()
{
    const int ellipsoid = insertEllipsoid("WGS 84");
    // S84 is passed to the datum when it is inserted rather than owned through datumshift.datum,
    // so the datum's tree never lists it.
    const int datum = insertDatum("Пулково", ellipsoid, insertShift("S84"));
    insertShift("Общее", datum);
    insertList("Общее", datum, "datum", 1);
    insertList("Б", datum, "datum", 2);
    insertList("Чужой", datum, "coordsys", 1);
    // A shift of a second datum, which must not show up in the first datum's tree.
    insertShift("Другая", insertDatum("Другой", ellipsoid, 0));
    return datum;
}

void TestFrameExtra::listsWhatTheOwnerHolds_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("enabled");

    // Rows are ordered by name, with a list before a shift of the same name, and the first row is
    // current. A datum that is not yet stored, or a table that holds no extras, lists nothing and
    // enables only add.
    QTest::newRow("datum")
        << true << "datum"
        << QStringList{"*transformlist|Б", "transformlist|Общее", "datumshift|Общее"} << "1111";
    // A coordinate system lists only the list whose owner_table is coordsys, although its owner
    // key equals the datum's, and no shift.
    QTest::newRow("coordinate system") << true << "coordsys" << QStringList{"*transformlist|Чужой"} << "1111";
    QTest::newRow("new datum") << false << "datum" << QStringList{} << "1000";
    QTest::newRow("other table") << true << "ellipsoid" << QStringList{} << "1000";
}

void TestFrameExtra::listsWhatTheOwnerHolds()
{
    QFETCH(bool, stored);
    QFETCH(QString, table);
    QFETCH(QStringList, listed);
    QFETCH(QString, enabled);

    const int datum = datumWithExtras();
    FrameExtra frame(nullptr);
    // NoValue stands for an owner that is not yet stored.
    frame.setOwner(stored ? datum : int(NoValue), table);
    QCOMPARE(rows(frame), listed);
    QCOMPARE(frame.itemCount(), listed.size());
    QCOMPARE(buttons(frame), enabled);
}

void TestFrameExtra::deleteKeepsNeighbourCurrent_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("shifts");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<int>("transforms");

    // After a delete the next row becomes current, or the previous one when the last row goes.
    // Only the chosen item is deleted, even when a list and a shift share the name Общее. The
    // transform counts show a deleted list's steps going with it: from 4 in all, deleting Б leaves
    // 2 and the list Общее leaves 3, while deleting the shift leaves 4.
    QTest::newRow("first") << 0 << QStringList{"*transformlist|Общее", "datumshift|Общее"}
                           << QStringList{"S84", "Другая", "Общее"} << QStringList{"Общее", "Чужой"} << 2;
    QTest::newRow("list of a shared name") << 1 << QStringList{"*transformlist|Б", "datumshift|Общее"}
                                           << QStringList{"S84", "Другая", "Общее"} << QStringList{"Б", "Чужой"} << 3;
    QTest::newRow("shift of a shared name") << 2 << QStringList{"transformlist|Б", "*transformlist|Общее"}
                                            << QStringList{"S84", "Другая"} << QStringList{"Б", "Общее", "Чужой"}
                                            << 4;
}

void TestFrameExtra::deleteKeepsNeighbourCurrent()
{
    QFETCH(int, row);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, shifts);
    QFETCH(QStringList, lists);
    QFETCH(int, transforms);

    FrameExtra frame(nullptr);
    frame.setOwner(datumWithExtras(), "datum");
    selectRow(frame, row);
    // A mouse click goes through the button's connection rather than calling the slot.
    QTest::mouseClick(frame.findChild<QPushButton*>("buttonDelete"), Qt::LeftButton);
    QCOMPARE(rows(frame), listed);
    QCOMPARE(names("datumshift"), shifts);
    QCOMPARE(names("transformlist"), lists);
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transform;").toInt(), transforms);
    QVERIFY(scriptedPrompt().messages().isEmpty());
}

void TestFrameExtra::deletingAUsedShiftIsRefused()
{
    const int datum = datumWithExtras();
    const int owned = CTestDatabase::value("SELECT autokey FROM datumshift WHERE datum=?;", {datum}).toInt();
    // A third datum takes the first datum's own shift Общее, so deleting that shift must be
    // refused.
    QVERIFY(insertDatum("Третий", 0, owned) != 0);
    FrameExtra frame(nullptr);
    frame.setOwner(datum, "datum");
    selectRow(frame, 2);
    QStringList shown;
    // The watch records the dependents shown for the refusal; afterwards the frame keeps all 3
    // rows and the shift stays stored.
    const CModalWatch watch = captureDependencies(shown);
    QTest::mouseClick(frame.findChild<QPushButton*>("buttonDelete"), Qt::LeftButton);
    QCOMPARE(shown, QStringList{"Датум|Третий"});
    QCOMPARE(frame.itemCount(), 3);
    QCOMPARE(names("datumshift"), (QStringList{"S84", "Другая", "Общее"}));
}

void TestFrameExtra::deleteAll()
{
    FrameExtra frame(nullptr);
    frame.setOwner(datumWithExtras(), "datum");
    QTest::mouseClick(frame.findChild<QPushButton*>("buttonDeleteAll"), Qt::LeftButton);
    QCOMPARE(rows(frame), QStringList{});
    QCOMPARE(buttons(frame), "1000");
    // Delete all removes the datum's own lists and shift, but not S84, Другая, or the coordinate
    // system's list Чужой.
    QCOMPARE(names("datumshift"), (QStringList{"S84", "Другая"}));
    QCOMPARE(names("transformlist"), QStringList{"Чужой"});
    QCOMPARE(counts(), "2 2 1 1 1");
}

void TestFrameExtra::addAndEditAShift()
{
    const int datum = datumWithExtras();
    FrameExtra frame(nullptr);
    frame.setOwner(datum, "datum");
    {
        // Kind row 0 yields a shift; the second watch names it В and saves.
        const CModalWatch kind = chooseKind(0);
        const CModalWatch shift = makeExtraShift("В");
        frame.slotAdd();
    }
    // The new shift is stored with the datum as owner, sorts by its name and becomes current.
    QCOMPARE(rows(frame), (QStringList{"transformlist|Б", "*datumshift|В", "transformlist|Общее", "datumshift|Общее"}));
    QCOMPARE(CTestDatabase::value("SELECT datum FROM datumshift WHERE name='В';").toInt(), datum);

    selectRow(frame, 1);
    {
        // If saving does not close the dialog, the handler rejects it so that slotEdit can return.
        // Renamed А, the shift moves to the top and stays current.
        const CModalWatch edited = whenModal<QDialog>([](QDialog* dialog) {
            dialog->findChild<FrameGeneralInfo*>()->setName("А");
            dialog->findChild<QPushButton*>("buttonSave")->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        frame.slotEdit();
    }
    QCOMPARE(rows(frame), (QStringList{"*datumshift|А", "transformlist|Б", "transformlist|Общее", "datumshift|Общее"}));
    QVERIFY(scriptedPrompt().messages().isEmpty());
}

void TestFrameExtra::cancelledAddChangesNothing_data()
{
    QTest::addColumn<bool>("chooseKind");
    QTest::newRow("kind not chosen") << false;
    QTest::newRow("editor cancelled") << true;
}

void TestFrameExtra::cancelledAddChangesNothing()
{
    QFETCH(bool, chooseKind);

    const int datum = datumWithExtras();
    const QString before = counts();
    FrameExtra frame(nullptr);
    frame.setOwner(datum, "datum");
    {
        // Either the kind dialog is rejected, or it is accepted and the shift editor that follows
        // does not save; in both rows the counts and the three rows stay as they were.
        const CModalWatch kind = whenModal<QDialog>([chooseKind](QDialog* dialog) {
            dialog->findChild<QListWidget*>()->setCurrentRow(0);
            chooseKind ? dialog->accept() : dialog->reject();
        });
        const CModalWatch shift = makeExtraShift("В", false);
        frame.slotAdd();
    }
    QCOMPARE(frame.itemCount(), 3);
    QCOMPARE(counts(), before);
}

void TestFrameExtra::addAList_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("kindRow");
    QTest::addColumn<QVariant>("scope");

    // For a datum, kind row 1 stores scope 3 and row 2 scope 4. For a coordinate system kindRow is
    // -1 and the scope is stored as NULL.
    QTest::newRow("horizontal of a datum") << "datum" << 1 << QVariant(3);
    QTest::newRow("vertical of a datum") << "datum" << 2 << QVariant(4);
    QTest::newRow("sequence of a coordinate system") << "coordsys" << -1 << QVariant();
}

void TestFrameExtra::addAList()
{
    QFETCH(QString, owner);
    QFETCH(int, kindRow);
    QFETCH(QVariant, scope);

    FrameExtra frame(nullptr);
    frame.setOwner(datumWithExtras(), owner);
    {
        const CModalWatch kind = chooseKind(kindRow);
        const CModalWatch list = makeExtraList("А");
        frame.slotAdd();
    }
    // The new list sorts first under А and becomes current, and its step T1 is stored once.
    QCOMPARE(rows(frame).value(0), "*transformlist|А");
    const QVariant stored = CTestDatabase::value("SELECT scope FROM transformlist WHERE name='А';");
    // A stored NULL becomes an invalid QVariant and other values become ints, so they compare with
    // the row's expected scope.
    QCOMPARE(stored.isNull() ? QVariant() : QVariant(stored.toInt()), scope);
    QCOMPARE(CTestDatabase::value("SELECT owner_table FROM transformlist WHERE name='А';").toString(), owner);
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transform WHERE name='T1';").toInt(), 1);
}

void TestFrameExtra::editAList()
{
    FrameExtra frame(nullptr);
    frame.setOwner(datumWithExtras(), "datum");
    // Row 1 is the list Общее. Renamed Я, it sorts last and stays current, and items() carries its
    // new description.
    selectRow(frame, 1);
    {
        const CModalWatch edited = whenModal<QDialog>([](QDialog* dialog) {
            dialog->findChild<FrameGeneralInfo*>()->setName("Я");
            dialog->findChild<FrameGeneralInfo*>()->setDescription("новое");
            dialog->findChild<QLineEdit*>("editID")->setText("ID");
            dialog->findChild<QPushButton*>("buttonSave")->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        frame.slotEdit();
    }
    QCOMPARE(rows(frame), (QStringList{"transformlist|Б", "datumshift|Общее", "*transformlist|Я"}));
    QCOMPARE(frame.items().at(2).description, "новое");
}

void TestFrameExtra::exchangeOfWholeLists()
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("список.xml");
    FrameExtra frame(nullptr);
    frame.setOwner(datumWithExtras(), "datum");
    const QStringList before = transformTablesDump();

    // Row 2 is the shift Общее, and exporting it asks for no file.
    selectRow(frame, 2);
    frame.slotExport();
    QVERIFY(scriptedPrompt().fileRequests().isEmpty());
    selectRow(frame, 0);
    // Row 0 is list Б; the scripted answer supplies the path, and the written file carries the
    // transformlist doctype.
    scriptedPrompt().answerFile(file);
    frame.slotExport();
    QVERIFY(readFile(file).contains("<!DOCTYPE transformlist>"));

    // Deletes Б and imports it back: the rows and the size of the table dump are as before.
    QTest::mouseClick(frame.findChild<QPushButton*>("buttonDelete"), Qt::LeftButton);
    scriptedPrompt().answerFile(file);
    frame.slotImport();
    QCOMPARE(rows(frame), (QStringList{"*transformlist|Б", "transformlist|Общее", "datumshift|Общее"}));
    QCOMPARE(transformTablesDump().size(), before.size());
    QVERIFY(scriptedPrompt().messages().isEmpty());
}

void TestFrameExtra::refusedImports_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // Each row is a file the import refuses, paired with part of the one message expected: text
    // that is not XML, another record kind, a decimal comma, a value left out, a value given
    // twice, a blank identifier and an empty step.
    QTest::newRow("not XML") << QByteArray("points;1;2;3") << "не является документом XML";
    QTest::newRow("another record") << QByteArray("<!DOCTYPE transform><transform><Name>T</Name></transform>")
                                    << "нет наборов преобразований";
    const QString param = QStringLiteral("Элемент «Transforms/Transform/ParamValues/Param");
    QTest::newRow("list with a value of a decimal comma")
        << listContent("<Param code=\"5\">1,5</Param><Param code=\"6\">2</Param>")
        << param + "[code=5, «B1»]»: «1,5» не является числом";
    QTest::newRow("list with a value left out") << listContent("<Param code=\"5\">1.5</Param>")
                                                << param + "[code=6, «B2»]»: значение не задано";
    QTest::newRow("list with a value given twice")
        << listContent("<Param code=\"5\">1.5</Param><Param code=\"6\">2</Param><Param code=\"5\">2.5</Param>")
        << param + "[code=5, «B1»]»: параметр задан повторно";
    QByteArray blank = listContent("<Param code=\"5\">1.5</Param><Param code=\"6\">2</Param>");
    // Blanks the identifier B in otherwise valid content.
    blank.replace("<Identifier>B</Identifier>", "<Identifier> </Identifier>");
    QTest::newRow("list without an identifier") << blank << "Список преобразований датума «L» должен иметь идентификатор";
    QByteArray emptyStep = listContent("<Param code=\"5\">1.5</Param><Param code=\"6\">2</Param>");
    // Adds an empty Transform element after the valid step.
    emptyStep.replace("</Transforms>", "<Transform/></Transforms>");
    QTest::newRow("list with an empty step") << emptyStep
                                             << "Элемент «Transforms/Transform»: пустой элемент вместо записи";
}

void TestFrameExtra::refusedImports()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    const QTemporaryDir folder;
    const QString file = folder.filePath("другое.xml");
    QVERIFY(writeContent(file, content));
    FrameExtra frame(nullptr);
    frame.setOwner(datumWithExtras(), "datum");
    const QString before = counts();
    scriptedPrompt().answerFile(file);
    frame.slotImport();
    // Exactly one message. contains lets the expected text be part of a longer one, which QVERIFY2
    // prints on failure; the counts and the three rows stay unchanged.
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages().at(0).contains(message), qPrintable(messages().at(0)));
    QCOMPARE(counts(), before);
    QCOMPARE(frame.itemCount(), 3);
}

void TestFrameExtra::importIntoANewOwner()
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("список.xml");
    const int datum = datumWithExtras();
    {
        // A first frame exports list Б of the stored datum, and its scope ends before the
        // importing frame is made.
        FrameExtra stored(nullptr);
        stored.setOwner(datum, "datum");
        scriptedPrompt().answerFile(file);
        stored.slotExport();
    }
    FrameExtra frame(nullptr);
    frame.setOwner(NoValue, "datum");
    scriptedPrompt().answerFile(file);
    frame.slotImport();
    // The name Б is already taken, so the import stores the list as Б[1] under an owner that is
    // not yet stored.
    QCOMPARE(rows(frame), QStringList{"*transformlist|Б[1]"});
    const int other = insertDatum("Новый", 0, 0);
    // reassignOwner then attaches the imported list to the newly stored datum.
    QVERIFY(frame.reassignOwner(other));
    QCOMPARE(CTestDatabase::column("SELECT name FROM transformlist WHERE owner=?;", {other}), QVariantList{"Б[1]"});
}

void TestFrameExtra::reassignOwner()
{
    const int datum = datumWithExtras();
    FrameExtra frame(nullptr);
    frame.setOwner(datum, "datum");
    // Counts the shifts whose last_use has been stamped.
    const QString stamps = "SELECT COUNT(*) FROM datumshift WHERE last_use IS NOT NULL;";
    // Reassigning to the current owner succeeds without stamping any shift.
    QVERIFY(frame.reassignOwner(datum));
    QCOMPARE(CTestDatabase::value(stamps).toInt(), 0);

    const int other = insertDatum("Новый", 0, 0);
    // Moving to another datum moves the shift Общее and both datum lists and stamps the moved
    // shift. Only Чужой, whose owner_table is coordsys, keeps the old key.
    QVERIFY(frame.reassignOwner(other));
    QCOMPARE(CTestDatabase::column("SELECT name FROM datumshift WHERE datum=?;", {other}), QVariantList{"Общее"});
    QCOMPARE(CTestDatabase::column(
                 "SELECT name FROM transformlist WHERE owner=? AND owner_table='datum' ORDER BY name;", {other}),
             (QVariantList{"Б", "Общее"}));
    QCOMPARE(CTestDatabase::value(stamps).toInt(), 1);
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transformlist WHERE owner=?;", {datum}).toInt(), 1);
}

void TestFrameExtra::failedReassignWritesNothing()
{
    const int datum = datumWithExtras();
    FrameExtra frame(nullptr);
    frame.setOwner(datum, "datum");
    // UPDATEs on datumshift are made to fail; both datum lists still carrying the old owner show
    // that no part of the reassignment was kept.
    QVERIFY(failOn("datumshift", "UPDATE"));
    QVERIFY(!frame.reassignOwner(datum + 100));
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transformlist WHERE owner=? AND owner_table='datum';", {datum})
                 .toInt(),
             2);
}

// Lists imported while the owner had no key give one identifier twice: attaching them to the
// owner is refused with the reason, and none is attached.
void TestFrameExtra::reassignRefusesARepeatedIdentifier()
{
    const QTemporaryDir folder;
    const QString file = folder.filePath("список.xml");
    QVERIFY(writeContent(file, listContent("<Param code=\"5\">1.5</Param><Param code=\"6\">2</Param>")));
    FrameExtra frame(nullptr);
    frame.setOwner(NoValue, "datum");
    // Importing the same file twice with no owner gives L and L[1], both with identifier B.
    for (int import = 0; import < 2; ++import) {
        scriptedPrompt().answerFile(file);
        frame.slotImport();
    }
    QCOMPARE(rows(frame), (QStringList{"transformlist|L", "*transformlist|L[1]"}));
    const int datum = insertDatum("Новый", 0, 0);
    QString reason;
    // The reason comes back through the optional pointer, no message is shown, and no list takes
    // the new owner.
    QVERIFY(!frame.reassignOwner(datum, &reason));
    QCOMPARE(reason, QStringLiteral("Идентификатор «B» уже задан в плановых преобразованиях датума: «L»"));
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transformlist WHERE owner=?;", {datum}).toInt(), 0);
    QVERIFY(messages().isEmpty());
}

QTEST_MAIN(TestFrameExtra)
#include "test_frameextra.moc"
