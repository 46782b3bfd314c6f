// Criteria rules: periods, captions, filters, department choice and tree, and their loading.
#include "filing/Criteria.h"
#include "filing/CriteriaSources.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "QtPrinters.h"

#include "db/Schema.h"

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

// periodYears runs from 1996 to 2079 inclusive, which is 2079 − 1996 + 1 = 84 entries, and months
// are always two digits. defaultPeriod returns the month before the given date and crosses into
// the previous year when needed: 15 January 2024 gives 2023/12. The day of the month plays no
// part, since 31 March and 1 November both step back exactly one month.
TEST(Criteria, PeriodListsAndDefault)
{
    const QStringList years = periodYears();
    ASSERT_EQ(years.size(), 84);
    EXPECT_EQ(years.first(), "1996");
    EXPECT_EQ(years.last(), "2079");
    EXPECT_EQ(periodMonths(), QStringList({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));

    EXPECT_EQ(defaultPeriod(QDate(2024, 1, 15)), (ReportPeriod{"2023", "12"}));
    EXPECT_EQ(defaultPeriod(QDate(2024, 3, 31)), (ReportPeriod{"2024", "02"}));
    EXPECT_EQ(defaultPeriod(QDate(2024, 11, 1)), (ReportPeriod{"2024", "10"}));
}

namespace {

// One parsePeriod input. name becomes the test's name, text is what gets parsed, and valid says
// whether a period must come back.
struct PeriodCase {
    const char* name;
    QString text;
    bool valid;
};

// The accepted range matches periodYears: 199601 and 207912 pass, and one month outside either end
// fails. The text must be exactly six characters of ASCII digits, so fullwidth digits and a dash
// fail, and the month must be 01 to 12.
const PeriodCase kPeriodCases[] = {
    {"march_2024", "202403", true},
    {"first_month", "199601", true},
    {"last_month", "207912", true},
    {"before_the_first_year", "199512", false},
    {"after_the_last_year", "208001", false},
    {"month_zero", "202400", false},
    {"month_thirteen", "202413", false},
    {"five_digits", "20243", false},
    {"seven_digits", "2024031", false},
    {"with_a_dash", "2024-3", false},
    {"fullwidth_digits", "２０２４０３", false},
    {"empty", "", false},
};

class PeriodParsing : public ::testing::TestWithParam<PeriodCase> {};

} // namespace

// Only whether a value comes back is checked here. The text is streamed so that a failure shows
// which input broke.
TEST_P(PeriodParsing, AcceptsOnlyYyyymmInTheListedYears)
{
    const PeriodCase& c = GetParam();
    EXPECT_EQ(parsePeriod(c.text).has_value(), c.valid) << c.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodParsing, ::testing::ValuesIn(kPeriodCases), CaseNamed());

// The six digits split four and two: 202403 becomes year "2024" and month "03", with the leading
// zero kept.
TEST(Criteria, ParsePeriodSplitsYearAndMonth)
{
    EXPECT_EQ(parsePeriod("202403")->year, "2024");
    EXPECT_EQ(parsePeriod("202403")->month, "03");
}

namespace {

// Expected captions of the three ticket categories for one PeriodPick. The test fixes the period
// at 2024/03.
struct CaptionCase {
    const char* name;
    PeriodPick pick;
    const char* uninvoiced;
    const char* invoiced;
    const char* supplementary;
};

// None and Month give the same three captions. Year keeps the uninvoiced caption but changes the
// other two.
const CaptionCase kCaptionCases[] = {
    {"no_pick", PeriodPick::None, "2024年03月未开票税额", "2024年03月已开票税额", "2024年03月补开票税额"},
    {"month", PeriodPick::Month, "2024年03月未开票税额", "2024年03月已开票税额", "2024年03月补开票税额"},
    {"year", PeriodPick::Year, "2024年03月未开票税额", "2024年03月换票(本月前已报税)税额", "2024年03月已换票据明细表"},
};

class CategoryCaptions : public ::testing::TestWithParam<CaptionCase> {};

} // namespace

TEST_P(CategoryCaptions, NameThePeriodAndTheCategory)
{
    const CaptionCase& c = GetParam();
    const ReportPeriod p{"2024", "03"};
    EXPECT_EQ(categoryCaption(TicketCategory::Uninvoiced, p, c.pick), c.uninvoiced);
    EXPECT_EQ(categoryCaption(TicketCategory::Invoiced, p, c.pick), c.invoiced);
    EXPECT_EQ(categoryCaption(TicketCategory::Supplementary, p, c.pick), c.supplementary);
}

INSTANTIATE_TEST_SUITE_P(Cases, CategoryCaptions, ::testing::ValuesIn(kCaptionCases), CaseNamed());

// inListText wraps each name in single quotes, doubles any quote inside a name ('甲''乙') and joins
// the results with commas. An empty list gives an empty text, not ''. typeDisplayText joins with a
// fullwidth comma. tickedNames pairs names with flags by position and keeps only the ticked ones.
TEST(Criteria, FilterTexts)
{
    EXPECT_EQ(inListText({"A", "B", "C"}), "'A','B','C'");
    EXPECT_EQ(inListText({"甲'乙"}), "'甲''乙'");
    EXPECT_EQ(inListText({}), "");
    EXPECT_EQ(typeDisplayText({"增值税发票", "收据"}), "增值税发票，收据");
    EXPECT_EQ(typeDisplayText({}), "");
    EXPECT_EQ(tickedNames({"A", "B", "C"}, {true, false, true}), QStringList({"A", "C"}));
    EXPECT_TRUE(tickedNames({"A", "B"}, {false, false}).isEmpty());

    // admitsNoDevice is true when any serial contains 空, not only when it equals it, so "X空"
    // passes. usesDeviceFilter matches the code 210002 exactly: a trailing blank or an extra digit
    // makes it false.
    EXPECT_TRUE(posGroups::admitsNoDevice({"A1", "空"}));
    EXPECT_TRUE(posGroups::admitsNoDevice({"X空"}));
    EXPECT_FALSE(posGroups::admitsNoDevice({"A1", "A2"}));
    EXPECT_TRUE(posGroups::usesDeviceFilter("210002"));
    EXPECT_FALSE(posGroups::usesDeviceFilter("210002 "));
    EXPECT_FALSE(posGroups::usesDeviceFilter("2100021"));
}

namespace {

// One department choice text, with the code and name that chooseDepartment must split it into.
struct DeptChoiceCase {
    const char* name;
    QString text;
    QString code;
    QString deptName;
};

// Only the first blank splits. Later blanks stay in the name, and a blank right after the code
// with nothing following gives an empty name.
const DeptChoiceCase kDeptChoiceCases[] = {
    {"code_and_name", "100001 财务部", "100001", "财务部"},
    {"name_with_blanks", "210002 商务 中心 一部", "210002", "商务 中心 一部"},
    {"no_name", "300 ", "300", ""},
};

class ChoosingADepartment : public ::testing::TestWithParam<DeptChoiceCase> {};

} // namespace

TEST_P(ChoosingADepartment, SplitsAtTheFirstBlank)
{
    const DeptChoiceCase& c = GetParam();
    const DeptChoice choice = chooseDepartment(c.text);
    EXPECT_EQ(choice.code, c.code);
    EXPECT_EQ(choice.name, c.deptName);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoosingADepartment, ::testing::ValuesIn(kDeptChoiceCases), CaseNamed());

// With two parts, the label joins them with one blank after the fullwidth-colon prefix.
TEST(Criteria, DepartmentLabels)
{
    EXPECT_EQ(deptLabelText("财务部"), "部门：财务部");
    EXPECT_EQ(deptLabelText("商务中心", "停车场"), "部门：商务中心 停车场");
}

// The Pending window offers a fourth group that the Filed window does not.
TEST(Criteria, GroupNamesPerWindow)
{
    EXPECT_EQ(posGroupNames(QueryMode::Pending), QStringList({"商务中心", "制证中心", "停车场", "Ostrel广场"}));
    EXPECT_EQ(posGroupNames(QueryMode::Filed), QStringList({"商务中心", "制证中心", "停车场"}));
}

namespace {

// nodes lists each expected node as key, parent key and text, in tree order. expandFirst is the
// expected value of the tree's flag.
struct TreeCase {
    const char* name;
    std::vector<DeptTreeEntry> entries;
    QStringList nodes;   // "key<parentKey|text"
    bool expandFirst;
};

// Flattens a tree into the "key<parentKey|text" form of TreeCase.nodes, keeping node order, so a
// whole tree compares as one list.
QStringList describe(const DeptTree& tree)
{
    QStringList nodes;
    for (const DeptTreeNode& node : tree.nodes)
        nodes << node.key + "<" + node.parentKey + "|" + node.text;
    return nodes;
}

// Keys are the code behind a "$", texts are "code name", and roots have an empty parent key.
// expandFirst is false in both cases where only one node comes out. An entry whose parent is
// absent produces no node, and neither does a loop with no root (31 and 32). The second entry for
// 11, which names 12 below it, is ignored, and so is the second entry for 21.
const TreeCase kTreeCases[] = {
    {"one node is not expanded", {{"1", "总部", ""}}, {"$1<|1 总部"}, false},
    {"depth first, siblings in list order",
     {{"1", "总部", ""}, {"2", "分部", ""}, {"11", "财务", "1"}, {"12", "人事", "1"}, {"111", "出纳", "11"}},
     {"$1<|1 总部", "$11<$1|11 财务", "$111<$11|111 出纳", "$12<$1|12 人事", "$2<|2 分部"},
     true},
    {"unreachable: the parent is not among the entries",
     {{"1", "总部", ""}, {"21", "孤儿", "9"}, {"211", "孤儿之子", "21"}},
     {"$1<|1 总部"},
     false},
    {"a loop without a root is left out, a loop back into the tree ends the descent",
     {{"1", "总部", ""}, {"11", "甲", "1"}, {"12", "乙", "11"}, {"11", "甲", "12"}, {"31", "丙", "32"}, {"32", "丁", "31"}},
     {"$1<|1 总部", "$11<$1|11 甲", "$12<$11|12 乙"},
     true},
    {"a department listed twice keeps its first place",
     {{"1", "总部", ""}, {"2", "分部", ""}, {"21", "重复", "1"}, {"21", "重复", "2"}},
     {"$1<|1 总部", "$21<$1|21 重复", "$2<|2 分部"},
     true},
};

class DeptTreeBuilding : public ::testing::TestWithParam<TreeCase> {};

} // namespace

// The tree is compared node for node and in order, so sibling order and depth-first placement both
// count.
TEST_P(DeptTreeBuilding, BuildsRootsThenDescendantsDepthFirst)
{
    const TreeCase& c = GetParam();
    const DeptTree tree = buildDeptTree(c.entries);
    EXPECT_EQ(describe(tree), c.nodes);
    EXPECT_EQ(tree.expandFirst, c.expandFirst);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeptTreeBuilding, ::testing::ValuesIn(kTreeCases), CaseNamed());

// A chain of departments deeper than any call stack: built on a thread with Windows' default
// stack of 1 MB, every level comes out under the one above it.
TEST(CriteriaDeptTree, AnyDepthIsBuiltOnASmallStack)
{
    // 100000 levels, each the child of the level before, form one chain from root 0.
    constexpr int kLevels = 100000;
    std::vector<DeptTreeEntry> entries;
    entries.reserve(kLevels);
    entries.push_back({"0", "总部", ""});
    for (int level = 1; level < kLevels; ++level)
        entries.push_back({QString::number(level), "部门", QString::number(level - 1)});

    DeptTree tree;
    // The lambda captures tree and entries by reference, so tree is read only after wait has
    // returned true.
    QThread* builder = QThread::create([&] { tree = buildDeptTree(entries); });
    // A 1 MB stack cannot hold one frame per level for 100000 levels. For this test to finish, the
    // build must not recurse once per level.
    builder->setStackSize(1024 * 1024);
    builder->start();
    // The deadline is 120000 ms. If the thread has not finished by then, the assertion stops the
    // test.
    ASSERT_TRUE(builder->wait(QDeadlineTimer(120000)));
    delete builder;

    // Every level must come out, the last node must be the deepest level, and its parent must be
    // the level above. matchingDeptKeys on the deepest code must return one key per level: the
    // node and all its ancestors.
    ASSERT_EQ(tree.nodes.size(), std::size_t(kLevels));
    EXPECT_EQ(tree.nodes.back().key, QStringLiteral("$%1").arg(kLevels - 1));
    EXPECT_EQ(tree.nodes.back().parentKey, QStringLiteral("$%1").arg(kLevels - 2));
    EXPECT_EQ(matchingDeptKeys(tree, QString::number(kLevels - 1)).size(), kLevels) << "the way up from the deepest";
}

TEST(CriteriaDeptTree, AnEmptyListBuildsNoNode)
{
    EXPECT_TRUE(buildDeptTree({}).nodes.empty());
}

// makeDeptTreeEntry removes each CR LF pair from the name, including a trailing one, but keeps a
// lone CR or LF.
TEST(CriteriaDeptTree, CrLfPairsLeaveTheName)
{
    EXPECT_EQ(makeDeptTreeEntry("1", "财务\r\n部", "").name, "财务部");
    EXPECT_EQ(makeDeptTreeEntry("1", "财\r务\n部\r\n", "").name, "财\r务\n部");
}

TEST(CriteriaSources, LoadsDepartmentsWithActiveLinksInCodeOrder)
{
    FixtureDb fx;
    using namespace schema;
    // Adds one department row. ended fills its end date and stays null when omitted.
    auto dept = [&](const QString& code, const QString& name, const QVariant& ended = QVariant()) {
        fx.insert(dept::table, {{dept::code, code}, {dept::name, name}, {dept::endedOn, ended}});
    };
    // "2" is loaded before "100" because the statement orders by code length first. The loader
    // strips the CR LF from its name.
    dept("100", "总部");
    dept("2", "分部\r\n二");
    dept("101", "财务");
    // 102 has an end date, so the department itself is left out even though its link is active.
    dept("102", "关闭的部门", "2020-01-01");
    dept("103", "旧上级");
    fx.insert(deptParent::table, {{deptParent::dept, "101"}, {deptParent::parent, "100"}});
    fx.insert(deptParent::table, {{deptParent::dept, "102"}, {deptParent::parent, "100"}});
    fx.insert(deptParent::table,
              {{deptParent::dept, "103"}, {deptParent::parent, "100"}, {deptParent::endedOn, "2021-05-01"}});

    std::vector<DeptTreeEntry> entries = loadDepartments(fx.db());
    QStringList read;
    for (const DeptTreeEntry& e : entries)
        read << e.code + "|" + e.name + "|" + e.parentCode;
    // 103's only link has ended: the left join finds it and the test drops it.
    EXPECT_EQ(read, QStringList({"2|分部二|", "100|总部|", "101|财务|100"}));
    // Departments with no parent row come back with an empty parent code and become roots in the
    // built tree.
    EXPECT_EQ(describe(buildDeptTree(entries)), QStringList({"$2<|2 分部二", "$100<|100 总部", "$101<$100|101 财务"}));
}

// With no rows the list is empty. With rows, names come back ordered by code 01, 02, 03 whatever
// the insert order, and a quote or comma inside a name is kept as it is.
TEST(CriteriaSources, ReceiptTypesInCodeOrder)
{
    FixtureDb fx;
    using namespace schema;
    EXPECT_TRUE(loadReceiptTypeNames(fx.db()).isEmpty());
    fx.insert(filingType::table, {{filingType::code, "03"}, {filingType::name, "甲'乙"}});
    fx.insert(filingType::table, {{filingType::code, "01"}, {filingType::name, "增值税发票"}});
    fx.insert(filingType::table, {{filingType::code, "02"}, {filingType::name, "收据, 二联"}});
    EXPECT_EQ(loadReceiptTypeNames(fx.db()), QStringList({"增值税发票", "收据, 二联", "甲'乙"}));
}

TEST(CriteriaSources, GroupDevicesShorterSerialsFirst)
{
    FixtureDb fx;
    using namespace schema;
    // Inserts one serial for one department and POS group.
    auto device = [&](const QString& dept, const QString& group, const QString& serial) {
        fx.insert(posGroup::table, {{posGroup::dept, dept}, {posGroup::group, group}, {posGroup::serial, serial}});
    };
    device("210002", "停车场", "SN100");
    device("210002", "停车场", "空");
    device("210002", "停车场", "SN'9");
    device("210002", "停车场", "SN20");
    device("210002", "商务中心", "SN1");
    device("100001", "停车场", "SN2");
    // Serials are ordered by length, then by serial: 空 has one character, SN'9 and SN20 have four,
    // and SN100 has five. Devices of another group or another department are not returned, and a
    // group without devices gives an empty list.
    EXPECT_EQ(loadGroupDevices(fx.db(), "210002", "停车场"), QStringList({"空", "SN'9", "SN20", "SN100"}));
    EXPECT_TRUE(loadGroupDevices(fx.db(), "210002", "制证中心").isEmpty());
    EXPECT_EQ(PosGroups::membersStatement("210002", "停车场").display(Dialect::SqlServer),
              "Select *  From POS机分组设置  Where 部门代号 = '210002' And POS机组名称 = '停车场' Order by LEN(POS机SN),POS机SN");
}

// display renders each statement as SQL Server text. The department statement left-joins parent
// links, keeps only rows where neither the department nor its link has an end date, and orders by
// code length, then code.
TEST(CriteriaSources, StatementTexts)
{
    EXPECT_EQ(receiptTypesStatement().display(Dialect::SqlServer), "Select * From 票据类型报税 Order by 报税类型代号");
    EXPECT_EQ(departmentTreeStatement().display(Dialect::SqlServer),
              QString("Select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门编号")
                  + " from 职能部门new left join 上级部门new on 职能部门new.职能部门编号=上级部门new.职能部门编号"
                  + " where 职能部门new.终止日期 Is Null And 上级部门new.终止日期 Is Null"
                  + " order by len(职能部门new.职能部门编号),职能部门new.职能部门编号");
}

namespace {

// One filter text and the set of node keys that matchingDeptKeys must return for it.
struct TreeFilterCase {
    const char* name;
    const char* text;
    QStringList keys;
};

const TreeFilterCase kTreeFilterCases[] = {
    {"grandchild", "出纳", {"$1", "$11", "$111"}},           // a grandchild brings both parents
    {"code", "11", {"$1", "$11", "$111"}},                   // codes match too, as part of the node text
    {"other_case", "brenMOOR", {"$2", "$21"}},               // case-insensitive
    {"matching_parent", "部", {"$1", "$11", "$111", "$2", "$21"}},   // a parent that matches itself stays once
    {"blanks_around", "  财务  ", {"$1", "$11", "$111"}},      // blanks around the text are not searched
    {"company", "总部", {"$1", "$11", "$111"}},                // a company shows its departments under it
    {"no_match", "无", {}},
    {"no_filter", "", {"$1", "$11", "$111", "$2", "$21"}},   // no filter: the whole tree
};

class DeptTreeFilter : public ::testing::TestWithParam<TreeFilterCase> {};

} // namespace

TEST_P(DeptTreeFilter, ShowsMatchesEveryParentAboveThemAndEveryDepartmentBelow)
{
    const TreeFilterCase& c = GetParam();
    // Two roots: 1 with child 11 and grandchild 111, and 2 with child 21.
    const DeptTree tree = buildDeptTree({{"1", "总部", ""},
                                         {"2", "分部", ""},
                                         {"11", "财务部", "1"},
                                         {"111", "出纳组", "11"},
                                         {"21", "Brenmoor管理处", "2"}});
    // Both sides are sorted because the order of the returned keys is not part of what is checked.
    QStringList keys = matchingDeptKeys(tree, QString::fromUtf8(c.text)).values();
    keys.sort();
    QStringList expected = c.keys;
    expected.sort();
    EXPECT_EQ(keys, expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeptTreeFilter, ::testing::ValuesIn(kTreeFilterCases), CaseNamed());

namespace {

// Whether the controls still pick the lists a run listed: what differs, and whether it matters.
struct SameListsCase {
    const char* name;
    // change edits the current criteria. same is the expected result of listsTheSame against
    // unchanged criteria.
    std::function<void(Criteria&)> change;
    bool same;
};

// Builds the criteria of a run for one department: period 2020/04, name 财务部 and two types. Only
// for 210002 does it also set a device serial and the 商务中心 group; other departments keep both
// empty.
Criteria ranOf(const QString& dept)
{
    Criteria c{QStringLiteral("2020"), QStringLiteral("04"), dept, QStringLiteral("财务部"),
               {QStringLiteral("收据"), QStringLiteral("发票")}, {}, {}};
    if (dept == QLatin1String("210002")) {
        c.deviceSerials = {QStringLiteral("9")};
        c.posGroup = QStringLiteral("商务中心");
    }
    return c;
}

// Year, month, department code and the type list, including its order, change the lists. The
// department name does not, and neither does the POS group for a department other than 210002.
const SameListsCase kSameListsCases[] = {
    {"unchanged", [](Criteria&) {}, true},
    {"another_month", [](Criteria& c) { c.month = QStringLiteral("05"); }, false},
    {"another_year", [](Criteria& c) { c.year = QStringLiteral("2021"); }, false},
    {"another_department", [](Criteria& c) { c.deptCode = QStringLiteral("200"); }, false},
    {"a_type_unticked", [](Criteria& c) { c.typeNames.removeLast(); }, false},
    {"types_in_another_order", [](Criteria& c) { c.typeNames = {QStringLiteral("发票"), QStringLiteral("收据")}; }, false},
    {"the_name_is_only_a_caption", [](Criteria& c) { c.deptName = QStringLiteral("改名"); }, true},
    {"a_group_elsewhere_is_no_criterion", [](Criteria& c) { c.posGroup = QStringLiteral("制证中心"); }, true},
};

class SameLists : public ::testing::TestWithParam<SameListsCase> {};

} // namespace

TEST_P(SameLists, OnlyWhatChangesTheListsCounts)
{
    const SameListsCase& c = GetParam();
    // Both sides come fresh from ranOf, so only the change made by the case differs.
    Criteria now = ranOf(QStringLiteral("100"));
    c.change(now);
    EXPECT_EQ(listsTheSame(now, ranOf(QStringLiteral("100"))), c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameLists, ::testing::ValuesIn(kSameListsCases), CaseNamed());

// For 210002, clearing the serial list leaves the result the same, but switching to another group
// changes it.
TEST(SameLists, ThePosGroupCountsForTheDeviceDepartment)
{
    const Criteria ran = ranOf(QStringLiteral("210002"));
    Criteria now = ran;
    now.deviceSerials.clear();   // read when the group runs
    EXPECT_TRUE(listsTheSame(now, ran));
    now.posGroup = QStringLiteral("制证中心");
    EXPECT_FALSE(listsTheSame(now, ran));
}
