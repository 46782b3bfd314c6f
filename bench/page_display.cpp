// ShowPage of a 25,000-row page into the grid model, column fitting included, against filling
// the model with the same cells without fitting.
#include "BenchSupport.h"

#include "filing/CategoryCells.h"
#include "filing/CategoryQuery.h"
#include "pages/PageModel.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // The offscreen platform lets the GUI application and its grid models run with no display
    // attached.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The demo database is built from these options (20,000 receipts, seed 7, ending in 202410,
    // hot 20000) under the tag "page".
    DemoOptions options;
    options.receipts = 20000;
    options.seed = 7;
    options.endMonth = QStringLiteral("202410");
    options.hot = 20000;
    const QString path = bench::demoDatabase(QStringLiteral("page"), options);
    const auto db = bench::openDatabase(path);

    Criteria criteria;
    criteria.year = QStringLiteral("2024");
    criteria.month = QStringLiteral("10");
    criteria.deptCode = demo::hotDept;
    // Every name in 票据类型报税 becomes a criterion, so the query covers all receipt types; the list is
    // cleared first so only these names count.
    Rows types = db->select(SqlText(QStringLiteral("Select 票据类型名称 From 票据类型报税")));
    criteria.typeNames.clear();
    while (types.next())
        criteria.typeNames << types.value(0).toString();
    CategoryRows rows = queryCategory(*db, criteria, TicketCategory::Uninvoiced, QueryMode::Pending);
    // Exactly one full page: repeat the rows if the month holds fewer.
    const std::size_t found = rows.rows.size();
    // The padding cycles through the found rows in order: with 3 found, sizes 3, 4 and 5 copy rows
    // 0, 1 and 2, then size 6 copies row 0 again.
    while (rows.rows.size() < std::size_t(kDefaultPageSize))
        rows.rows.push_back(rows.rows[rows.rows.size() % found]);
    // This also trims the list to one page when the month holds more than kDefaultPageSize rows.
    rows.rows.resize(std::size_t(kDefaultPageSize));

    const QString format = categoryGridFormat(TicketCategory::Uninvoiced);
    GridModel bareGrid(format);
    const double bareMs = bench::bestMs(5, [&] {
        GridModel& grid = bareGrid;
        // Shrinking to one row first makes every round build its data rows again, not reuse the
        // previous round's.
        grid.setGridRowCount(1);
        grid.suspendRepaint();
        // Data rows start at 1 and get the same row number in their cells, so the count is the
        // page size plus one.
        grid.setGridRowCount(int(rows.rows.size()) + 1);
        for (std::size_t i = 0; i < rows.rows.size(); ++i)
            grid.setRowTexts(int(i) + 1, categoryCells(rows.rows[i], int(i) + 1, TicketCategory::Uninvoiced, QueryMode::Pending));
        grid.resumeRepaint();
    });
    GridModel grid(format);
    PageModel pages(grid);
    pages.setRows(rows);
    // The grid shows rows from `rows` through PageModel, so its time against bareMs gives the cost
    // of fitting and paging.
    const double showMs = bench::bestMs(5, [&] { pages.showPage(1); });
    bench::note(QStringLiteral("page of %1 rows (%2 found in the month): bare fill %3 ms, ShowPage with fitting %4 ms")
                    .arg(rows.rows.size()).arg(found).arg(bareMs, 0, 'f', 1).arg(showMs, 0, 'f', 1));
    bench::printFigure(QStringLiteral("show_page_25000_rows"), showMs, QStringLiteral("ms"), bareMs, showMs / bareMs,
                       QStringLiteral("<= 2x the bare fill and < 150 ms"));
    return 0;
}
