// The three pending queries of a heavy department-month on a demo database of a million
// receipts: the batched look-up of the replaced receipts' lines against one look-up per
// replacement row, measured side by side, with the time spent outside the database and the
// memory the lists take per listed row.
#include "BenchSupport.h"
#include "PendingRun.h"

#include "filing/CriteriaSources.h"

#include <QCoreApplication>

using namespace bench;

namespace {

// The two ways in alternating rounds (the machine's load then weighs on both alike); the best
// round of each, by whole run time.
struct BestRuns {
    RunFigures batched;
    RunFigures perRow;
};

BestRuns bestRuns(Database& db, const Criteria& criteria, int rounds)
{
    BestRuns best;
    for (int i = 0; i < rounds; ++i) {
        for (LookupStrategy strategy : {LookupStrategy::Batched, LookupStrategy::PerRow}) {
            RunFigures figures = runPending(db, criteria, strategy);
            RunFigures& kept = strategy == LookupStrategy::Batched ? best.batched : best.perRow;
            if (i == 0 || figures.ms < kept.ms)
                kept = std::move(figures);
        }
    }
    return best;
}

qint64 dataRows(const std::vector<CategoryRows>& lists)
{
    qint64 rows = 0;
    for (const CategoryRows& list : lists)
        rows += list.dataRowCount();
    return rows;
}

qint64 replacementRows(Database& db, const Criteria& criteria)
{
    qint64 count = 0;
    for (TicketCategory category : {TicketCategory::Invoiced, TicketCategory::Supplementary}) {
        Rows rows = db.select(buildStatement(*replacementStatement(category, QueryMode::Pending), criteria));
        while (rows.next())
            ++count;
    }
    return count;
}

bool sameRows(const std::vector<CategoryRows>& a, const std::vector<CategoryRows>& b)
{
    auto fields = [](const ListRow& r) {
        return QStringList{r.batchNo, r.receiptNo, r.issuedOn, r.paidOn, r.payer, r.item, r.exchangedOn,
                           r.exchangeBatchNo, r.exchangeReceiptNo, r.amount.toString(), r.rate.toString(),
                           r.tax.toString(), r.income.toString(), QString::number(r.receiptId)};
    };
    for (std::size_t c = 0; c < a.size(); ++c) {
        if (a[c].rows.size() != b[c].rows.size())
            return false;
        for (std::size_t i = 0; i < a[c].rows.size(); ++i) {
            if (fields(a[c].rows[i]) != fields(b[c].rows[i]))
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DemoOptions options;
    options.receipts = 1000000;
    options.seed = 3;
    options.endMonth = QStringLiteral("202410");
    options.hot = 16000;
    const QString path = bench::demoDatabase(QStringLiteral("classification"), options);
    const auto connection = bench::openDatabase(path);
    Database& db = *connection;

    Criteria criteria;
    criteria.year = QStringLiteral("2024");
    criteria.month = QStringLiteral("10");
    criteria.deptCode = demo::hotDept;
    criteria.typeNames = loadReceiptTypeNames(db);

    runPending(db, criteria, LookupStrategy::Batched);   // warms the page cache
    const BestRuns best = bestRuns(db, criteria, 3);
    const RunFigures& batched = best.batched;
    const RunFigures& perRow = best.perRow;
    const qint64 listed = dataRows(batched.lists);
    const qint64 replacements = replacementRows(db, criteria);

    bench::note(QStringLiteral("%1 receipts, department %2 month %3: %4 listed lines (未开票 %5, 已开票 %6, 补开票 %7), "
                               "%8 replacement rows; rows identical in both ways: %9")
                    .arg(options.receipts + options.hot).arg(criteria.deptCode, criteria.period())
                    .arg(listed).arg(batched.lists[0].dataRowCount()).arg(batched.lists[1].dataRowCount())
                    .arg(batched.lists[2].dataRowCount()).arg(replacements)
                    .arg(sameRows(batched.lists, perRow.lists) ? QStringLiteral("yes") : QStringLiteral("NO")));
    bench::note(QStringLiteral("batched: %1 ms, %2 statements, %3 ms inside them; per row: %4 ms, %5 statements, "
                               "%6 ms inside them")
                    .arg(batched.ms, 0, 'f', 1).arg(batched.statements).arg(batched.insideMs, 0, 'f', 1)
                    .arg(perRow.ms, 0, 'f', 1).arg(perRow.statements).arg(perRow.insideMs, 0, 'f', 1));
    if (listed < 25000 || replacements < 2000)
        bench::note(QStringLiteral("WARNING: the month holds fewer than 25,000 listed lines or 2,000 replacement rows"));

    bench::printFigure(QStringLiteral("classification_run"), batched.ms, QStringLiteral("ms"), perRow.ms,
                       perRow.ms / batched.ms, QStringLiteral("none: the per-row way for comparison (on SQLite a statement costs no round trip)"));
    bench::printFigure(QStringLiteral("classification_statements"), double(batched.statements),
                       QStringLiteral("statements"), double(perRow.statements),
                       double(perRow.statements) / double(batched.statements),
                       QStringLiteral(">= 10x fewer statements than one look-up per replacement row"));
    bench::printFigure(QStringLiteral("classification_run_vs_inside_statements"), batched.ms, QStringLiteral("ms"),
                       batched.insideMs, batched.ms / batched.insideMs,
                       QStringLiteral("run <= 1.3x the time inside the statements"));
    const double bytesPerRow = double(batched.heapBytes) / double(std::max<qint64>(listed, 1));
    bench::printFigure(QStringLiteral("classification_memory_per_row"), bytesPerRow, QStringLiteral("bytes"), 1024.0,
                       bytesPerRow / 1024.0, QStringLiteral("< 1 KiB per listed row"));
    return 0;
}
