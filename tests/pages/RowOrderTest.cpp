/*
 * Tests how data rows are ordered by a grid column (sortedRows), how header clicks cycle a RowSort
 * (nextSort), and how PageModel::sortBy pages a sorted view. exchangeList gives five Invoiced rows
 * whose columns each give a different order, then a totals row. sortedRows returns list indices of
 * the data rows only, and ties keep the list's order in both directions. A sorted PageModel
 * numbers, finds and turns pages in the shown order, while its rows() stay as they came from the
 * query.
 */
#include "filing/RowOrder.h"
#include "filing/CategoryCells.h"
#include "pages/CategoryGrid.h"
#include "pages/PageModel.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Five receipts of 已开票 whose columns disagree on the order, then the totals row.
CategoryRows exchangeList(QueryMode mode = QueryMode::Pending)
{
    struct Line {
        const char* batch;
        const char* payer;
        const char* issuedOn;
        const char* exchangedOn;
        std::optional<qint64> taxCents;
    };
    const Line lines[] = {
        {"RK10", "张三", "2024-10-03", "2024-10-20", 300},
        {"RK9", "阿里", "2024-10-01", "2024-10-21", 500},
        {"RK100", "王五", "2024-09-30", "2024-10-05", 100},
        {"rk11", "阿里", "2024-10-01", "2024-10-01", 500},
        {"RK2", "李四", "", "2024-10-09", std::nullopt},
    };
    CategoryRows list;
    list.category = TicketCategory::Invoiced;
    qint64 id = 1;
    for (const Line& line : lines) {
        ListRow row;
        row.batchNo = QString::fromUtf8(line.batch);
        row.payer = QString::fromUtf8(line.payer);
        row.issuedOn = QString::fromUtf8(line.issuedOn);
        row.exchangedOn = QString::fromUtf8(line.exchangedOn);
        row.amount = Money::fromCents(10000);
        // In Pending mode a missing tax becomes 0.00. In Filed mode it is left unset, so row 4
        // shows an empty cell.
        if (line.taxCents || mode == QueryMode::Pending)
            row.tax = Money::fromCents(line.taxCents.value_or(0));
        row.receiptId = id++;
        list.rows.push_back(row);
    }
    // closeWithTotals appends the totals row, which sortedRows leaves out and the pages keep last.
    closeWithTotals(list.rows);
    return list;
}

struct SortCase {
    const char* name;
    int column;   // in the 已开票 grid
    Qt::SortOrder order;
    std::vector<int> indices;
};

// Columns: 1 票据入库单, 3 开票日期, 5 付款人, 7 换票日期, 12 税额.
const SortCase kSortCases[] = {
    // Numbers inside the text by value, letters without case.
    {"batch_numbers_by_value", 1, Qt::AscendingOrder, {4, 1, 0, 3, 2}},
    {"batch_numbers_reversed", 1, Qt::DescendingOrder, {2, 3, 0, 1, 4}},
    // Chinese names by pinyin (a li, li si, wang wu, zhang san), equal names in the statement's order.
    {"payers_by_pinyin", 5, Qt::AscendingOrder, {1, 3, 4, 2, 0}},
    {"payers_reversed_ties_still_in_order", 5, Qt::DescendingOrder, {0, 2, 4, 1, 3}},
    {"empty_date_first", 3, Qt::AscendingOrder, {4, 2, 1, 3, 0}},
    {"exchange_dates", 7, Qt::AscendingOrder, {3, 2, 4, 0, 1}},
    {"tax_by_value_not_by_text", 12, Qt::AscendingOrder, {4, 2, 0, 1, 3}},
    {"tax_reversed", 12, Qt::DescendingOrder, {1, 3, 0, 2, 4}},
    {"number_column_is_the_statement_order", 0, Qt::AscendingOrder, {0, 1, 2, 3, 4}},
};

class SortingRows : public ::testing::TestWithParam<SortCase> {};

} // namespace

TEST_P(SortingRows, OrderTheDataRowsByTheColumn)
{
    const SortCase& c = GetParam();
    EXPECT_EQ(sortedRows(exchangeList(), RowSort{c.column, c.order}), c.indices);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortingRows, ::testing::ValuesIn(kSortCases), CaseNamed());

TEST(RowOrder, AFiledEmptyAmountComesBeforeZero)
{
    CategoryRows list = exchangeList(QueryMode::Filed);
    // Money() shows as 0.00 here, while row 4's unset tax shows empty. Ascending puts the empty
    // cell first, before the zero.
    list.rows[2].tax = Money();   // 0.00, shown; row 4's is NULL, shown empty
    EXPECT_EQ(sortedRows(list, RowSort{12, Qt::AscendingOrder}), (std::vector<int>{4, 2, 0, 1, 3}));
}

TEST(RowOrder, ClicksOnAHeader)
{
    const TicketCategory invoiced = TicketCategory::Invoiced;
    const RowSort byPayer{5, Qt::AscendingOrder};
    // Clicking a new column sorts it ascending, and clicking the same column again toggles the
    // direction.
    EXPECT_EQ(nextSort(RowSort{}, 5, invoiced), byPayer);
    EXPECT_EQ(nextSort(byPayer, 5, invoiced), (RowSort{5, Qt::DescendingOrder}));
    EXPECT_EQ(nextSort(RowSort{5, Qt::DescendingOrder}, 5, invoiced), byPayer);
    EXPECT_EQ(nextSort(byPayer, 12, invoiced), (RowSort{12, Qt::AscendingOrder}));
    // Clicking column 0 or the hidden ID column returns to the statement's order.
    EXPECT_TRUE(nextSort(byPayer, 0, invoiced).isStatementOrder());
    EXPECT_TRUE(nextSort(byPayer, amountColumns(invoiced).id, invoiced).isStatementOrder()) << "the hidden ID";
    // 未开票 has no exchange columns: its column 7 is 金额.
    EXPECT_EQ(nextSort(RowSort{}, 7, TicketCategory::Uninvoiced), (RowSort{7, Qt::AscendingOrder}));
}

TEST(RowOrder, PagesSortedShowEveryPageAndKeepsEachRowsNumber)
{
    GridModel grid(categoryGridFormat(TicketCategory::Invoiced));
    setUpCategoryGrid(grid);
    // Five data rows and the totals row on pages of 2 give three pages. navigate(3) moves to the
    // last page before sorting, so the test can check that sortBy goes back to page 1.
    PageModel pages(grid, 2);
    const CategoryRows list = exchangeList();
    pages.setRows(list);
    pages.navigate(3);

    // Descending tax gives list rows 1, 3, 0, 2, 4. Page 1 shows rows 1 and 3 (序 2 and 4), page 2
    // shows rows 0 and 2, and page 3 shows row 4 and the totals row.
    pages.sortBy(RowSort{12, Qt::DescendingOrder});   // by 税额, largest first
    EXPECT_EQ(pages.currentPage(), 1);
    EXPECT_EQ(pages.label(), pageLabel(1, 3));
    const int taxColumn = amountColumns(TicketCategory::Invoiced).tax;
    EXPECT_EQ(grid.text(1, taxColumn), QStringLiteral("5.00"));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("2")) << "序 stays the row's number in the statement's order";
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("4"));
    pages.navigate(3);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("5"));
    // listIndexOfViewRow takes a 0-based row within the current page and returns its index in the
    // list.
    EXPECT_EQ(pages.listIndexOfViewRow(0), 4);
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("合计")) << "the totals row stays last";
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("6"));
    pages.navigate(1);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("3"));
    EXPECT_EQ(pages.listIndexOfViewRow(1), 2);
    EXPECT_EQ(pages.rows().rows, list.rows) << "the list, which exports and the confirmation take, is untouched";

    // Find goes in the order shown, and showRow finds a list row's place in it.
    EXPECT_EQ(pages.find(QStringLiteral("阿里"), 0), 0);
    // find returns a position in the sorted view. Both rows named 阿里 come first, so a search from
    // position 2 wraps round to 0.
    EXPECT_EQ(pages.find(QStringLiteral("阿里"), 2), 0) << "wraps round";
    EXPECT_EQ(pages.find(QStringLiteral("张三"), 0), 2);
    // List row 0 sits at sorted position 2, so showRow turns to page 2 and returns grid row 1.
    EXPECT_EQ(pages.showRow(0), 1);
    EXPECT_EQ(pages.currentPage(), 2);

    pages.sortBy(RowSort{});
    EXPECT_EQ(pages.currentPage(), 1);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("2"));

    pages.sortBy(RowSort{5, Qt::AscendingOrder});
    // setRows drops the earlier sort, so rows come back in the statement's order.
    pages.setRows(list);
    EXPECT_TRUE(pages.sort().isStatementOrder()) << "a new run's rows come in the statement's order";
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("1"));
}
