/*
 * Checks RunCurrency, which tells whether the criteria picked in a window still match the run on
 * show, through changed() and current() after scripted sequences of steps. A Story holds what the
 * controls pick and the criteria of the last shown run. After each step (picking criteria,
 * starting and showing a run, picking a POS group in the panel) it passes both to update(), as the
 * window would. Each case plays its story from April 2020 for one department. The device
 * department also gets a device list and the run group.
 */
#include "filing/RunCurrency.h"
#include "settings/PosGroups.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

const QString kOtherDept = QStringLiteral("100");
const QString kRunGroup = QStringLiteral("商务中心");
const QString kOtherGroup = QStringLiteral("制证中心");

// Two types, so unticking one is a change. The device department also gets a serial and kRunGroup,
// so the panel picks below compare against it.
Criteria criteriaOf(const QString& dept)
{
    Criteria c{QStringLiteral("2020"), QStringLiteral("04"), dept, QStringLiteral("财务部"),
               {QStringLiteral("收据"), QStringLiteral("发票")}, {}, {}};
    if (posGroups::usesDeviceFilter(dept)) {
        c.deviceSerials = {QStringLiteral("9")};
        c.posGroup = kRunGroup;
    }
    return c;
}

// A window's story told to the decision: what the controls pick, the run on show and what the
// user does in between.
struct Story {
    RunCurrency currency;
    Criteria picked;
    std::optional<Criteria> ran;

    // ran stays nullopt until a run ends; the first two cases show that both answers are then
    // false.
    void update() { currency.update(picked, ran); }
    // A run of what the controls pick, shown when it ends.
    Story& run()
    {
        // runStarts is told before the run is recorded and update runs, as a run starts and then
        // ends. One case calls runStarts alone to show that the start already clears the change.
        currency.runStarts(picked);
        ran = picked;
        update();
        return *this;
    }
    Story& pick(const std::function<void(Criteria&)>& change)
    {
        change(picked);
        update();
        return *this;
    }
    Story& pickGroup(const QString& group)
    {
        // The panel's pick is reported apart from picked.posGroup. The cases show that only the
        // panel group counts for the device department, and that a panel pick elsewhere changes
        // nothing.
        currency.groupPicked(group);
        update();
        return *this;
    }
};

void otherMonth(Criteria& c)
{
    c.month = QStringLiteral("05");
}

void runMonth(Criteria& c)
{
    c.month = QStringLiteral("04");
}

struct CurrencyCase {
    const char* name;
    QString dept;
    std::function<void(Story&)> told;
    bool changed;
    bool current;
};

// Going back to the run's month makes the criteria current again, while a new department name
// alone is no change.
const CurrencyCase kCurrencyCases[] = {
    {"before_the_first_run", kOtherDept, [](Story& s) { s.update(); }, false, false},
    {"criteria_changed_before_the_first_run", kOtherDept, [](Story& s) { s.pick(otherMonth); }, false, false},
    {"the_run_on_show", kOtherDept, [](Story& s) { s.run(); }, false, true},
    {"another_month_picked", kOtherDept, [](Story& s) { s.run().pick(otherMonth); }, true, false},
    {"another_department_picked", kOtherDept,
     [](Story& s) { s.run().pick([](Criteria& c) { c.deptCode = QStringLiteral("200"); }); }, true, false},
    {"a_type_unticked", kOtherDept, [](Story& s) { s.run().pick([](Criteria& c) { c.typeNames.removeLast(); }); },
     true, false},
    {"the_run_month_picked_again", kOtherDept, [](Story& s) { s.run().pick(otherMonth).pick(runMonth); }, false, true},
    {"the_department_name_is_only_a_caption", kOtherDept,
     [](Story& s) { s.run().pick([](Criteria& c) { c.deptName = QStringLiteral("改名"); }); }, false, true},
    {"a_new_run_of_the_changed_criteria", kOtherDept, [](Story& s) { s.run().pick(otherMonth).run(); }, false, true},
    {"a_run_starting_clears_the_change_before_its_end", kOtherDept,
     [](Story& s) { s.run().pick(otherMonth).currency.runStarts(s.picked); }, false, true},
    {"another_group_picked_in_the_panel", posGroups::kDeptCode, [](Story& s) { s.run().pickGroup(kOtherGroup); },
     true, false},
    {"the_run_group_picked_again", posGroups::kDeptCode,
     [](Story& s) { s.run().pickGroup(kOtherGroup).pickGroup(kRunGroup); }, false, true},
    {"the_picked_group_run", posGroups::kDeptCode,
     [](Story& s) { s.run().pickGroup(kOtherGroup).pick([](Criteria& c) { c.posGroup = kOtherGroup; }).run(); }, false,
     true},
    // The controls' criteria keep the group of the last run until the picked group runs.
    {"the_panel_group_counts_not_the_controls_group", posGroups::kDeptCode,
     [](Story& s) { s.run().pick([](Criteria& c) { c.posGroup = kOtherGroup; }); }, false, true},
    {"a_group_picked_for_another_department_counts_nothing", kOtherDept,
     [](Story& s) { s.run().pickGroup(kOtherGroup); }, false, true},
};

class CriteriaChangedSinceTheRun : public ::testing::TestWithParam<CurrencyCase> {};

} // namespace

TEST_P(CriteriaChangedSinceTheRun, DecidesWhetherTheListsOnShowAreStillPicked)
{
    const CurrencyCase& c = GetParam();
    // Each case builds a fresh Story, so nothing carries over from an earlier case.
    Story story{RunCurrency(), criteriaOf(c.dept), std::nullopt};
    c.told(story);
    EXPECT_EQ(story.currency.changed(), c.changed);
    EXPECT_EQ(story.currency.current(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, CriteriaChangedSinceTheRun, ::testing::ValuesIn(kCurrencyCases), CaseNamed());
