/*
 * Tests writeCategoryWorkbook by writing one category's rows into a temporary folder and reading
 * the xlsx back through readWorkbook. The fixture's input helper builds a CategoryWorkbookInput
 * from the grid format of the rows' category, so headers and column widths come from that grid.
 * expectFrame checks the borders, fill, fonts and row formats every page sheet shares, while
 * expectCells checks single cells by type, value, number format and alignment. The cases cover the
 * invoiced and uninvoiced layouts, payer line breaks, paging with the totals row, print setup,
 * page numbering and the refusal of an empty list.
 */
#include "export/CategoryWorkbook.h"
#include "export/SampleRows.h"
#include "filing/CategoryCells.h"
#include "grid/GridModel.h"
#include "support/Workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The header fill both the header cells and the row-4 row format are expected to report, compared
// as the reader returns it.
const QString kFill = QStringLiteral("FFC0C0FF");

class CategoryWorkbookTest : public ::testing::Test {
protected:
    // The input holds rows by pointer, so the CategoryRows passed in must outlive it; every test
    // keeps them in a local. pageSize counts rows per page sheet, and the default of 25000 keeps
    // the sample rows on a single page.
    CategoryWorkbookInput input(const CategoryRows& rows, int pageSize = 25000)
    {
        // The grid is local, so its column widths are read into in.columns before it goes out of
        // scope.
        GridModel grid(categoryGridFormat(rows.category));
        // Index 5 is the sixth column, F. Its 2200 twips over 110 give 20, the width
        // InvoicedPageLayoutAndCells expects in column 6.
        grid.setColumnWidth(5, 2200);   // 付款人, widened by a long name
        CategoryWorkbookInput in;
        in.rows = &rows;
        in.pageSize = pageSize;
        // Only the month and category part: the expected A1 values show the writer appending the
        // page marker, e.g. " (第01页 共01页)".
        in.titleCaption = QStringLiteral("2020年04月") + categoryTerm(rows.category) + QStringLiteral("税额");
        in.departmentCaption = QStringLiteral("部门：财务部");
        in.reportDeptName = QStringLiteral("财务部");
        in.columns = report::gridColumns(grid);
        in.reportDate = QDate(2020, 5, 6);
        return in;
    }
    // The fixture is built anew for each test, so every test writes into its own temporary folder.
    QString path() const { return m_dir.filePath(QStringLiteral("category.xlsx")); }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// Thin borders on exactly rows 4..lastRow, columns 1..width; the header fill on row 4 only;
// the report font everywhere in rows 2..lastRow, bold in row 1.
void expectFrame(const ReadBackSheet& sheet, int lastRow, int width)
{
    // Both loops run one past the frame, so any border, fill or font that spills into the next row
    // or column fails.
    for (int row = 1; row <= lastRow + 1; ++row) {
        for (int column = 1; column <= width + 1; ++column) {
            // Names the cell, e.g. "F5", so a failure points at the cell rather than at loop
            // indices.
            SCOPED_TRACE(QStringLiteral("%1%2").arg(columnLetters(column)).arg(row).toStdString());
            const QJsonObject cell = sheet.cell(row, column);
            const bool inside = column <= width;
            const bool bordered = inside && row >= 4 && row <= lastRow;
            EXPECT_EQ(cell.value(QStringLiteral("border")).toString(), bordered ? QStringLiteral("thin") : QString());
            EXPECT_EQ(cell.value(QStringLiteral("fill")).toString(), inside && row == 4 ? kFill : QString());
            // Rows 1..3 hold only their merged first cells; the row formats carry the rest.
            if (inside && row <= lastRow && (row >= 4 || column == 1)) {
                EXPECT_EQ(cell.value(QStringLiteral("font")).toString(), QStringLiteral("微软雅黑"));
                // Bold is expected only in the title row, which also has size 11 where every other
                // row has 10.
                EXPECT_EQ(cell.value(QStringLiteral("b")).toBool(), row == 1);
                EXPECT_EQ(cell.value(QStringLiteral("sz")).toDouble(), row == 1 ? 11.0 : 10.0);
            }
        }
    }
    // Row formats: font rows 1..lastRow, fill and centring on the header row.
    for (int row = 1; row <= lastRow + 1; ++row) {
        SCOPED_TRACE(row);
        const QJsonObject style = sheet.rowStyle(row);
        // The row format carries the font down to lastRow and stops there, matching the cells.
        EXPECT_EQ(style.value(QStringLiteral("font")).toString(), row <= lastRow ? QStringLiteral("微软雅黑") : QString());
        EXPECT_EQ(style.value(QStringLiteral("fill")).toString(), row == 4 ? kFill : QString());
        EXPECT_EQ(style.value(QStringLiteral("h")).toString(), row == 4 ? QStringLiteral("center") : QString());
    }
}

// The default sample gives two data rows (5 and 6) and a totals row (7) on one 14-column page.
TEST_F(CategoryWorkbookTest, InvoicedPageLayoutAndCells)
{
    const CategoryRows rows = sampleRows(TicketCategory::Invoiced);
    const CategoryWorkbookInput in = input(rows);
    const Message message = writeCategoryWorkbook(in, path());
    // Success is reported as a system message naming the department from reportDeptName.
    EXPECT_EQ(message, systemMessage(QStringLiteral("财务部本月已开票税额报表导出成功！")));

    const ReadBackWorkbook book = readWorkbook(path());
    // A single page still gets the category and page suffix in its sheet name.
    ASSERT_EQ(book.sheetNames(), QStringList{QStringLiteral("已开票 第1页")});
    const ReadBackSheet& sheet = book.sheets.first();
    // The title spans all 14 columns; the date and department captions span A to D only.
    EXPECT_EQ(sheet.merged, (QStringList{QStringLiteral("A1:N1"), QStringLiteral("A2:D2"), QStringLiteral("A3:D3")}));
    // Row 6 shows that blank date and text cells stay empty while its money cells are written as
    // 0. The totals row numbers itself 3, one past the data rows, and sums only the money columns.
    expectCells(sheet, {
        {"A1", "s", QStringLiteral("2020年04月已开票税额 (第01页 共01页)"), "General", "center"},
        {"A2", "s", QStringLiteral(" 报表日期：2020-05-06 "), "General", "left"},
        {"A3", "s", QStringLiteral(" 开票部门：财务部"), "General", "left"},
        {"A4", "s", QStringLiteral("序 "), "General", "center"},
        {"F4", "s", QStringLiteral("付款人  "), "General", "center"},
        {"N4", "s", QStringLiteral("收入    "), "General", "center"},
        {"A5", "n", 1.0, "General", "center"},
        {"B5", "s", QStringLiteral("00123"), "General", ""},
        {"C5", "s", QStringLiteral("0000456"), "General", ""},
        {"D5", "d", QStringLiteral("2020-04-01"), "yyyy-mm-dd", "center"},
        {"E5", "d", QStringLiteral("2020-04-02"), "yyyy-mm-dd", "center"},
        {"F5", "s", QStringLiteral("张三物业公司"), "General", ""},
        {"G5", "s", QStringLiteral("物业费"), "General", ""},
        {"H5", "d", QStringLiteral("2020-04-15"), "yyyy-mm-dd", "center"},
        {"I5", "s", QStringLiteral("00900"), "General", ""},
        {"J5", "s", QStringLiteral("0000789"), "General", ""},
        {"K5", "n", 106.0, "#0.00", "right"},
        {"L5", "n", 0.06, "#0.00", "right"},
        {"M5", "n", 6.0, "#0.00", "right"},
        {"N5", "n", 100.0, "#0.00", "right"},
        {"D6", "-", QVariant(), "yyyy-mm-dd", "center"},
        {"F6", "-", QVariant(), "General", ""},
        {"K6", "n", 0.0, "#0.00", "right"},
        {"L6", "n", 0.0, "#0.00", "right"},
        {"A7", "n", 3.0, "General", "center"},
        {"B7", "s", QStringLiteral("合计"), "General", ""},
        {"C7", "-", QVariant(), "General", ""},
        {"H7", "-", QVariant(), "yyyy-mm-dd", "center"},
        {"K7", "n", 106.0, "#0.00", "right"},
        {"L7", "n", 0.0, "#0.00", "right"},
        {"M7", "n", 6.0, "#0.00", "right"},
        {"N7", "n", 100.0, "#0.00", "right"},
    });
    // The frame ends at the totals row, row 7.
    expectFrame(sheet, 7, 14);
    for (int column = 1; column <= 14; ++column) {
        SCOPED_TRACE(column);
        // Each stored width is the column's twips divided by 110, e.g. 2200 / 110 = 20 for the
        // payer.
        EXPECT_DOUBLE_EQ(sheet.width(column), storedColumnWidth(in.columns.widthsTwips[std::size_t(column - 1)] / 110.0));
    }
    EXPECT_DOUBLE_EQ(sheet.width(6), storedColumnWidth(20.0));
    // No width is stored past the last column.
    EXPECT_EQ(sheet.width(15), 0.0);
}

// One data row plus the totals row; the uninvoiced format has 11 columns with money from H to K.
TEST_F(CategoryWorkbookTest, UninvoicedHasElevenColumnsWithMoneyFromColumnEight)
{
    const CategoryRows rows = sampleRows(TicketCategory::Uninvoiced, 1);
    writeCategoryWorkbook(input(rows), path());
    const ReadBackSheet sheet = readWorkbook(path()).sheet(QStringLiteral("未开票 第1页"));
    EXPECT_EQ(sheet.merged.first(), QStringLiteral("A1:K1"));
    expectCells(sheet, {
        {"A1", "s", QStringLiteral("2020年04月未开票税额 (第01页 共01页)"), "General", "center"},
        {"G4", "s", QStringLiteral("收费项目  "), "General", "center"},
        {"H4", "s", QStringLiteral("金额    "), "General", "center"},
        {"G5", "s", QStringLiteral("物业费"), "General", ""},
        {"H5", "n", 106.0, "#0.00", "right"},
        {"K5", "n", 100.0, "#0.00", "right"},
        {"A6", "n", 2.0, "General", "center"},
        {"B6", "s", QStringLiteral("合计"), "General", ""},
        {"I6", "n", 0.0, "#0.00", "right"},
    });
    // The frame is 11 columns wide and ends at the totals row, row 6.
    expectFrame(sheet, 6, 11);
}

// The payer's CR LF pairs are dropped while the item in the next column keeps its breaks
// untouched.
TEST_F(CategoryWorkbookTest, OnlyThePayerLosesItsLineBreaks)
{
    CategoryRows rows = sampleRows(TicketCategory::Uninvoiced, 1);
    rows.rows[0].payer = QStringLiteral("张三\r\n物业\n公司\r");
    rows.rows[0].item = QStringLiteral("物业费\r\n(二期)");
    writeCategoryWorkbook(input(rows), path());
    const ReadBackSheet sheet = readWorkbook(path()).sheet(QStringLiteral("未开票 第1页"));
    // The file carries CR in the workbook's escaped form, which openpyxl leaves as it is.
    const auto text = [&](int column) {
        // Turns the reader's escaped CR back into a real one so the expected strings can be
        // written plainly.
        return sheet.cell(5, column).value(QStringLiteral("v")).toString().replace(QStringLiteral("_x000D_"), QStringLiteral("\r"));
    };
    EXPECT_EQ(text(6), QStringLiteral("张三物业\n公司\r")) << "CR LF pairs go, a lone CR or LF stays";
    // The item column keeps every break exactly as given.
    EXPECT_EQ(text(7), QStringLiteral("物业费\r\n(二期)"));
}

// Two data rows and the totals row with two rows per page push the totals row onto page 2.
TEST_F(CategoryWorkbookTest, TheTotalsRowAloneOnTheSecondPage)
{
    const CategoryRows rows = sampleRows(TicketCategory::Supplementary, 2);   // 3 rows, 2 per page
    std::vector<std::pair<int, int>> progress;
    writeCategoryWorkbook(input(rows, 2), path(), [&](int value, int maximum) { progress.emplace_back(value, maximum); });
    // Progress runs from 0 to the row count, totals row included, once per row.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    const ReadBackWorkbook book = readWorkbook(path());
    ASSERT_EQ(book.sheetNames(), (QStringList{QStringLiteral("补开票 第1页"), QStringLiteral("补开票 第2页")}));
    const ReadBackSheet& first = book.sheets[0];
    const ReadBackSheet& second = book.sheets[1];
    // Page 1 holds the two data rows (rows 5 and 6); page 2 holds only the totals row at row 5.
    expectFrame(first, 6, 14);
    expectFrame(second, 5, 14);
    expectCells(second, {
        {"A1", "s", QStringLiteral("2020年04月补开票税额 (第02页 共02页)"), "General", "center"},
        {"A2", "s", QStringLiteral(" 报表日期：2020-05-06 "), "General", "left"},
        {"A3", "s", QStringLiteral(" 开票部门：财务部"), "General", "left"},
        {"A5", "n", 3.0, "General", "center"},
        {"B5", "s", QStringLiteral("合计"), "General", ""},
        {"K5", "n", 106.0, "#0.00", "right"},
    });
    // Every page title carries its own number and the total page count.
    EXPECT_EQ(first.cell(1, 1).value(QStringLiteral("v")).toString(),
              QStringLiteral("2020年04月补开票税额 (第01页 共02页)"));
    // maxRow confirms nothing is written below each page's last bordered row.
    EXPECT_EQ(first.maxRow, 6);
    EXPECT_EQ(second.maxRow, 5);
}

TEST_F(CategoryWorkbookTest, EveryPageSheetPrintsAsAReport)
{
    // Two data rows plus the totals row on pages of 2 give two sheets, each checked for its print
    // setup.
    const CategoryRows rows = sampleRows(TicketCategory::Invoiced, 2);   // two page sheets
    writeCategoryWorkbook(input(rows, 2), path());
    const ReadBackWorkbook book = readWorkbook(path());
    ASSERT_EQ(book.sheets.size(), 2);
    for (const ReadBackSheet& sheet : book.sheets)
        expectReportPrinting(sheet);
}

// Twelve rows on pages of 1 give twelve sheets: sheet names use plain decimals ("第12页") while
// titles pad to two digits ("第09页").
TEST_F(CategoryWorkbookTest, ManyPagesNumberTheirSheetsInPlainDecimal)
{
    const CategoryRows rows = sampleRows(TicketCategory::Uninvoiced, 11);   // 12 rows, one per page
    writeCategoryWorkbook(input(rows, 1), path());
    const ReadBackWorkbook book = readWorkbook(path());
    ASSERT_EQ(book.sheets.size(), 12);
    EXPECT_EQ(book.sheets[11].name, QStringLiteral("未开票 第12页"));
    EXPECT_EQ(book.sheets[8].cell(1, 1).value(QStringLiteral("v")).toString(),
              QStringLiteral("2020年04月未开票税额 (第09页 共12页)"));
}

TEST_F(CategoryWorkbookTest, AListWithoutRowsIsNotWritten)
{
    CategoryRows empty;
    // An empty list throws before anything is written, so no file is created at the path.
    EXPECT_THROW(writeCategoryWorkbook(input(empty), path()), std::invalid_argument);
    EXPECT_FALSE(QFile::exists(path()));
}

} // namespace
