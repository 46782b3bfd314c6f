/*
 * Runs StatisticsRun and FiledReport against a fixture database filled by ReceiptFixture. The
 * tests check the per-category grids and labels, hasListedRows, and the amount due with its tax
 * total and deduction. They also cover a run keeping its criteria and what a database error does
 * to an earlier run. The confirmation path is traced end to end: listedReceiptIds takes the run's
 * receipt IDs, confirmFiling stamps them, and a rerun lists nothing while FiledReport shows the
 * stamped receipts. The last test uses a 64-bit receipt ID to check that IDs pass through the run
 * and the confirmation at full width.
 */
#include "db/Schema.h"
#include "filing/Confirmation.h"
#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

namespace {

class RunFixture : public ::testing::Test {
protected:
    ReceiptSpec uninvoiced()
    {
        ReceiptSpec s;
        s.number = QStringLiteral("U1");
        s.issued = QStringLiteral("2020-04-10");
        // U1 has two lines, a default LineSpec and a 50.00 line with 2.83 tax. With the deduction
        // at 0.00, the test expects their tax to make up the 8.49 total and the amount due.
        s.lines = {LineSpec{}, LineSpec{QStringLiteral("停车费"), QStringLiteral("50.00"), QStringLiteral("0.06"), QStringLiteral("2.83")}};
        return s;
    }
    ReceiptSpec supplementary()
    {
        ReceiptSpec s;
        s.number = QStringLiteral("S1");
        s.issued = QStringLiteral("2020-03-05");
        // S1 was issued in March and exchanged in April, so the April run lists it under
        // Supplementary and not Uninvoiced.
        s.exchanged = QStringLiteral("2020-04-12");
        s.exchangeNo = QStringLiteral("X1");
        s.exchangeBatch = QStringLiteral("B2");
        s.lines = {LineSpec{QStringLiteral("水费"), QStringLiteral("103.00"), QStringLiteral("0.03"), QStringLiteral("3.00")}};
        return s;
    }
    FixtureDb f;
    ReceiptFixture receipts{f};
};

} // namespace

TEST_F(RunFixture, ARunThatFindsNothing)
{
    StatisticsRun run;
    run.run(f.db(), april2020());
    for (TicketCategory category : kAllCategories) {
        EXPECT_EQ(run.pages(category).label(), QStringLiteral("第 00 页 共 00 页"));
        // Each grid keeps only its header row.
        EXPECT_EQ(run.grid(category).gridRowCount(), 1);
    }
    EXPECT_FALSE(run.hasListedRows());
    EXPECT_EQ(run.due(), Money());
}

TEST_F(RunFixture, OnlySupplementaryFoundEnablesTheConfirmation)
{
    receipts.addReceipt(supplementary());
    StatisticsRun run;
    run.run(f.db(), april2020());
    EXPECT_EQ(run.grid(TicketCategory::Uninvoiced).gridRowCount(), 1);
    // The header, S1's one line and the totals row.
    EXPECT_EQ(run.grid(TicketCategory::Supplementary).gridRowCount(), 3);
    EXPECT_EQ(run.pages(TicketCategory::Supplementary).label(), QStringLiteral("第 01 页 共 01 页"));
    EXPECT_TRUE(run.hasListedRows());
    // Compared as text, so the amount due must render as "0.00".
    EXPECT_EQ(run.due().toString(), QStringLiteral("0.00")) << "a receipt never filed deducts nothing";
}

TEST_F(RunFixture, TheAmountDueIsUninvoicedTaxWhenNoReceiptFiledBeforeWasExchanged)
{
    receipts.addReceipt(uninvoiced());
    receipts.addReceipt(supplementary());
    StatisticsRun run;
    run.run(f.db(), april2020());
    EXPECT_EQ(run.reportTaxTotal().toString(), QStringLiteral("8.49"));
    EXPECT_EQ(run.reportTaxDeduction().toString(), QStringLiteral("0.00"));
    EXPECT_EQ(run.due().toString(), QStringLiteral("8.49"));

    // A later run starts from zero.
    f.exec(QStringLiteral("DELETE FROM 票据开票数据"));
    // The rerun finds no rows and returns to zero, so a run does not add to the previous one's
    // amount due.
    run.run(f.db(), april2020());
    EXPECT_EQ(run.due(), Money());
}

TEST_F(RunFixture, ConfirmedReceiptsLeaveThePendingRunAndAppearFiled)
{
    const qint64 u1 = receipts.addReceipt(uninvoiced());
    const qint64 s1 = receipts.addReceipt(supplementary());
    StatisticsRun run;
    run.run(f.db(), april2020());
    const QList<qint64> ids = listedReceiptIds(run.lists());
    // The IDs are in category order: the Uninvoiced receipt first, then the Supplementary one.
    EXPECT_EQ(ids, (QList<qint64>{u1, s1}));
    // Operator, tax month and timestamp of the confirmation. The timestamp's date later becomes
    // lastFiledDate.
    const ConfirmationResult result = confirmFiling(f.db(), ids, {QStringLiteral("1001 张三"), QStringLiteral("202004"),
                                                                 QDateTime(QDate(2020, 5, 2), QTime(10, 0))});
    EXPECT_EQ(result.stamped, 2);

    run.run(f.db(), april2020());
    EXPECT_FALSE(run.hasListedRows());

    FiledReport filed;
    filed.run(f.db(), april2020());
    EXPECT_EQ(filed.grid(TicketCategory::Uninvoiced).gridRowCount(), 4) << "two lines and the totals row";
    EXPECT_EQ(filed.grid(TicketCategory::Supplementary).gridRowCount(), 3);
    EXPECT_EQ(filed.lastFiledDate(), QStringLiteral("2020-05-02"));
}

TEST_F(RunFixture, TheRunKeepsItsCriteria)
{
    StatisticsRun run;
    // No criteria exist before the first run.
    EXPECT_FALSE(run.criteria());
    Criteria group = april2020(QStringLiteral("210002"));
    group.deviceSerials = {QStringLiteral("A1")};
    group.posGroup = QStringLiteral("商务中心");
    run.run(f.db(), group);
    ASSERT_TRUE(run.criteria());
    EXPECT_EQ(*run.criteria(), group);
}

TEST_F(RunFixture, ADatabaseErrorLeavesNothingToConfirm)
{
    receipts.addReceipt(uninvoiced());
    StatisticsRun run;
    run.run(f.db(), april2020());
    ASSERT_TRUE(run.hasListedRows());
    f.exec(QStringLiteral("DROP TABLE 票据入库单"));
    // The failed run drops the earlier run's rows as well, so no stale receipt can go on to
    // confirmation.
    EXPECT_THROW(run.run(f.db(), april2020()), DbError);
    EXPECT_FALSE(run.hasListedRows());
}

TEST(BigReceiptIds, ARunAndItsConfirmationStampTheRightReceipt)
{
    // 2^32 + 1: cut to 32 bits it would name receipt 1, of another department.
    constexpr qint64 bigId = Q_INT64_C(4294967297);
    FixtureDb f(QStringLiteral("bigint"));
    ReceiptFixture receipts(f);
    ReceiptSpec other;
    other.id = 1;
    other.dept = QStringLiteral("200");
    other.number = QStringLiteral("O1");
    other.issued = QStringLiteral("2020-04-10");
    // Receipt 1 belongs to department 200, which april2020() does not select, so only the big ID
    // is listed.
    receipts.addReceipt(other);
    ReceiptSpec big = other;
    big.id = bigId;
    big.dept = QStringLiteral("100");
    big.number = QStringLiteral("U1");
    receipts.addReceipt(big);

    StatisticsRun run;
    run.run(f.db(), april2020());
    const QList<qint64> listed = listedReceiptIds(run.lists());
    EXPECT_EQ(listed, QList<qint64>{bigId});
    const ConfirmationResult result = confirmFiling(
        f.db(), listed, {QStringLiteral("1001 张三"), QStringLiteral("202004"), QDateTime(QDate(2020, 5, 3), QTime(9, 5, 7))});
    EXPECT_EQ(result.stamped, 1);
    // The stamp lands on the 64-bit ID, and receipt 1 keeps a null filing date.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("ID = 4294967297 and 报税年月 = '202004'")), 1);
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("ID = 1 and 报税日期 is null")), 1);
}
