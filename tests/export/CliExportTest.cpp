// quorant-cli export on a small fixture database: the category workbook of the pending
// statistics, the monthly workbook of the filed receipts, and the errors.
#include "db/Schema.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/ReceiptFixture.h"
#include "support/RunCli.h"
#include "support/Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points XDG_CONFIG_HOME at a path that does not exist, so each run is kept away from the real
// configuration folder.
const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};
// Its width drives the payer column width checked in CategoryWorkbookOfThePendingStatistics.
const QString kLongPayer = QStringLiteral("某某物业管理有限公司第一分公司");   // 15 wide characters

// Department 100 "财务部" (stored with a CR LF) in April 2020: two pending uninvoiced receipts,
// one uninvoiced receipt filed on 2020-05-03.
class CliExportTest : public ::testing::Test {
protected:
    // The CR LF inside department 100's name must not reach the captions: the expected A3 values
    // read "财务部". Department 200 gets no receipts and serves the nothing-to-export case.
    CliExportTest() : m_receipts(m_db)
    {
        m_db.insert(schema::dept::table, {{schema::dept::code, "100"}, {schema::dept::name, "财务\r\n部"}});
        m_db.insert(schema::dept::table, {{schema::dept::code, "200"}, {schema::dept::name, "空部门"}});
        m_receipts.chooseType("T1", "收据");
        // Only the first receipt carries the long payer, so it alone sets column F's width.
        m_receipts.addReceipt({.number = "0000001", .issued = "2020-04-03", .paid = "2020-04-03", .payer = kLongPayer});
        m_receipts.addReceipt({.number = "0000002", .issued = "2020-04-09", .paid = "2020-04-10"});
        // Filed in period 202004, this receipt appears in the --filed monthly export but not among
        // the pending receipts of the category export.
        m_receipts.addReceipt({.number = "0000003", .issued = "2020-04-20", .paid = "2020-04-20",
                               .filedOn = "2020-05-03 09:30:00", .filedPeriod = "202004"});
    }

    CliResult cli(const QStringList& arguments)
    {
        // Every run goes to the export subcommand against the fixture database.
        return runCli(QStringList{"--sqlite", m_db.path(), "export"} + arguments, {}, kNoStore);
    }
    QString out(const QString& name) const { return m_dir.filePath(name); }

    FixtureDb m_db;
    ReceiptFixture m_receipts;
    QTemporaryDir m_dir;
};

TEST_F(CliExportTest, CategoryWorkbookOfThePendingStatistics)
{
    // 100 receipts fill the smallest page the command takes; the totals row opens page 2.
    for (int i = 3; i <= 100; ++i)
        m_receipts.addReceipt({.number = QStringLiteral("1%1").arg(i, 6, 10, QLatin1Char('0')), .issued = "2020-04-30",
                               .paid = "2020-04-30"});
    const CliResult result = cli({"--dept", "100", "--period", "202004", "--category", "uninvoiced", "--page-size", "100",
                                  "--date", "2020-05-06", "--out", out("未开票.xls")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, out("未开票.xlsx") + "\n");

    const ReadBackWorkbook book = readWorkbook(out("未开票.xlsx"));
    ASSERT_EQ(book.sheetNames(), (QStringList{"未开票 第1页", "未开票 第2页"}));
    // The first fixture receipt is row 5 of page 1, and row 6 is the second one, numbered 2.
    expectCells(book.sheets[0], {
        {"A1", "s", "2020年04月未开票税额 (第01页 共02页)", "General", "center"},
        {"A2", "s", " 报表日期：2020-05-06 ", "General", "left"},
        {"A3", "s", " 开票部门：财务部", "General", "left"},
        {"B5", "s", "B1", "General", ""},
        {"C5", "s", "0000001", "General", ""},
        {"D5", "d", "2020-04-03", "yyyy-mm-dd", "center"},
        {"H5", "n", 100.0, "#0.00", "right"},
        {"A6", "n", 2.0, "General", "center"},
    });
    // The totals row alone on page 2, numbered one above the page size.
    expectCells(book.sheets[1], {
        {"A1", "s", "2020年04月未开票税额 (第02页 共02页)", "General", "center"},
        {"A5", "n", 101.0, "General", "center"},
        {"B5", "s", "合计", "General", ""},
        {"H5", "n", 10000.0, "#0.00", "right"},
        {"J5", "n", 566.0, "#0.00", "right"},
    });
    // Page 2 holds nothing below the totals row.
    EXPECT_EQ(book.sheets[1].maxRow, 5);
    // Column widths from the grid's one text measure: the payer column fits the long name.
    const double payerTwips = 15 * 12 * 15 + 90;
    EXPECT_DOUBLE_EQ(book.sheets[0].width(6), storedColumnWidth(payerTwips / 110));
    // Both page sheets get the same column widths.
    EXPECT_DOUBLE_EQ(book.sheets[1].width(6), book.sheets[0].width(6));
}

TEST_F(CliExportTest, MonthlyWorkbookOfTheFiledReceipts)
{
    // An out name without an extension gets .xlsx appended.
    const CliResult result = cli({"--filed", "--dept", "100", "--period", "202004", "--date", "2020-05-06", "--out",
                                  out("月报")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, out("月报.xlsx") + "\n");

    const ReadBackWorkbook book = readWorkbook(out("月报.xlsx"));
    // One sheet per category, always in this order, even when a category has no rows.
    ASSERT_EQ(book.sheetNames(), (QStringList{"本月未开票", "本月已开票", "本月补开票"}));
    expectCells(book.sheets[0], {
        {"A1", "s", "2020年04月未开票税额", "General", "center"},
        {"A3", "s", " 部门：财务部", "General", ""},
        {"I3", "s", " 报表日期: 2020-05-03 ", "General", "right"},
        {"C5", "s", "0000003", "General", ""},
        {"D5", "s", "2020-04-20", "General", ""},
        {"H5", "n", 100.0, "#0.00", "right"},
        {"B6", "s", "合计", "General", ""},
    });
    // The empty invoiced sheet falls back to --date.
    expectCells(book.sheets[1], {{"L3", "s", " 报表日期: 2020-05-06 ", "General", "right"}});
    EXPECT_EQ(book.sheets[1].maxRow, 5);   // an empty category: header row and the empty font row
}

TEST_F(CliExportTest, NothingToExportWritesNothing)
{
    // Department 200 has no receipts, so both the category and the monthly export find nothing.
    for (const QStringList& arguments : {QStringList{"--category", "invoiced"}, QStringList{"--filed"}}) {
        const CliResult result =
            cli(QStringList{"--dept", "200", "--period", "202004", "--out", out("空")} + arguments);
        // Nothing to export still exits 0, says why on stderr and prints no path.
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
    }
    // Hidden files count too, so no temporary file may be left either.
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Arguments starting with "out:" name a file in the test's own folder.
const QStringList kApril = {"--dept", "100", "--period", "202004"};
// exitCode is 2 in the argument-error cases and 1 in the failures found while running; message may
// appear anywhere in stderr.
struct ErrorCase {
    std::string_view name;
    QStringList arguments;
    int exitCode;
    QString message;
};
// Each case breaks one rule: a missing option, a conflicting pair, a zero page size, an impossible
// date, an unknown department, or a folder that cannot be written or does not exist.
const ErrorCase kErrorCases[] = {
    {"no_out", kApril + QStringList{"--category", "invoiced"}, 2, "--out"},
    {"no_category", kApril + QStringList{"--out", "out:x"}, 2, "--category"},
    {"category_all", kApril + QStringList{"--category", "all", "--out", "out:x"}, 2, "--category"},
    {"filed_and_category", kApril + QStringList{"--filed", "--category", "invoiced", "--out", "out:x"}, 2, "--filed"},
    {"page_size_zero", kApril + QStringList{"--category", "invoiced", "--page-size", "0", "--out", "out:x"}, 2, "--page-size"},
    {"no_such_date", kApril + QStringList{"--category", "invoiced", "--date", "2020-13-01", "--out", "out:x"}, 2, "--date"},
    {"unknown_department", {"--dept", "999", "--period", "202004", "--category", "uninvoiced", "--out", "out:x"}, 1,
     "部门 999 不在部门树中"},
    {"unwritable_folder", kApril + QStringList{"--category", "uninvoiced", "--out", "/sys/x"}, 1, "导出失败："},
    {"missing_folder", kApril + QStringList{"--category", "uninvoiced", "--out", "out:missing/x"}, 1, "导出失败："},
    {"filed_to_an_unwritable_folder", kApril + QStringList{"--filed", "--out", "/sys/x"}, 1, "错误码: "},
};

class CliExportErrors : public CliExportTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CliExportErrors, Errors)
{
    const ErrorCase& c = GetParam();
    QStringList arguments;
    for (const QString& argument : c.arguments)
        arguments << (argument.startsWith("out:") ? out(argument.mid(4)) : argument);
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const CliResult result = cli(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.err.startsWith(c.message) || result.err.contains(c.message)) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    // AllEntries also counts folders, so the missing_folder case must not create "missing".
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliExportErrors, ::testing::ValuesIn(kErrorCases), CaseNamed());

} // namespace
