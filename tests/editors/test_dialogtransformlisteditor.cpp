/*
 * Drives the modal transform-list editor through Qt Test against a test database. Each case arms a
 * modal watch whose handler fills in or edits the dialog and presses a button. It then calls the
 * static Create, Edit or SetOwner entry point and checks the returned key or flag, the
 * transformlist columns, the transform tables and the prompts recorded. init starts an editor test
 * session before every case and cleanup finishes it after; a failed start or finish fails that
 * case. The helpers find widgets by object name, so they depend on the dialog keeping those names.
 */
#include "guitest.h"
#include "transformfixture.h"

#include "browser/editorregistry.h"
#include "browser/framegeneralinfo.h"
#include "database/novalue.h"
#include "editors/transform/dialogtransformeditor.h"
#include "editors/transform/dialogtransformlisteditor.h"
#include "editors/transform/registertransformeditors.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Finds the child by object name and clicks it. The type defaults to QPushButton, so tool buttons
// need the template argument spelled out. The named child must exist, because findChild's result
// is used without a check.
template <class Widget = QPushButton>
void click(const QDialog& dialog, const char* name)
{
    dialog.findChild<Widget*>(name)->click();
}

// The name goes through the general-info frame and the identifier through the line edit editID.
// Callers may pass padded identifiers, such as " ID-1 ", to check that saving trims them.
void setTexts(const DialogTransformListEditor& dialog, const QString& name, const QString& identifier)
{
    dialog.findChild<FrameGeneralInfo*>()->setName(name);
    dialog.findChild<QLineEdit*>("editID")->setText(identifier);
}

// Sets the current row, which the following edit, move or delete button press acts on.
void selectRow(const DialogTransformListEditor& dialog, int row)
{
    dialog.findChild<QListWidget*>("listTransformList")->setCurrentRow(row);
}

// Adds a plane shift of the name through the transform editor.
void addTransform(const DialogTransformListEditor& dialog, const QString& name)
{
    // The watch is made before the click so that it is already armed when buttonAdd opens the
    // transform editor, and it stays alive until this function returns.
    const CModalWatch watch = answerTransformEditor(name);
    click(dialog, "buttonAdd");
}

// The column name is spliced into the SQL text while the key is bound as a parameter, so only
// literal column names belong here. Callers compare isNull to tell a NULL cell from a stored zero.
QVariant column(const QString& column, int key)
{
    return CTestDatabase::value(QString("SELECT %1 FROM transformlist WHERE autokey = ?;").arg(column), {key});
}

// The prompt record puts this prefix, ending in "|", before a warning's text, so refused saves
// compare whole texts as Warning + message.
const QString Warning = QStringLiteral("Предупреждение|");

} // namespace

// Each private slot is one test case; a _data slot feeds rows to the slot of the same name, which
// reads them with QFETCH.
class TestDialogTransformListEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresOwnerAndScope_data();
    void createStoresOwnerAndScope();
    void createCancelledLeavesNothing();
    void refusedSaves_data();
    void refusedSaves();
    void editKeepsOwnerAndScope();
    void cancelUndoesNestedEdits();
    void emptiedListIsGoneOnlyWhenAccepted();
    void systemsFollowTheListRow_data();
    void systemsFollowTheListRow();
    void vanishedListIsNotSaved();
    void clearDeletesTheTransforms();
    void setOwner_data();
    void setOwner();
    void registered();

private:
    CGuiTestEnvironment m_environment;
    CEditorTestSession m_session;
};

void TestDialogTransformListEditor::init()
{
    QVERIFY(m_session.start());
}

void TestDialogTransformListEditor::cleanup()
{
    QVERIFY(m_session.finish());
}

// Scope 3 is stored as given, while 0 and 7 are stored as NULL, shown by a null expected QVariant.
void TestDialogTransformListEditor::createStoresOwnerAndScope_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("horizontal") << 3 << QVariant(3);
    QTest::newRow("none") << 0 << QVariant();
    QTest::newRow("outside the codes") << 7 << QVariant();
}

void TestDialogTransformListEditor::createStoresOwnerAndScope()
{
    QFETCH(int, scope);
    QFETCH(QVariant, stored);
    // The handler runs inside the dialog opened by Create below: it checks the title, fills the
    // texts, adds two transforms in order and saves.
    const CModalWatch watch = whenModal<DialogTransformListEditor>([](DialogTransformListEditor* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Набор преобразований"));
        setTexts(*dialog, "Набор 'A'", " ID-1 ");
        addTransform(*dialog, "first");
        addTransform(*dialog, "second");
        click(*dialog, "buttonSave");
    });
    // A saved dialog yields the new transformlist key; owner table "datum", owner 5 and the row's
    // scope are passed in.
    const int key = DialogTransformListEditor::Create("datum", 5, scope);
    QVERIFY(key != NoValue);
    QVERIFY(m_session.prompt().messages().isEmpty());
    QCOMPARE(column("name", key).toString(), QStringLiteral("Набор 'A'"));
    // The entered " ID-1 " comes back trimmed as "ID-1".
    QCOMPARE(column("identifier", key).toString(), QStringLiteral("ID-1"));
    QCOMPARE(column("owner", key).toInt(), 5);
    QCOMPARE(column("owner_table", key).toString(), QStringLiteral("datum"));
    // Both checks are needed: toInt of a null QVariant is 0, so only isNull tells a NULL scope
    // apart from a stored value.
    QCOMPARE(column("scope", key).isNull(), stored.isNull());
    QCOMPARE(column("scope", key).toInt(), stored.toInt());
    QCOMPARE(transformNames(key), QStringList({"first", "second"}));
    // Transforms are numbered from 1 in the order they were added.
    QCOMPARE(transformNumbers(key), QVariantList({1, 2}));
}

void TestDialogTransformListEditor::createCancelledLeavesNothing()
{
    const CModalWatch watch = whenModal<DialogTransformListEditor>([](DialogTransformListEditor* dialog) {
        setTexts(*dialog, "list", "id");
        addTransform(*dialog, "first");
        addTransform(*dialog, "second");
        // Both transforms show in the list before the cancel, yet the dump below is empty, so
        // nothing from a cancelled create stays stored.
        QCOMPARE(dialog->findChild<QListWidget*>()->count(), 2);
        click(*dialog, "buttonCancel");
    });
    QCOMPARE(DialogTransformListEditor::Create("datum", 5, 3), int(NoValue));
    QVERIFY(transformTablesDump().isEmpty());
}

void TestDialogTransformListEditor::refusedSaves_data()
{
    // Each row must end in one warning and no save: a blank identifier, a list with no transform,
    // or an identifier that another list of the same datum already has, matched after " id " is
    // trimmed to "id".
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("withTransform");
    QTest::addColumn<bool>("ofDatum");
    QTest::addColumn<QString>("message");
    QTest::newRow("blank identifier") << "   " << true << false << "Необходимо задать идентификатор";
    QTest::newRow("no transform") << "id" << false << false << "Ошибка записи в базу данных";
    QTest::newRow("identifier of another list of the datum")
        << " id " << true << true << "Идентификатор «id» уже задан в плановых преобразованиях датума: «Общий»";
}

void TestDialogTransformListEditor::refusedSaves()
{
    QFETCH(QString, identifier);
    QFETCH(bool, withTransform);
    QFETCH(bool, ofDatum);
    QFETCH(QString, message);
    // storeList gives its list the identifier "id", as editKeepsOwnerAndScope reads back; this is
    // the identifier the third row collides with.
    QVERIFY(storeList("Общий", {5, "datum", 3}) != NoValue);
    const QStringList before = transformTablesDump();
    QStringList shown;
    const CModalWatch watch = whenModal<DialogTransformListEditor>([&](DialogTransformListEditor* dialog) {
        setTexts(*dialog, "list", identifier);
        if (withTransform)
            addTransform(*dialog, "first");
        click(*dialog, "buttonSave");
        // A refused save keeps the dialog open, so the messages are captured while it is still
        // visible, and only then is it cancelled to let Create return.
        shown = m_session.prompt().messageTexts();
        QVERIFY(dialog->isVisible());
        click(*dialog, "buttonCancel");
    });
    // Only the third row creates under the datum that owns the colliding list; the others pass no
    // owner, so their refusal cannot come from the owner.
    QCOMPARE(ofDatum ? DialogTransformListEditor::Create("datum", 5, 3)
                     : DialogTransformListEditor::Create(QString(), NoValue, 0),
             int(NoValue));
    QCOMPARE(shown, QStringList{Warning + message});
    // Neither the refused save nor the cancel changed the transform tables.
    QCOMPARE(transformTablesDump(), before);
}

void TestDialogTransformListEditor::editKeepsOwnerAndScope()
{
    // The list belongs to coordsys 7 with scope 2, and its transform carries values for parameter
    // codes 5 and 6.
    const int list = storeList("list", {7, "coordsys", 2});
    QVERIFY(storeTransform(list, "T1", 2, {{5, "1"}, {6, "2"}}) != NoValue);
    const CModalWatch watch = whenModal<DialogTransformListEditor>([](DialogTransformListEditor* dialog) {
        QCOMPARE(dialog->findChild<FrameGeneralInfo*>()->name(), QStringLiteral("list"));
        QCOMPARE(dialog->findChild<QLineEdit*>("editID")->text(), QStringLiteral("id"));
        QCOMPARE(dialog->findChild<QListWidget*>()->count(), 1);
        setTexts(*dialog, "renamed", "id2");
        dialog->findChild<FrameGeneralInfo*>()->setDescription("described");
        click(*dialog, "buttonSave");
    });
    // Edit returns true after a save. Owner, owner table and scope come back as stored, since the
    // dialog holds no field for them, and last_use gets a positive stamp.
    QVERIFY(DialogTransformListEditor::Edit(list));
    QCOMPARE(column("name", list).toString(), QStringLiteral("renamed"));
    QCOMPARE(column("identifier", list).toString(), QStringLiteral("id2"));
    QCOMPARE(column("description", list).toString(), QStringLiteral("described"));
    QCOMPARE(column("owner", list).toInt(), 7);
    QCOMPARE(column("owner_table", list).toString(), QStringLiteral("coordsys"));
    QCOMPARE(column("scope", list).toInt(), 2);
    QVERIFY(column("last_use", list).toLongLong() > 0);
}

void TestDialogTransformListEditor::cancelUndoesNestedEdits()
{
    const int list = storeAffineList("list", 4);
    const QStringList before = transformTablesDump();
    const CModalWatch watch = whenModal<DialogTransformListEditor>([](DialogTransformListEditor* dialog) {
        addTransform(*dialog, "added");
        selectRow(*dialog, 0);
        // A nested watch answers the transform editor that buttonEdit opens for row 0, renaming
        // that transform and changing its values.
        const CModalWatch edited = whenModal<DialogTransformEditor>(
            [](DialogTransformEditor* editor) { saveShiftTransform(editor, "edited", "9", "9"); });
        click(*dialog, "buttonEdit");
        selectRow(*dialog, 2);
        // The move buttons are tool buttons, hence the explicit template argument.
        click<QToolButton>(*dialog, "buttonMoveUp");
        selectRow(*dialog, 3);
        click(*dialog, "buttonDelete");
        // Four stored transforms plus one added, minus one deleted, leave 4 rows.
        QCOMPARE(dialog->findChild<QListWidget*>()->count(), 4);
        click(*dialog, "buttonCancel");
    });
    // Edit returns false on cancel. The dump equals the one taken before, so the add, edit, move
    // and delete were all undone, and no message was shown.
    QVERIFY(!DialogTransformListEditor::Edit(list));
    QCOMPARE(transformTablesDump(), before);
    QVERIFY(m_session.prompt().messages().isEmpty());
}

void TestDialogTransformListEditor::emptiedListIsGoneOnlyWhenAccepted()
{
    const int list = storeAffineList("list", 2);
    const QStringList before = transformTablesDump();
    // The cancelled round runs first, so the list still exists for the saved round.
    for (const char* button : {"buttonCancel", "buttonSave"}) {
        const CModalWatch watch = whenModal<DialogTransformListEditor>([button](DialogTransformListEditor* dialog) {
            click(*dialog, "buttonDeleteAll");
            QCOMPARE(dialog->findChild<QListWidget*>()->count(), 0);
            click(*dialog, button);
        });
        // Only the saved round returns true and empties the transform tables; the cancelled one
        // leaves them as they were.
        QCOMPARE(DialogTransformListEditor::Edit(list), QByteArray(button) == "buttonSave");
        QCOMPARE(transformTablesDump(), QByteArray(button) == "buttonSave" ? QStringList() : before);
    }
    QVERIFY(m_session.prompt().messages().isEmpty());
}

void TestDialogTransformListEditor::systemsFollowTheListRow_data()
{
    QTest::addColumn<bool>("refill");
    QTest::newRow("emptied") << false;
    QTest::newRow("emptied and refilled") << true;
}

// A list that systems use keeps them pointing at a stored row: NULL once it is gone, the new
// row when it comes back.
void TestDialogTransformListEditor::systemsFollowTheListRow()
{
    QFETCH(bool, refill);
    const int list = storeAffineList("list", 2);
    // One system in each table refers to the list through transform_list.
    QVERIFY(CTestDatabase::exec("INSERT INTO coordsys (name, type, transform_list) VALUES ('cs', 4, ?);", {list}));
    QVERIFY(CTestDatabase::exec("INSERT INTO vertcoordsys (name, transform_list) VALUES ('vcs', ?);", {list}));
    const CModalWatch watch = whenModal<DialogTransformListEditor>([refill](DialogTransformListEditor* dialog) {
        click(*dialog, "buttonDeleteAll");
        if (refill)
            addTransform(*dialog, "again");
        click(*dialog, "buttonSave");
    });
    QVERIFY(DialogTransformListEditor::Edit(list));
    // After emptying without a refill no transformlist row remains, so max(autokey) is NULL; with
    // a refill it is the key of the row that came back.
    const QVariant stored = CTestDatabase::value("SELECT max(autokey) FROM transformlist;");
    QCOMPARE(stored.isNull(), !refill);
    for (const char* table : {"coordsys", "vertcoordsys"}) {
        const QVariant used = CTestDatabase::value(QString("SELECT transform_list FROM %1;").arg(table));
        // Each system's transform_list follows it: NULL when the list is gone, the new key
        // otherwise.
        QCOMPARE(used.isNull(), stored.isNull());
        QCOMPARE(used.toInt(), stored.toInt());
    }
    QVERIFY(m_session.prompt().messages().isEmpty());
}

void TestDialogTransformListEditor::vanishedListIsNotSaved()
{
    const int list = storeList("list");
    // Deletes every transformlist row before Edit opens, so the later save finds no row to write.
    QVERIFY(CTestDatabase::exec("DELETE FROM transformlist;"));
    QStringList shown;
    const CModalWatch watch = whenModal<DialogTransformListEditor>([&](DialogTransformListEditor* dialog) {
        setTexts(*dialog, "list", "id");
        click(*dialog, "buttonSave");
        shown = m_session.prompt().messageTexts();
        QVERIFY(dialog->isVisible());
        click(*dialog, "buttonCancel");
    });
    QVERIFY(!DialogTransformListEditor::Edit(list));
    QCOMPARE(shown.size(), 1);
    // Only the start of the text is compared, so whatever follows the write error text may vary.
    QVERIFY(shown.first().startsWith(Warning + "Ошибка записи в базу данных"));
}

void TestDialogTransformListEditor::clearDeletesTheTransforms()
{
    const int list = storeAffineList("list", 3);
    const QStringList before = transformTablesDump();
    const CModalWatch watch = whenModal<DialogTransformListEditor>([](DialogTransformListEditor* dialog) {
        // clear() empties the name and the list and removes the transforms from the tables at
        // once, yet the cancel restores them, as the final dump shows.
        dialog->clear();
        QVERIFY(dialog->findChild<FrameGeneralInfo*>()->name().isEmpty());
        QCOMPARE(dialog->findChild<QListWidget*>()->count(), 0);
        QVERIFY(transformTablesDump().isEmpty());
        click(*dialog, "buttonCancel");
    });
    QVERIFY(!DialogTransformListEditor::Edit(list));
    QCOMPARE(transformTablesDump(), before);
    QVERIFY(m_session.prompt().messages().isEmpty());
}

void TestDialogTransformListEditor::setOwner_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("ownerTable");
    // Rows cover a new owner, no owner (NoValue with an empty table), and a key that has no stored
    // list.
    QTest::newRow("owner") << true << 12 << "coordsys";
    QTest::newRow("none") << true << int(NoValue) << "";
    QTest::newRow("no such list") << false << 12 << "coordsys";
}

void TestDialogTransformListEditor::setOwner()
{
    QFETCH(bool, stored);
    QFETCH(int, owner);
    QFETCH(QString, ownerTable);
    const int list = storeList("list", {7, "datum", 3});
    // Only one list is stored, so list + 1 is a key that no row has.
    const int key = stored ? list : list + 1;
    // SetOwner returns whether it found the row; on false, the stored owner 7 is left as it was.
    QCOMPARE(DialogTransformListEditor::SetOwner(key, ownerTable, owner), stored);
    if (!stored) {
        QCOMPARE(column("owner", list).toInt(), 7);
        return;
    }
    // NoValue is written as NULL and so is an empty owner table; scope stays 3 and last_use is
    // stamped.
    QCOMPARE(column("owner", list).isNull(), owner == NoValue);
    QCOMPARE(column("owner", list).toInt(), owner == NoValue ? 0 : owner);
    QCOMPARE(column("owner_table", list).isNull(), ownerTable.isEmpty());
    QCOMPARE(column("owner_table", list).toString(), ownerTable);
    QCOMPARE(column("scope", list).toInt(), 3);
    QVERIFY(column("last_use", list).toLongLong() > 0);
}

void TestDialogTransformListEditor::registered()
{
    // Clearing first means only what registerTransformEditors adds is checked.
    EditorRegistry::clear();
    registerTransformEditors();
    // For both codes only edit is registered; create and erase stay empty.
    for (const int table : {54, 55}) {
        const CEditorOperations operations = EditorRegistry::get(table);
        QVERIFY(!operations.create);
        QVERIFY(operations.edit);
        QVERIFY(!operations.erase);
    }
    const int list = storeAffineList("list", 1);
    const CModalWatch listWatch
        = whenModal<DialogTransformListEditor>([](DialogTransformListEditor* dialog) { click(*dialog, "buttonSave"); });
    // Editing through code 55 opens the list editor, which the watch above saves; code 54 then
    // opens the transform editor for the newest transform.
    QVERIFY(EditorRegistry::get(55).edit(list));
    const CModalWatch watch
        = whenModal<DialogTransformEditor>([](DialogTransformEditor* dialog) { click(*dialog, "buttonSave"); });
    QVERIFY(EditorRegistry::get(54).edit(CTestDatabase::value("SELECT max(autokey) FROM transform;").toInt()));
}

QTEST_MAIN(TestDialogTransformListEditor)
#include "test_dialogtransformlisteditor.moc"
