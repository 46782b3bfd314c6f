// The statistics window's 导出Excel of the heavy month's largest category (the rows the run has
// already read), from the click to the message, beside `quorant-cli export` of the same category
// on the same database; and the longest stall of the window's event loop meanwhile.
#include "BenchSupport.h"
#include "WindowDriving.h"

#include "pages/StatisticsRun.h"
#include "session/SessionInfo.h"
#include "ui/Prompts.h"
#include "ui/StatisticsWindow.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const QString kYear = QStringLiteral("2024");
const QString kMonth = QStringLiteral("10");

// Gives the path the benchmark chooses and notes the end of each export.
class ExportPrompts : public Prompts {
public:
    QString path;
    int exported = 0;
    QStringList failures;

    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    // Success is read from this counter going up by one per click.
    void informExported(QWidget*, const Message&, const QString&) override { ++exported; }
    void inform(QWidget*, const Message& message) override { failures << message.text; }
    bool ask(QWidget*, const Message&) override { return true; }
};

QPushButton* button(StatisticsWindow& window, const QString& name)
{
    return window.findChild<QPushButton*>(name);
}

struct WindowExport {
    double ms = 0;
    double stallMs = 0;
};

// Times one export from the click until the window is idle and the message is handled. The stall
// meter covers the same span.
WindowExport exportFromWindow(StatisticsWindow& window, ExportPrompts& prompts, const QString& path)
{
    // Removing the file first means every round writes a new file, as exportFromCli does on its
    // side.
    QFile::remove(path);
    prompts.path = path;
    const int before = prompts.exported;
    bench::StallMeter meter;
    QElapsedTimer timer;
    timer.start();
    meter.start();
    // No tab is chosen here, so this exports whichever tab is current after the run.
    button(window, QStringLiteral("Command2"))->click();
    bench::waitUntilIdle(window);
    QCoreApplication::processEvents();   // the message belongs to the export
    const WindowExport result{bench::msOf(timer.nsecsElapsed()), meter.stop()};
    // Exactly one export message must have arrived during this click. Otherwise the collected
    // messages are reported.
    if (prompts.exported != before + 1)
        qFatal("the window's export did not end in success: %s", qPrintable(prompts.failures.join(QLatin1Char(' '))));
    return result;
}

double exportFromCli(const QString& database, const QString& path)
{
    QFile::remove(path);
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../quorant-cli"),
                  {QStringLiteral("--sqlite"), database, QStringLiteral("export"), QStringLiteral("--dept"), demo::hotDept,
                   QStringLiteral("--period"), kYear + kMonth, QStringLiteral("--category"), QStringLiteral("uninvoiced"),
                   QStringLiteral("--out"), path});
    // Unlike check, export has no exit code other than zero that counts as success.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("quorant-cli export failed: %s", process.readAllStandardError().constData());
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString database = bench::demoDatabase(bench::kHeavyMonthDemo, bench::heavyMonthDemo());
    // One connection and one window serve every round. The run is done once, so each export writes
    // rows the window has already read.
    const auto db = bench::openDatabase(database);
    const QTemporaryDir scratch;

    ExportPrompts prompts;
    SessionInfo session;
    StatisticsWindow window(*db, session, prompts);
    bench::showWithCriteria(window, kYear, kMonth, demo::hotDept);
    // The run happens before any timing and waits until idle, so the exports measure only the
    // writing.
    button(window, QStringLiteral("Command5"))->click();
    bench::waitUntilIdle(window);
    // Counts the uninvoiced rows the run listed. Zero would mean the criteria were not taken, so
    // it stops there.
    const int rows = window.statistics().pages(TicketCategory::Uninvoiced).rows().dataRowCount();
    if (rows == 0)
        qFatal("the run in the window listed nothing");

    // Alternated, the best of five each: a busy machine weighs on both alike.
    exportFromCli(database, scratch.filePath(QStringLiteral("warm.xlsx")));
    // Huge starting values, so the first round's times always replace them.
    double cliMs = 1e300;
    WindowExport best{1e300, 1e300};
    for (int round = 0; round < 5; ++round) {
        cliMs = std::min(cliMs, exportFromCli(database, scratch.filePath(QStringLiteral("cli.xlsx"))));
        const WindowExport inWindow = exportFromWindow(window, prompts, scratch.filePath(QStringLiteral("window.xlsx")));
        best.ms = std::min(best.ms, inWindow.ms);
        best.stallMs = std::min(best.stallMs, inWindow.stallMs);
    }
    bench::note(QStringLiteral("department %1 month %2%3, 未开票 %4 rows: window export %5 ms (longest event-loop stall "
                               "%6 ms), quorant-cli export %7 ms (it reads the category too)")
                    .arg(demo::hotDept, kYear, kMonth).arg(rows).arg(best.ms, 0, 'f', 0).arg(best.stallMs, 0, 'f', 1)
                    .arg(cliMs, 0, 'f', 0));
    // The window's best against the CLI's best, for example 1050 / 1000 = 1.05, within the 1.1
    // allowed.
    bench::printFigure(QStringLiteral("window_export_vs_cli"), best.ms, QStringLiteral("ms"), cliMs, best.ms / cliMs,
                       QStringLiteral("<= 1.1x quorant-cli export of the same category (ratio = window / CLI)"));
    bench::printFigure(QStringLiteral("window_export_longest_stall"), best.stallMs, QStringLiteral("ms"), 50.0,
                       best.stallMs / 50.0, QStringLiteral("< 50 ms (ratio = stall / 50 ms)"));
    return 0;
}
