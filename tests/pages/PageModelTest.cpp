/*
 * Checks how PageModel splits a CategoryRows list into pages and writes one page at a time into a
 * GridModel, and also tests the free functions pageLabel, categoryCells, sumRows and findRow.
 * listOf builds the data rows plus a trailing totals row. Each test builds a grid from a format,
 * wraps it in a PageModel with a page size, calls setRows, then moves with navigate or showRow.
 * Grid row 0 is the header, so text(1, c) is the first row of the current page and gridRowCount()
 * is one more than the rows shown. Navigation images are 0 first, 1 previous, 2 next and 3 last,
 * as the steps in NavigationClampsAndIgnoresAnEmptyGrid trace.
 */
#include "grid/TextWidth.h"
#include "filing/CategoryCells.h"
#include "pages/PageModel.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Eleven visible headings. The grid built from this format still has a column 11, which holds the
// receipt ID and keeps width 0.
const QString kUninvoicedFormat = QStringLiteral(
    "^序 |<票据入库单  |<票据编号  |<开票日期  |<收款日期  |<付款人  |<收费项目  |>金额    |>税率    |>税额    |>收入    |");

// n data rows and the totals row, as a query leaves them.
CategoryRows listOf(int dataRows, TicketCategory category = TicketCategory::Uninvoiced)
{
    CategoryRows list;
    list.category = category;
    list.rows.reserve(std::size_t(dataRows) + 1);
    for (int i = 1; i <= dataRows; ++i) {
        ListRow row;
        row.batchNo = QStringLiteral("B%1").arg(i);
        // The receipt number is padded to five digits, so row 1 gets "00001", which the find case
        // "00004" relies on.
        row.receiptNo = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        row.amount = Money::fromCents(1000);
        // Odd rows carry rate 0.06, tax 0.57 and income 9.43, and even rows have zero rate and
        // tax. This gives PendingCellRules one row of each kind and makes five rows sum to 171
        // cents of tax.
        row.rate = Money::fromCents(i % 2 ? 6 : 0);
        row.tax = Money::fromCents(i % 2 ? 57 : 0);
        row.income = Money::fromCents(1000 - (i % 2 ? 57 : 0));
        // receiptId is written to the hidden column 11, so each row's ID matches its 序.
        row.receiptId = i;
        list.rows.push_back(row);
    }
    // Only batchNo is set, so the totals row's amounts keep their defaults and its ID cell reads
    // "0".
    ListRow totals;
    totals.batchNo = QStringLiteral("合计");
    list.rows.push_back(totals);
    return list;
}

struct PageCountCase {
    const char* name;
    int dataRows;
    int pageSize;
    int pages;
};

// The totals row counts toward the page size. 24999 data rows plus the totals row make exactly
// 25000 rows, which is one page. 25000 data rows make 25001 rows, so the totals row spills onto a
// second page.
const PageCountCase kPageCountCases[] = {
    {"one_row_short_of_a_page", 24999, 25000, 1},
    {"a_full_page_and_the_totals", 25000, 25000, 2},
    {"small_pages_one_short", 3, 4, 1},
    {"small_pages_full", 4, 4, 2},
    {"no_rows", 0, 4, 0},
};

class PageCounts : public ::testing::TestWithParam<PageCountCase> {};

} // namespace

TEST_P(PageCounts, AndLabelsAtTheBoundaries)
{
    const PageCountCase& c = GetParam();
    GridModel grid(kUninvoicedFormat);
    PageModel pages(grid, c.pageSize);
    // With no data rows, the list passed in is empty and has no totals row at all, which gives
    // zero pages and the empty label.
    pages.setRows(c.dataRows ? listOf(c.dataRows) : CategoryRows{});
    EXPECT_EQ(pages.pageCount(), c.pages) << c.dataRows;
    EXPECT_EQ(pages.label(), c.pages ? pageLabel(1, c.pages) : kEmptyPageLabel);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCounts, ::testing::ValuesIn(kPageCountCases), CaseNamed());

TEST(PageModel, PageLabels)
{
    // Numbers below 10 are padded to two digits, and wider numbers are shown as they are.
    EXPECT_EQ(pageLabel(1, 1), QStringLiteral("第 01 页 共 01 页"));
    EXPECT_EQ(pageLabel(12, 123), QStringLiteral("第 12 页 共 123 页"));
    EXPECT_EQ(pageLabel(100, 100), QStringLiteral("第 100 页 共 100 页"));
}

TEST(PageModel, TheTotalsRowCanStandAloneOnTheLastPage)
{
    GridModel grid(kUninvoicedFormat);
    PageModel pages(grid, 4);
    // 4 data rows plus the totals row fill page 1 with four rows under the header. Image 3 (last)
    // then moves to page 2, which holds only the totals row.
    pages.setRows(listOf(4));
    EXPECT_EQ(grid.gridRowCount(), 5);
    pages.navigate(3);
    EXPECT_EQ(pages.currentPage(), 2);
    ASSERT_EQ(grid.gridRowCount(), 2);
    // The totals row's 序 continues the count (5), and it has no visible number of its own.
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("5"));
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("合计"));
    EXPECT_EQ(grid.text(1, 11), QStringLiteral("0"));
    EXPECT_EQ(pages.label(), QStringLiteral("第 02 页 共 02 页"));
}

TEST(PageModel, PendingCellRules)
{
    GridModel grid(kUninvoicedFormat);
    PageModel pages(grid, 10);
    pages.setRows(listOf(2));
    // In Pending mode the even row's zero rate and tax show as empty cells, but its income still
    // shows 10.00. The empty date cells come from dates listOf never sets.
    const QStringList odd = {"1", "B1", "00001", "", "", "", "", "10.00", "0.06", "0.57", "9.43", "1"};
    const QStringList even = {"2", "B2", "00002", "", "", "", "", "10.00", "", "", "10.00", "2"};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(grid.text(1, c), odd[c]) << c;
        EXPECT_EQ(grid.text(2, c), even[c]) << c;
    }
    ListRow exchange;
    exchange.exchangedOn = QStringLiteral("2020-04-02");
    exchange.exchangeBatchNo = QStringLiteral("X");
    exchange.exchangeReceiptNo = QStringLiteral("Y");
    exchange.receiptId = 9;
    // The Invoiced grid has 15 cells. The exchange date, batch and number take columns 7 to 9, the
    // unset amount in column 10 shows as "0.00" while the other unset cells stay empty, and the ID
    // is last.
    EXPECT_EQ(categoryCells(exchange, 7, TicketCategory::Invoiced, QueryMode::Pending),
              (QStringList{"7", "", "", "", "", "", "", "2020-04-02", "X", "Y", "0.00", "", "", "", "9"}));
}

TEST(PageModel, NavigationClampsAndIgnoresAnEmptyGrid)
{
    GridModel grid(kUninvoicedFormat);
    PageModel pages(grid, 4);
    pages.setRows(listOf(10));   // 11 rows, 3 pages
    // Each pair is the image clicked and the page expected afterward. A second "next" on page 3
    // stays on 3, "previous" then goes to 2, "first" goes to 1 and "last" goes to 3.
    const std::pair<int, int> steps[] = {{1, 1}, {2, 2}, {2, 3}, {2, 3}, {1, 2}, {0, 1}, {3, 3}};
    for (const auto& [image, expected] : steps) {
        pages.navigate(image);
        EXPECT_EQ(pages.currentPage(), expected);
    }
    // Page 3 holds rows 9, 10 and the totals row, so its first 序 is 9.
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("9")) << "序 runs on over pages";

    // An empty list leaves only the header in the grid. Navigation then changes nothing, and the
    // page count from the previous list remains.
    pages.setRows(CategoryRows{});
    EXPECT_EQ(grid.gridRowCount(), 1);
    pages.navigate(0);
    EXPECT_EQ(grid.gridRowCount(), 1);
    EXPECT_EQ(pages.pageCount(), 3) << "an empty run keeps the old page state";
}

TEST(PageModel, ColumnsOnlyGrow)
{
    GridModel grid(kUninvoicedFormat);
    PageModel pages(grid, 10);
    CategoryRows wide = listOf(1);
    wide.rows[0].payer = QStringLiteral("一个很长很长的付款人名称有限公司");
    const int before = grid.columnWidth(5);
    pages.setRows(wide);
    const int widened = grid.columnWidth(5);
    EXPECT_GT(widened, before);
    // A widened column gets the text's width in twips plus a 90-twip margin.
    EXPECT_EQ(widened, ::grid::textWidthTwips(wide.rows[0].payer) + 90);
    // A narrower list afterward does not shrink the column.
    pages.setRows(listOf(1));
    EXPECT_EQ(grid.columnWidth(5), widened);
    EXPECT_EQ(grid.columnWidth(11), 0) << "the ID column stays hidden";
}

TEST(CategoryRows, SumsCountDataRowsAndLeaveTheTotalsRowOut)
{
    // Rows 1, 3 and 5 each pay 57 cents of tax, 171 in all. The totals row's default amounts add
    // nothing.
    const CategoryRows list = listOf(5);   // three rows with tax, two without
    const CategorySums sums = sumRows(list);
    EXPECT_EQ(sums.dataRows, 5);
    EXPECT_EQ(sums.amount, Money::fromCents(5000));
    EXPECT_EQ(sums.tax, Money::fromCents(171));
    EXPECT_EQ(sums.income, Money::fromCents(5000 - 171));
    EXPECT_EQ(sumRows(CategoryRows()), CategorySums());
}

namespace {

struct FindCase {
    const char* name;
    const char* text;
    int from;
    std::optional<int> found;
};

// from is the list index where the search starts, and the result is the index of the matching row.
// Row 1's payer is multi-line, and row 3's item contains "Parking". Row 1 is found from index 2
// only after the search runs past the end and starts again at 0.
const FindCase kFindCases[] = {
    {"payer", "李四", 0, 1},
    {"wraps_round", "李四", 2, 1},               // wraps round to the start
    {"receipt_number", "00004", 0, 3},          // 票据编号
    {"batch_any_case", "b3", 0, 2},             // 入库单编号, case-insensitive
    {"item", "parking", 0, 3},                  // 项目
    {"totals_row", "合计", 0, 4},               // the totals row is a row too
    {"index_past_the_end", "李四", 9, 1},       // an index past the end starts over
    {"no_match", "无此人", 0, std::nullopt},
    {"empty_text", "", 0, std::nullopt},
};

class FindingARow : public ::testing::TestWithParam<FindCase> {};

} // namespace

TEST_P(FindingARow, LooksAtPayerNumbersAndItemFromAnIndexAndWrapsRound)
{
    const FindCase& c = GetParam();
    CategoryRows list = listOf(4);
    list.rows[1].payer = QStringLiteral("李四\r\n公司");
    list.rows[3].item = QStringLiteral("Parking 车位费");
    // The changed payer and item are what the payer, wraps_round, item and index_past_the_end
    // cases look for.
    EXPECT_EQ(findRow(list, QString::fromUtf8(c.text), c.from), c.found) << c.text << " from " << c.from;
}

INSTANTIATE_TEST_SUITE_P(Cases, FindingARow, ::testing::ValuesIn(kFindCases), CaseNamed());

TEST(CategoryRows, FindInNoRowsFindsNothing)
{
    EXPECT_EQ(findRow(CategoryRows(), QStringLiteral("x"), 0), std::nullopt);
}

TEST(PageModel, ShowRowTurnsToItsPageAndGivesItsGridRow)
{
    GridModel grid(kUninvoicedFormat);
    PageModel pages(grid, 2);
    // With page size 2, list index 3 sits on page 2 as grid row 2, and index 4, the totals row, is
    // alone on page 3. showRow returns the grid row under the header and turns the model to that
    // page.
    pages.setRows(listOf(4));   // five rows: three pages
    struct Case {
        int index;
        int gridRow;
        int page;
    };
    for (const Case& c : {Case{3, 2, 2}, Case{4, 1, 3}, Case{0, 1, 1}, Case{1, 2, 1}}) {
        EXPECT_EQ(pages.showRow(c.index), c.gridRow) << c.index;
        EXPECT_EQ(pages.currentPage(), c.page) << c.index;
        EXPECT_EQ(pages.label(), pageLabel(c.page, 3)) << c.index;
        EXPECT_EQ(grid.text(c.gridRow, 0), QString::number(c.index + 1)) << c.index;
    }
}
