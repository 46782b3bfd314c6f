// What a filing adds up to: replacement rows that list each replaced line once, and a round
// trip (run, confirm, filed run for the same criteria) that lists what was confirmed.
#include "db/Connection.h"
#include "demo/DemoDatabase.h"
#include "filing/CategoryQuery.h"
#include "filing/Confirmation.h"
#include "filing/CriteriaSources.h"
#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "support/DemoCopy.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// The arguments come as item, amount, tax, rate, but LineSpec takes the rate before the tax. The
// rate defaults to 0.06.
LineSpec line(const QString& item, const QString& amount, const QString& tax, const QString& rate = "0.06")
{
    return LineSpec{item, amount, rate, tax};
}

// A receipt of March exchanged in April (a 补开票 main receipt) and its replacement of April.
ReceiptSpec replaced(const QString& number, QList<LineSpec> lines)
{
    // Issued 2020-03-10 and exchanged 2020-04-05, naming batch B2.
    ReceiptSpec s;
    s.number = number;
    s.issued = QStringLiteral("2020-03-10");
    s.exchanged = QStringLiteral("2020-04-05");
    s.exchangeNo = QStringLiteral("R-") + number;
    s.exchangeBatch = QStringLiteral("B2");
    s.lines = std::move(lines);
    return s;
}

ReceiptSpec replacement(const QString& number, const QString& replacedNo, QList<LineSpec> lines,
                        const QString& replacedBatch = QStringLiteral("B1"))
{
    // Issued 2020-04-06 in batch B2, naming the replaced receipt by batch (B1 unless given) and
    // number.
    ReceiptSpec s;
    s.batch = QStringLiteral("B2");
    s.number = number;
    s.issued = QStringLiteral("2020-04-06");
    s.replacedBatch = replacedBatch;
    s.replacedNo = replacedNo;
    s.lines = std::move(lines);
    return s;
}

// "item amount tax" of the rows that stand for a receipt (replacement rows stand for the
// replacement receipt).
QStringList rowsOf(const CategoryRows& list, qint64 receiptId)
{
    // Only the first dataRowCount rows are read, so rows past that count are not compared.
    QStringList rows;
    for (int i = 0; i < list.dataRowCount(); ++i) {
        const ListRow& row = list.rows[std::size_t(i)];
        if (row.receiptId == receiptId)
            rows << QStringLiteral("%1 %2 %3").arg(row.item, valueOf(row.amount).toString(), valueOf(row.tax).toString());
    }
    return rows;
}

struct ReplacementCase {
    const char* name;
    std::function<qint64(ReceiptFixture&)> setUp;   // returns the replacement receipt's ID
    TicketCategory category;                         // where it is listed
    QStringList rows;                                // its rows there
    QString categoryTax;                             // the category's 税额 total
    QString due;                                     // replaced receipts never filed deduct nothing
};

const ReplacementCase kReplacementCases[] = {
    {"TwoLinesReplacingThreeListEachReplacedLineOnce",
     [](ReceiptFixture& r) {
         r.addReceipt(replaced("X1", {line("物业费", "42.64", "2.41"), line("维修服务费", "31.52", "1.78"),
                                      line("停车费", "100.00", "5.66")}));
         return r.addReceipt(replacement("R1", "X1", {line("物业费", "10.00", "0.57"), line("水费", "20.00", "1.13")}));
     },
     TicketCategory::Supplementary,
     {"停车费 100.00 5.66", "物业费 42.64 2.41", "维修服务费 31.52 1.78"},
     "19.70", "0.00"},
    {"ThreeLinesReplacingOneGiveOneRow",
     [](ReceiptFixture& r) {
         r.addReceipt(replaced("X1", {line("物业费", "42.64", "2.41")}));
         return r.addReceipt(replacement("R1", "X1", {line("物业费", "10.00", "0.57"), line("水费", "20.00", "1.13"),
                                                      line("电费", "30.00", "1.70")}));
     },
     TicketCategory::Supplementary,
     {"物业费 42.64 2.41"},
     "4.82", "0.00"},
    {"AReplacedReceiptWithoutTaxedLineGivesOneEmptyRow",
     [](ReceiptFixture& r) {
         // R1 qualifies through the key text "B1Z0", which the taxed receipt B1Z/0 also spells.
         r.addBatch(QStringLiteral("B1Z"), QStringLiteral("T1"));
         // Z0 has only an untaxed line at rate 0, so R1 gets a single row with an empty item and
         // zero amounts.
         r.addReceipt(replaced("Z0", {line("押金", "50.00", "0.00", "0")}));
         ReceiptSpec taxed;
         taxed.batch = QStringLiteral("B1Z");
         taxed.number = QStringLiteral("0");
         taxed.issued = QStringLiteral("2020-03-01");
         r.addReceipt(taxed);
         return r.addReceipt(replacement("R1", "Z0", {line("物业费", "10.00", "0.57"), line("水费", "20.00", "1.13")}));
     },
     TicketCategory::Supplementary,
     {" 0.00 0.00"},
     "0.00", "0.00"},
    {"AReplacementThatNamesItselfListsItsOwnLines",
     [](ReceiptFixture& r) {
         // R1 names itself, batch B2 and number R1, so its own two lines are listed under
         // Invoiced: 0.57 + 1.13 = 1.70.
         return r.addReceipt(replacement("R1", "R1", {line("物业费", "10.00", "0.57"), line("水费", "20.00", "1.13")},
                                         QStringLiteral("B2")));
     },
     TicketCategory::Invoiced,
     {"水费 20.00 1.13", "物业费 10.00 0.57"},
     "1.70", "0.00"},
    {"TwoReplacementsOfOneReceiptEachListTheReplacedLines",
     [](ReceiptFixture& r) {
         r.addReceipt(replaced("X1", {line("物业费", "42.64", "2.41"), line("停车费", "100.00", "5.66")}));
         r.addReceipt(replacement("R1", "X1", {line("物业费", "10.00", "0.57")}));
         return r.addReceipt(replacement("R2", "X1", {line("水费", "20.00", "1.13")}));
     },
     TicketCategory::Supplementary,
     {"停车费 100.00 5.66", "物业费 42.64 2.41"},
     "24.21", "0.00"},
};

class ReplacementRows : public ::testing::TestWithParam<ReplacementCase> {};

} // namespace

TEST_P(ReplacementRows, AddUp)
{
    const ReplacementCase& c = GetParam();
    FixtureDb f;
    ReceiptFixture receipts(f);
    const qint64 replacementId = c.setUp(receipts);
    // Both lookup strategies must give the same rows, totals and due amount. The strategy number
    // is streamed to tell them apart on failure.
    for (LookupStrategy strategy : {LookupStrategy::SetBased, LookupStrategy::PerRow}) {
        const CategoryLists lists = queryCategories(f.db(), april2020(), QueryMode::Pending, strategy);
        const CategoryRows& listed = lists[c.category];
        EXPECT_EQ(rowsOf(listed, replacementId), c.rows) << int(strategy);
        EXPECT_EQ(listed.taxTotal().toString(), c.categoryTax) << int(strategy);
        EXPECT_EQ(lists.due().toString(), c.due) << int(strategy);
    }
    // The amount the confirmation asks about is the same.
    StatisticsRun run;
    // A StatisticsRun over the same criteria must reach the same due amount as the category lists.
    run.run(f.db(), april2020());
    EXPECT_EQ(run.due().toString(), c.due);
}

// The case names are used directly as test names.
INSTANTIATE_TEST_SUITE_P(Cases, ReplacementRows, ::testing::ValuesIn(kReplacementCases),
                         [](const ::testing::TestParamInfo<ReplacementCase>& info) { return info.param.name; });

TEST(ReplacementRows, AReplacementOfTheMonthWithSeveralLinesInInvoiced)
{
    FixtureDb f;
    ReceiptFixture receipts(f);
    ReceiptSpec x = replaced("X1", {line("物业费", "42.64", "2.41"), line("维修服务费", "31.52", "1.78")});
    // Issued in April instead of March, X1 falls in Invoiced together with its replacement's rows.
    x.issued = QStringLiteral("2020-04-02");
    receipts.addReceipt(x);
    const qint64 r1 = receipts.addReceipt(
        replacement("R1", "X1", {line("物业费", "10.00", "0.57"), line("水费", "20.00", "1.13"), line("电费", "1", "0.06")}));
    const CategoryRows invoiced = queryCategory(f.db(), april2020(), TicketCategory::Invoiced, QueryMode::Pending);
    // R1's three lines give two rows, one per line of X1. The total 8.38 is X1's own 2.41 + 1.78 =
    // 4.19, plus the same again for R1's rows.
    EXPECT_EQ(rowsOf(invoiced, r1), QStringList({"物业费 42.64 2.41", "维修服务费 31.52 1.78"}));
    EXPECT_EQ(invoiced.taxTotal().toString(), "8.38");
    // The test takes index 2, the row after X1's two rows, as R1's first. Its exchange fields
    // carry R1's issue date, batch and number.
    const ListRow& first = invoiced.rows[2];
    EXPECT_EQ(first.exchangedOn, "2020-04-06");
    EXPECT_EQ(first.exchangeBatchNo, "B2");
    EXPECT_EQ(first.exchangeReceiptNo, "R1");
}

namespace {

// Each row's fields with amounts as they count, for comparing a pending list with a filed one.
QStringList rowTexts(const CategoryRows& list)
{
    // Every field is joined with '|', the receipt ID included, so a difference in any column fails
    // the comparison.
    QStringList rows;
    for (const ListRow& r : list.rows) {
        rows << QStringList{r.batchNo, r.receiptNo, r.issuedOn, r.paidOn, r.payer, r.item, r.exchangedOn,
                            r.exchangeBatchNo, r.exchangeReceiptNo, valueOf(r.amount).toString(),
                            valueOf(r.rate).toString(), valueOf(r.tax).toString(), valueOf(r.income).toString(),
                            QString::number(r.receiptId)}
                    .join('|');
    }
    return rows;
}

// Runs, confirms and lists the filed receipts for the same criteria: the filed lists must be the
// confirmed ones, row for row, and the filed totals what the confirmation asked about.
void expectRoundTrip(Database& db, const Criteria& criteria)
{
    // Runs the pending statistics first, then confirms every receipt ID the run listed, using a
    // fixed filer, the criteria's period and a fixed time.
    StatisticsRun run;
    run.run(db, criteria);
    const QList<qint64> ids = listedReceiptIds(run.lists());
    const ConfirmationResult result =
        confirmFiling(db, ids, {QStringLiteral("1001 张三"), criteria.period(), QDateTime(QDate(2030, 1, 2), QTime(9, 0))});
    EXPECT_EQ(result.stamped, ids.size()) << criteria.deptCode.toStdString();
    FiledReport filed;
    // The filed report for the same criteria must repeat each category's pending pages row for row
    // and reach the same due amount.
    filed.run(db, criteria);
    for (TicketCategory category : kAllCategories) {
        EXPECT_EQ(rowTexts(filed.lists()[category]), rowTexts(run.pages(category).rows()))
            << criteria.deptCode.toStdString() << " " << categoryTerm(category).toStdString();
    }
    EXPECT_EQ(filed.lists().due(), run.due()) << criteria.deptCode.toStdString();
}

} // namespace

TEST(RoundTrip, MultiLineReplacementsOfTheMonthAndOfEarlierMonths)
{
    FixtureDb f;
    ReceiptFixture receipts(f);
    // U1 is a plain April receipt with one taxed and one untaxed line. X1/R1 is a replacement
    // within the month and Y1/R2 a replacement of a March receipt, each with different line counts
    // on the two sides.
    ReceiptSpec plain;
    plain.number = QStringLiteral("U1");
    plain.issued = QStringLiteral("2020-04-01");
    plain.lines = {line("物业费", "100.00", "5.66"), line("押金", "50.00", "0.00", "0")};
    receipts.addReceipt(plain);
    ReceiptSpec ofTheMonth = replaced("X1", {line("物业费", "42.64", "2.41"), line("维修服务费", "31.52", "1.78")});
    ofTheMonth.issued = QStringLiteral("2020-04-02");
    receipts.addReceipt(ofTheMonth);
    receipts.addReceipt(replacement("R1", "X1", {line("物业费", "10.00", "0.57"), line("水费", "20.00", "1.13")}));
    receipts.addReceipt(replaced("Y1", {line("租金", "500.00", "25.00", "0.05"), line("停车费", "80.00", "4.53")}));
    receipts.addReceipt(replacement("R2", "Y1", {line("租金", "1.00", "0.05", "0.05"), line("水费", "2", "0.11"),
                                                 line("电费", "3", "0.17")}));
    expectRoundTrip(f.db(), april2020());
}

TEST(RoundTrip, EveryDepartmentOfADemoMonth)
{
    // A copy of a small demo database for 202610 is opened, and the criteria take every receipt
    // type it defines.
    const DemoOptions options = smallDemo(QStringLiteral("202610"));
    const DemoCopy copy(options);
    const std::unique_ptr<Database> connection = copy.open();
    Database& db = *connection;
    Criteria criteria;
    criteria.year = QStringLiteral("2026");
    criteria.month = QStringLiteral("10");
    criteria.typeNames = loadReceiptTypeNames(db);
    // Each loaded department goes through the round trip in turn. Only the department that uses
    // the device filter gets the 空 serial.
    for (const DeptTreeEntry& dept : loadDepartments(db)) {
        criteria.deptCode = dept.code;
        criteria.deptName = dept.name;
        criteria.deviceSerials = posGroups::usesDeviceFilter(dept.code) ? QStringList{QStringLiteral("空")} : QStringList();
        expectRoundTrip(db, criteria);
    }
}
