/*
 * Tests the settings command line against a SQLite fixture: cli prepends --sqlite and the fixture
 * path, runs the program, and returns its exit code and output. SetUp seeds the receipt-type
 * choices, one stored filing row for 02, and three receipts in department 210002 with device
 * serials 10, 9 and NULL. The tests cover "types list", a table of "types set" cases, and
 * pos-groups devices, add, list and remove, plus a table of refused inputs. In these tables 0
 * means success, 1 an unknown code or serial and 2 a usage error; the shown cases with exit 1 or 2
 * leave the stored data unchanged.
 */
#include "db/Schema.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/ReceiptFixture.h"
#include "support/RunCli.h"

#include <gtest/gtest.h>

namespace {

using namespace schema;

class SettingsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        insertReceiptTypeChoices(fixture);
        fixture.insert(filingType::table, {{filingType::code, "02"}, {filingType::name, "定额发票"},
                                           {filingType::category, "定额"}, {filingType::fixedAmount, 1}});
        // A NULL serial stands for a receipt without a device; the devices command lists it as 空.
        for (const QVariant& serial : {QVariant("10"), QVariant("9"), QVariant()})
            fixture.insert(receipt::table, {{receipt::dept, "210002"}, {receipt::deviceSerial, serial}});
    }
    CliResult cli(const QStringList& arguments)
    {
        return runCli(QStringList{"--sqlite", fixture.path()} + arguments);
    }
    // Reads the codes one at a time by offset in code order, giving a sorted list to compare with
    // the expected one.
    QStringList storedCodes()
    {
        QStringList codes;
        const int rows = fixture.count(filingType::table);
        for (int i = 0; i < rows; ++i)
            codes << fixture.scalar(QStringLiteral("select 报税类型代号 from 票据类型报税 order by 报税类型代号 limit 1 offset %1").arg(i)).toString();
        return codes;
    }
    FixtureDb fixture;
};

TEST_F(SettingsCli, TypesListPrintsTheGridRows)
{
    const CliResult result = cli({"types", "list"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // One header line plus the three seeded types gives four lines.
    QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.takeFirst(), "序\t票据类型代号\t票据类型名称\t票据类别\t定额发票\t报税");
    // 序 follows the printed order; the rows themselves come in the database's order.
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + '\t'));
    // After the 序 check the lines are sorted, so each row is found by its tab-bounded code
    // whatever order the database used.
    lines.sort();
    // 01 has no stored row, so after 否 its tick field is empty and the line ends with a tab.
    EXPECT_TRUE(lines.filter("\t01\t收据\t普通\t否\t").value(0).endsWith("\t否\t"));
    // section('\t', 1) drops the 序 number; 02 is stored, so its line ends with √.
    EXPECT_EQ(lines.filter("\t02\t").value(0).section('\t', 1), "02\t定额发票\t定额\t是\t√");
    EXPECT_EQ(lines.filter("\tZD1\t").value(0).section('\t', 1), "ZD1\t物业收据\t自定义\t否\t");
}

struct TypesSetCase {
    std::string_view name;
    QStringList arguments;
    int exitCode;
    QStringList stored;
};
// Two known codes replace the stored 02, and --none alone clears the table. No code at all, or
// --none together with a code, is a usage error.
const TypesSetCase kTypesSetCases[] = {
    {"two_codes", {"ZD1", "01"}, 0, {"01", "ZD1"}},
    {"an_unknown_code", {"01", "nope"}, 1, {"02"}},   // an unknown code changes nothing
    {"no_code", {}, 2, {"02"}},
    {"none", {"--none"}, 0, {}},
    {"none_and_a_code", {"--none", "01"}, 2, {"02"}},
};

class SettingsCliTypesSet : public SettingsCli, public ::testing::WithParamInterface<TypesSetCase> {};

TEST_P(SettingsCliTypesSet, SavesExactlyTheNamedTypes)
{
    const TypesSetCase& c = GetParam();
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CliResult result = cli(QStringList{"types", "set"} + c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    EXPECT_EQ(storedCodes(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCliTypesSet, ::testing::ValuesIn(kTypesSetCases), CaseNamed());

TEST_F(SettingsCli, TypesSetCopiesTheNameAndCategoryOfACustomFormat)
{
    // ZD1 is a custom format, so the stored row takes its format name, category 自定义 and amount 0.
    cli({"types", "set", "ZD1"});
    EXPECT_EQ(fixture.count(filingType::table, "票据类别 = '自定义' and 定额 = 0 and 票据类型名称 = '物业收据'"), 1);
}

TEST_F(SettingsCli, PosGroupsAddListAndRemove)
{
    CliResult result = cli({"pos-groups", "devices"});
    // Serial 9 comes before 10, so serials are not ordered as plain text, where "10" would come
    // first; 空 is listed first.
    EXPECT_EQ(result.out, "空\n9\n10\n");

    result = cli({"pos-groups", "add", "--group", "停车场", "10", "空", "9"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Adding a serial already in the group still succeeds and reports 0 added and 1 already
    // present.
    result = cli({"pos-groups", "add", "--group", "停车场", "10"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains("已添加 0 台, 1 台已在组中")) << result.out.toStdString();
    cli({"pos-groups", "add", "--group", "商务中心", "9"});

    result = cli({"pos-groups", "list", "--group", "停车场"});
    QStringList serials;
    for (const QString& line : result.out.split('\n', Qt::SkipEmptyParts))
        serials << line.section('\t', 0, 0) + ":" + line.section('\t', 2);
    EXPECT_EQ(serials, (QStringList{"停车场:9", "停车场:空", "停车场:10"}));
    // Without --group the list prints all four memberships: three in 停车场 and one in 商务中心.
    EXPECT_EQ(cli({"pos-groups", "list"}).out.count('\n'), 4);

    result = cli({"pos-groups", "remove", "--group", "停车场", "空", "10"});
    EXPECT_EQ(result.exitCode, 0);
    // Removing 空 and 10 leaves only 9 in 停车场; the other group is untouched.
    EXPECT_EQ(fixture.count(posGroup::table, "POS机组名称 = '停车场'"), 1);
    EXPECT_EQ(fixture.count(posGroup::table, "POS机组名称 = '商务中心'"), 1);
}

struct PosGroupsRefusalCase {
    std::string_view name;
    QStringList arguments;
    int exitCode;
    QString message;
};
// A missing or unknown group gives 2 with the same message. An unknown serial gives 1 and is
// echoed back, quotes and all, and nothing is added even though 9 is a known serial.
const PosGroupsRefusalCase kPosGroupsRefusalCases[] = {
    {"add_without_group", {"add", "9"}, 2, "请选择分组!"},
    {"add_to_an_unknown_group", {"add", "--group", "食堂", "9"}, 2, "请选择分组!"},
    {"add_without_serial", {"add", "--group", "停车场"}, 2, "请勾选要添加的POS机SN号!"},
    {"remove_without_serial", {"remove", "--group", "停车场"}, 2, "请勾选要从组中移除的POS机!"},
    {"add_an_unknown_serial", {"add", "--group", "停车场", "9", "x' or '1'='1"}, 1, "x' or '1'='1"},
    {"unknown_command", {"rename"}, 2, "用法"},
};

class SettingsCliPosGroupsRefusal : public SettingsCli, public ::testing::WithParamInterface<PosGroupsRefusalCase> {};

TEST_P(SettingsCliPosGroupsRefusal, RefusesWrongInput)
{
    const PosGroupsRefusalCase& c = GetParam();
    const CliResult result = cli(QStringList{"pos-groups"} + c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    // Every refusal leaves the POS group table empty.
    EXPECT_EQ(fixture.count(posGroup::table), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsCliPosGroupsRefusal, ::testing::ValuesIn(kPosGroupsRefusalCases), CaseNamed());

} // namespace
