// Month-end on the demo of a million receipts: the 报税进度 board's two steps beside the sqlite3
// shell running the same statements, the longest stall of the board window's event loop while
// it loads, and the batch export of every department for the heavy month beside the sum of the
// single-department command-line runs (three category exports and the check for each).
#include "BenchSupport.h"

#include "export/MonthEnd.h"
#include "filing/FilingStatus.h"
#include "ui/FilingStatusWindow.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {

// The sqlite3 shell reading the statements' results to the end (output thrown away); the best
// of three, in milliseconds.
double shellMs(const QString& database, const std::vector<SqlText>& statements)
{
    QString script = QStringLiteral(".output /dev/null\n");
    for (const SqlText& statement : statements)
        script += statement.display(Dialect::SQLite) + QStringLiteral(";\n");
    return bench::bestMs(3, [&] {
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), database});
        shell.write(script.toUtf8());
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
    });
}

double cliMs(const QString& cli, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(cli, arguments);
    process.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e6;
}

class SilentPrompts : public Prompts {
public:
    void inform(QWidget*, const Message&) override {}
};

// The longest gap between two turns of the event loop while the board loads.
double boardStallMs(Database& db, const StatusRange& range)
{
    SilentPrompts prompts;
    SessionInfo session;
    FilingStatusWindow board(db, session, prompts, StatisticsOpener());
    board.show();
    while (board.isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceLast.nsecsElapsed());
        sinceLast.start();
    });
    sinceLast.start();
    tick.start();
    board.setRange(range);
    while (board.isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    longest = std::max(longest, sinceLast.nsecsElapsed());
    return double(longest) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The heavy month of the issue that asked for these figures: seed 1, 220001 / 202410.
    const DemoOptions options{1000000, 1, QStringLiteral("202410"), 16000};
    const QString database = bench::demoDatabase(QStringLiteral("heavy_month"), options);
    const auto connection = bench::openDatabase(database);
    Database& db = *connection;
    const StatusRange range = *statusRange(options.endMonth, 12);

    StatusBoard board = loadFilingStates(db, range);   // warms the page cache
    const double statesMs = bench::bestMs(3, [&] { board = loadFilingStates(db, range); });
    const double statesShellMs = shellMs(database, {filingStatesStatement(range)});
    bench::printFigure(QStringLiteral("board_states_vs_shell"), statesMs, QStringLiteral("ms"), statesShellMs,
                       statesMs / statesShellMs,
                       QStringLiteral("the board's states <= 1.3x the sqlite3 shell running the states statement (ratio = board / shell)"));
    const double wholeMs = bench::bestMs(3, [&] { board = loadFilingStatus(db, range); });
    const double wholeShellMs =
        shellMs(database, {filingStatesStatement(range), filingTaxStatement(range), filingOddTaxStatement(range)});
    bench::printFigure(QStringLiteral("board_whole_vs_shell"), wholeMs, QStringLiteral("ms"), wholeShellMs,
                       wholeMs / wholeShellMs,
                       QStringLiteral("the whole board, tax included, <= 1.3x the shell running its statements (ratio = board / shell)"));
    const double stallMs = boardStallMs(db, range);
    bench::printFigure(QStringLiteral("board_longest_stall"), stallMs, QStringLiteral("ms"), 50.0, stallMs / 50.0,
                       QStringLiteral("longest event-loop stall while the board loads < 50 ms (ratio = stall / 50 ms)"));

    // Every department of the heavy month's period, at once and one by one.
    QTemporaryDir batchFolder;
    QTemporaryDir singleFolder;
    const MonthEndRequest request{options.endMonth, batchFolder.path(), QDate::currentDate(), kDefaultPageSize};
    const std::vector<MonthEndUnit> units = monthEndUnits(db, {});
    int written = 0;
    const double batchMs = bench::bestMs(1, [&] {
        for (const MonthEndUnit& unit : units)
            written += int(runMonthEndUnit(db, request, unit).files.size());
    });
    const QString cli = QStringLiteral(QUORANT_SOURCE_DIR "/build-bench/quorant-cli");
    double singleMs = 0;
    const QStringList categories{QStringLiteral("uninvoiced"), QStringLiteral("invoiced"), QStringLiteral("supplementary")};
    for (const MonthEndUnit& unit : units) {
        QStringList criteria{QStringLiteral("--sqlite"), database};
        QStringList of{QStringLiteral("--dept"), unit.deptCode, QStringLiteral("--period"), options.endMonth};
        if (!unit.posGroup.isEmpty())
            of << QStringLiteral("--group") << unit.posGroup;
        singleMs += cliMs(cli, criteria + QStringList{QStringLiteral("check")} + of);
        for (const QString& category : categories) {
            const QString out = QStringLiteral("%1/%2-%3-%4.xlsx").arg(singleFolder.path(), unit.deptCode, unit.posGroup, category);
            singleMs += cliMs(cli, criteria + QStringList{QStringLiteral("export")} + of
                                       + QStringList{QStringLiteral("--category"), category, QStringLiteral("--out"), out});
        }
    }
    bench::note(QStringLiteral("batch export of %1 units for %2: %3 workbooks").arg(units.size()).arg(options.endMonth).arg(written));
    bench::printFigure(QStringLiteral("batch_export_vs_single_runs"), batchMs, QStringLiteral("ms"), singleMs,
                       batchMs / singleMs,
                       QStringLiteral("batch export of every department <= 1.2x the sum of the single-department CLI runs "
                                      "(three exports and check each; ratio = batch / sum)"));
    return 0;
}
