// The amount due follows its formula label: 未开票's tax less the tax of this month's exchanges of
// receipts filed for an earlier month, each such receipt once.
#include "filing/CategoryQuery.h"
#include "filing/Confirmation.h"
#include "filing/MonthCheck.h"
#include "pages/StatisticsRun.h"
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// April's own uninvoiced receipt: ReportTaxTotal 5.66.
ReceiptSpec aprilReceipt(const QString& dept = QStringLiteral("100"))
{
    ReceiptSpec s;
    s.dept = dept;
    s.number = QStringLiteral("U1");
    s.issued = QStringLiteral("2020-04-10");
    return s;
}

// A March receipt exchanged in April for invoice INV1, filed for March. Its lines' tax adds up to
// 5.02 when each line is rounded first (5.01 unrounded).
ReceiptSpec exchangedAfterFiling(const QString& dept = QStringLiteral("100"))
{
    ReceiptSpec s;
    s.dept = dept;
    s.number = QStringLiteral("S1");
    s.issued = QStringLiteral("2020-03-05");
    s.exchanged = QStringLiteral("2020-04-12");
    s.exchangeNo = QStringLiteral("INV1");
    s.exchangeBatch = QStringLiteral("FP01");
    s.filedOn = QStringLiteral("2020-04-02 09:00:00");
    s.filedPeriod = QStringLiteral("202003");
    s.lines = {LineSpec{QStringLiteral("水费"), QStringLiteral("103.00"), QStringLiteral("0.03"), QStringLiteral("3.00")},
               LineSpec{QStringLiteral("电费"), QStringLiteral("20.10"), QStringLiteral("0.05"), QStringLiteral("1.005")},
               LineSpec{QStringLiteral("电费"), QStringLiteral("20.10"), QStringLiteral("0.05"), QStringLiteral("1.005")}};
    return s;
}

// An April receipt of 票据 that names S1 as the receipt it replaced.
ReceiptSpec replacementOfS1(const QString& number)
{
    ReceiptSpec s;
    s.number = number;
    s.batch = QStringLiteral("B2");
    s.issued = QStringLiteral("2020-04-12");
    s.replacedBatch = QStringLiteral("B1");
    s.replacedNo = QStringLiteral("S1");
    s.lines = {LineSpec{QStringLiteral("水费"), QStringLiteral("103.00"), QStringLiteral("0.03"), QStringLiteral("3.00")}};
    return s;
}

// One row of the table-driven test: the receipts a case adds, and the 5.66 total's expected
// deduction, amount due and takenEarlier flag. The fields are filled in order, so a case that
// needs its own criteria must also spell out takenEarlier.
struct AmountDueCase {
    const char* name;
    std::function<void(ReceiptFixture&)> setUp;   // besides April's own receipt U1
    QString deduction;                             // ReportTaxDeduction
    QString due;
    bool takenEarlier = false;
    Criteria criteria = april2020();
};

// Takes the spec by value and changes only that copy, so each case can vary one field of a
// builder's receipt without touching the builder's defaults.
ReceiptSpec with(ReceiptSpec spec, const std::function<void(ReceiptSpec&)>& change)
{
    change(spec);
    return spec;
}

// The group cases filter on department 210002 and device D1. Their receipts carry that department
// and pick D1 or D2 to land inside or outside the group.
Criteria groupCriteria()
{
    Criteria c = april2020(QStringLiteral("210002"));
    c.deviceSerials = {QStringLiteral("D1")};
    c.posGroup = QStringLiteral("商务中心");
    return c;
}

const AmountDueCase kCases[] = {
    {"filed_earlier_exchanged_for_an_invoice_outside_the_receipts",
     [](ReceiptFixture& r) { r.addReceipt(exchangedAfterFiling()); }, "5.02", "0.64"},
    {"a_replacement_receipt_naming_it_deducts_it_once",
     [](ReceiptFixture& r) {
         r.addReceipt(exchangedAfterFiling());
         // R1 names batch B1 and number S1, the receipt it replaced. S1 must still be deducted
         // only once.
         r.addReceipt(replacementOfS1(QStringLiteral("R1")));
     },
     "5.02", "0.64"},
    {"two_replacement_receipts_naming_it_deduct_it_once",
     [](ReceiptFixture& r) {
         r.addReceipt(exchangedAfterFiling());
         r.addReceipt(replacementOfS1(QStringLiteral("R1")));
         r.addReceipt(replacementOfS1(QStringLiteral("R2")));
     },
     "5.02", "0.64"},
    {"never_filed_and_exchanged_deducts_nothing",
     [](ReceiptFixture& r) {
         // A null QVariant, not an empty string, marks the receipt as never filed. The
         // empty-string case below tests the other form.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.filedOn = s.filedPeriod = QVariant(); }));
     },
     "0.00", "5.66"},
    {"filed_for_this_month_deducts_nothing",
     [](ReceiptFixture& r) {
         // Filed for April itself, so it is no earlier filing and deducts nothing. The case still
         // expects takenEarlier to be true.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.filedPeriod = QStringLiteral("202004"); }));
     },
     "0.00", "5.66", true},
    {"issued_this_month_deducts_nothing",
     [](ReceiptFixture& r) {
         // Issued in April, so the receipt is April's own and not one filed for an earlier month.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.issued = QStringLiteral("2020-04-03"); }));
     },
     "0.00", "5.66"},
    {"exchanged_in_another_month_deducts_nothing",
     [](ReceiptFixture& r) {
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.exchanged = QStringLiteral("2020-05-02"); }));
     },
     "0.00", "5.66"},
    {"a_later_pass_of_a_confirmed_month_deducts_nothing_again",
     [](ReceiptFixture& r) {
         r.addReceipt(exchangedAfterFiling());
         // F1 is an April receipt already filed for 202004, so April counts as confirmed. This
         // pending pass expects no second deduction of S1 and takenEarlier true.
         r.addReceipt(with(aprilReceipt(), [](ReceiptSpec& s) {
             s.number = QStringLiteral("F1");
             s.filedOn = QStringLiteral("2020-05-01 10:00:00");
             s.filedPeriod = QStringLiteral("202004");
         }));
     },
     "0.00", "5.66", true},
    {"a_receipt_of_another_type_deducts_nothing",
     [](ReceiptFixture& r) {
         r.addType(QStringLiteral("T2"), QStringLiteral("定额发票"));
         r.addBatch(QStringLiteral("B3"), QStringLiteral("T2"));
         // Moves S1 into batch B3 of the other type T2, so it falls outside the type the criteria
         // count.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.batch = QStringLiteral("B3"); }));
     },
     "0.00", "5.66"},
    {"a_receipt_of_another_pos_group_deducts_nothing",
     [](ReceiptFixture& r) {
         // The April receipt sits on D1, inside the group, so the total stays 5.66. S1 on D2 lies
         // outside the group's device list.
         r.addReceipt(with(aprilReceipt(QStringLiteral("210002")), [](ReceiptSpec& s) { s.device = QStringLiteral("D1"); }));
         r.addReceipt(with(exchangedAfterFiling(QStringLiteral("210002")), [](ReceiptSpec& s) { s.device = QStringLiteral("D2"); }));
     },
     "0.00", "5.66", false, groupCriteria()},
    {"a_receipt_of_the_pos_group_is_deducted",
     [](ReceiptFixture& r) {
         r.addReceipt(with(aprilReceipt(QStringLiteral("210002")), [](ReceiptSpec& s) { s.device = QStringLiteral("D1"); }));
         r.addReceipt(with(exchangedAfterFiling(QStringLiteral("210002")), [](ReceiptSpec& s) { s.device = QStringLiteral("D1"); }));
     },
     "5.02", "0.64", false, groupCriteria()},
    // Bad input: a filing month that is not a month before the period is no earlier filing.
    {"an_empty_filing_month_deducts_nothing",
     [](ReceiptFixture& r) {
         // An empty string rather than a null, so the receipt counts as filed but names no month.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.filedPeriod = QString(""); }));
     },
     "0.00", "5.66"},
    {"an_unreadable_filing_month_deducts_nothing",
     [](ReceiptFixture& r) {
         // Not in the six-digit yyyyMM form the other periods use.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.filedPeriod = QStringLiteral("2020-3"); }));
     },
     "0.00", "5.66"},
    {"a_month_thirteen_deducts_nothing",
     [](ReceiptFixture& r) {
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.filedPeriod = QStringLiteral("201913"); }));
     },
     "0.00", "5.66"},
    {"a_later_filing_month_deducts_nothing",
     [](ReceiptFixture& r) {
         // A month after April cannot be an earlier filing.
         r.addReceipt(with(exchangedAfterFiling(), [](ReceiptSpec& s) { s.filedPeriod = QStringLiteral("202005"); }));
     },
     "0.00", "5.66"},
};

class AmountDueRule : public ::testing::TestWithParam<AmountDueCase> {};

} // namespace

TEST_P(AmountDueRule, FollowsTheFormulaLabel)
{
    const AmountDueCase& c = GetParam();
    FixtureDb f;
    ReceiptFixture receipts(f);
    // The group cases add their own April receipt in department 210002. Skipping the default one
    // there keeps exactly one April receipt, and so a total of 5.66, in every case.
    if (c.criteria.deptCode != QLatin1String("210002"))
        receipts.addReceipt(aprilReceipt());
    c.setUp(receipts);

    StatisticsRun run;
    run.run(f.db(), c.criteria);
    // Fixed in every case: the deduction is meant to change only the due, never the total.
    EXPECT_EQ(run.reportTaxTotal().toString(), QStringLiteral("5.66"));
    EXPECT_EQ(run.reportTaxDeduction().toString(), c.deduction);
    EXPECT_EQ(run.due().toString(), c.due);
    EXPECT_EQ(run.deduction().takenEarlier, c.takenEarlier);
    // The confirmation prompt must show the same due the run computed, inside the fixed department
    // and month wording.
    EXPECT_EQ(confirmationPrompt(QStringLiteral("部门：财务部"), c.criteria.year, c.criteria.month, run.due()),
              QStringLiteral("部门：财务部\r\n2020年04月实际报税总额是：\r\n") + c.due
                  + QStringLiteral("元\r\n您确定要完成该部门报税操作吗？"));
}

// The fourth argument is gtest's test-name generator, here CaseNamed().
INSTANTIATE_TEST_SUITE_P(Cases, AmountDueRule, ::testing::ValuesIn(kCases), CaseNamed());

TEST(AmountDueReceipts, ListEachDeductedReceiptOnceWithItsFiling)
{
    FixtureDb f;
    ReceiptFixture receipts(f);
    // Kept so the listed and checked receipt can be matched to S1 by ID.
    const qint64 s1 = receipts.addReceipt(exchangedAfterFiling());
    receipts.addReceipt(replacementOfS1(QStringLiteral("R1")));
    receipts.addReceipt(replacementOfS1(QStringLiteral("R2")));
    // Two replacements name S1, yet the pending query must list S1 only once.
    const CategoryLists lists = queryCategories(f.db(), april2020(), QueryMode::Pending);
    ASSERT_EQ(lists.deduction.receipts.size(), 1u);
    const DeductedReceipt& receipt = lists.deduction.receipts.front();
    // S1's ID, batch B1 (the batch the replacements name), number, issue date, exchange date,
    // invoice number, filing month, its three lines, and the rounded 5.02 tax.
    EXPECT_EQ(receipt, (DeductedReceipt{s1, "B1", "S1", "2020-03-05", "2020-04-12", "INV1", "202003", 3,
                                        Money::fromCents(502)}));
    // The month check tells the same receipts apart from the problems.
    const MonthCheckReport report = checkMonth(f.db(), april2020());
    // One receipt of three lines worth 5.02. Alongside clean(), this keeps the deducted receipt
    // from being reported as a problem.
    EXPECT_EQ(report.deducted.tally, (CheckTally{1, 3, Money::fromCents(502)}));
    ASSERT_EQ(report.deducted.examples.size(), 1u);
    EXPECT_EQ(report.deducted.examples.front().id, s1);
    EXPECT_TRUE(report.clean());
}

TEST(AmountDueReceipts, AFiledMonthKeepsTheDeductionItsConfirmationTook)
{
    FixtureDb f;
    ReceiptFixture receipts(f);
    receipts.addReceipt(with(aprilReceipt(), [](ReceiptSpec& s) {
        s.filedOn = QStringLiteral("2020-05-01 10:00:00");
        s.filedPeriod = QStringLiteral("202004");
    }));
    receipts.addReceipt(exchangedAfterFiling());
    // In filed mode the already confirmed April still shows the deduction its confirmation took.
    // It is not flagged as taken earlier, and the due stays 0.64.
    const CategoryLists filed = queryCategories(f.db(), april2020(), QueryMode::Filed);
    EXPECT_FALSE(filed.deduction.takenEarlier);
    EXPECT_EQ(filed.reportTaxDeduction().toString(), QStringLiteral("5.02"));
    EXPECT_EQ(filed.due().toString(), QStringLiteral("0.64"));
}
