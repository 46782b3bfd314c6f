// 报税趋势 and the exchange trail on the demo database of a million receipts (seed 1, heavy month
// 220001 / 202410): the trend over 24 months beside one statistics run of the heaviest month, and
// the trail of receipts with links, with and without the demo's indexes on the link columns.
#include "BenchSupport.h"

#include "filing/CategoryQuery.h"
#include "filing/ExchangeTrail.h"
#include "filing/Trend.h"

#include <QCoreApplication>
#include <ctime>

namespace {

DemoOptions millionSeedOne()
{
    // These are the million-receipt options with the seed fixed at 1.
    DemoOptions options = bench::millionReceipts();
    options.seed = 1;
    return options;
}

TrendRequest heavyTrend(Database& db, const Criteria& month)
{
    TrendRequest request;
    // The trend departments come from the department tree, starting at the heavy month's
    // department; at(0) needs that list to hold at least one node.
    request.departments = trendDepartments(buildDeptTree(loadDepartments(db)), month.deptCode, false);
    request.node = request.departments.at(0);
    // The range covers 24 months up to the heavy month's period, and the optional is dereferenced
    // as if it were always set.
    request.range = *statusRange(month.period(), 24);
    // The type names are copied from the month so the trend and the run count the same receipt
    // types.
    request.typeNames = month.typeNames;
    return request;
}

double cpuMs(const std::function<void()>& job)
{
    // Unlike the best-of-three wall times, this is a single call timed by processor clock.
    const std::clock_t start = std::clock();
    job();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

// Receipts with links in the heavy department: replacements and receipts exchanged for them,
// some exchanged for invoices outside 票据, in ID order.
QList<qint64> linkedReceipts(Database& db, int count)
{
    QList<qint64> ids;
    Rows rows = db.select(SqlText(QStringLiteral("Select ID From 票据 Where 开票部门编号 = ")).text(demo::hotDept)
                              .sql(QStringLiteral(" And (被换票票据编号 Is Not Null Or 内换票据编号 Is Not Null) Order By ID")));
    int seen = 0;
    while (rows.next()) {
        // Every 97th linked row is taken, before the increment, so positions 0, 97, 194 and on are
        // kept until `count` IDs are held; the remaining rows are still read to the end.
        if (seen++ % 97 == 0 && ids.size() < count)
            ids << rows.value(0).toLongLong();
    }
    return ids;
}

// The slowest trail of the receipts (the best of three each).
double slowestTrailMs(Database& db, const QList<qint64>& ids, int* receipts)
{
    double slowest = 0;
    for (qint64 id : ids) {
        // Each ID is timed as the best of three, and the slowest of those is returned; *receipts
        // keeps the largest trail size seen over every call, so the caller starts it at 0.
        slowest = std::max(slowest, bench::bestMs(3, [&] { *receipts = std::max(*receipts, int(loadExchangeTrail(db, id).receipts.size())); }));
    }
    return slowest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const DemoOptions options = millionSeedOne();
    const QString path = bench::demoDatabase(QStringLiteral("million"), options);
    auto connection = bench::openDatabase(path);
    Database& db = *connection;
    const Criteria month = bench::heavyMonth(db, options);
    const TrendRequest request = heavyTrend(db, month);

    CategoryLists run;
    // The run is kept so its totals can be checked against the trend's last month.
    const double runMs = bench::bestMs(3, [&] { run = queryCategories(db, month, QueryMode::Pending); });
    TrendReport trend;
    const double trendMs = bench::bestMs(3, [&] { trend = loadTrend(db, request); });
    const double runCpu = cpuMs([&] { queryCategories(db, month, QueryMode::Pending); });
    const double trendCpu = cpuMs([&] { loadTrend(db, request); });
    // The range ends at the heavy month, so the trend's last month should hold the same pending
    // figures as the run: the three category tax totals and the amount due.
    const TrendFigures& heavy = trend.months.back().pending;
    const bool same = heavy.uninvoiced == run[TicketCategory::Uninvoiced].taxTotal()
                   && heavy.invoiced == run[TicketCategory::Invoiced].taxTotal()
                   && heavy.supplementary == run[TicketCategory::Supplementary].taxTotal() && heavy.due() == run.due();
    bench::note(QStringLiteral("%1 %2, 24 months to %3: trend %4 ms (CPU %5 ms), statistics run of %3 %6 ms (CPU %7 ms); "
                               "heavy month's pending part equal to the run: %8")
                    .arg(demo::hotDept, demo::hotDeptName, month.period())
                    .arg(trendMs, 0, 'f', 1).arg(trendCpu, 0, 'f', 1).arg(runMs, 0, 'f', 1).arg(runCpu, 0, 'f', 1)
                    .arg(same ? QStringLiteral("yes") : QStringLiteral("NO")));
    bench::printFigure(QStringLiteral("trend_24_months_vs_heaviest_run"), trendMs, QStringLiteral("ms"), runMs, trendMs / runMs,
                       QStringLiteral("trend <= 2x one statistics run of the heaviest month (ratio = trend / run)"));
    bench::printFigure(QStringLiteral("trend_24_months_vs_heaviest_run_cpu"), trendCpu, QStringLiteral("ms"), runCpu,
                       trendCpu / runCpu, QStringLiteral("processor time of the same, <= 2x (ratio = trend / run)"));

    // Twenty linked receipts of the heavy department are sampled for the trail.
    const QList<qint64> ids = linkedReceipts(db, 20);
    int longest = 0;
    const double trailMs = slowestTrailMs(db, ids, &longest);
    // The reference is a fixed 50 ms, so the ratio is the slowest trail over that limit.
    bench::printFigure(QStringLiteral("trail_of_a_receipt"), trailMs, QStringLiteral("ms"), 50.0, trailMs / 50.0,
                       QStringLiteral("< 50 ms, the slowest of %1 linked receipts (ratio = time / 50 ms)").arg(ids.size()));

    // The same trails on a copy without the link indexes: each backward look-up reads all of 票据.
    connection.reset();
    // The connection was closed on the line before, so the copy is taken while no connection holds
    // the file open.
    const QString copy = bench::scratchCopy(path, QStringLiteral("trail"));
    {
        auto plain = bench::openDatabase(copy);
        // The two link indexes are dropped only in the copy; the demo database keeps them.
        plain->execute(SqlText(QStringLiteral("Drop Index ix_receipt_replaced")));
        plain->execute(SqlText(QStringLiteral("Drop Index ix_receipt_exchange")));
        int ignored = 0;
        // Only the first five IDs are used, to bound the time of the full reads; the longest trail
        // is not needed here.
        const double plainMs = slowestTrailMs(*plain, ids.mid(0, 5), &ignored);
        // The ratio, without over with, has no goal and is reported for comparison only.
        bench::printFigure(QStringLiteral("trail_without_link_indexes"), plainMs, QStringLiteral("ms"), trailMs,
                           plainMs / trailMs, QStringLiteral("none: the look-ups without the demo's two link indexes (ratio = without / with)"));
    }
    // The copy is removed after the block ends, once its connection has been closed.
    QFile::remove(copy);
    bench::note(QStringLiteral("trails of %1 receipts, the longest %2 receipts").arg(ids.size()).arg(longest));
    // The exit status is 1 when the trend's heavy month differs from the run, so a mismatch fails
    // the benchmark.
    return same ? 0 : 1;
}
