/*
 * Fixtures for the datum editor tests: they insert ellipsoids, datum shifts, datums, transform
 * lists with their transforms and parameter values, and coordinate systems straight through
 * CTestDatabase, then read back names and row counts. The insert helpers return the new autokey,
 * or 0 on failure, and a key of 0 passed as a link is stored as NULL. Because of this, a failed
 * insert flows into the next one as a missing reference. failOn installs a trigger that makes a
 * table event abort. The CModalWatch helpers script the modal editors; the caller keeps the
 * returned watch while it runs the code that opens the dialog.
 */
#include "datumfixture.h"

#include "datumshiftfixture.h"
#include "transformfixture.h"

#include "browser/dialoglistselector.h"
#include "browser/framedatabasepicker.h"
#include "browser/framegeneralinfo.h"
#include "editors/datum/dialogdatumshifteditor.h"
#include "editors/datum/framedatumshiftmolodensky.h"
#include "editors/datum/framedatumshiftpairwiseparams.h"
#include "editors/transform/dialogtransformlisteditor.h"
#include "database/tablecatalogue.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

int insertRow(const QString& statement, const QVariantList& values)
{
    if (!CTestDatabase::exec(statement, values))
        return 0;
    // last_insert_rowid reads the key of the row just inserted on the same connection; 0 stands
    // for failure because a key of 0 is never returned here.
    return CTestDatabase::value("SELECT last_insert_rowid();").toInt();
}

QVariant link(int key)
{
    // QVariant(QVariant::Int) is a null int, so a key of 0 binds as SQL NULL rather than the
    // number 0.
    return key == 0 ? QVariant(QVariant::Int) : QVariant(key);
}

} // namespace

int insertEllipsoid(const QString& name)
{
    return insertRow("INSERT INTO ellipsoid (name, a, f, use_f, sphere, unit)"
                     " VALUES (?, 6378137, 298.257223563, 1, 0, 1);",
                     {name});
}

int insertShift(const QString& name, int datum)
{
    // Every shift made here is type 1 with the translations 1, 2 and 3.
    QVariantMap columns{{"name", name}, {"datum", link(datum)}, {"type", 1}, {"tx", 1}, {"ty", 2}, {"tz", 3}};
    // Only a shift owned by a datum gets an identifier; an unowned one leaves the column unset.
    if (datum != 0)
        columns.insert("identifier", name);
    return insertShift(columns);
}

int insertDatum(const QString& name, int ellipsoid, int shift)
{
    return insertRow("INSERT INTO datum (name, ellipsoid, datum_shift) VALUES (?, ?, ?);",
                     {name, link(ellipsoid), link(shift)});
}

int insertList(const QString& name, int owner, const QString& ownerTable, int transforms)
{
    const int list = insertRow(
        "INSERT INTO transformlist (name, owner, owner_table, identifier, scope) VALUES (?, ?, ?, ?, 3);",
        {name, link(owner), ownerTable, name});
    // When the list insert failed (list is 0) no transforms are made. For example, name "L" with 2
    // transforms gives "L 1" and "L 2" numbered 1 and 2, each with one value '1.5' for param 7.
    for (int number = 1; list != 0 && number <= transforms; ++number) {
        const int transform = insertRow(
            "INSERT INTO transform (name, type, transform_list, number) VALUES (?, 3, ?, ?);",
            {QString("%1 %2").arg(name).arg(number), list, number});
        // A failed transform or parameter value makes the whole call return 0.
        if (transform == 0
            || !CTestDatabase::exec("INSERT INTO transformparamvalue (param, transform, value) VALUES (7, ?, '1.5');",
                                    {transform}))
            return 0;
    }
    return list;
}

int insertCoordSys(const QString& name, int datum)
{
    // The datum is bound as given, not through link, so 0 is stored as 0, not NULL.
    return insertRow("INSERT INTO coordsys (name, type, datum) VALUES (?, 1, ?);", {name, datum});
}

QStringList names(const QString& table)
{
    QStringList result;
    // ORDER BY name keeps the list stable for comparison.
    for (const QVariant& name : CTestDatabase::column(QString("SELECT name FROM %1 ORDER BY name;").arg(table)))
        result.append(name.toString());
    return result;
}

QString counts()
{
    QStringList result;
    // The order here fixes the order of the numbers in the returned string.
    for (const char* table : {"datumshift", "datum", "transformlist", "transform", "transformparamvalue"})
        result.append(CTestDatabase::value(QString("SELECT COUNT(*) FROM %1;").arg(table)).toString());
    return result.join(' ');
}

bool failOn(const QString& table, const QString& event)
{
    // The trigger is named after the table and event, for example fail_datum_DELETE; RAISE(ABORT)
    // fails the statement with the message 'injected' before it changes anything.
    return CTestDatabase::exec(
        QString("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'injected'); END;")
            .arg(table, event));
}

CModalWatch chooseKind(int row)
{
    return whenModal<DialogListSelector>([row](DialogListSelector* dialog) {
        // The first list widget and the OK button are taken, so the choice is confirmed as a
        // user's would be.
        dialog->findChild<QListWidget*>()->setCurrentRow(row);
        dialog->findChild<QPushButton*>("buttonOK")->click();
    });
}

CModalWatch makeExtraShift(const QString& name, bool save)
{
    // The units are inserted when the watch is made, outside the callback, and the metre key is
    // captured by value for the frame's unit picker.
    const int metre = insertShiftUnits().metre;
    return whenModal<DialogDatumShiftEditor>([name, save, metre](DialogDatumShiftEditor* dialog) {
        dialog->findChild<FrameGeneralInfo*>()->setName(name);
        for (FrameDatabasePicker* picker : dialog->findChildren<FrameDatabasePicker*>()) {
            // Only the type picker is set; emitting picked runs the dialog's handling of a pick,
            // which shows the Molodensky frame for type 1.
            if (picker->tableId() == TableDatumShiftType) {
                picker->setKey(1);
                emit picker->picked(1);
            }
        }
        auto* frame = dialog->findChild<FrameDatumShiftMolodensky*>();
        typeInto(frame, {{"editTx", "23.57"}, {"editTy", "-140.95"}, {"editTz", "-79.8"}});
        // The first picker of the frame takes the length unit.
        pickIn(frame, 0, metre);
        // The pairwise frame exists only in extra mode, which this watch relies on; the shift's
        // name becomes its identifier.
        dialog->findChild<FrameDatumShiftPairwiseParams*>()->setPairwise(name, 0);
        dialog->findChild<QPushButton*>(save ? "buttonSave" : "buttonCancel")->click();
    });
}

CModalWatch makeExtraList(const QString& name)
{
    return whenModal<DialogTransformListEditor>([name](DialogTransformListEditor* dialog) {
        dialog->findChild<FrameGeneralInfo*>()->setName(name);
        dialog->findChild<QLineEdit*>("editID")->setText(name);
        {
            // The inner scope keeps the transform watch alive only while Add opens the transform
            // editor, so it answers that editor and is gone before Save.
            const CModalWatch transform = answerTransformEditor("T1");
            dialog->findChild<QPushButton*>("buttonAdd")->click();
        }
        dialog->findChild<QPushButton*>("buttonSave")->click();
    });
}
