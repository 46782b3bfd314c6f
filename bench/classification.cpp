// The three pending queries of a heavy department-month on a demo database of a million
// receipts, once with and once without the index on the billing lines' keys: the set-based
// look-up of the replaced receipts' lines beside one look-up per replaced receipt, the time
// spent outside the database, and the memory the lists take per listed row.
#include "BenchSupport.h"
#include "PendingRun.h"

#include "filing/CategoryQuery.h"

#include <QCoreApplication>

using namespace bench;

namespace {

// The best of `rounds` runs, by whole run time.
RunFigures bestRun(Database& db, const Criteria& criteria, LookupStrategy strategy, int rounds)
{
    RunFigures best;
    for (int i = 0; i < rounds; ++i) {
        RunFigures figures = runPending(db, criteria, strategy);
        if (i == 0 || figures.ms < best.ms)
            best = std::move(figures);
    }
    return best;
}

qint64 dataRows(const CategoryLists& lists)
{
    qint64 rows = 0;
    for (const CategoryRows& list : lists.lists)
        rows += list.dataRowCount();
    return rows;
}

// The rows of the two replacement statements: what one look-up per replacement row would send.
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

QStringList rowTexts(const CategoryLists& lists)
{
    QStringList texts;
    for (const CategoryRows& list : lists.lists) {
        for (const ListRow& r : list.rows) {
            texts << QStringList{r.batchNo, r.receiptNo, r.issuedOn, r.paidOn, r.payer, r.item, r.exchangedOn,
                                 r.exchangeBatchNo, r.exchangeReceiptNo, valueOf(r.amount).toString(),
                                 valueOf(r.rate).toString(), valueOf(r.tax).toString(), valueOf(r.income).toString(),
                                 QString::number(r.receiptId)}
                         .join(QLatin1Char('|'));
        }
    }
    return texts;
}

const QString kLineIndex = QStringLiteral("ix_line_key");

void setLineIndex(Database& db, bool present)
{
    db.execute(SqlText(QStringLiteral("DROP INDEX IF EXISTS %1").arg(kLineIndex)));
    if (present)
        db.execute(SqlText(QStringLiteral("CREATE INDEX %1 ON 票据开票数据 (票据编号, 入库单编号)").arg(kLineIndex)));
    db.execute(SqlText(QStringLiteral("ANALYZE")));
}

void printRunFigure(const QString& suffix, const RunFigures& run)
{
    bench::printFigure(QStringLiteral("classification_run_vs_inside_statements_") + suffix, run.ms, QStringLiteral("ms"),
                       run.insideMs, run.ms / run.insideMs, QStringLiteral("run <= 1.3x the time inside the statements"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const DemoOptions options = bench::millionReceipts();
    const auto connection = bench::openMillionReceipts(options);
    Database& db = *connection;
    const Criteria criteria = bench::heavyMonth(db, options);

    // With the demo's index on the lines' keys: the set-based way beside one look-up per replaced receipt.
    setLineIndex(db, true);
    runPending(db, criteria, LookupStrategy::SetBased);   // warms the page cache
    const RunFigures indexed = bestRun(db, criteria, LookupStrategy::SetBased, 3);
    const RunFigures perRow = bestRun(db, criteria, LookupStrategy::PerRow, 3);
    // Without it: SQLite builds what it needs once per statement, so only the set-based way is run.
    setLineIndex(db, false);
    runPending(db, criteria, LookupStrategy::SetBased);
    const RunFigures unindexed = bestRun(db, criteria, LookupStrategy::SetBased, 3);
    setLineIndex(db, true);

    const qint64 listed = dataRows(indexed.lists);
    const qint64 replacements = replacementRows(db, criteria);
    const qint64 lookups = indexed.statements - qint64(runOrder(QueryMode::Pending).size());
    const bool same = rowTexts(indexed.lists) == rowTexts(perRow.lists) && rowTexts(indexed.lists) == rowTexts(unindexed.lists);
    bench::note(QStringLiteral("%1 receipts, department %2 month %3: %4 listed lines (未开票 %5, 已开票 %6, 补开票 %7), "
                               "%8 replacement statement rows; rows identical in every way: %9")
                    .arg(options.receipts + options.hot).arg(criteria.deptCode, criteria.period())
                    .arg(listed).arg(indexed.lists.lists[0].dataRowCount()).arg(indexed.lists.lists[1].dataRowCount())
                    .arg(indexed.lists.lists[2].dataRowCount()).arg(replacements)
                    .arg(same ? QStringLiteral("yes") : QStringLiteral("NO")));
    bench::note(QStringLiteral("set-based with index: %1 ms, %2 statements, %3 ms inside them; without index: %4 ms, "
                               "%5 ms inside; per replaced receipt with index: %6 ms, %7 statements, %8 ms inside")
                    .arg(indexed.ms, 0, 'f', 1).arg(indexed.statements).arg(indexed.insideMs, 0, 'f', 1)
                    .arg(unindexed.ms, 0, 'f', 1).arg(unindexed.insideMs, 0, 'f', 1)
                    .arg(perRow.ms, 0, 'f', 1).arg(perRow.statements).arg(perRow.insideMs, 0, 'f', 1));
    if (listed < 25000 || replacements < 2000)
        bench::note(QStringLiteral("WARNING: the month holds fewer than 25,000 listed lines or 2,000 replacement rows"));

    printRunFigure(QStringLiteral("with_index"), indexed);
    printRunFigure(QStringLiteral("without_index"), unindexed);
    bench::printFigure(QStringLiteral("classification_lookup_statements"), double(lookups), QStringLiteral("statements"),
                       double(replacements), double(replacements) / double(std::max<qint64>(lookups, 1)),
                       QStringLiteral(">= 10x fewer look-up statements than one per replacement row"));
    bench::printFigure(QStringLiteral("classification_run_per_replaced_receipt"), indexed.ms, QStringLiteral("ms"),
                       perRow.ms, perRow.ms / indexed.ms,
                       QStringLiteral("none: one look-up per replaced receipt for comparison (on SQLite a statement costs no round trip)"));
    const double bytesPerRow = double(indexed.heapBytes) / double(std::max<qint64>(listed, 1));
    bench::printFigure(QStringLiteral("classification_memory_per_row"), bytesPerRow, QStringLiteral("bytes"), 1024.0,
                       bytesPerRow / 1024.0, QStringLiteral("< 1 KiB per listed row"));
    return 0;
}
