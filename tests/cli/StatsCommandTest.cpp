// quorant-cli stats, filed and sql: the command-line contract, on the demo database and on
// small fixture databases.
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/RunCli.h"

#include "demo/DemoDatabase.h"
#include "db/Money.h"
#include "db/Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These are the keys of the categories object that checkTotals walks, and the order of this list
// is the order it checks them in.
const QStringList kCategories = {"uninvoiced", "invoiced", "supplementary"};
// These amount fields are summed per category and compared with the category's total row.
const QStringList kAmounts = {"金额", "税额", "收入"};

// No settings store of the machine's: a connection must come from the options.
const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};

// Going through QVariant into Money makes sums and comparisons use Money arithmetic instead of
// floating-point doubles.
Money money(const QJsonValue& value)
{
    return Money::fromVariant(value.toVariant());
}

// The output must be exactly one JSON document on a single line ending in a newline, so there is
// exactly one '\n'. EXPECT rather than ASSERT is used, so a parse failure is reported and an empty
// object is returned.
QJsonObject parseObject(const CliResult& result)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(result.out.endsWith('\n'));
    EXPECT_EQ(result.out.count('\n'), 1);
    return document.object();
}

// Every category's total equals the sums of its rows; returns the number of rows.
int checkTotals(const QJsonObject& categories)
{
    // The returned count adds the rows of all three categories, so callers can require that
    // something was listed at all.
    int rows = 0;
    for (const QString& key : kCategories) {
        const QJsonObject category = categories[key].toObject();
        const QJsonArray list = category["rows"].toArray();
        rows += int(list.size());
        // A category without rows must carry a null total rather than zeros.
        if (list.isEmpty()) {
            EXPECT_TRUE(category["total"].isNull()) << key.toStdString();
            continue;
        }
        for (const QString& field : kAmounts) {
            Money sum;
            for (const QJsonValue& row : list)
                sum += money(row.toObject()[field]);
            EXPECT_EQ(sum, money(category["total"].toObject()[field])) << key.toStdString() << field.toStdString();
        }
        // 序 must number the rows 1, 2, 3 and so on in the order they appear.
        for (qsizetype i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].toObject()["序"].toInt(), i + 1);
    }
    return rows;
}

// One demo database of 6000 receipts ending 202403 is built once for the whole suite and shared by
// its parameterised subclass. The static pointers are created in SetUpTestSuite and deleted in
// TearDownTestSuite, so the temporary folder is removed after the last test.
class DemoStats : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        path = new QString(dir->filePath("demo.sqlite"));
        DemoOptions options;
        options.receipts = 6000;
        options.endMonth = "202403";
        createDemoDatabase(*path, options);
    }
    static void TearDownTestSuite()
    {
        delete path;
        delete dir;
    }
    // --sqlite prefixes every command. kNoStore makes sure no settings from the machine supply
    // another connection.
    static CliResult cli(const QStringList& arguments) { return runCli(QStringList{"--sqlite", *path} + arguments, {}, kNoStore); }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString* path = nullptr;
};

} // namespace

TEST_F(DemoStats, PendingJsonParsesAndItsTotalsAreTheSumsOfItsRows)
{
    const CliResult result = cli({"stats", "--dept", demo::hotDept, "--period", "202403"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = parseObject(result);
    EXPECT_EQ(object["dept"].toString(), demo::hotDept);
    EXPECT_EQ(object["period"].toString(), "202403");
    EXPECT_EQ(object["mode"].toString(), "pending");
    const QJsonObject categories = object["categories"].toObject();
    EXPECT_GT(checkTotals(categories), 0);

    // In pending mode the summary follows due = ReportTaxTotal − ReportTaxDeduction. For example,
    // an uninvoiced tax total of 1,000.00 with listed deduction receipts of 120.00 gives a due of
    // 880.00.
    const QJsonObject summary = object["summary"].toObject();
    const Money total = money(categories["uninvoiced"].toObject()["total"].toObject()["税额"]);
    // The deduction is the tax of the receipts it lists (补开票's rows deduct nothing by themselves).
    Money deduction;
    for (const QJsonValue& receipt : summary["deduction_receipts"].toArray())
        deduction += money(receipt.toObject()["税额"]);
    EXPECT_FALSE(summary["deduction_taken_earlier"].toBool());
    EXPECT_EQ(money(summary["ReportTaxTotal"]), total);
    EXPECT_EQ(money(summary["ReportTaxDeduction"]), deduction);
    EXPECT_EQ(money(summary["due"]), total - deduction);

    // amounts are numbers with exactly two decimals, never null in pending mode
    EXPECT_FALSE(result.out.contains(QRegularExpression("\"(金额|税率|税额|收入|ReportTaxTotal|due)\":(null|-?\\d+(\\.\\d?|\\.\\d{3,})?[,}])")));
    EXPECT_TRUE(result.out.contains(QRegularExpression("\"税率\":0\\.\\d\\d[,}]")));
    // Only invoiced rows carry the exchange fields, and ReceiptId must be emitted as a JSON number
    // rather than a string.
    const QJsonObject invoiced = categories["invoiced"].toObject()["rows"].toArray().first().toObject();
    EXPECT_TRUE(invoiced.contains("内换日期") && invoiced.contains("对应调换票据入库单") && invoiced.contains("内换票据编号"));
    const QJsonObject uninvoiced = categories["uninvoiced"].toObject()["rows"].toArray().first().toObject();
    EXPECT_FALSE(uninvoiced.contains("内换日期"));
    EXPECT_TRUE(uninvoiced["ReceiptId"].isDouble());
}

// Filed mode reports what was already stamped, so its document has no summary object.
TEST_F(DemoStats, FiledJsonOfAFiledMonth)
{
    const CliResult result = cli({"filed", "--dept", demo::hotDept, "--period", "202303"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = parseObject(result);
    EXPECT_EQ(object["mode"].toString(), "filed");
    EXPECT_FALSE(object.contains("summary"));
    EXPECT_GT(checkTotals(object["categories"].toObject()), 0);
}

// Ostrel广场 is accepted here in pending mode for 202403. The refused cases below show that filed
// mode, including sql --mode filed, rejects it for the same period.
TEST_F(DemoStats, Department210002RunsWithAGroupOfItsWindow)
{
    const CliResult stats = cli({"stats", "--dept", demo::posDept, "--period", "202403", "--group", "Ostrel广场"});
    ASSERT_EQ(stats.exitCode, 0) << stats.err.toStdString();
    checkTotals(parseObject(stats)["categories"].toObject());
}

namespace {

struct RefusedGroupCase {
    const char* name;
    QStringList arguments;
};

const RefusedGroupCase kRefusedGroupCases[] = {
    {"no group", {"stats", "--dept", demo::posDept, "--period", "202403"}},
    {"an unknown group", {"stats", "--dept", demo::posDept, "--period", "202403", "--group", "没有的分组"}},
    {"a group of the other window", {"filed", "--dept", demo::posDept, "--period", "202403", "--group", "Ostrel广场"}},
    {"sql in filed mode with a group of the other window",
     {"sql", "--dept", demo::posDept, "--period", "202403", "--group", "Ostrel广场", "--mode", "filed"}},
};

class DemoStatsRefusedGroup : public DemoStats, public ::testing::WithParamInterface<RefusedGroupCase> {};

} // namespace

// Each refusal is a usage error, exit 2, with nothing on stderr but the message once surrounding
// whitespace is trimmed.
TEST_P(DemoStatsRefusedGroup, Department210002NeedsAGroupOfItsWindow)
{
    const RefusedGroupCase& c = GetParam();
    const CliResult result = cli(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(result.err.trimmed(), "请选择POS机分组名称！");
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoStatsRefusedGroup, ::testing::ValuesIn(kRefusedGroupCases), CaseNamed());

// The table repeats the JSON summary's figures with thousands grouping. due is required to be at
// least 1000 so that the grouped string really contains a separator to compare.
TEST_F(DemoStats, TableFormatShowsTheTotals)
{
    const CliResult result = cli({"stats", "--dept", demo::hotDept, "--period", "202403", "--format", "table"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("== 未开票"));
    EXPECT_TRUE(result.out.contains("合计"));
    EXPECT_TRUE(result.out.contains("本月应报税额"));
    // The figures of the JSON document, thousands separated.
    const CliResult json = cli({"stats", "--dept", demo::hotDept, "--period", "202403"});
    const QJsonObject summary = QJsonDocument::fromJson(json.out.toUtf8()).object().value("summary").toObject();
    const auto grouped = [&summary](const char* key) {
        return Money::read(summary.value(QString::fromLatin1(key)).toVariant()).value().toGroupedString();
    };
    ASSERT_GE(summary.value("due").toDouble(), 1000.0) << "a figure with thousands";
    EXPECT_TRUE(result.out.contains(QStringLiteral("本月未开票税额 %1  本月换票(本月前已报税)税额 %2  本月应报税额 %3")
                                        .arg(grouped("ReportTaxTotal"), grouped("ReportTaxDeduction"), grouped("due"))))
        << result.out.right(200).toStdString();
}

namespace {

// The same code and name go into both the filing-type and receipt-type tables. The tests that need
// receipt types call this helper; the tests that expect no types configured leave it out.
void addReceiptType(FixtureDb& fx, const QString& code, const QString& name)
{
    using namespace schema;
    fx.insert(filingType::table, {{filingType::code, code}, {filingType::name, name}});
    fx.insert(receiptType::table, {{receiptType::code, code}, {receiptType::name, name}});
}

// The departments these tests name, in the department tree.
void addDepartments(FixtureDb& fx)
{
    using namespace schema;
    fx.insert(dept::table, {{dept::code, "100001"}, {dept::name, "财务部"}});
    fx.insert(dept::table, {{dept::code, "210002"}, {dept::name, "Brenmoor管理处"}});
}

CliResult cliOn(FixtureDb& fx, const QStringList& arguments)
{
    return runCli(QStringList{"--sqlite", fx.path()} + arguments, {}, kNoStore);
}

// exitCode 2 marks a usage error and 1 a setup or database error. message only has to be contained
// in stderr.
struct UsageCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    QString message;
};

// The fixture has no receipt types, so every case that must get past the type check passes --type.
// 停车场 has no devices there, only 商务中心 has A1, so naming it must fail, naming the group, before any
// statement is built.
const UsageCase kUsageCases[] = {
    {"period before the first year", {"stats", "--dept", "100001", "--period", "199512"}, 2, "--period"},
    {"period after the last year", {"stats", "--dept", "100001", "--period", "208001"}, 2, "--period"},
    {"month zero", {"stats", "--dept", "100001", "--period", "202400"}, 2, "--period"},
    {"five digit period", {"stats", "--dept", "100001", "--period", "20240"}, 2, "--period"},
    {"empty type", {"stats", "--dept", "100001", "--period", "202403", "--type", ""}, 2, "请设置报税票据类型！"},
    {"unknown format", {"stats", "--dept", "100001", "--period", "202403", "--format", "csv"}, 2, "--format"},
    {"no department", {"stats", "--period", "202403"}, 2, "--dept"},
    {"no receipt type configured", {"stats", "--dept", "100001", "--period", "202403"}, 1, "请先设置报税票据类型!"},
    // a group without devices never sends an empty IN list
    {"stats with a group without devices",
     {"stats", "--dept", "210002", "--period", "202403", "--type", "收据", "--group", "停车场"}, 1, "停车场"},
    {"sql with a group without devices",
     {"sql", "--dept", "210002", "--period", "202403", "--type", "收据", "--group", "停车场"}, 1, "停车场"},
    // a department outside the tree, whenever there is a database to ask
    {"stats for a department outside the tree", {"stats", "--dept", "999", "--period", "202403", "--type", "收据"}, 1,
     "部门 999 不在部门树中"},
    {"sql for a department outside the tree", {"sql", "--dept", "999", "--period", "202403", "--type", "收据"}, 1,
     "部门 999 不在部门树中"},
};

// The constructor runs for each test, so every case gets a fresh FixtureDb with both departments
// and one POS group, and no receipt types.
class StatsCommandUsage : public ::testing::TestWithParam<UsageCase> {
protected:
    StatsCommandUsage()
    {
        using namespace schema;
        addDepartments(fx);
        fx.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, "商务中心"}, {posGroup::serial, "A1"}});
    }
    FixtureDb fx;
};

} // namespace

TEST_P(StatsCommandUsage, AndSetupErrors)
{
    const UsageCase& c = GetParam();
    const CliResult result = cliOn(fx, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    // Usage and setup errors leave stdout empty, so a script never reads partial output.
    EXPECT_TRUE(result.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, StatsCommandUsage, ::testing::ValuesIn(kUsageCases), CaseNamed());

TEST(StatsCommand, ADatabaseErrorExitsWithItsText)
{
    FixtureDb fx;
    addDepartments(fx);
    addReceiptType(fx, "01", "收据");
    // With 票据入库单 dropped, both modes exit 1 and pass SQLite's own error text through to stderr.
    fx.exec("DROP TABLE 票据入库单");
    for (const QString& command : {"stats", "filed"}) {
        const CliResult result = cliOn(fx, {command, "--dept", "100001", "--period", "202403"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("no such table: 票据入库单")) << result.err.toStdString();
    }
}

// Apostrophes in a type name, a device serial and a receipt number must be quoted in the
// statements. The final counts show both tables still hold their single row afterwards.
TEST(StatsCommand, QuotesInNamesAlterNothing)
{
    FixtureDb fx;
    addDepartments(fx);
    using namespace schema;
    addReceiptType(fx, "01", "甲'乙");
    fx.insert(batch::table, {{batch::batchNo, "B1"}, {batch::receiptType, "01"}});
    fx.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, "停车场"}, {posGroup::serial, "P'1"}});
    const QVariantMap receipt = {{receipt::dept, "210002"}, {receipt::batchNo, "B1"}, {receipt::receiptNo, "N'1"},
                                 {receipt::issuedOn, "2024-03-05"}, {receipt::deviceSerial, "P'1"}};
    fx.insert(receipt::table, receipt);
    fx.insert(billingLine::table, {{billingLine::batchNo, "B1"}, {billingLine::receiptNo, "N'1"},
                                   {billingLine::item, "物业费"}, {billingLine::amount, 12.5},
                                   {billingLine::rate, 0.0}, {billingLine::tax, 0.0}});
    fx.insert(billingLine::table, {{billingLine::batchNo, "B1"}, {billingLine::receiptNo, "N'1"},
                                   {billingLine::item, "水费"}, {billingLine::amount, 12.5},
                                   {billingLine::rate, 0.06}, {billingLine::tax, 0.0}});
    const CliResult result = cliOn(fx, {"stats", "--dept", "210002", "--period", "202403", "--group", "停车场"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("\"票据编号\":\"N'1\""));
    EXPECT_TRUE(result.out.contains("\"金额\":12.50,\"税率\":0.06,\"税额\":0.00,\"收入\":12.50"));
    EXPECT_EQ(fx.count(receipt::table), 1);
    EXPECT_EQ(fx.count(filingType::table), 1);
}

// No --sqlite and no fixture here. The run still succeeds because the types are given and the
// department is not 210002, so nothing has to be read.
TEST(SqlCommand, PrintsTheRunsStatementsInOrder)
{
    // Types given and not department 210002: no connection at all.
    const CliResult pending = runCli({"sql", "--dept", "100001", "--period", "202403", "--type", "乙, 丙", "--type", "甲'乙"},
                                     {}, kNoStore);
    ASSERT_EQ(pending.exitCode, 0) << pending.err.toStdString();
    const QStringList lines = pending.out.split('\n', Qt::SkipEmptyParts);
    QStringList labels;
    for (const QString& line : lines)
        labels << line.section('\t', 0, 0);
    // Pending mode prints six statements in this order, each line being a label, a tab, then the
    // statement.
    EXPECT_EQ(labels, QStringList({"U", "IM", "IR", "SM", "SR", "D"}));
    EXPECT_TRUE(lines[0].section('\t', 1).startsWith("Select 票据.ID, 开票部门编号,"));
    // '乙, 丙' stays one type despite its comma, and the apostrophe in 甲'乙 is doubled inside the
    // literal.
    EXPECT_TRUE(lines[0].contains(" And 票据类型 In ('乙, 丙','甲''乙') Order by 开票日期, 票据.入库单编号, 票据.票据编号"));
    EXPECT_TRUE(lines[0].contains("Convert(Char(6),开票日期,112) = '202403'"));

    const CliResult filed = runCli({"sql", "--dept", "100001", "--period", "202403", "--type", "收据", "--mode", "filed",
                                    "--dialect", "sqlite"},
                                   {}, kNoStore);
    ASSERT_EQ(filed.exitCode, 0) << filed.err.toStdString();
    labels.clear();
    for (const QString& line : filed.out.split('\n', Qt::SkipEmptyParts))
        labels << line.section('\t', 0, 0);
    EXPECT_EQ(labels, QStringList({"FU", "FIM", "FIR", "FSM", "FSR", "D"}));
    // With --dialect sqlite the period test uses substr on 开票日期, and no Convert from the default
    // dialect is left in the output.
    EXPECT_TRUE(filed.out.contains("substr(开票日期,1,4) || substr(开票日期,6,2) End) = '202403'"));
    EXPECT_FALSE(filed.out.contains("Convert("));
}

TEST(SqlCommand, ReadsDefaultTypesAndTheGroupsDevices)
{
    FixtureDb fx;
    addDepartments(fx);
    using namespace schema;
    addReceiptType(fx, "02", "收据");
    addReceiptType(fx, "01", "增值税发票");
    fx.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, "制证中心"}, {posGroup::serial, "ZZ01"}});
    fx.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, "制证中心"}, {posGroup::serial, "空"}});
    // No --type is given, so the types are read from the database. The IN lists come out as 增值税发票
    // before 收据 and 空 before ZZ01, which is not the order the rows were inserted.
    const CliResult result = cliOn(fx, {"sql", "--dept", "210002", "--period", "202403", "--group", "制证中心"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.count(" And 票据类型 In ('增值税发票','收据') And (收款设备编号 in ('空','ZZ01') Or 收款设备编号 Is Null)"), 7)
        << "five category statements, and the deduction's two parts";
}
