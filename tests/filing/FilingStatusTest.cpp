// The filing status board: one cell per department and month, from one grouped statement.
#include "db/Schema.h"
#include "filing/FilingStatus.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

namespace {

class StatusFixture : public ::testing::Test {
protected:
    StatusFixture()
    {
        using namespace schema;
        // Two departments, with 200 placed under 100 as its parent.
        for (const auto& [code, name] : {std::pair{"100", "财务部"}, std::pair{"200", "工程部"}})
            f.insert(dept::table, {{dept::code, code}, {dept::name, name}});
        f.insert(deptParent::table, {{deptParent::dept, "200"}, {deptParent::parent, "100"}});
        // T1 收据 is the type chosen for filing. T2 发票 and its batch B3 are only added, so receipts
        // of B3 are not counted on the board.
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        receipts.addType(QStringLiteral("T2"), QStringLiteral("发票"));
        receipts.addBatch(QStringLiteral("B3"), QStringLiteral("T2"));
    }

    void add(const QString& dept, const QString& issued, const QVariant& filedOn = {}, const QString& filer = {},
             const QString& batch = QStringLiteral("B1"))
    {
        ReceiptSpec s;
        s.dept = dept;
        s.batch = batch;
        // Each call numbers its receipt N1, N2 and so on from the counter.
        s.number = QStringLiteral("N%1").arg(++m_number);
        s.issued = issued;
        s.filedOn = filedOn;
        // The filed period is taken from the issue month: "2020-01-05" gives "2020" + "01" =
        // "202001". It stays NULL when the receipt is not filed.
        s.filedPeriod = filedOn.isNull() ? QVariant() : QVariant(issued.left(4) + issued.mid(5, 2));
        const qint64 id = receipts.addReceipt(s);
        if (!filer.isEmpty())
            f.exec(QStringLiteral("UPDATE 票据 SET 报税人 = '%1' WHERE ID = %2").arg(filer).arg(id));
    }

    FixtureDb f;
    ReceiptFixture receipts{f};
    int m_number = 0;
};

} // namespace

TEST_F(StatusFixture, FiledPartlyUnfiledAndEmptyMonths)
{
    add("100", "2020-01-05", "2020-02-03 09:00:00", "10002 李强");
    add("100", "2020-01-20", "2020-02-04 16:30:00", "10001 王芳");
    add("100", "2020-02-05", "2020-03-03 09:00:00", "10002 李强");
    add("100", "2020-02-06");
    add("100", "2020-03-06");
    add("100", "2020-04-06", {}, {}, "B3");   // a type not configured for filing: not counted
    add("200", "2020-03-07", "2020-04-01 08:00:00", "10002 李强");

    // The range of four months ending in 202004 runs from 202001 to 202004.
    const StatusBoard board = loadFilingStatus(f.db(), *statusRange(QStringLiteral("202004"), 4));
    ASSERT_EQ(board.periods, (QStringList{"202001", "202002", "202003", "202004"}));
    ASSERT_EQ(board.rows.size(), 2u);
    EXPECT_EQ(board.rows[0].deptCode, QStringLiteral("100"));
    EXPECT_EQ(board.rows[1].deptName, QStringLiteral("工程部"));
    const std::vector<StatusCell>& cells = board.rows[0].cells;
    // 202001 has both receipts filed; 202002 has one of two; 202003 has its only receipt unfiled;
    // 202004 holds only the B3 receipt, which is not counted, so it is empty.
    const FilingState states[] = {FilingState::Filed, FilingState::Partly, FilingState::Unfiled, FilingState::Empty};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(cells[i].state(), states[i]) << i;
    // 1132 cents is two receipts at 566 each.
    EXPECT_EQ(cells[0].receipts, 2);
    EXPECT_EQ(cells[0].tax, Money::fromCents(1132));
    // The last filer is the one with the latest stamp: 王芳 at 16:30 on 4 February, not 李强 on 3
    // February.
    EXPECT_EQ(cells[0].lastFiler, QStringLiteral("10001 王芳"));
    EXPECT_EQ(cells[0].lastFiledOn, QStringLiteral("2020-02-04 16:30:00"));
    EXPECT_EQ(cells[1].filed, 1);
    EXPECT_EQ(cells[1].receipts, 2);
    EXPECT_EQ(board.rows[1].cells[2].state(), FilingState::Filed);

    // The third argument restricts the board to one department's row.
    const StatusBoard one = loadFilingStatus(f.db(), *statusRange(QStringLiteral("202004"), 4), QStringLiteral("200"));
    ASSERT_EQ(one.rows.size(), 1u);
    EXPECT_EQ(one.rows[0].cells[2].receipts, 1);
}

TEST(StatusRange, EndsWithTheGivenMonth)
{
    // A range can cross a year: three months ending 202102 start at 202012.
    EXPECT_EQ(statusRange(QStringLiteral("202102"), 3)->periods(), (QStringList{"202012", "202101", "202102"}));
    // The default range for a day in January 2021 is the twelve months ending with the month
    // before, 202012.
    EXPECT_EQ(defaultStatusRange(QDate(2021, 1, 15)).periods().last(), QStringLiteral("202012"));
    EXPECT_EQ(defaultStatusRange(QDate(2021, 1, 15)).periods().size(), 12);
    // Month 13, a count of 0 and the dashed form all give no range.
    EXPECT_FALSE(statusRange(QStringLiteral("202113"), 3));
    EXPECT_FALSE(statusRange(QStringLiteral("202101"), 0));
    EXPECT_FALSE(statusRange(QStringLiteral("2021-01"), 12));
}

// Taxes whose sum is beyond exact money: the board stops with the run's words, as stats and
// check do, instead of showing 0.00.
TEST_F(StatusFixture, ASumOutOfRangeStopsTheBoardAsItStopsTheRun)
{
    if (f.onTsql())
        GTEST_SKIP() << "a decimal(18,4) column can't hold such a tax";
    ReceiptSpec huge;
    huge.number = QStringLiteral("H1");
    huge.issued = QStringLiteral("2020-04-05");
    // Twelve lines of 8900000000000000 tax each add up to 106800000000000000, beyond what the
    // board's sum can hold.
    for (int i = 0; i < 12; ++i)
        huge.lines << LineSpec{QStringLiteral("物业费"), QStringLiteral("1"), QStringLiteral("0.06"),
                               QStringLiteral("8900000000000000")};
    receipts.addReceipt(huge);
    // A try/catch is used instead of EXPECT_THROW so that the error's text can be checked.
    try {
        loadFilingStatus(f.db(), *statusRange(QStringLiteral("202004"), 2));
        ADD_FAILURE() << "the board was shown";
    } catch (const DbError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("金额合计超出范围"));
    }
}

// The tax of a cell adds each line's tax rounded to two decimals, as the run does (1.005 + 1.005
// is 2.02, not 2.01), whether the database sums whole cents or the lines come one by one.
TEST_F(StatusFixture, TheTaxAddsEachLineRoundedAsTheRunDoes)
{
    ReceiptSpec odd;
    odd.number = QStringLiteral("R1");
    odd.issued = QStringLiteral("2020-04-05");
    // Each 1.005 rounds to 1.01, so the two lines add 202 cents. The default third line adds 566.
    odd.lines = {LineSpec{QStringLiteral("水费"), QStringLiteral("20.10"), QStringLiteral("0.05"), QStringLiteral("1.005")},
                 LineSpec{QStringLiteral("电费"), QStringLiteral("20.10"), QStringLiteral("0.05"), QStringLiteral("1.005")},
                 LineSpec{}};
    receipts.addReceipt(odd);
    const StatusBoard board = loadFilingStatus(f.db(), *statusRange(QStringLiteral("202004"), 1));
    // Both departments have a row, even though only one has a receipt in April.
    ASSERT_EQ(board.rows.size(), 2u);
    EXPECT_EQ(board.rows[0].cells[0].tax, Money::fromCents(202 + 566));
    EXPECT_EQ(board.rows[0].cells[0].receipts, 1);
}
