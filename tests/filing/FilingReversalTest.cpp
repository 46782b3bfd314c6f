// Reversing one confirmation: only the receipts it stamped lose their stamp, in one transaction,
// by its filer or the maintenance login, and the log keeps who did it.
#include "db/Schema.h"
#include "filing/Confirmation.h"
#include "filing/FilingReversal.h"
#include "session/Login.h"
#include "support/ReceiptFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The confirmation is found by this exact text. N1, N2 and N4 all carry it, so only the department
// keeps N4 out of the first confirmation of department 100.
const QString kFirstAt = QStringLiteral("2020-05-02 09:00:00");
const QString kSecondAt = QStringLiteral("2020-05-20 16:30:00");

// Only the code and the name are set. The right check compares them with the confirmation's filer,
// written here as "1001 张三".
SessionInfo employee(const QString& code, const QString& name)
{
    SessionInfo session;
    session.userCode = code;
    session.userName = name;
    return session;
}

// April's receipts N1 and N2 stamped by 1001 张三 on 2 May, N3 by 1002 李四 on 20 May (a second
// pass), and N4 of another department by 张三 at the same second as the first.
class ReversalFixture : public ::testing::Test {
protected:
    // N5 is never stamped, so it has no date, no period and no filer. It is the third receipt the
    // clearing test finds with all three columns NULL.
    ReversalFixture()
    {
        add(QStringLiteral("N1"), QStringLiteral("100"), kFirstAt, QStringLiteral("1001 张三"));
        add(QStringLiteral("N2"), QStringLiteral("100"), kFirstAt, QStringLiteral("1001 张三"));
        add(QStringLiteral("N3"), QStringLiteral("100"), kSecondAt, QStringLiteral("1002 李四"));
        add(QStringLiteral("N4"), QStringLiteral("200"), kFirstAt, QStringLiteral("1001 张三"));
        add(QStringLiteral("N5"), QStringLiteral("100"), QString(), QString());
    }

    void add(const QString& number, const QString& dept, const QString& filedAt, const QString& filer)
    {
        ReceiptSpec s;
        s.number = number;
        s.dept = dept;
        s.issued = QStringLiteral("2020-04-10");
        // 报税年月 is set only together with 报税日期, so an unfiled receipt has both NULL.
        if (!filedAt.isEmpty()) {
            s.filedOn = filedAt;
            s.filedPeriod = QStringLiteral("202004");
        }
        // Each receipt gets a default line and a 押金 line with rate 0. The expected tax, 566 cents
        // a receipt (1132 for N1 and N2), comes from the default line alone.
        s.lines = {LineSpec{}, LineSpec{QStringLiteral("押金"), QStringLiteral("50.00"), QStringLiteral("0"), QStringLiteral("1.00")}};
        receipts.addReceipt(s);
        // Only filed receipts get a 报税人. It is set by a separate UPDATE after the receipt is
        // added.
        if (!filer.isEmpty())
            f.exec(QStringLiteral("UPDATE 票据 SET 报税人 = '%1' WHERE 票据编号 = '%2'").arg(filer, number));
    }

    // The caller's condition is appended after AND, so it must be a single plain condition with
    // its own quoting.
    int stamped(const QString& where) { return f.count(schema::receipt::table, QStringLiteral("报税日期 IS NOT NULL AND ") + where); }

    // f must be declared before receipts, because receipts is built from f and members are
    // initialised in declaration order.
    FixtureDb f;
    ReceiptFixture receipts{f};
};

} // namespace

TEST_F(ReversalFixture, ListsEachConfirmationOfTheMonthWithItsCountAndTax)
{
    // Department 100 in 202004 gives two confirmations, with 2 and 1 receipts. N4 shares the first
    // timestamp but belongs to department 200, so it is neither counted nor taxed here.
    const std::vector<FiledConfirmation> confirmations = listConfirmations(f.db(), QStringLiteral("100"), QStringLiteral("202004"));
    // The 押金 lines have no rate: they count no tax.
    EXPECT_EQ(confirmations, (std::vector<FiledConfirmation>{{kFirstAt, "1001 张三", 2, Money::fromCents(1132)},
                                                             {kSecondAt, "1002 李四", 1, Money::fromCents(566)}}));
    // A month without stamps gives an empty list, not an error.
    EXPECT_TRUE(listConfirmations(f.db(), QStringLiteral("100"), QStringLiteral("202003")).empty());
}

TEST_F(ReversalFixture, ReversingOneClearsExactlyItsReceipts)
{
    const auto confirmations = listConfirmations(f.db(), QStringLiteral("100"), QStringLiteral("202004"));
    // Found by time alone, because department 100 has a single filer at that second.
    const std::optional<FiledConfirmation> first = findConfirmation(confirmations, kFirstAt);
    ASSERT_TRUE(first);
    // The result is the number of receipts cleared.
    EXPECT_EQ(reverseConfirmation(f.db(), QStringLiteral("100"), QStringLiteral("202004"), *first), 2);
    // The date, the filer and the period are all cleared, not only the date.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 IS NULL AND 报税人 IS NULL AND 报税年月 IS NULL")), 3)
        << "N1, N2 and the never filed N5";
    EXPECT_EQ(stamped(QStringLiteral("票据编号 = 'N3'")), 1) << "the second pass keeps its stamp";
    EXPECT_EQ(stamped(QStringLiteral("票据编号 = 'N4'")), 1) << "another department at the same second keeps its stamp";
}

TEST_F(ReversalFixture, OnlyItsFilerOrTheMaintenanceLoginMayReverseIt)
{
    const auto first = findConfirmation(listConfirmations(f.db(), QStringLiteral("100"), QStringLiteral("202004")), kFirstAt);
    ASSERT_TRUE(first);
    // An empty optional means the reversal is allowed. A Message is the refusal.
    EXPECT_FALSE(checkReversalRight(*first, employee(QStringLiteral("1001"), QStringLiteral("张三"))));
    EXPECT_FALSE(checkReversalRight(*first, maintenanceSession()));
    // The refusal names the filer who may reverse.
    const std::optional<Message> refusal = checkReversalRight(*first, employee(QStringLiteral("1002"), QStringLiteral("李四")));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->text.contains(QStringLiteral("1001 张三")));
    // A session with no code or name is refused.
    EXPECT_TRUE(checkReversalRight(*first, SessionInfo()));
}

// A stamp that changed after the question (another user reversed or stamped again): nothing is
// changed; a failure half way clears nothing.
TEST_F(ReversalFixture, AStampThatChangedOrAFailureHalfWayChangesNothing)
{
    const auto confirmations = listConfirmations(f.db(), QStringLiteral("100"), QStringLiteral("202004"));
    FiledConfirmation asked = *findConfirmation(confirmations, kFirstAt);
    // Three receipts are asked for where two are stamped, as if the stamp had changed since it was
    // listed. The reversal throws and clears none of N1, N2 or N3.
    asked.receipts = 3;
    EXPECT_THROW(reverseConfirmation(f.db(), QStringLiteral("100"), QStringLiteral("202004"), asked), DbError);
    EXPECT_EQ(stamped(QStringLiteral("开票部门编号 = '100'")), 3);

    // Updating N2 fails. The count still being 3 shows that a clearing of N1 done before it does
    // not stay either.
    f.refuseWrites(schema::receipt::table, QStringLiteral("UPDATE"), schema::receipt::receiptNo, QStringLiteral("N2"),
                   QStringLiteral("locked by audit"));
    EXPECT_THROW(reverseConfirmation(f.db(), QStringLiteral("100"), QStringLiteral("202004"), *findConfirmation(confirmations, kFirstAt)),
                 DbError);
    EXPECT_EQ(stamped(QStringLiteral("开票部门编号 = '100'")), 3);
}

TEST(ReversalTimestamps, AreFoundOnlyWhenTheyNameOneConfirmation)
{
    const std::vector<FiledConfirmation> confirmations = {{kFirstAt, "1001 张三", 2, Money()},
                                                          {kFirstAt, "1002 李四", 1, Money()},
                                                          {kSecondAt, "1002 李四", 1, Money()}};
    // Matching is on the exact text: one second later finds nothing.
    EXPECT_FALSE(findConfirmation(confirmations, QStringLiteral("2020-05-02 09:00:01")));
    // Two filers at one second make the time ambiguous, so nothing is returned.
    EXPECT_FALSE(findConfirmation(confirmations, kFirstAt)) << "two filers at one second";
    EXPECT_EQ(findConfirmation(confirmations, kFirstAt, QStringLiteral("1002 李四"))->receipts, 1);
    EXPECT_EQ(findConfirmation(confirmations, kSecondAt)->filer, QStringLiteral("1002 李四"));
}

TEST(ReversalLog, KeepsWhoWhenWhatAndReadsBackOneMonth)
{
    // The folder and its files are removed when it goes out of scope. The sub directory does not
    // exist yet, and the test expects appendReversalLog to create it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sub/报税撤销记录.log"));
    // by holds a tab. The line below shows it written as a space, so the tab-separated fields stay
    // eight: at, by, department, period, stamp time, filer, count and tax (1132 cents written as
    // 11.32).
    const ReversalRecord record{QStringLiteral("2020-06-01 08:00:00"), QStringLiteral("1001 张三\t(x)"), QStringLiteral("100"),
                                QStringLiteral("202004"), {kFirstAt, QStringLiteral("1001 张三"), 2, Money::fromCents(1132)}};
    ASSERT_TRUE(appendReversalLog(path, record));
    // A second record for department 200 gives the reader's filter a line to skip.
    ASSERT_TRUE(appendReversalLog(path, {record.at, record.by, QStringLiteral("200"), record.period, record.reversed}));
    EXPECT_EQ(reversalLogLine(record),
              QStringLiteral("2020-06-01 08:00:00\t1001 张三 (x)\t100\t202004\t2020-05-02 09:00:00\t1001 张三\t2\t11.32"));
    const std::vector<ReversalRecord> read = readReversalLog(path, QStringLiteral("100"), QStringLiteral("202004"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].reversed, record.reversed);
    EXPECT_EQ(read[0].by, QStringLiteral("1001 张三 (x)")) << "a tab of a name can't split the line";
    // A missing file reads as no records.
    EXPECT_TRUE(readReversalLog(folder.filePath(QStringLiteral("none.log")), QStringLiteral("100"), QStringLiteral("202004")).empty());
}
