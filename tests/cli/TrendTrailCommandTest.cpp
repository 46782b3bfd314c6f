// quorant-cli trend and trail on the small demo: the trend's months are what stats and filed
// print, the PNG is the chart, and wrong input is told.
#include "demo/DemoDatabase.h"
#include "support/CaseName.h"
#include "support/DemoCopy.h"
#include "support/RunCli.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Passed as the whole environment of each run, it points XDG_CONFIG_HOME at a folder that doesn't
// exist. Any settings the CLI would look up there are therefore absent, and each result depends
// only on the arguments given.
const QStringList kNoStore = {QStringLiteral("XDG_CONFIG_HOME=/nonexistent-quorant-test")};

// The demo copy is made once per suite and shared by every test in it, so a test that changed the
// file would change what later tests see.
class TrendTrailCli : public ::testing::Test {
protected:
    // smallDemo is given 202410, the month every test here passes as --end or --period. Building
    // it once here, rather than in each test, keeps the suite from rebuilding the database for
    // every case.
    static void SetUpTestSuite() { s_copy = new DemoCopy(smallDemo(QStringLiteral("202410"))); }
    // Nulling the pointer after the delete matters because TrendTrailBadInput inherits these
    // statics. That suite runs SetUpTestSuite and TearDownTestSuite again on the same s_copy, so
    // it must never see a freed copy.
    static void TearDownTestSuite()
    {
        delete s_copy;
        s_copy = nullptr;
    }

    // The shared copy is always opened with --sqlite ahead of the given arguments, with no stdin
    // and kNoStore as the environment. The result carries the exit code, stdout and stderr.
    static CliResult cli(const QStringList& arguments)
    {
        return runCli(QStringList{QStringLiteral("--sqlite"), s_copy->path()} + arguments, {}, kNoStore);
    }

    // It records a failure if the exit code isn't 0 or stdout isn't JSON, but still returns what
    // parsed, which is an empty object on error. Later lookups then fail with their own messages
    // instead of stopping the test here.
    static QJsonObject json(const CliResult& result)
    {
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return document.object();
    }

    // It reads categories.<category>.total.税额 and formats it with two decimals, the form in which
    // trend prints its amounts. A null or absent total counts as 0, giving "0.00", and a 税额 of
    // 12.5 gives "12.50".
    static QString categoryTax(const QJsonObject& run, const QString& category)
    {
        const QJsonValue total = run[QStringLiteral("categories")].toObject()[category].toObject()[QStringLiteral("total")];
        return QString::number(total.isNull() ? 0.0 : total.toObject()[QStringLiteral("税额")].toDouble(), 'f', 2);
    }

    // The fixture owns this pointer: it is created in SetUpTestSuite, deleted in TearDownTestSuite
    // and null between suites.
    static DemoCopy* s_copy;
};
DemoCopy* TrendTrailCli::s_copy = nullptr;

} // namespace

// The filed months of the demo, the month after them (a deduction still pending) and the busy
// last month: each part is what stats and filed print for that month.
TEST_F(TrendTrailCli, TrendMonthsAreWhatStatsAndFiledPrint)
{
    // Twenty-four months ending at 202410 reach back to 202211, so all five periods picked below
    // fall inside the array.
    const QJsonObject trend = json(cli({"trend", "--dept", demo::hotDept, "--end", "202410", "--months", "24"}));
    EXPECT_EQ(trend["dept"].toString(), demo::hotDept);
    EXPECT_EQ(trend["name"].toString(), demo::hotDeptName);
    const QJsonArray months = trend["months"].toArray();
    ASSERT_EQ(months.size(), 24);
    int compared = 0;
    for (const QJsonValue& value : months) {
        const QJsonObject month = value.toObject();
        const QString period = month["period"].toString();
        // Any other month is skipped, which keeps the run to two extra CLI calls per chosen month.
        // compared then counts how many of the five periods were found.
        if (!QStringList{"202308", "202309", "202310", "202311", "202410"}.contains(period))
            continue;
        const QJsonObject stats = json(cli({"stats", "--dept", demo::hotDept, "--period", period}));
        const QJsonObject filed = json(cli({"filed", "--dept", demo::hotDept, "--period", period}));
        // For each category, pending must equal the tax stats gives and filed the tax filed gives,
        // both compared as two-decimal strings because trend prints text, not numbers.
        for (const QString category : {"uninvoiced", "invoiced", "supplementary"}) {
            EXPECT_EQ(month["pending"].toObject()[category].toString(), categoryTax(stats, category)) << period.toStdString();
            EXPECT_EQ(month["filed"].toObject()[category].toString(), categoryTax(filed, category)) << period.toStdString();
        }
        // The month's pending due and deduction come from stats' summary, where the deduction's
        // key is ReportTaxDeduction. Both are formatted with two decimals to match trend's
        // strings.
        const QJsonObject summary = stats["summary"].toObject();
        EXPECT_EQ(month["pending"].toObject()["due"].toString(), QString::number(summary["due"].toDouble(), 'f', 2))
            << period.toStdString();
        EXPECT_EQ(month["pending"].toObject()["deduction"].toString(),
                  QString::number(summary["ReportTaxDeduction"].toDouble(), 'f', 2))
            << period.toStdString();
        ++compared;
    }
    // Five means each chosen period appeared exactly once among the 24 months. Fewer means one
    // fell outside the window or was missing from the array.
    EXPECT_EQ(compared, 5);
}

// The image is the chart at its size: many colours, the filed 未开票 blue and the due line's red.
TEST_F(TrendTrailCli, TheImageIsTheChart)
{
    // The folder, and the PNG written into it, are removed when folder goes out of scope at the
    // end of the test.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("趋势.png"));
    const CliResult result = cli({"trend", "--dept", demo::hotDept, "--end", "202410", "--months", "24", "--format", "png",
                                  "--out", path});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // On success stdout must name the file it wrote.
    EXPECT_TRUE(result.out.contains(path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 720));
    QSet<QRgb> colours;
    bool filedBlue = false;
    bool dueRed = false;
    // Every pixel is read, and the alpha byte is masked off so that colours compare as plain
    // 0xRRGGBB values.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            colours.insert(pixel);
            filedBlue = filedBlue || pixel == 0x4472C4;
            dueRed = dueRed || pixel == 0xC00000;
        }
    }
    // More than 20 distinct colours rules out a blank or flat image. Each of the two exact colours
    // must appear on at least one pixel.
    EXPECT_GT(colours.size(), 20);
    EXPECT_TRUE(filedBlue);
    EXPECT_TRUE(dueRed);
}

// A department without receipts: zero months, a note on stderr, and the image still has its axes.
TEST_F(TrendTrailCli, ADepartmentWithoutReceiptsGivesEmptyMonthsAndAnEmptyChart)
{
    // The run still exits 0 and prints JSON. Every month's due must be "0.00", and stderr must
    // carry the notice that there are no receipts to report.
    const CliResult result = cli({"trend", "--dept", "10", "--end", "202410", "--months", "6"});
    const QJsonObject trend = json(result);
    EXPECT_TRUE(result.err.contains(QStringLiteral("没有要报税的票据"))) << result.err.toStdString();
    for (const QJsonValue& month : trend["months"].toArray())
        EXPECT_EQ(month.toObject()["due"].toString(), QStringLiteral("0.00"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("empty.png"));
    // This run omits --months, so the chart covers the program's default number of months. It must
    // still exit 0 and write a readable image.
    ASSERT_EQ(cli({"trend", "--dept", "10", "--end", "202410", "--format", "png", "--out", path}).exitCode, 0);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    QSet<QRgb> colours;
    // Stepping by three in both directions cuts the reads ninefold. Unlike TheImageIsTheChart,
    // full pixel values including alpha are collected here.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3);   // axes, labels and title on the background
}

// With --subtree, the JSON lists the department codes under the node, starting with node 22 itself
// and including demo::hotDept. The table form must print a row for 202410, recognised by its
// "202410|" start.
TEST_F(TrendTrailCli, ASubtreeCountsTheDepartmentsUnderTheNode)
{
    const QJsonObject trend = json(cli({"trend", "--dept", "22", "--subtree", "--end", "202410", "--format", "json"}));
    QStringList codes;
    for (const QJsonValue& code : trend["departments"].toArray())
        codes << code.toString();
    EXPECT_EQ(codes.first(), QStringLiteral("22"));
    EXPECT_TRUE(codes.contains(demo::hotDept));
    const CliResult table = cli({"trend", "--dept", "22", "--subtree", "--end", "202410", "--format", "table"});
    ASSERT_EQ(table.exitCode, 0) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains(QStringLiteral("202410|"))) << table.out.toStdString();
}

// The trail of a replacement receipt of the demo reaches the receipt it replaced.
TEST_F(TrendTrailCli, TrailOfAReplacementReachesTheReplacedReceipt)
{
    // The receipt is found straight from the database: the lowest ID whose 被换票票据编号 is set, or the
    // ASSERT stops the test. finish() then releases the query, so none is left open on the file
    // while the CLI runs.
    const std::unique_ptr<Database> db = s_copy->open();
    Rows rows = db->select(SqlText(QStringLiteral(
        "Select ID, 被换票票据编号 From 票据 Where 被换票票据编号 Is Not Null Order By ID")));
    ASSERT_TRUE(rows.next());
    const QString id = rows.text(QStringLiteral("ID"));
    const QString replaced = rows.text(QStringLiteral("被换票票据编号"));
    rows.finish();
    // The trail echoes the receipt ID, compared as text with the one queried. Its entries' 票据编号
    // values must include the replaced receipt, and the table form must show the starting entry
    // "#1 起点".
    const QJsonObject trail = json(cli({"trail", "--receipt", id}));
    EXPECT_EQ(QString::number(trail["receipt"].toInteger()), id);
    QStringList numbers;
    for (const QJsonValue& entry : trail["entries"].toArray())
        numbers << entry.toObject()["receipt"].toObject()["票据编号"].toString();
    EXPECT_TRUE(numbers.contains(replaced)) << numbers.join(' ').toStdString();
    const CliResult table = cli({"trail", "--receipt", id, "--format", "table"});
    ASSERT_EQ(table.exitCode, 0);
    EXPECT_TRUE(table.out.contains(QStringLiteral("#1 起点"))) << table.out.toStdString();
}

namespace {

// Each case holds an argument list, the exit code expected and a text that stderr must contain.
struct BadInputCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    QString message;
};

// In these cases exit code 2 goes with options that are malformed, missing or out of range. Exit
// code 1 goes with well-formed values that aren't found, such as a department outside the tree or
// a receipt ID that doesn't exist.
const BadInputCase kBadInputCases[] = {
    {"department_not_in_the_tree", {"trend", "--dept", "999"}, 1, "部门 999 不在部门树中"},
    {"unknown_format", {"trend", "--dept", "220001", "--format", "xml"}, 2, "--format 只能是 json|table|png"},
    {"image_without_a_file", {"trend", "--dept", "220001", "--format", "png"}, 2, "--format png 需要 --out FILE"},
    {"pos_department_without_a_group", {"trend", "--dept", "210002"}, 2, "部门 210002 需要 --group"},
    {"pos_department_under_a_node_without_a_group", {"trend", "--dept", "21", "--subtree"}, 2, "部门 210002 需要 --group"},
    {"month_out_of_the_lists", {"trend", "--dept", "220001", "--end", "209912"}, 2, "--end 需要 YYYYMM"},
    {"too_many_months", {"trend", "--dept", "220001", "--months", "121"}, 2, "--months 需要 1 到 120"},
    {"trail_without_a_receipt", {"trail"}, 2, "缺少选项 --receipt"},
    {"trail_of_a_word", {"trail", "--receipt", "abc"}, 2, "--receipt 需要票据 ID（整数）: abc"},
    {"trail_of_a_receipt_that_does_not_exist", {"trail", "--receipt", "987654321"}, 1, "票据 ID 987654321 不存在"},
};

// Deriving from TrendTrailCli gives these cases the cli helper and the same static copy, which the
// inherited SetUpTestSuite builds again for this suite.
class TrendTrailBadInput : public TrendTrailCli, public ::testing::WithParamInterface<BadInputCase> {};

} // namespace

// Every refused input must leave stdout empty, so no partial JSON or table reaches a pipe, and the
// reason must be on stderr.
TEST_P(TrendTrailBadInput, IsToldInOneLine)
{
    const BadInputCase& c = GetParam();
    const CliResult result = cli(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrendTrailBadInput, ::testing::ValuesIn(kBadInputCases), CaseNamed());
