/*
 * Recalculates one panel's points into the other panel. Both panels' coordinate systems are read,
 * a recalculation is prepared between them with the geoid list, and the source rows are run
 * through it under a progress dialog. The results replace the target's rows. Any failure before
 * that point is warned about and leaves the target unchanged.
 */
#include "panelrecalculation.h"

#include "framepanel.h"
#include "browser/guihelpers.h"
#include "browser/prompt.h"
#include "recalculation.h"

#include "database/novalue.h"
#include "records/coordsysdetails.h"
#include "records/storagereadcheck.h"

namespace {

const QString errorTitle = QStringLiteral("Ошибка");

// A chosen system that does not read is warned with the reason why.
bool readSystem(QWidget* window, const FramePanel& panel, CCoordSysDetails& details)
{
    // The check is created before the read. Its reason is asked for only when a system code was
    // chosen, since with no code there is no read to explain.
    const CStorageReadCheck check;
    if (panel.getCoordSysDetails(details))
        return true;
    const QString failure = panel.isLeft() ? QStringLiteral("Не удалось прочитать систему координат левой панели")
                                           : QStringLiteral("Не удалось прочитать систему координат правой панели");
    prompt().warning(window, errorTitle,
                     withReason(failure, panel.coordsysCode() == NoValue ? QString() : check.reason(details)));
    return false;
}

} // namespace

void recalculatePanels(QWidget* window, FramePanel& source, FramePanel& target, CGeoidList* geoids,
                       bool showStats)
{
    // Trailing empty rows are dropped from the source first, so they never reach the
    // recalculation.
    source.removeTrailingEmptyRows();
    CCoordSysDetails from;
    CCoordSysDetails to;
    if (!readSystem(window, source, from) || !readSystem(window, target, to))
        return;
    CRecalculation recalculation;
    QString reason;
    if (!recalculation.prepare(from, to, geoids, &reason)) {
        prompt().warning(window, errorTitle, reason);
        return;
    }
    const CPointRows results =
        recalculation.recalculate(source.getRows(), dialogProgress(window, QStringLiteral("Пересчет")));
    target.setRows(results, QString());
    // An aborted run still puts whatever rows it returned into the target, which is then marked
    // incomplete.
    if (recalculation.stats().aborted)
        target.setPointsIncomplete();
    if (showStats)
        prompt().information(nullptr, QStringLiteral("Количество точек"), recalculation.stats().text());
}
