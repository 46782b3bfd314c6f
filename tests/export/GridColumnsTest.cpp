// The workbooks' column widths learnt without a grid must be those a category grid takes when it
// shows the same rows.
#include "export/ReportStyle.h"
#include "export/SampleRows.h"
#include "filing/CategoryCells.h"
#include "grid/GridModel.h"
#include "grid/TextWidth.h"
#include "pages/CategoryGrid.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

const QString kLongPayer = QStringLiteral("一个很长很长很长的付款人名称有限公司");
constexpr int kPayerColumn = 5;

struct WidthCase {
    const char* name;
    TicketCategory category;
    QueryMode mode;
    int dataRows;
    int shownRows;
    int longPayerRow;      // index of the row given a long payer; -1 for none
    bool longPayerShown;   // whether the shown rows widen 付款人 to the long payer
};

const WidthCase kWidthCases[] = {
    {"pending_long_payer_on_page_one", TicketCategory::Uninvoiced, QueryMode::Pending, 6, 4, 2, true},
    {"pending_long_payer_past_page_one", TicketCategory::Uninvoiced, QueryMode::Pending, 6, 4, 5, false},
    {"pending_exchange_every_row", TicketCategory::Invoiced, QueryMode::Pending, 3, 25000, 0, true},
    {"filed_every_row_with_the_totals", TicketCategory::Supplementary, QueryMode::Filed, 5, 6, 4, true},
    {"filed_without_rows", TicketCategory::Uninvoiced, QueryMode::Filed, 0, 25000, -1, false},
};

class WorkbookWidths : public ::testing::TestWithParam<WidthCase> {};

} // namespace

TEST_P(WorkbookWidths, AreTheGridsAfterShowingTheSameRows)
{
    const WidthCase& c = GetParam();
    CategoryRows rows = c.dataRows > 0 ? sampleRows(c.category, c.dataRows) : CategoryRows{c.category, {}};
    if (c.longPayerRow >= 0)
        rows.rows[std::size_t(c.longPayerRow)].payer = kLongPayer;
    if (c.mode == QueryMode::Filed && c.dataRows > 0)
        rows.rows[1].rate.reset();   // a NULL shows as an empty cell

    GridModel grid(categoryGridFormat(c.category));
    setUpCategoryGrid(grid);
    showRowRange(grid, rows, 0, std::min(rows.rowCount(), c.shownRows), c.mode);
    const report::GridColumns fromGrid = report::gridColumns(grid);

    const report::GridColumns learnt = report::categoryGridColumns(rows, c.shownRows, c.mode);
    EXPECT_EQ(learnt.headers, fromGrid.headers);
    EXPECT_EQ(learnt.widthsTwips, fromGrid.widthsTwips);
    ASSERT_GT(learnt.headers.size(), kPayerColumn);
    EXPECT_EQ(learnt.widthsTwips[kPayerColumn] == grid::fittingWidthTwips(kLongPayer), c.longPayerShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkbookWidths, ::testing::ValuesIn(kWidthCases), CaseNamed());
