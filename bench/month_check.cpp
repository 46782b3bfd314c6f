// The month check and the filing status board on the demo database of a million receipts: the
// check of the heavy department-month beside the statistics run of the same criteria, and the
// board of every department over 12 months.
#include "BenchSupport.h"

#include "filing/CategoryQuery.h"
#include "filing/FilingStatus.h"
#include "filing/MonthCheck.h"
#include "filing/MonthCheckStatements.h"

#include <QCoreApplication>
#include <ctime>

namespace {

void runStatistics(Database& db, const Criteria& criteria)
{
    queryCategories(db, criteria, QueryMode::Pending);
}

qint64 statementsOf(Database& db, const std::function<void()>& job)
{
    const qint64 before = db.stats().statements;
    job();
    return db.stats().statements - before;
}

// Processor milliseconds of one call (the best of three): on a machine shared with other work
// the wall time grows with the load, this much less.
double bestCpuMs(const std::function<void()>& job)
{
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const std::clock_t start = std::clock();
        job();
        best = std::min(best, double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    }
    return best;
}

// The best of three reads of one statement to its end.
double readAllMs(Database& db, const SqlText& statement)
{
    return bench::bestMs(3, [&] {
        Rows rows = db.select(statement);
        while (rows.next()) {
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const DemoOptions options = bench::millionReceipts();
    const auto connection = bench::openMillionReceipts(options);
    Database& db = *connection;
    const Criteria criteria = bench::heavyMonth(db, options);

    runStatistics(db, criteria);   // warms the page cache
    MonthCheckReport report;
    const double checkMs = bench::bestMs(3, [&] { report = checkMonth(db, criteria); });
    const double runMs = bench::bestMs(3, [&] { runStatistics(db, criteria); });
    const qint64 checkStatements = statementsOf(db, [&] { checkMonth(db, criteria); });
    const double receiptsMs = readAllMs(db, monthCheckStatement(criteria));
    const double totalsMs = readAllMs(db, monthTotalsStatement(criteria));
    bench::note(QStringLiteral("check of %1 / %2: %3 receipts in scope, %4 unlisted with a problem, backlog %5; "
                               "%6 statements (the receipts %7 ms, the totals %8 ms)")
                    .arg(criteria.deptCode, criteria.period())
                    .arg(report.scope.receipts)
                    .arg(report.problemReceipts())
                    .arg(report.backlog.receipts)
                    .arg(checkStatements)
                    .arg(receiptsMs, 0, 'f', 1)
                    .arg(totalsMs, 0, 'f', 1));
    bench::printFigure(QStringLiteral("month_check_vs_run"), checkMs, QStringLiteral("ms"), runMs, checkMs / runMs,
                       QStringLiteral("check <= 1.5x the statistics run of the same criteria (ratio = check / run)"));

    const StatusRange range = *statusRange(options.endMonth, 12);
    StatusBoard board;
    const double statusMs = bench::bestMs(3, [&] { board = loadFilingStatus(db, range); });
    const double boardStatementMs = readAllMs(db, filingStatesStatement(range)) + readAllMs(db, filingTaxStatement(range))
                                    + readAllMs(db, filingOddTaxStatement(range));
    const double statusCpuMs = bestCpuMs([&] { loadFilingStatus(db, range); });
    const qint64 statusStatements = statementsOf(db, [&] { loadFilingStatus(db, range); });
    bench::note(QStringLiteral("status of %1 departments x %2 months: %3 statements (the department tree, the states "
                               "and the two tax statements), those three alone %4 ms")
                    .arg(board.rows.size()).arg(range.months).arg(statusStatements).arg(boardStatementMs, 0, 'f', 1));
    bench::printFigure(QStringLiteral("status_12_months_all_departments"), statusMs, QStringLiteral("ms"), 2000.0,
                       statusMs / 2000.0, QStringLiteral("< 2000 ms with one statement for the board (ratio = time / 2 s)"));
    bench::printFigure(QStringLiteral("status_12_months_all_departments_cpu"), statusCpuMs, QStringLiteral("ms"), 2000.0,
                       statusCpuMs / 2000.0, QStringLiteral("processor time of the same, < 2000 ms (ratio = time / 2 s)"));
    return 0;
}
