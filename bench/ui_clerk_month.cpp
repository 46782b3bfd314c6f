// A clerk's month on the heavy month: the statistics window (offscreen) running it, exporting its
// three categories and confirming, each step from the click until the window takes the next one
// (核对 goes on beside them, on its own connection, and the month ends when it has ended too),
// and the longest stall of the event loop over all of them; beside the same steps with
// quorant-cli, one process each. Every round works on a fresh copy of the database, since the
// confirmation stamps it.
#include "BenchSupport.h"
#include "WindowDriving.h"

#include "session/SessionInfo.h"
#include "ui/Prompts.h"
#include "ui/ResultTabs.h"
#include "ui/StatisticsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <numeric>

namespace {

const QString kYear = QStringLiteral("2024");
const QString kMonth = QStringLiteral("10");
const QStringList kWindowSteps = {QStringLiteral("run"), QStringLiteral("export uninvoiced"),
                                  QStringLiteral("export invoiced"), QStringLiteral("export supplementary"),
                                  QStringLiteral("confirm"), QStringLiteral("rest of 核对")};
const QStringList kCliSteps = {QStringLiteral("stats"), QStringLiteral("check"), QStringLiteral("export uninvoiced"),
                               QStringLiteral("export invoiced"), QStringLiteral("export supplementary"),
                               QStringLiteral("confirm")};

// Says yes to every question, gives the benchmark's paths and notes what failed.
class ClerkPrompts : public Prompts {
public:
    QString path;
    QStringList told;

    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    // Does nothing, so a successful export is seen only by its file on disk.
    void informExported(QWidget*, const Message&, const QString&) override {}
    void inform(QWidget*, const Message& message) override { told << message.text; }
    bool ask(QWidget*, const Message&) override { return true; }
};

// Times in milliseconds, one per step in the order of the matching name list, and the longest
// stall seen over the whole month.
struct Steps {
    QList<double> ms;
    double stallMs = 0;
    double total() const { return std::accumulate(ms.begin(), ms.end(), 0.0); }
};

// From the click until the window's own work has ended (核对 may still run).
double timed(StatisticsWindow& window, const std::function<void()>& click)
{
    QElapsedTimer timer;
    timer.start();
    click();
    // The qualified call uses ResultWindow's own isWorking and skips any override in
    // StatisticsWindow, so the wait ends when the window's step is done even if 核对 is still
    // running.
    while (window.ResultWindow::isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One more pass handles events posted as the work ended, such as the message that closes the
    // step, before the clock stops.
    QCoreApplication::processEvents();
    return bench::msOf(timer.nsecsElapsed());
}

Steps monthInWindow(const QString& database, const QString& folder)
{
    // A new connection each round, because every round gets a fresh copy of the database.
    const auto db = bench::openDatabase(database);
    ClerkPrompts prompts;
    SessionInfo session;
    // The CLI's confirm step passes this same user code with --user.
    session.userCode = demo::multiPositionEmployee;
    session.userName = QStringLiteral("李强");
    StatisticsWindow window(*db, session, prompts);
    bench::showWithCriteria(window, kYear, kMonth, demo::hotDept);
    auto* buttons = &window;
    // Makes a click action for the button with the given object name. The name is looked up each
    // time the action runs, not when it is made.
    const auto click = [buttons](const char* name) {
        return [buttons, name] { buttons->findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
    };
    Steps steps;
    // One meter spans every step, including the wait for 核对, so stallMs is the longest stall of
    // the whole month.
    bench::StallMeter meter;
    meter.start();
    steps.ms << timed(window, click("Command5"));
    auto* tabBar = window.tabs()->findChild<QTabBar*>();
    for (int tab = 0; tab < 3; ++tab) {
        // Each of the first three tabs is chosen before Command2, so the three exports cover the
        // three categories, and processEvents lets the switch take effect first.
        tabBar->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        // For example, tab 1 with folder /tmp/x gives /tmp/x/window-1.xlsx.
        prompts.path = QStringLiteral("%1/window-%2.xlsx").arg(folder).arg(tab);
        steps.ms << timed(window, click("Command2"));
        // Checks that the file exists, since informExported records nothing. The messages in told
        // explain a missing file.
        if (!QFileInfo::exists(prompts.path))
            qFatal("the window's export of tab %d wrote nothing: %s", tab, qPrintable(prompts.told.join(' ')));
    }
    steps.ms << timed(window, click("Command3"));
    // The rest step times only the wait for 核对, which runs on its own connection after the
    // confirmation. The month counts as ended only when it is idle too.
    QElapsedTimer rest;
    rest.start();
    bench::waitUntilIdle(window);
    steps.ms << bench::msOf(rest.nsecsElapsed());
    steps.stallMs = meter.stop();
    // The confirmation's success text has to be in the last message told. An empty list also
    // counts as a failure.
    if (prompts.told.isEmpty() || !prompts.told.last().contains(QStringLiteral("报税确认完成")))
        qFatal("the window's confirmation did not end in success: %s", qPrintable(prompts.told.join(' ')));
    return steps;
}

double runCli(const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment and is never written on the command line.
    environment.insert(QStringLiteral("QUORANT_PASSWORD"), demo::multiPositionPassword);
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    // The CLI is looked for in the parent of the benchmark's own directory.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../quorant-cli"), arguments);
    // check exits 3 when it finds problems; that is its answer, not a failure.
    if (!process.waitForFinished(-1) || (process.exitCode() != 0 && process.exitCode() != 3))
        qFatal("quorant-cli %s failed: %s", qPrintable(arguments.join(' ')), process.readAllStandardError().constData());
    return bench::msOf(timer.nsecsElapsed());
}

// Runs the same month as six separate processes, in the order of kCliSteps, so each time includes
// the process's start and its own read of the data.
Steps monthInCli(const QString& database, const QString& folder)
{
    // The period joins year and month, 2024 and 10 giving 202410.
    const QStringList month = {QStringLiteral("--dept"), demo::hotDept, QStringLiteral("--period"), kYear + kMonth};
    const QStringList base = {QStringLiteral("--sqlite"), database};
    Steps steps;
    steps.ms << runCli(base + QStringList{QStringLiteral("stats")} + month);
    steps.ms << runCli(base + QStringList{QStringLiteral("check")} + month);
    for (const char* category : {"uninvoiced", "invoiced", "supplementary"}) {
        steps.ms << runCli(base + QStringList{QStringLiteral("export")} + month
                           + QStringList{QStringLiteral("--category"), QString::fromLatin1(category), QStringLiteral("--out"),
                                         QStringLiteral("%1/cli-%2.xlsx").arg(folder, QString::fromLatin1(category))});
    }
    // --yes answers the confirmation's question, as ClerkPrompts::ask does in the window.
    steps.ms << runCli(base + QStringList{QStringLiteral("confirm")} + month
                       + QStringList{QStringLiteral("--user"), demo::multiPositionEmployee, QStringLiteral("--yes")});
    return steps;
}

// Step by step, the faster of the rounds.
void keepBest(Steps& best, const Steps& round)
{
    // The first round is copied whole. Later rounds must have the same number of steps, since they
    // are indexed by the best round's size.
    if (best.ms.isEmpty()) {
        best = round;
        return;
    }
    for (qsizetype i = 0; i < best.ms.size(); ++i)
        best.ms[i] = std::min(best.ms[i], round.ms[i]);
    // The best stall is taken on its own, so it may come from a different round than the best
    // times.
    best.stallMs = std::min(best.stallMs, round.stallMs);
}

QString stepsText(const Steps& steps, const QStringList& names)
{
    QStringList parts;
    for (qsizetype i = 0; i < steps.ms.size(); ++i)
        parts << QStringLiteral("%1 %2 ms").arg(names[i]).arg(steps.ms[i], 0, 'f', 0);
    return parts.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, because the platform is chosen when it starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString database = bench::demoDatabase(bench::kHeavyMonthDemo, bench::heavyMonthDemo());
    const QTemporaryDir scratch;
    Steps window;
    Steps cli;
    // Alternated, the best of three each: a busy machine weighs on both alike.
    for (int round = 0; round < 3; ++round) {
        // Each side gets its own fresh copy every round, because the confirmation stamps the
        // database and a second confirm would meet a month that is already confirmed.
        keepBest(window, monthInWindow(bench::scratchCopy(database, QStringLiteral("clerk-window")), scratch.path()));
        keepBest(cli, monthInCli(bench::scratchCopy(database, QStringLiteral("clerk-cli")), scratch.path()));
    }
    bench::note(QStringLiteral("a clerk's month, department %1 month %2%3; window: %4, total %5 ms, longest event-loop "
                               "stall %6 ms; quorant-cli: %7, total %8 ms")
                    .arg(demo::hotDept, kYear, kMonth, stepsText(window, kWindowSteps)).arg(window.total(), 0, 'f', 0)
                    .arg(window.stallMs, 0, 'f', 1).arg(stepsText(cli, kCliSteps)).arg(cli.total(), 0, 'f', 0));
    bench::printFigure(QStringLiteral("clerk_month_window"), window.total(), QStringLiteral("ms"), 5000.0,
                       window.total() / 5000.0, QStringLiteral("< 5000 ms for the whole month in the window (ratio = time / 5 s)"));
    // The window total is set against the CLI total, for example 6000 / 4000 = 1.5. No limit is
    // set on this figure.
    bench::printFigure(QStringLiteral("clerk_month_window_vs_cli"), window.total(), QStringLiteral("ms"), cli.total(),
                       window.total() / cli.total(), QStringLiteral("none: the same steps with quorant-cli (ratio = window / CLI)"));
    bench::printFigure(QStringLiteral("clerk_month_longest_stall"), window.stallMs, QStringLiteral("ms"), 50.0,
                       window.stallMs / 50.0, QStringLiteral("< 50 ms (ratio = stall / 50 ms)"));
    return 0;
}
