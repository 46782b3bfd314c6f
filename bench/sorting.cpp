// Sorting the heavy month's largest category by a header click, against filling its page once.
#include "BenchSupport.h"

#include "filing/CategoryCells.h"
#include "filing/CategoryQuery.h"
#include "filing/RowOrder.h"
#include "pages/CategoryGrid.h"
#include "pages/PageModel.h"

#include <QGuiApplication>

#include <algorithm>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const DemoOptions options = bench::heavyMonthDemo();
    const auto db = bench::openDatabase(bench::demoDatabase(bench::kHeavyMonthDemo, options));
    // The lists come from the set-based look-up, with pending mode over the heavy month.
    const CategoryLists lists =
        queryCategories(*db, bench::heavyMonth(*db, options), QueryMode::Pending, LookupStrategy::SetBased);
    // The category with the most rows is taken; on a tie, max_element keeps the first.
    const CategoryRows& largest = *std::max_element(lists.lists.begin(), lists.lists.end(),
        [](const CategoryRows& a, const CategoryRows& b) { return a.rowCount() < b.rowCount(); });

    GridModel grid(categoryGridFormat(largest.category));
    // The grid is set up as a category grid before paging, so showPage and sortBy work on the same
    // grid as the application's.
    setUpCategoryGrid(grid);
    PageModel pages(grid);
    pages.setRows(largest);
    // Showing page 1 once is the reference that each sort is measured against.
    const double fillMs = bench::bestMs(5, [&] { pages.showPage(1); });
    const AmountColumns amounts = amountColumns(largest.category);
    struct Column {
        const char* name;
        int column;
    };
    // Two sorts are timed: column 5, labelled "payer" here, and the category's own tax column from
    // amountColumns.
    for (const Column& column : {Column{"payer", 5}, Column{"tax", amounts.tax}}) {
        const RowSort sort{column.column, Qt::DescendingOrder};
        // Only the ordering is timed here, and its result is thrown away; clickMs adds showing
        // page 1 in the new order.
        const double orderMs = bench::bestMs(5, [&] { (void)sortedRows(largest, sort); });
        const double clickMs = bench::bestMs(5, [&] { pages.sortBy(sort); });
        bench::note(QStringLiteral("%1 (%2 rows) by %3: order %4 ms, order and page 1 shown %5 ms, page fill %6 ms")
                        .arg(categoryTerm(largest.category))
                        .arg(largest.dataRowCount())
                        .arg(QString::fromLatin1(column.name))
                        .arg(orderMs, 0, 'f', 1)
                        .arg(clickMs, 0, 'f', 1)
                        .arg(fillMs, 0, 'f', 1));
        // The ratio compares the ordering alone to one page fill; clickMs is only reported in the
        // note.
        bench::printFigure(QStringLiteral("sort_largest_category_by_%1").arg(QString::fromLatin1(column.name)), orderMs,
                           QStringLiteral("ms"), fillMs, orderMs / fillMs,
                           QStringLiteral("<= 1x filling its page once, and the whole click < 200 ms"));
    }
    return 0;
}
