// The grid model as the queries, the page display and the windows use it.
#include "grid/GridCopy.h"
#include "grid/GridModel.h"
#include "grid/TextWidth.h"
#include "support/CaseName.h"

#include <QFont>

#include <gtest/gtest.h>

namespace {

// Three "|"-ended fields give three visible columns, "^", "<" and ">" marking centre, left and
// right, plus a fourth column with no header and zero width; grid row 0 is the header row.
const QString kFormat = "^序 |<票据入库单  |>金额    |";

// Counts the emissions of a signal.
struct SignalCount {
    template <typename Signal>
    SignalCount(GridModel& grid, Signal signal)
    {
        // The grid is the connection's context, so counting stops once the grid is gone.
        QObject::connect(&grid, signal, &grid, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

namespace {

struct FormatColumnCase {
    const char* name;
    int column;
    QString header;
    Qt::Alignment alignment;
    // For example "序 " is one wide and one narrow character: (12 + 6) * 15 + 90 = 360 twips.
    int width;   // twips: 6 px per narrow and 12 px per wide character, 15 twips a pixel, plus 90
};
const FormatColumnCase kFormatColumnCases[] = {
    {"centred", 0, "序 ", Qt::AlignHCenter, (12 + 6) * 15 + 90},   // trailing blanks belong to the header
    {"left", 1, "票据入库单  ", Qt::AlignLeft, (5 * 12 + 2 * 6) * 15 + 90},
    {"right", 2, "金额    ", Qt::AlignRight, (2 * 12 + 4 * 6) * 15 + 90},
    {"hidden_id", 3, "", Qt::AlignLeft, 0},
};
class FormatStringColumn : public ::testing::TestWithParam<FormatColumnCase> {};

} // namespace

TEST(GridModel, FormatStringMakesTheHeaderRowAndCentringKeepsTheCellAlignment)
{
    GridModel grid(kFormat);
    ASSERT_EQ(grid.columnCountInGrid(), 4);
    ASSERT_EQ(grid.gridRowCount(), 1);
    grid.centreAllHeaders();
    EXPECT_EQ(grid.headerAlignment(2), Qt::AlignCenter);
    // Centring changes the header row only; the column's cells keep their right alignment.
    EXPECT_EQ(grid.columnAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_P(FormatStringColumn, SetsHeaderAlignmentAndWidth)
{
    const FormatColumnCase& c = GetParam();
    GridModel grid(kFormat);
    ASSERT_LT(c.column, grid.columnCountInGrid());
    // Grid row 0 holds the header text, and headerData reports the same text.
    EXPECT_EQ(grid.text(0, c.column), c.header);
    EXPECT_EQ(grid.columnAlignment(c.column) & Qt::AlignHorizontal_Mask, c.alignment);
    EXPECT_EQ(grid.headerAlignment(c.column) & Qt::AlignHorizontal_Mask, c.alignment);
    EXPECT_EQ(grid.columnWidth(c.column), c.width);
    EXPECT_EQ(grid.headerData(c.column, Qt::Horizontal).toString(), c.header);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatStringColumn, ::testing::ValuesIn(kFormatColumnCases), CaseNamed());

TEST(GridModel, RowCountOperationsKeepCellsAndWidths)
{
    GridModel grid(kFormat);
    // appendRow returns the new grid row index; grid rows count the header row, model rows do not,
    // so 5 grid rows are 4 model rows.
    EXPECT_EQ(grid.appendRow(), 1);
    grid.setRowTexts(1, {"1", "B1", "10.00", "42"});
    EXPECT_EQ(grid.appendRow(), 2);
    EXPECT_EQ(grid.text(1, 1), "B1");
    EXPECT_EQ(grid.text(2, 1), "");
    grid.setGridRowCount(5);
    EXPECT_EQ(grid.gridRowCount(), 5);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(1, 2), "10.00");

    grid.setColumnWidth(1, 3000);
    // Shrinking to the header row drops the data rows but keeps the column widths and the header,
    // and a row appended afterwards starts empty.
    grid.setGridRowCount(1);
    EXPECT_EQ(grid.gridRowCount(), 1);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnWidth(1), 3000);
    EXPECT_EQ(grid.text(0, 1), "票据入库单  ");
    grid.appendRow();
    EXPECT_EQ(grid.text(1, 1), "");
}

TEST(GridModel, TheHiddenIdColumnGivesItsTextBack)
{
    GridModel grid(kFormat);
    grid.appendRow();
    grid.setText(1, 3, "1234567");
    EXPECT_EQ(grid.columnWidth(3), 0);
    EXPECT_EQ(grid.text(1, 3), "1234567");
    // Model row 0 is grid row 1; the hidden column keeps its text although it has zero width.
    EXPECT_EQ(grid.data(grid.index(0, 3)).toString(), "1234567");
}

TEST(GridModel, CellColoursStayUntilTheGridIsEmptied)
{
    GridModel grid(kFormat);
    grid.setGridRowCount(3);
    grid.setBackground(1, 0, Qt::yellow);
    grid.setForeground(2, 1, Qt::red);
    grid.appendRow();
    EXPECT_EQ(grid.background(1, 0), QColor(Qt::yellow));
    EXPECT_EQ(grid.data(grid.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(grid.data(grid.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.data(grid.index(0, 1), Qt::BackgroundRole).isValid());

    // Shrinking drops the colours of the rows it removes, so rows grown back start without colour;
    // appending keeps existing colours.
    grid.setGridRowCount(2);   // row 2 goes, row 1 keeps its colour
    EXPECT_EQ(grid.background(1, 0), QColor(Qt::yellow));
    grid.setGridRowCount(3);
    EXPECT_FALSE(grid.foreground(2, 1).isValid());

    grid.setGridRowCount(1);
    grid.setGridRowCount(2);
    EXPECT_FALSE(grid.background(1, 0).isValid());
}

TEST(GridModel, ColumnWidthsInTwips)
{
    GridModel grid(kFormat);
    QList<QPair<int, int>> changes;
    QObject::connect(&grid, &GridModel::columnWidthChanged, &grid,
                     [&changes](int column, int twips) { changes.append({column, twips}); });
    // Setting the same width again emits nothing, and a negative width is stored and reported as
    // 0.
    grid.setColumnWidth(1, 2500);
    grid.setColumnWidth(1, 2500);
    grid.setColumnWidth(2, -5);
    EXPECT_EQ(grid.columnWidth(1), 2500);
    EXPECT_EQ(grid.columnWidth(2), 0);
    EXPECT_EQ(changes, (QList<QPair<int, int>>{{1, 2500}, {2, 0}}));
}

TEST(GridModel, FittingWidensColumnsToTheRowButNeverNarrowsThemOrShowsTheIdColumn)
{
    GridModel grid(kFormat);
    grid.appendRow();
    const QString longText = "一个很长很长的入库单号码";
    grid.setRowTexts(1, {"1", longText, "1.00", "a very long receipt id text"});
    const int amountWidth = grid.columnWidth(2);
    // Fitting widens a column to its text's width plus 90 twips of padding; "1.00" is narrower
    // than the amount header, so that width stays, and the hidden column stays at 0 despite its
    // long text.
    grid.fitColumnsToRow(1);
    EXPECT_EQ(grid.columnWidth(1), grid::textWidthTwips(longText) + 90);
    EXPECT_EQ(grid.columnWidth(2), amountWidth);
    EXPECT_EQ(grid.columnWidth(3), 0);

    grid.appendRow();
    grid.setRowTexts(2, {"2", "短", "1.00", ""});
    // A shorter row never narrows a column already widened.
    grid.fitColumnsToRow(2);
    EXPECT_EQ(grid.columnWidth(1), grid::textWidthTwips(longText) + 90);
}

TEST(GridModel, SuspendedWritesAppearTogetherWhenRepaintingResumes)
{
    GridModel grid(kFormat);
    SignalCount changed(grid, &QAbstractItemModel::dataChanged);
    SignalCount inserted(grid, &QAbstractItemModel::rowsInserted);
    SignalCount reset(grid, &QAbstractItemModel::modelReset);

    // While suspended no change or insertion signal is sent; resuming sends a single model reset,
    // and resuming when not suspended sends nothing.
    grid.suspendRepaint();
    EXPECT_TRUE(grid.repaintSuspended());
    for (int i = 1; i <= 3; ++i) {
        grid.appendRow();
        grid.setText(i, 1, QString("B%1").arg(i));
    }
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(inserted.count, 0);
    EXPECT_EQ(reset.count, 0);
    grid.resumeRepaint();
    EXPECT_FALSE(grid.repaintSuspended());
    EXPECT_EQ(reset.count, 1);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.data(grid.index(2, 1)).toString(), "B3");

    grid.setText(1, 1, "X");
    EXPECT_EQ(changed.count, 1);
    grid.appendRow();
    EXPECT_EQ(inserted.count, 1);
    grid.resumeRepaint();   // not suspended: nothing happens
    EXPECT_EQ(reset.count, 1);
}

TEST(GridModel, CellsOutsideTheGridAreRefused)
{
    GridModel grid(kFormat);
    // Row 1 does not exist while the grid holds only the header row, and column 4 is past the four
    // columns.
    EXPECT_THROW(grid.text(1, 0), std::out_of_range);
    EXPECT_THROW(grid.setText(0, 4, "x"), std::out_of_range);
    EXPECT_THROW(grid.setRowTexts(0, {"x"}), std::out_of_range);
    grid.appendRow();
    EXPECT_THROW(grid.setBackground(2, 0, Qt::red), std::out_of_range);
    EXPECT_NO_THROW(grid.setText(1, 3, "x"));
}

namespace {
// 序 | 编号 | 付款人 | hidden ID, with two data rows.
const QString kSmallFormat = QStringLiteral("^序 |<编号  |<付款人  |");
void fillSmall(GridModel& grid)
{
    // Three grid rows are the header and two data rows; the carriage return, line feed and tab in
    // the texts test how copying flattens them.
    grid.setGridRowCount(3);
    grid.setRowTexts(1, {"1", "007", "张三\r\n公司", "11"});
    grid.setRowTexts(2, {"2", "008", "李四\t(税)", "12"});
}
} // namespace

namespace {

struct CopyCase {
    const char* name;
    // Cells are given as grid row and column.
    std::vector<GridCell> cells;
    QString text;
};
const CopyCase kCopyCases[] = {
    {"one_cell", {{1, 1}}, QStringLiteral("007\n")},
    // line breaks and tabs in a cell become blanks
    {"block", {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, QStringLiteral("007\t张三 公司\n008\t李四 (税)\n")},
    // the block between them, unselected cells empty
    {"cells_apart", {{1, 0}, {2, 2}}, QStringLiteral("1\t\n\t李四 (税)\n")},
    {"whole_row_brings_the_header", {{2, 0}, {2, 1}, {2, 2}}, QStringLiteral("序\t编号\t付款人\n2\t008\t李四 (税)\n")},
    {"nothing_selected", {}, QString()},
};
class GridCopySelection : public ::testing::TestWithParam<CopyCase> {};

} // namespace

TEST_P(GridCopySelection, BecomesTabSeparatedLines)
{
    const CopyCase& c = GetParam();
    GridModel grid(kSmallFormat);
    fillSmall(grid);
    // Column 3 is left out of the shown columns, so the hidden ID never reaches the copied text.
    const std::vector<int> shown{0, 1, 2};
    EXPECT_EQ(copiedText(grid, c.cells, shown), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridCopySelection, ::testing::ValuesIn(kCopyCases), CaseNamed());

TEST(GridModel, ABoldRowIsForgottenWhenTheGridShrinksBelowIt)
{
    GridModel grid(kSmallFormat);
    fillSmall(grid);
    grid.setRowBold(2);
    // Bolding grid row 2 shows as model row 1; the header row stays unbolded.
    EXPECT_TRUE(grid.data(grid.index(1, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid.data(grid.index(0, 0), Qt::FontRole).isValid());
    grid.setGridRowCount(2);
    // Shrinking below the bold row forgets its boldness, so the row grown back is plain.
    grid.setGridRowCount(3);
    EXPECT_FALSE(grid.isRowBold(2));
}
