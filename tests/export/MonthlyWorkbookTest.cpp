/*
 * The monthly filed report is written from three category lists and the grids that show them, then
 * read back. The fixture fills the lists, shows each in its grid in Filed mode and widens one
 * column. input() then gathers the lists, the grids' columns, the titles and the dates. The tests
 * check the sheet names, cells, merges, the font, border and fill frame, the widths derived from
 * the grids, the progress callback and the print setup. They also check that a failed write
 * reports its code and leaves the earlier file untouched.
 */
#include "export/MonthlyWorkbook.h"
#include "filing/CategoryCells.h"
#include "grid/GridModel.h"
#include "pages/CategoryGrid.h"
#include "support/FileSizeLimit.h"
#include "support/Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// This is the fill expected on each sheet's header row and totals row, compared as the stored
// colour string.
const QString kFill = QStringLiteral("FFC0C0FF");

std::optional<Money> money(const char* text)
{
    return Money::parse(QString::fromUtf8(text));
}

// A null optional stays empty here, and the sheet then shows that cell as empty rather than as 0.
ListRow filedRow(const char* batch, const char* receipt, const char* issued, const char* paid, const char* payer,
                 const char* item, std::optional<Money> amount, std::optional<Money> rate, std::optional<Money> tax,
                 std::optional<Money> income, qint64 id)
{
    ListRow row;
    row.batchNo = QString::fromUtf8(batch);
    row.receiptNo = QString::fromUtf8(receipt);
    row.issuedOn = QString::fromUtf8(issued);
    row.paidOn = QString::fromUtf8(paid);
    row.payer = QString::fromUtf8(payer);
    row.item = QString::fromUtf8(item);
    row.amount = amount;
    row.rate = rate;
    row.tax = tax;
    row.income = income;
    row.receiptId = id;
    return row;
}

// Filed lists as the filed-report window holds them: 未开票 with two rows (the second with NULL
// amounts) and totals, 已开票 empty, 补开票 with one row and totals; the grids show them.
class MonthlyWorkbookTest : public ::testing::Test {
protected:
    // Each grid is built with its category's format before any rows are shown in it.
    MonthlyWorkbookTest()
        : m_uninvoiced(categoryGridFormat(TicketCategory::Uninvoiced)),
          m_invoiced(categoryGridFormat(TicketCategory::Invoiced)),
          m_supplementary(categoryGridFormat(TicketCategory::Supplementary))
    {
        CategoryRows& uninvoiced = m_lists[TicketCategory::Uninvoiced];
        // The second row has amount 0 but no rate, tax or income, and no dates or item. This lets
        // the sheet distinguish a zero (H6 is 0.0) from a NULL (I6 is an empty cell).
        uninvoiced.rows = {filedRow("00123", "0000456", "2020-04-01", "2020-04-02", "12345", "物业费", money("106"),
                                    money("0.06"), money("6"), money("100"), 11),
                           filedRow("00124", "0000457", "", "", "李四", "", money("0"), {}, {}, {}, 12)};
        // This appends the totals row. For 未开票 that is amounts 106 + 0 = 106 and income 100, which
        // land on row 7 (H7, K7).
        closeWithTotals(uninvoiced.rows);
        ListRow exchange = filedRow("00200", "0000300", "2020-03-05", "2020-03-06", "王五", "车位费", money("53"),
                                    money("0.06"), money("3"), money("50"), 21);
        // The exchange fields fill the supplementary sheet's columns H to J (H5, I5, J5).
        exchange.exchangedOn = QStringLiteral("2020-04-09");
        exchange.exchangeBatchNo = QStringLiteral("00201");
        exchange.exchangeReceiptNo = QStringLiteral("0000301");
        m_lists[TicketCategory::Supplementary].rows = {exchange};
        closeWithTotals(m_lists[TicketCategory::Supplementary].rows);
        for (TicketCategory category : kAllCategories)
            showAllRows(grid(category), m_lists[category], QueryMode::Filed);
        // Column 5 (F, payer) is set to 2200 after the rows are shown, so its width overrides
        // whatever showing the rows gave it. 2200 / 110 = 20 is checked as F's stored width.
        m_uninvoiced.setColumnWidth(5, 2200);
    }

    GridModel& grid(TicketCategory category)
    {
        // The category's underlying value indexes this array, so its order must follow the enum's
        // values.
        GridModel* grids[] = {&m_uninvoiced, &m_invoiced, &m_supplementary};
        return *grids[std::size_t(category)];
    }

    MonthlyWorkbookInput input() const
    {
        MonthlyWorkbookInput in;
        // The pointers stay valid while the fixture lives. The columns are read from the grids at
        // call time, so the width set in the constructor is included.
        in.lists = {&m_lists[TicketCategory::Uninvoiced], &m_lists[TicketCategory::Invoiced],
                    &m_lists[TicketCategory::Supplementary]};
        in.columns = {report::gridColumns(m_uninvoiced), report::gridColumns(m_invoiced),
                      report::gridColumns(m_supplementary)};
        in.titles = {QStringLiteral("2020年04月未开票税额"), QStringLiteral("2020年04月已开票税额"),
                     QStringLiteral("2020年04月补开票税额")};
        in.departmentCaption = QStringLiteral("部门：财务部 商务中心");
        // Only the first sheet's date cell shows this date; the other two show today, 2020-05-06.
        in.lastFiledDate = QStringLiteral("2020-05-03");
        in.today = QDate(2020, 5, 6);
        return in;
    }
    QString path() const { return m_dir.filePath(QStringLiteral("monthly.xlsx")); }

    CategoryLists m_lists;
    GridModel m_uninvoiced;
    GridModel m_invoiced;
    GridModel m_supplementary;
    QTemporaryDir m_dir;
};

// Fonts (size 9) on rows 2..lastRow+1, borders on rows 4..lastRow, the fill on rows 4 and
// lastRow, all within columns 1..width and nowhere else.
void expectFrame(const ReadBackSheet& sheet, int lastRow, int width)
{
    // The loops go one row and one column past the frame, so any style spilling outside it fails.
    for (int row = 1; row <= lastRow + 2; ++row) {
        for (int column = 1; column <= width + 1; ++column) {
            SCOPED_TRACE(QStringLiteral("%1 %2%3").arg(sheet.name, columnLetters(column)).arg(row).toStdString());
            const QJsonObject cell = sheet.cell(row, column);
            const bool inside = column <= width;
            EXPECT_EQ(cell.value(QStringLiteral("border")).toString(),
                      inside && row >= 4 && row <= lastRow ? QStringLiteral("thin") : QString());
            EXPECT_EQ(cell.value(QStringLiteral("fill")).toString(),
                      inside && (row == 4 || row == lastRow) ? kFill : QString());
            // Merge tails skip only the font checks; border and fill are still required to be
            // absent or present there.
            if (sheet.isMergeTail(row, column))
                continue;
            const bool fontRow = inside && row <= lastRow + 1;
            EXPECT_EQ(cell.value(QStringLiteral("font")).toString(), fontRow ? QStringLiteral("微软雅黑") : QString());
            EXPECT_EQ(cell.value(QStringLiteral("b")).toBool(), fontRow && row == 1);
            // The title row is size 11 and bold; the other styled rows are size 9, and unstyled
            // cells read 0.
            EXPECT_EQ(cell.value(QStringLiteral("sz")).toDouble(), !fontRow ? 0.0 : row == 1 ? 11.0 : 9.0);
        }
    }
}

TEST_F(MonthlyWorkbookTest, ThreeSheetsWithTheirLayout)
{
    std::vector<std::pair<int, int>> progress;
    const Message message =
        writeMonthlyWorkbook(input(), path(), [&](int value, int maximum) { progress.emplace_back(value, maximum); });
    EXPECT_EQ(message, systemMessage(QStringLiteral("报税月报导出成功!")));
    // The whole callback sequence is compared, order and maximums included.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 1}, {0, 3}, {1, 3}, {2, 3}}));

    const ReadBackWorkbook book = readWorkbook(path());
    ASSERT_EQ(book.sheetNames(),
              (QStringList{QStringLiteral("本月未开票"), QStringLiteral("本月已开票"), QStringLiteral("本月补开票")}));

    const ReadBackSheet& uninvoiced = book.sheets[0];
    EXPECT_EQ(uninvoiced.merged,
              (QStringList{QStringLiteral("A1:K1"), QStringLiteral("A3:C3"), QStringLiteral("I3:K3")}));
    expectCells(uninvoiced, {
        {"A1", "s", QStringLiteral("2020年04月未开票税额"), "General", "center"},
        {"A3", "s", QStringLiteral(" 部门：财务部 商务中心"), "General", ""},
        {"I3", "s", QStringLiteral(" 报表日期: 2020-05-03 "), "General", "right"},
        {"A4", "s", QStringLiteral("序 "), "General", "center"},
        {"K4", "s", QStringLiteral("收入    "), "General", "center"},
        {"A5", "n", 1.0, "General", ""},
        {"B5", "s", QStringLiteral("00123"), "General", ""},
        {"D5", "s", QStringLiteral("2020-04-01"), "General", ""},
        {"F5", "n", 12345.0, "General", ""},
        {"G5", "s", QStringLiteral("物业费"), "General", ""},
        {"H5", "n", 106.0, "#0.00", "right"},
        {"I5", "n", 0.06, "#0.00", "right"},
        {"D6", "-", QVariant(), "General", ""},
        {"H6", "n", 0.0, "#0.00", "right"},
        {"I6", "-", QVariant(), "#0.00", "right"},
        {"A7", "-", QVariant(), "General", ""},
        {"B7", "s", QStringLiteral("合计"), "General", ""},
        {"H7", "n", 106.0, "#0.00", "right"},
        {"K7", "n", 100.0, "#0.00", "right"},
    });
    expectFrame(uninvoiced, 7, 11);
    // Grid widths are divided by 110 before storage, so F's 2200 becomes 20. The loop below
    // applies the same rule to every column.
    EXPECT_DOUBLE_EQ(uninvoiced.width(6), storedColumnWidth(20.0));
    for (int column = 1; column <= 11; ++column)
        EXPECT_DOUBLE_EQ(uninvoiced.width(column), storedColumnWidth(m_uninvoiced.columnWidth(column - 1) / 110.0));
    // A column past the last grid column has no stored width.
    EXPECT_EQ(uninvoiced.width(12), 0.0);

    // An empty category: the totals fill falls on the header row, the borders cover it alone.
    const ReadBackSheet& invoiced = book.sheets[1];
    expectCells(invoiced, {
        {"A1", "s", QStringLiteral("2020年04月已开票税额"), "General", "center"},
        {"L3", "s", QStringLiteral(" 报表日期: 2020-05-06 "), "General", "right"},
        {"H4", "s", QStringLiteral("换票日期  "), "General", "center"},
    });
    // With no rows, lastRow is the header row 4, which takes both the borders and the fill. Row 5
    // still carries the font, so maxRow is 5.
    expectFrame(invoiced, 4, 14);
    EXPECT_EQ(invoiced.maxRow, 5);

    const ReadBackSheet& supplementary = book.sheets[2];
    EXPECT_EQ(supplementary.merged,
              (QStringList{QStringLiteral("A1:N1"), QStringLiteral("A3:C3"), QStringLiteral("L3:N3")}));
    expectCells(supplementary, {
        {"L3", "s", QStringLiteral(" 报表日期: 2020-05-06 "), "General", "right"},
        {"H5", "s", QStringLiteral("2020-04-09"), "General", ""},
        {"I5", "s", QStringLiteral("00201"), "General", ""},
        {"J5", "s", QStringLiteral("0000301"), "General", ""},
        {"K5", "n", 53.0, "#0.00", "right"},
        {"B6", "s", QStringLiteral("合计"), "General", ""},
        {"M6", "n", 3.0, "#0.00", "right"},
    });
    expectFrame(supplementary, 6, 14);
}

TEST_F(MonthlyWorkbookTest, EverySheetPrintsAsAReportAnEmptyOneToo)
{
    writeMonthlyWorkbook(input(), path());
    const ReadBackWorkbook book = readWorkbook(path());
    ASSERT_EQ(book.sheets.size(), 3);
    for (const ReadBackSheet& sheet : book.sheets)
        expectReportPrinting(sheet);
}

TEST_F(MonthlyWorkbookTest, AFailureIsReportedWithItsNumberAndLeavesNoFile)
{
    QFile existing(path());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier export");
    existing.close();
    // The disk fills up while the workbook is written.
    try {
        // Writes beyond 1024 bytes fail while this object is alive, and the scope ends before the
        // file checks below.
        const FileSizeLimit full(1024);
        writeMonthlyWorkbook(input(), path());
        FAIL() << "no error";
    } catch (const WorkbookError& error) {
        const Message message = monthlyFailureMessage(error);
        EXPECT_EQ(message.title, QStringLiteral("系统提示"));
        // The message must open with the error's own code, which must be nonzero.
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("错误码: %1 错误描述: ").arg(error.code()))) << message.text.toStdString();
        EXPECT_NE(error.code(), 0);
    }
    // Hidden files are listed too, so a leftover temporary file would show. Only the earlier
    // workbook may remain, with its bytes unchanged.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("monthly.xlsx")});
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("earlier export"));
}

TEST_F(MonthlyWorkbookTest, TheFilingDateIsShownAsADay)
{
    MonthlyWorkbookInput in = input();
    // A full timestamp must be cut to its day, 2020-05-03, in the date cell I3.
    in.lastFiledDate = QStringLiteral("2020-05-03 14:22:01");
    writeMonthlyWorkbook(in, path());
    EXPECT_EQ(readWorkbook(path()).sheets[0].cell(3, 9).value(QStringLiteral("v")).toString(),
              QStringLiteral(" 报表日期: 2020-05-03 "));
}

} // namespace
