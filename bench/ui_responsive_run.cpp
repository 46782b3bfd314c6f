// The statistics window during a run on the heavy month: the longest stall of the window's
// event loop (the run itself reads on a worker; the window only shows what it read) against
// the whole run on the window's thread, which is how long the window froze before; and the
// time from a cancel in the middle of the run to the idle window.
#include "BenchSupport.h"
#include "WindowDriving.h"

#include "pages/StatisticsRun.h"
#include "session/SessionInfo.h"
#include "filing/CriteriaSources.h"
#include "ui/Prompts.h"
#include "ui/StatisticsWindow.h"
#include "ui/WaitPanel.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>

using namespace bench;

namespace {

const QString kYear = QStringLiteral("2024");
const QString kMonth = QStringLiteral("10");

struct RunFigures {
    double runMs = 0;
    double stallMs = 0;
};

RunFigures runInWindow(StatisticsWindow& window)
{
    StallMeter meter;
    QElapsedTimer run;
    run.start();
    meter.start();
    window.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
    waitUntilIdle(window);
    QCoreApplication::processEvents();   // the painted result belongs to the run
    return {msOf(run.nsecsElapsed()), meter.stop()};
}

// From the cancel, once the run is reading rows, to the idle window.
double cancelToIdle(StatisticsWindow& window)
{
    window.findChild<QPushButton*>(QStringLiteral("Command5"))->click();
    while (window.isWorking() && !window.waitPanel()->text().contains(QStringLiteral("已读")))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("CancelWork"))->click();
    waitUntilIdle(window);
    return msOf(timer.nsecsElapsed());
}

// A Prompts that answers nothing on screen: the cancel's message is not waited for.
class SilentPrompts : public Prompts {
public:
    void inform(QWidget*, const Message&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The heavy month: about 330,000 receipts, the hot department's month about 42,000 lines.
    DemoOptions options;
    options.receipts = 310000;
    options.seed = 14;
    options.endMonth = kYear + kMonth;
    options.hot = 20000;
    const QString database = bench::demoDatabase(QStringLiteral("responsive"), options);
    const auto db = bench::openDatabase(database);

    SilentPrompts prompts;
    SessionInfo session;
    StatisticsWindow window(*db, session, prompts);
    bench::showWithCriteria(window, kYear, kMonth, demo::hotDept);

    // Before: the run on the window's thread, the whole of it one stall.
    StatisticsRun direct;
    Criteria criteria;
    criteria.year = kYear;
    criteria.month = kMonth;
    criteria.deptCode = demo::hotDept;
    criteria.typeNames = loadReceiptTypeNames(*db);
    direct.run(*db, criteria);   // warms the page cache
    const double frozenMs = bench::bestMs(3, [&] { direct.run(*db, criteria); });

    RunFigures best{1e300, 1e300};
    for (int round = 0; round < 3; ++round) {
        const RunFigures figures = runInWindow(window);
        best.runMs = std::min(best.runMs, figures.runMs);
        best.stallMs = std::min(best.stallMs, figures.stallMs);
    }
    qint64 lines = 0;
    for (TicketCategory category : kAllCategories)
        lines += window.statistics().pages(category).rows().dataRowCount();
    if (lines == 0)
        qFatal("the run in the window listed nothing: the criteria were not taken");
    double worstCancel = 0;
    for (int round = 0; round < 5; ++round)
        worstCancel = std::max(worstCancel, cancelToIdle(window));

    bench::note(QStringLiteral("%1 receipts, department %2 month %3%4: %5 listed lines; run in the window %6 ms "
                               "(on the window's thread %7 ms), longest event-loop stall %8 ms, cancel to idle "
                               "at most %9 ms of 5")
                    .arg(options.receipts + options.hot).arg(demo::hotDept, kYear, kMonth).arg(lines)
                    .arg(best.runMs, 0, 'f', 0).arg(frozenMs, 0, 'f', 0).arg(best.stallMs, 0, 'f', 1)
                    .arg(worstCancel, 0, 'f', 1));
    bench::printFigure(QStringLiteral("window_run_longest_stall"), best.stallMs, QStringLiteral("ms"), frozenMs,
                       frozenMs / best.stallMs,
                       QStringLiteral("< 50 ms (baseline = the same run on the window's thread, all of it a freeze)"));
    bench::printFigure(QStringLiteral("window_run_time_with_worker"), best.runMs, QStringLiteral("ms"), frozenMs,
                       best.runMs / frozenMs, QStringLiteral("ratio close to 1: the worker costs the run little"));
    bench::printFigure(QStringLiteral("window_cancel_to_idle"), worstCancel, QStringLiteral("ms"), best.runMs,
                       worstCancel / best.runMs, QStringLiteral("< 200 ms on SQLite, from the click to the idle window"));
    return 0;
}
