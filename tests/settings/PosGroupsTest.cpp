/*
 * Tests PosGroups, which lists a department's receipt device serials and keeps POS group rows for
 * that department, as given by posGroups::kDepartmentText. The statement cases compare each
 * statement with its SQL Server text, values written in with quotes doubled. The fixture tests
 * check listing order, handling of null serials, and that add and remove count only the rows they
 * change. They also check that a failed add changes nothing.
 */
#include "settings/PosGroups.h"

#include "db/Schema.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"

#include <gtest/gtest.h>

namespace {

using namespace schema;

const QString kShop = QStringLiteral("商务中心");
const QString kParking = QStringLiteral("停车场");

void addReceipt(FixtureDb& fixture, const QString& dept, const QVariant& serial)
{
    // serial may be a null QVariant, which deviceSerials shows as 空.
    fixture.insert(receipt::table, {{receipt::dept, dept}, {receipt::deviceSerial, serial}});
}

PosGroups groupsOf(FixtureDb& fixture)
{
    return PosGroups(fixture.db(), PosDepartment::fromText(posGroups::kDepartmentText));
}

QStringList serialsOf(const std::vector<PosGroupMember>& members)
{
    QStringList serials;
    for (const PosGroupMember& member : members)
        serials << member.serial;
    return serials;
}

TEST(PosGroups, TheDepartmentTextSplitsAtTheFirstBlank)
{
    const PosDepartment department = PosDepartment::fromText(posGroups::kDepartmentText);
    EXPECT_EQ(department.code, "210002");
    EXPECT_EQ(department.name, "Brenmoor管理处");
    // Only the first blank splits the text, so blanks inside the name are kept.
    EXPECT_EQ(PosDepartment::fromText("210002 甲 乙").name, "甲 乙");
    EXPECT_EQ(posGroups::groupNames(), (QStringList{"商务中心", "制证中心", "停车场", "Ostrel广场"}));
}

struct StatementCase {
    std::string_view name;
    SqlText (*statement)(const PosGroups& groups);
    QString sqlServer;
};
const StatementCase kStatementCases[] = {
    {"device_serials", [](const PosGroups&) { return PosGroups::deviceSerialsStatement(); },
     "select distinct 收款设备编号, LEN(收款设备编号) as cd From 票据 Where (收款设备编号 Is Not Null Or  "
     "收款设备编号 Is Null) And 开票部门编号 = '210002'  order by LEN(收款设备编号),收款设备编号"},
    {"members", [](const PosGroups& groups) { return PosGroups::membersStatement(groups.department().code, kShop); },
     "Select *  From POS机分组设置  Where 部门代号 = '210002' And POS机组名称 = '商务中心' Order by LEN(POS机SN),POS机SN"},
    {"lookup", [](const PosGroups& groups) { return groups.lookupStatement(kShop, "A1"); },
     "Select * From POS机分组设置  Where 部门代号 = '210002' And POS机组名称 = '商务中心' And POS机SN = 'A1'"},
    {"delete", [](const PosGroups& groups) { return groups.deleteStatement(kShop, "A1"); },
     "Delete From POS机分组设置  Where 部门代号 ='210002' And POS机组名称 ='商务中心' And POS机SN ='A1'"},
    {"insert", [](const PosGroups& groups) { return groups.insertStatement(kShop, "A'1"); },
     "Insert Into POS机分组设置(部门代号, 部门名称, POS机组名称, POS机SN) Values('210002', 'Brenmoor管理处', '商务中心', 'A''1')"},
};

class PosGroupsStatements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(PosGroupsStatements, ReadAsTheWindowSendsThem)
{
    const StatementCase& c = GetParam();
    FixtureDb fixture;
    const PosGroups groups = groupsOf(fixture);
    // display renders the statement with its values written into the text, for comparison with
    // what the window sends.
    EXPECT_EQ(c.statement(groups).display(Dialect::SqlServer), c.sqlServer);
}

INSTANTIATE_TEST_SUITE_P(Cases, PosGroupsStatements, ::testing::ValuesIn(kStatementCases), CaseNamed());

TEST(PosGroups, TheDeviceSerialsStatementBindsTheDepartment)
{
    // In the SQLite form the department is passed as a parameter and does not appear in the SQL
    // text.
    EXPECT_FALSE(PosGroups::deviceSerialsStatement().prepared(Dialect::SQLite).sql.contains("210002"));
}

TEST(PosGroups, DeviceSerialsAreTheDepartmentsShorterFirstWithEmptyForNull)
{
    FixtureDb fixture;
    for (const QVariant& serial : {QVariant("10"), QVariant("9"), QVariant("B2"), QVariant(), QVariant("9"),
                                   QVariant("A2"), QVariant("X'1")})
        addReceipt(fixture, "210002", serial);
    addReceipt(fixture, "210003", "7");
    // Distinct serials of department 210002 only, so the duplicate 9 appears once and 7 is
    // dropped. The null serial becomes 空 and comes first, and the rest sort by length, then text,
    // so 9 precedes 10.
    EXPECT_EQ(groupsOf(fixture).deviceSerials(), (QStringList{"空", "9", "10", "A2", "B2", "X'1"}));
}

TEST(PosGroups, MembersComeShorterFirstWithTheirIds)
{
    FixtureDb fixture;
    const qint64 ten = fixture.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, kShop}, {posGroup::serial, "10"}});
    const qint64 nine = fixture.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, kShop}, {posGroup::serial, "9"}});
    fixture.insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, kParking}, {posGroup::serial, "8"}});
    fixture.insert(posGroup::table, {{posGroup::dept, "210003"}, {posGroup::group, kShop}, {posGroup::serial, "7"}});
    // Only 210002's Shop rows are returned, shorter serials first, each with the row ID it was
    // inserted with. A group with no rows gives an empty list.
    EXPECT_EQ(groupsOf(fixture).members(kShop), (std::vector<PosGroupMember>{{nine, "9"}, {ten, "10"}}));
    EXPECT_TRUE(groupsOf(fixture).members("制证中心").empty());
}

TEST(PosGroups, AddingTwiceLeavesOneRowPerSerial)
{
    FixtureDb fixture;
    PosGroups groups = groupsOf(fixture);
    // add returns the number of rows it inserted. The repeated A1 in the first call, and the A1
    // and 空 already stored in the second, are skipped. The same serial in another group is a
    // separate row, so four rows exist in all.
    EXPECT_EQ(groups.add(kShop, {"A1", "空", "A1"}), 2);
    EXPECT_EQ(groups.add(kShop, {"A1", "空", "B1"}), 1);
    EXPECT_EQ(groups.add(kParking, {"A1"}), 1);
    // 空 has length 1, so it sorts before the two-character serials.
    EXPECT_EQ(serialsOf(groups.members(kShop)), (QStringList{"空", "A1", "B1"}));
    EXPECT_EQ(fixture.count(posGroup::table), 4);
    EXPECT_EQ(fixture.count(posGroup::table, "部门代号 = '210002' and 部门名称 = 'Brenmoor管理处'"), 4);
    // 空 is stored as the text itself: the statistics read it as "no device".
    EXPECT_EQ(fixture.count(posGroup::table, "POS机SN = '空' and POS机组名称 = '商务中心'"), 1);
}

TEST(PosGroups, RemovingDeletesOnlyTheGroupsSerials)
{
    FixtureDb fixture;
    PosGroups groups = groupsOf(fixture);
    groups.add(kShop, {"A1", "A2", "A3"});
    groups.add(kParking, {"A1"});
    // remove returns the number of rows deleted. ZZ matches nothing, and the Parking group's A1 is
    // left alone.
    EXPECT_EQ(groups.remove(kShop, {"A1", "A3", "ZZ"}), 2);
    EXPECT_EQ(serialsOf(groups.members(kShop)), QStringList{"A2"});
    EXPECT_EQ(serialsOf(groups.members(kParking)), QStringList{"A1"});
}

TEST(PosGroups, QuotesInSerialsAndGroupsAlterNothing)
{
    FixtureDb fixture;
    PosGroups groups = groupsOf(fixture);
    groups.add(kShop, {"A1", "A2"});
    const QString hostile = QStringLiteral("x' or '1'='1");
    // The quoted text is stored as an ordinary group and serial, and removing with it matches only
    // exact values.
    EXPECT_EQ(groups.add(hostile, {hostile}), 1);
    EXPECT_EQ(groups.remove(kShop, {hostile}), 0);
    EXPECT_EQ(groups.remove(hostile, {"A1"}), 0);
    EXPECT_EQ(serialsOf(groups.members(kShop)), (QStringList{"A1", "A2"}));
    EXPECT_EQ(serialsOf(groups.members(hostile)), QStringList{hostile});
}

TEST(PosGroups, AFailingAddKeepsTheGroupAsItWas)
{
    FixtureDb fixture;
    PosGroups groups = groupsOf(fixture);
    groups.add(kShop, {"A1"});
    // From here on, inserting serial BAD fails with the given error text.
    fixture.refuseWrites(posGroup::table, QStringLiteral("INSERT"), posGroup::serial, QStringLiteral("BAD"),
                         QStringLiteral("BAD refused"));
    // A2 is inserted before BAD fails, yet the group still holds only A1 afterward, so the add is
    // all-or-nothing.
    EXPECT_THROW(groups.add(kShop, {"A2", "BAD"}), DbError);
    EXPECT_EQ(serialsOf(groups.members(kShop)), QStringList{"A1"});
}

} // namespace
