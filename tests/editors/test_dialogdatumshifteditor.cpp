/*
 * A Qt Test suite that drives DialogDatumShiftEditor against a fresh test database for each test.
 * init opens CTestDatabase, installs a scripted prompt that records warnings as "title|text", and
 * inserts the units the frames need. cleanup checks that no transaction is left open before it
 * tears everything down. The tests find widgets by type or object name, type and pick values,
 * click Save, and then compare the stored row read through shiftColumn. Dialogs opened by the
 * static Create, Edit and Erase calls are answered by CModalWatch callbacks registered beforehand.
 */
#include "datumshiftfixture.h"
#include "guitest.h"
#include "scriptedprompt.h"
#include "testdatabase.h"

#include "browser/dialogdependencies.h"
#include "browser/editorregistry.h"
#include "browser/framedatabasepicker.h"
#include "browser/framegeneralinfo.h"
#include "database/novalue.h"
#include "database/tablecatalogue.h"
#include "editors/datum/dialogdatumshifteditor.h"
#include "editors/datum/framedatumshifthelmert.h"
#include "editors/datum/framedatumshiftmolodensky.h"
#include "editors/datum/framedatumshiftmolodenskybadekas.h"
#include "editors/datum/framedatumshiftpairwiseparams.h"
#include "editors/datum/registerdatumeditors.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// parameterColumns and nullColumns both key their maps by these fifteen columns, so an expected
// map names every one.
const QStringList kParameterColumns{"tx", "ty", "tz", "rx", "ry", "rz", "dm", "px", "py", "pz",
                                    "convention", "exact", "length_unit", "angle_unit", "scale_unit"};

// Typed into the seven-parameter frames; the Helmert rows expect the same numbers as doubles, for
// example editScale "-0.22" stored as dm -0.22.
const QVariantMap kSevenTexts{{"editShiftX", "23.57"}, {"editShiftY", "-140.95"}, {"editShiftZ", "-79.8"},
                              {"editRotX", "0"},       {"editRotY", "-0.35"},     {"editRotZ", "0.79"},
                              {"editScale", "-0.22"}};

// Returns null when no picker is on the datum shift type table; callers dereference it directly.
FrameDatabasePicker* typePicker(const QDialog& dialog)
{
    for (FrameDatabasePicker* picker : dialog.findChildren<FrameDatabasePicker*>()) {
        if (picker->tableId() == TableDatumShiftType)
            return picker;
    }
    return nullptr;
}

void setName(const QDialog& dialog, const QString& name)
{
    dialog.findChild<FrameGeneralInfo*>()->setName(name);
}

void chooseType(const QDialog& dialog, int type)
{
    // setKey alone sets the value; emitting picked makes the dialog switch frames as it does after
    // a user's pick.
    FrameDatabasePicker* picker = typePicker(dialog);
    picker->setKey(type);
    emit picker->picked(type);
}

// The frame of the type that the dialog shows; null when none is shown.
QWidget* shownFrame(const QDialog& dialog)
{
    // isHidden is used rather than isVisible, because the dialog is never shown during the tests
    // and isVisible would then be false for every frame. Each frame must exist in the dialog,
    // since frame is dereferenced.
    for (QWidget* frame : {static_cast<QWidget*>(dialog.findChild<FrameDatumShiftMolodensky*>()),
                           static_cast<QWidget*>(dialog.findChild<FrameDatumShiftHelmert*>()),
                           static_cast<QWidget*>(dialog.findChild<FrameDatumShiftMolodenskyBadekas*>())}) {
        if (!frame->isHidden())
            return frame;
    }
    return nullptr;
}

void clickSave(QDialog& dialog)
{
    dialog.findChild<QPushButton*>("buttonSave")->click();
}

// Every parameter column of the row: the value, or "NULL".
QVariantMap parameterColumns(int key)
{
    QVariantMap columns;
    for (const QString& column : kParameterColumns) {
        const QVariant value = shiftColumn(key, column);
        // NULL is written as the text "NULL", matching the expected maps that nullColumns builds,
        // so both sides compare like for like.
        columns[column] = value.isNull() ? QVariant("NULL") : value;
    }
    return columns;
}

QVariantMap nullColumns(const QStringList& except)
{
    QVariantMap columns;
    // The caller inserts the expected values for the excepted columns afterwards.
    for (const QString& column : kParameterColumns) {
        if (!except.contains(column))
            columns[column] = "NULL";
    }
    return columns;
}

int lastShift()
{
    // The newest shift has the highest autokey; an empty table gives NULL, which converts to 0.
    return CTestDatabase::value("SELECT max(autokey) FROM datumshift;").toInt();
}

} // namespace

class TestDialogDatumShiftEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newShiftStoresTheColumnsOfItsType_data();
    void newShiftStoresTheColumnsOfItsType();
    void checksInOrder();
    void typeChangeFromSevenParametersToTranslations();
    void typeChangeWithinOneFrameKeepsTheInputs();
    void savingFromTheSelectorKeepsIdentifierRoleDatumAndFavourite();
    void extraModeAttachesTheShiftToItsDatum();
    void extraModeNeedsAnIdentifier();
    void extraModeIdentifierStandsOnceInTheDatum_data();
    void extraModeIdentifierStandsOnceInTheDatum();
    void cancelledCreateLeavesNothing();
    void editingAMissingRowFails();
    void eraseIsRefusedWhileADatumUsesTheShift();
    void eraseDeletesAnUnusedShift();
    void registeredForTheSelector();

private:
    // The units to pick in each frame, by frame picker order.
    QVector<int> unitKeys() const;
    // Fills a new dialog for the type with every input of its frame.
    void fillParameters(QDialog& dialog, int type) const;

    // Each test builds the database, prompt and units anew in init.
    CGuiTestEnvironment m_environment;
    std::unique_ptr<CTestDatabase> m_database;
    std::unique_ptr<CScriptedPrompt> m_prompt;
    CShiftUnits m_units;
};

void TestDialogDatumShiftEditor::init()
{
    // A fresh database per test, so autokeys start again, which the tests that use datum key 1
    // rely on.
    m_database = std::make_unique<CTestDatabase>();
    QVERIFY(m_database->isOpen());
    m_prompt = std::make_unique<CScriptedPrompt>();
    m_units = insertShiftUnits();
    // A non-zero ppm key shows that the unit inserts succeeded.
    QVERIFY(m_units.ppm != 0);
}

void TestDialogDatumShiftEditor::cleanup()
{
    // Checked before the reset, so a test that leaves a transaction open fails here rather than
    // going unnoticed.
    QVERIFY(!CTestDatabase::inTransaction());
    m_prompt.reset();
    m_database.reset();
}

QVector<int> TestDialogDatumShiftEditor::unitKeys() const
{
    // Ordered as the frames' pickers: length, angle, scale.
    return {m_units.metre, m_units.second, m_units.ppm};
}

void TestDialogDatumShiftEditor::fillParameters(QDialog& dialog, int type) const
{
    QWidget* frame = shownFrame(dialog);
    QVERIFY(frame);
    // Type 1 has only translations and one length unit picker.
    if (type == 1) {
        typeInto(frame, {{"editTx", "23.57"}, {"editTy", "-140.95"}, {"editTz", "-79.8"}});
        pickIn(frame, 0, m_units.metre);
        return;
    }
    typeInto(frame, kSevenTexts);
    // Only the Molodensky-Badekas frame, used for types 3 and 5, has pivot inputs.
    if (type == 3 || type == 5)
        typeInto(frame, {{"editPivotX", "2800000"}, {"editPivotY", "2200000"}, {"editPivotZ", "5300000"}});
    for (int picker = 0; picker < 3; ++picker)
        pickIn(frame, picker, unitKeys().at(picker));
}

void TestDialogDatumShiftEditor::newShiftStoresTheColumnsOfItsType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QVariantMap>("columns");
    // Unit columns hold unit names here; the test swaps them for keys, since the keys come from
    // init, which runs before each row of the test but not before this function.
    QVariantMap translations = nullColumns({"tx", "ty", "tz", "length_unit"});
    translations.insert({{"tx", 23.57}, {"ty", -140.95}, {"tz", -79.8}, {"length_unit", "metre"}});
    // exact is expected as 0 because fillParameters never touches that input; the pivot columns
    // stay NULL.
    QVariantMap seven = nullColumns({"tx", "ty", "tz", "rx", "ry", "rz", "dm", "exact", "length_unit", "angle_unit",
                                     "scale_unit"});
    seven.insert({{"tx", 23.57}, {"ty", -140.95}, {"tz", -79.8}, {"rx", 0.0}, {"ry", -0.35}, {"rz", 0.79},
                  {"dm", -0.22}, {"exact", 0}, {"length_unit", "metre"}, {"angle_unit", "second"},
                  {"scale_unit", "ppm"}});
    QVariantMap pivot = seven;
    pivot.insert({{"px", 2800000.0}, {"py", 2200000.0}, {"pz", 5300000.0}});
    // Types 2 and 4 share the Helmert frame and types 3 and 5 share the Molodensky-Badekas frame,
    // so each frame is checked for two types.
    QTest::newRow("1 Molodensky") << 1 << "FrameDatumShiftMolodensky" << translations;
    QTest::newRow("2 rotation-shift-scale") << 2 << "FrameDatumShiftHelmert" << seven;
    QTest::newRow("3 Molodensky-Badekas") << 3 << "FrameDatumShiftMolodenskyBadekas" << pivot;
    QTest::newRow("4 Helmert") << 4 << "FrameDatumShiftHelmert" << seven;
    QTest::newRow("5 Molodensky-Badekas, Helmert") << 5 << "FrameDatumShiftMolodenskyBadekas" << pivot;
}

void TestDialogDatumShiftEditor::newShiftStoresTheColumnsOfItsType()
{
    QFETCH(int, type);
    QFETCH(QString, frame);
    QFETCH(QVariantMap, columns);
    const QVariantMap unitNames{{"metre", m_units.metre}, {"second", m_units.second}, {"ppm", m_units.ppm}};
    // For example, {"length_unit", "metre"} becomes {"length_unit", m_units.metre}.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (unitNames.contains(it.value().toString()))
            it.value() = unitNames.value(it.value().toString());
    }

    // NoValue makes a new shift, and false means not extra mode, so there is no pairwise frame.
    DialogDatumShiftEditor dialog(NoValue, false);
    // A new shift shows no type frame until a type is chosen, and it hides the export frame.
    QVERIFY(!shownFrame(dialog));
    QVERIFY(dialog.findChild<QWidget*>("frameExport")->isHidden());
    QVERIFY(!dialog.findChild<FrameDatumShiftPairwiseParams*>());
    setName(dialog, "Пулково-WGS");
    chooseType(dialog, type);
    QCOMPARE(shownFrame(dialog)->objectName(), frame);
    fillParameters(dialog, type);
    clickSave(dialog);
    // An empty message list means no warning was shown.
    QCOMPARE(m_prompt->messageTexts(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const int key = lastShift();
    QCOMPARE(parameterColumns(key), columns);
    QCOMPARE(shiftColumn(key, "type").toInt(), type);
    QCOMPARE(shiftColumn(key, "name").toString(), QStringLiteral("Пулково-WGS"));
    // Outside extra mode the identifier is stored as an empty string, not NULL.
    QCOMPARE(shiftColumn(key, "identifier").toString(), QString(""));
    for (const char* column : {"pairwise_role", "datum", "epsg", "favourite"})
        QVERIFY2(shiftColumn(key, column).isNull(), column);
    QVERIFY(shiftColumn(key, "last_use").toLongLong() > 0);
}

void TestDialogDatumShiftEditor::checksInOrder()
{
    DialogDatumShiftEditor dialog(NoValue, false);
    // Each Save reports only the first check that fails: the name, then the type, then the offsets
    // of the empty frame, then the scale set to "-", which cannot be read once the other inputs
    // are filled. The four messages therefore show the order of the checks.
    clickSave(dialog);
    setName(dialog, "s");
    clickSave(dialog);
    chooseType(dialog, 2);
    clickSave(dialog);
    fillParameters(dialog, 2);
    lineEdit(shownFrame(dialog), "editScale")->setText("-");
    clickSave(dialog);
    QCOMPARE(m_prompt->messageTexts(),
             QStringList({"Предупреждение|Заполните название",
                          "Предупреждение|Необходимо задать тип и параметры преобразования",
                          "Предупреждение|Необходимо задать смещения по всем осям координат",
                          "Предупреждение|Необходимо задать поправку масштаба"}));
    // None of the failed saves writes a row or accepts the dialog.
    QCOMPARE(CTestDatabase::value("SELECT count(*) FROM datumshift;").toInt(), 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogDatumShiftEditor::typeChangeFromSevenParametersToTranslations()
{
    // A stored seven-parameter row with exact 1 and epsg 1234.
    const int key = insertShift({{"name", "s"}, {"type", 2}, {"tx", 1}, {"ty", 2}, {"tz", 3}, {"rx", 0.1},
                                 {"ry", 0.2}, {"rz", 0.3}, {"dm", 1e-07}, {"exact", 1}, {"epsg", 1234},
                                 {"length_unit", m_units.metre}, {"angle_unit", m_units.second},
                                 {"scale_unit", m_units.ppm}});
    DialogDatumShiftEditor dialog(key, false);
    QVERIFY(!dialog.findChild<QWidget*>("frameExport")->isHidden());
    // dm 1e-07 is shown in fixed notation, not with an exponent.
    QCOMPARE(lineEdit(shownFrame(dialog), "editScale")->text(), QStringLiteral("0.0000001"));
    // The Molodensky frame for type 1 is filled from the stored translations, so tz shows "3".
    chooseType(dialog, 1);
    QCOMPARE(lineEdit(shownFrame(dialog), "editTz")->text(), QStringLiteral("3"));
    clickSave(dialog);
    QCOMPARE(m_prompt->messageTexts(), QStringList());

    // Saving as type 1 clears the rotations, scale, exact and the angle and scale units to NULL,
    // while epsg is kept.
    QVariantMap expected = nullColumns({"tx", "ty", "tz", "length_unit"});
    expected.insert({{"tx", 1.0}, {"ty", 2.0}, {"tz", 3.0}, {"length_unit", m_units.metre}});
    QCOMPARE(parameterColumns(key), expected);
    QCOMPARE(shiftColumn(key, "type").toInt(), 1);
    QCOMPARE(shiftColumn(key, "epsg").toInt(), 1234);
}

void TestDialogDatumShiftEditor::typeChangeWithinOneFrameKeepsTheInputs()
{
    const int key = insertShift({{"name", "s"}, {"type", 3}, {"tx", 1}, {"ty", 2}, {"tz", 3}});
    DialogDatumShiftEditor dialog(key, false);
    QWidget* frame = shownFrame(dialog);
    lineEdit(frame, "editShiftX")->setText("7");
    // Types 3 and 5 share a frame, so the edited "7" stays.
    chooseType(dialog, 5);
    QCOMPARE(shownFrame(dialog), frame);
    QCOMPARE(lineEdit(frame, "editShiftX")->text(), QStringLiteral("7"));
    // Passing through type 2, which shows another frame, reloads the stored row, so tx is back to
    // "1".
    chooseType(dialog, 2);
    chooseType(dialog, 5);
    QCOMPARE(lineEdit(frame, "editShiftX")->text(), QStringLiteral("1"));
}

void TestDialogDatumShiftEditor::savingFromTheSelectorKeepsIdentifierRoleDatumAndFavourite()
{
    // In the fresh database this datum gets key 1, which the shift's datum column refers to.
    QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES ('Пулково 1942');"));
    const int key = insertShift({{"name", "s"}, {"type", 1}, {"tx", 1}, {"ty", 2}, {"tz", 3}, {"identifier", "a"},
                                 {"pairwise_role", 3}, {"datum", 1}, {"favourite", 1},
                                 {"length_unit", m_units.metre}});
    // Outside extra mode these columns are not shown, yet a save must leave them as stored.
    DialogDatumShiftEditor dialog(key, false);
    setName(dialog, "renamed");
    clickSave(dialog);
    QCOMPARE(m_prompt->messageTexts(), QStringList());
    QCOMPARE(shiftColumn(key, "name").toString(), QStringLiteral("renamed"));
    QCOMPARE(shiftColumn(key, "identifier").toString(), QStringLiteral("a"));
    QCOMPARE(shiftColumn(key, "pairwise_role").toInt(), 3);
    QCOMPARE(shiftColumn(key, "datum").toInt(), 1);
    QCOMPARE(shiftColumn(key, "favourite").toInt(), 1);
    QVERIFY(shiftColumn(key, "epsg").isNull());
}

void TestDialogDatumShiftEditor::extraModeAttachesTheShiftToItsDatum()
{
    QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES ('Пулково 1942');"));
    // The watch answers the dialog that Create opens; it captures this for fillParameters.
    const CModalWatch watch = whenModal<DialogDatumShiftEditor>([this](DialogDatumShiftEditor* dialog) {
        setName(*dialog, "СК-42 - ПЗ-90");
        chooseType(*dialog, 1);
        fillParameters(*dialog, 1);
        auto* pairwise = dialog->findChild<FrameDatumShiftPairwiseParams*>();
        // The spaces around the identifier are trimmed when it is stored.
        lineEdit(pairwise, "editIdentifier")->setText(" ПЗ-90 ");
        pairwise->findChild<QCheckBox*>("checkboxIndirect")->click();
        clickSave(*dialog);
    });
    // Create(true, 1) opens the extra mode for datum 1 and returns the new key.
    const int key = DialogDatumShiftEditor::Create(true, 1);
    QCOMPARE(m_prompt->messageTexts(), QStringList());
    QCOMPARE(key, lastShift());
    QCOMPARE(shiftColumn(key, "datum").toInt(), 1);
    QCOMPARE(shiftColumn(key, "identifier").toString(), QStringLiteral("ПЗ-90"));
    QCOMPARE(shiftColumn(key, "pairwise_role").toInt(), 2);

    const CModalWatch edited = whenModal<DialogDatumShiftEditor>([](DialogDatumShiftEditor* dialog) {
        auto* pairwise = dialog->findChild<FrameDatumShiftPairwiseParams*>();
        QCOMPARE(pairwise->identifier(), QStringLiteral("ПЗ-90"));
        QCOMPARE(pairwise->pairwiseRole(), 2);
        // Editing replaces the identifier and the role, stored as 1 afterwards, while the datum
        // stays 1.
        pairwise->setPairwise("ПЗ-90.11", 0);
        clickSave(*dialog);
    });
    QVERIFY(DialogDatumShiftEditor::Edit(key, true));
    QCOMPARE(shiftColumn(key, "identifier").toString(), QStringLiteral("ПЗ-90.11"));
    QCOMPARE(shiftColumn(key, "pairwise_role").toInt(), 1);
    QCOMPARE(shiftColumn(key, "datum").toInt(), 1);
}

void TestDialogDatumShiftEditor::extraModeNeedsAnIdentifier()
{
    DialogDatumShiftEditor dialog(NoValue, true);
    setName(dialog, "s");
    chooseType(dialog, 1);
    fillParameters(dialog, 1);
    // An identifier of spaces only counts as missing.
    lineEdit(&dialog, "editIdentifier")->setText("  ");
    clickSave(dialog);
    QCOMPARE(m_prompt->messageTexts(), QStringList{"Предупреждение|Необходимо задать идентификатор преобразования"});
    QCOMPARE(CTestDatabase::value("SELECT count(*) FROM datumshift;").toInt(), 0);
}

void TestDialogDatumShiftEditor::extraModeIdentifierStandsOnceInTheDatum_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");
    // The message names the other shift of the same datum that holds the identifier.
    const QStringList taken{"Предупреждение|Идентификатор «P1» уже задан в попарных преобразованиях датума: "
                            "«P1 first (survey 1998)»"};
    // The identifier is compared after trimming and case-sensitively, against the other shifts of
    // the same datum only; the shift's own identifier passes.
    QTest::newRow("of the other shift") << "P1" << taken << "P2";
    QTest::newRow("of the other shift, spaced") << " P1 " << taken << "P2";
    QTest::newRow("its own") << "P2" << QStringList() << "P2";
    QTest::newRow("of the other shift in small letters") << "p1" << QStringList() << "p1";
    QTest::newRow("of another datum's shift") << "P3" << QStringList() << "P3";
}

// The P2 shift of a datum whose P1 shift is another, edited in the extra mode.
void TestDialogDatumShiftEditor::extraModeIdentifierStandsOnceInTheDatum()
{
    QFETCH(QString, identifier);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);
    QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES ('Пулково 1942'), ('WGS 84');"));
    const auto shift = [this](const QString& name, const QString& identifier, int datum) {
        return insertShift({{"name", name}, {"identifier", identifier}, {"datum", datum}, {"type", 1}, {"tx", 1},
                            {"ty", 2}, {"tz", 3}, {"length_unit", m_units.metre}});
    };
    // Two shifts of datum 1 and one of datum 2; the one under edit holds P2.
    shift("P1 first (survey 1998)", "P1", 1);
    const int key = shift("P2 second (survey 2011)", "P2", 1);
    shift("P3 of WGS 84", "P3", 2);

    DialogDatumShiftEditor dialog(key, true);
    lineEdit(&dialog, "editIdentifier")->setText(identifier);
    clickSave(dialog);
    QCOMPARE(m_prompt->messageTexts(), messages);
    // When a warning is shown, the dialog stays rejected and the stored identifier keeps P2.
    QCOMPARE(dialog.result(), messages.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(shiftColumn(key, "identifier").toString(), stored);
}

// What the dialog wrote before it was cancelled is undone with it, and no transaction stays open.
void TestDialogDatumShiftEditor::cancelledCreateLeavesNothing()
{
    const CModalWatch watch = whenModal<DialogDatumShiftEditor>([](DialogDatumShiftEditor* dialog) {
        // This row is written while the dialog's transaction is open, so cancelling must roll it
        // back too.
        QVERIFY(CTestDatabase::exec("INSERT INTO unitlength (name, factor_b, factor_c) VALUES ('made inside', 1, 1);"));
        dialog->findChild<QPushButton*>("buttonCancel")->click();
    });
    // A cancelled Create returns NoValue.
    QCOMPARE(DialogDatumShiftEditor::Create(false, NoValue), NoValue);
    QVERIFY(!CTestDatabase::inTransaction());
    QCOMPARE(CTestDatabase::value("SELECT count(*) FROM unitlength WHERE name = 'made inside';").toInt(), 0);
    QCOMPARE(CTestDatabase::value("SELECT count(*) FROM datumshift;").toInt(), 0);
}

// A row deleted meanwhile is not taken for saved.
void TestDialogDatumShiftEditor::editingAMissingRowFails()
{
    const int key = insertShift({{"name", "s"}, {"type", 1}, {"tx", 1}, {"ty", 2}, {"tz", 3},
                                 {"length_unit", m_units.metre}});
    DialogDatumShiftEditor dialog(key, false);
    // The row is deleted while the dialog still holds it, so the save must report a database write
    // error and not accept.
    QVERIFY(DialogDatumShiftEditor::Delete(key, QString()));
    clickSave(dialog);
    QCOMPARE(m_prompt->messages().size(), 1);
    QVERIFY(m_prompt->messages().first().text.startsWith("Ошибка записи в базу данных"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestDialogDatumShiftEditor::eraseIsRefusedWhileADatumUsesTheShift()
{
    // The datum column first points at key 2; the datums inserted next get keys 1, 2 and 3 in the
    // order Б, А, В.
    const int key = insertShift({{"name", "s"}, {"type", 1}, {"datum", 2}});
    QVERIFY(CTestDatabase::exec("INSERT INTO datum (name, description, datum_shift) VALUES ('Б', 'второй', ?), "
                                "('А', 'первый', ?), ('В', 'другой', NULL);",
                                {key, key}));
    QVERIFY(CTestDatabase::exec("UPDATE datumshift SET datum = (SELECT autokey FROM datum WHERE name = ?);", {"А"}));
    QVector<DependencyItem> items;
    // Dependents are the datums that use the shift through datum_shift plus the datum that owns
    // it, each once and ordered by name: А is both, so the count is 2. Each item carries the
    // shift's key.
    QCOMPARE(DialogDatumShiftEditor::CollectDependents(key, items), 2);
    QCOMPARE(items.at(0).name, QStringLiteral("А"));
    QCOMPARE(items.at(1).name, QStringLiteral("Б"));
    QCOMPARE(items.at(1).typeTitle, QStringLiteral("Датум"));
    QCOMPARE(items.at(1).tableId, int(TableDatum));
    QCOMPARE(items.at(1).key, key);

    QVERIFY(CTestDatabase::exec("UPDATE datumshift SET datum = (SELECT autokey FROM datum WHERE name = ?);", {"В"}));
    // With В as owner, which does not use the shift, the count rises to 3.
    QCOMPARE(DialogDatumShiftEditor::CollectDependents(key, items), 3);
    QCOMPARE(items.last().name, QStringLiteral("В"));

    QStringList shown;
    const CModalWatch watch = whenModal<DialogDependencies>([&shown](DialogDependencies* dialog) {
        // Column 1 of each top-level row holds the dependent's name.
        auto* tree = dialog->findChild<QTreeWidget*>("treeDependencies");
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            shown.append(tree->topLevelItem(row)->text(1));
        dialog->close();
    });
    // With dependents present, Erase shows them and refuses, and the row stays.
    QVERIFY(!DialogDatumShiftEditor::Erase(key));
    QCOMPARE(shown, QStringList({"А", "Б", "В"}));
    QCOMPARE(shiftColumn(key, "name").toString(), QStringLiteral("s"));
}

void TestDialogDatumShiftEditor::eraseDeletesAnUnusedShift()
{
    const int key = insertShift({{"name", "s"}, {"type", 1}});
    QVector<DependencyItem> items;
    QCOMPARE(DialogDatumShiftEditor::CollectDependents(key, items), 0);
    QVERIFY(DialogDatumShiftEditor::Erase(key));
    QCOMPARE(CTestDatabase::value("SELECT count(*) FROM datumshift;").toInt(), 0);
    // Erasing a row that no longer exists returns false.
    QVERIFY(!DialogDatumShiftEditor::Erase(key));
}

void TestDialogDatumShiftEditor::registeredForTheSelector()
{
    // Clearing the registry first means the create, edit and erase operations can only come from
    // registerDatumEditors.
    EditorRegistry::clear();
    registerDatumEditors();
    const CEditorOperations operations = EditorRegistry::get(TableDatumShift);
    QVERIFY(operations.create && operations.edit && operations.erase);

    const int key = insertShift({{"name", "s"}, {"type", 1}, {"tx", 1}, {"ty", 2}, {"tz", 3},
                                 {"length_unit", m_units.metre}, {"identifier", "a"}});
    bool pairwiseShown = true;
    // pairwiseShown starts true, so the check below also fails if the watch never runs.
    const CModalWatch watch = whenModal<DialogDatumShiftEditor>([&pairwiseShown](DialogDatumShiftEditor* dialog) {
        pairwiseShown = dialog->findChild<FrameDatumShiftPairwiseParams*>() != nullptr;
        clickSave(*dialog);
    });
    // The registry edits outside extra mode, so no pairwise frame is shown even for a shift with
    // an identifier.
    QVERIFY(operations.edit(key));
    QVERIFY(!pairwiseShown);
    // The shift has no dependents, so erase through the registry succeeds.
    QVERIFY(operations.erase(key));
}

QTEST_MAIN(TestDialogDatumShiftEditor)
#include "test_dialogdatumshifteditor.moc"
