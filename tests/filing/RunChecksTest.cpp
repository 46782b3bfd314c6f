// What a run asks before it starts, in the order the window asks it.
#include "filing/RunChecks.h"
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

namespace {

// One start: whether a department is chosen, the types text, the department code, the expected
// next step and the expected message text, empty when none.
struct RunStartCase {
    const char* name;
    bool deptChosen;
    QString types;
    QString dept;
    RunStart::Next next;
    QString message;
};

// The department is asked first, then the types. The types check holds in 210002 too, so the POS
// panel opens only once types are set.
const RunStartCase kRunStartCases[] = {
    {"no_department", false, QString(), QString(), RunStart::Next::Refuse, QStringLiteral("请选择部门!")},
    {"no_type", true, QString(), QStringLiteral("100"), RunStart::Next::Refuse, QStringLiteral("请设置报税票据类型！")},
    {"no_type_in_the_device_department", true, QString(), QStringLiteral("210002"), RunStart::Next::Refuse,
     QStringLiteral("请设置报税票据类型！")},
    {"device_department", true, QStringLiteral("收据"), QStringLiteral("210002"), RunStart::Next::OpenPosPanel, QString()},
    {"ready", true, QStringLiteral("收据"), QStringLiteral("100"), RunStart::Next::Run, QString()},
};

class RunStartChecks : public ::testing::TestWithParam<RunStartCase> {};

} // namespace

TEST_P(RunStartChecks, ComeInOrder)
{
    const RunStartCase& c = GetParam();
    const RunStart start = checkRunStart(c.deptChosen, c.types, c.dept);
    EXPECT_EQ(start.next, c.next);
    // A missing message compares as empty text, so the cases with no message also check that none
    // is given.
    EXPECT_EQ(start.message ? start.message->text : QString(), c.message);
    // Every message carries the same title.
    if (start.message)
        EXPECT_EQ(start.message->title, QStringLiteral("系统提示"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunStartChecks, ::testing::ValuesIn(kRunStartCases), CaseNamed());

TEST(RunChecks, ThePosPanelNeedsAGroup)
{
    EXPECT_EQ(checkPosPanelRun(false)->text, QStringLiteral("请选择POS机分组名称！"));
    EXPECT_FALSE(checkPosPanelRun(true));
}

TEST(RunChecks, NoRunWithAnEmptyInList)
{
    Criteria noTypes = april2020();
    noTypes.typeNames.clear();
    EXPECT_EQ(checkFilters(noTypes)->text, QStringLiteral("请设置报税票据类型！"));
    Criteria emptyGroup = april2020(QStringLiteral("210002"));
    // 210002 with no devices is refused.
    ASSERT_TRUE(checkFilters(emptyGroup));
    EXPECT_TRUE(checkFilters(emptyGroup)->text.contains(QStringLiteral("POS机")));
    // One entry in the list is enough, even the empty-device 空, because the check is on an empty
    // list and not on which serials.
    emptyGroup.deviceSerials = {QStringLiteral("空")};
    EXPECT_FALSE(checkFilters(emptyGroup));
    EXPECT_FALSE(checkFilters(april2020())) << "other departments need no device";
}
