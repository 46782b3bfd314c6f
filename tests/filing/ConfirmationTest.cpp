/*
 * Tests how listed receipts get stamped as filed. listedReceiptIds gathers the distinct receipt
 * ids from category lists and skips totals rows. confirmFiling writes a FilingStamp of filer,
 * period and time onto those receipts, the tests passing a count that splits the ids into chunks.
 * It reports how many it stamped and how many were already filed, and either everything is stamped
 * or nothing is. Each ConfirmFixture test gets a fresh database of seven bare receipts, and the
 * prompt and completion texts are checked exactly.
 */
#include "db/Schema.h"
#include "filing/Confirmation.h"
#include "pages/StatisticsRun.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

using namespace schema;

namespace {

// A data row only needs a receipt id for listedReceiptIds; the other fields are left default.
ListRow rowFor(qint64 id)
{
    ListRow row;
    row.batchNo = QStringLiteral("B");
    row.receiptId = id;
    return row;
}

CategoryRows listOf(const QList<qint64>& ids)
{
    CategoryRows list;
    for (qint64 id : ids)
        list.rows.push_back(rowFor(id));
    // The totals row keeps its default receipt id, which listedReceiptIds must leave out.
    ListRow totals;
    totals.batchNo = QStringLiteral("合计");
    list.rows.push_back(totals);
    return list;
}

class ConfirmFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There are seven receipts, though most tests list fewer. The unlisted ones show that
        // confirmFiling touches only the ids it is given.
        for (int i = 0; i < 7; ++i)
            ids << f.insert(receipt::table, {{receipt::receiptNo, QString::number(i)}});
    }
    // The stored filing time appears as '2020-05-03 09:05:07' in the checks below.
    const FilingStamp stamp{QStringLiteral("1001 张三"), QStringLiteral("202004"),
                            QDateTime(QDate(2020, 5, 3), QTime(9, 5, 7))};
    FixtureDb f;
    QList<qint64> ids;
};

} // namespace

TEST_F(ConfirmFixture, StampsExactlyTheListedReceiptsOnceInChunks)
{
    const CategoryRows uninvoiced = listOf({ids[0], ids[1], ids[1]});   // two lines of one receipt
    const CategoryRows invoiced = listOf({ids[2], ids[3]});
    const CategoryRows supplementary = listOf({ids[4]});
    // Duplicate ids collapse to their first occurrence, and the order of lists and rows is kept.
    const QList<qint64> listed = listedReceiptIds({&uninvoiced, &invoiced, &supplementary});
    EXPECT_EQ(listed, (QList<qint64>{ids[0], ids[1], ids[2], ids[3], ids[4]}));
    EXPECT_FALSE(listed.contains(0)) << "the totals rows are never sent";

    // With 2 as the last argument, the five ids go in three chunks of at most two.
    const ConfirmationResult result = confirmFiling(f.db(), listed, stamp, 2);
    EXPECT_EQ(result.stamped, 5);
    EXPECT_EQ(result.alreadyFiled, 0);
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("报税日期 = '2020-05-03 09:05:07' AND 报税人 = '1001 张三' AND 报税年月 = '202004'")), 5);
    // ids[5] and ids[6] were not listed and stay unfiled.
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("报税日期 is null")), 2);
}

TEST_F(ConfirmFixture, AReceiptFiledMeanwhileKeepsItsStampAndIsCounted)
{
    f.exec(QStringLiteral("UPDATE 票据 SET 报税日期='2020-05-01 08:00:00', 报税人='other', 报税年月='202004' WHERE ID=%1").arg(ids[1]));
    // ids[1] was already filed by someone else before the call, so it is not stamped again.
    const ConfirmationResult result = confirmFiling(f.db(), {ids[0], ids[1], ids[2]}, stamp);
    EXPECT_EQ(result.stamped, 2);
    EXPECT_EQ(result.alreadyFiled, 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT 报税人 FROM 票据 WHERE ID=%1").arg(ids[1])).toString(), QStringLiteral("other"));
    // The department text, year and month lead the message, and the last argument separates its
    // two sentences.
    EXPECT_EQ(confirmationDoneMessage(QStringLiteral("部门：财务部"), QStringLiteral("2020"), QStringLiteral("04"), result, QStringLiteral("\n")),
              QStringLiteral("部门：财务部2020年04月报税确认完成！\n本次报税 2 张，已被他人报税 1 张。"));
}

namespace {

struct MeanwhileCase {
    const char* name;
    const char* change;   // done to the listed receipt ids[1] between the run and the confirmation
    int stamped;
    int alreadyFiled;
};

// Between the run that listed three receipts and their confirmation, the database changed: the
// counts are those of the confirmation's own state, not the run's list less what was stamped.
const MeanwhileCase kMeanwhileCases[] = {
    {"nothing", nullptr, 3, 0},
    {"filed_by_another", "UPDATE 票据 SET 报税日期='2020-05-01 08:00:00', 报税人='other', 报税年月='202004' WHERE ID=%1", 2, 1},
    {"filed_for_another_month", "UPDATE 票据 SET 报税日期='2020-05-01 08:00:00', 报税人='other', 报税年月='202003' WHERE ID=%1", 2, 1},
    {"deleted", "DELETE FROM 票据 WHERE ID=%1", 2, 0},
};

// Adds the meanwhile cases to the ConfirmFixture setup.
class ConfirmMeanwhile : public ConfirmFixture, public ::testing::WithParamInterface<MeanwhileCase> {};

} // namespace

TEST_P(ConfirmMeanwhile, CountsAreTakenInTheConfirmationsOwnTransaction)
{
    const MeanwhileCase& c = GetParam();
    // The case's change is made to the database before confirming, as if another session had acted
    // between the run and the confirmation.
    if (c.change)
        f.exec(QString::fromUtf8(c.change).arg(ids[1]));
    const ConfirmationResult result = confirmFiling(f.db(), {ids[0], ids[1], ids[2]}, stamp, 2);
    EXPECT_EQ(result.stamped, c.stamped);
    EXPECT_EQ(result.alreadyFiled, c.alreadyFiled);
    // Only the receipts this call stamped carry its filer. A receipt filed for another period also
    // counts as already filed, while a deleted one is counted in neither figure.
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("报税人 = '1001 张三'")), c.stamped);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmMeanwhile, ::testing::ValuesIn(kMeanwhileCases), CaseNamed());

TEST_F(ConfirmFixture, AFailureHalfWayStampsNothing)
{
    // Installs a write refusal for ids[5]. Four other receipts come before it in the list, so by
    // the chunk size of 2 they are stamped first; the final count of 0 shows their stamps were
    // rolled back.
    f.refuseWrites(receipt::table, QStringLiteral("UPDATE"), receipt::id, ids[5], QStringLiteral("receipt is locked by audit"));
    try {
        confirmFiling(f.db(), ids, stamp, 2);
        FAIL() << "the trigger should stop the confirmation";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("locked by audit"))) << error.text().toStdString();
    }
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("报税日期 is not null")), 0);
}

TEST(Confirmation, PromptTextIsExact)
{
    // 123456 cents prints as 1234.56, and the prompt's lines are joined with CRLF.
    EXPECT_EQ(confirmationPrompt(QStringLiteral("部门：财务部"), QStringLiteral("2020"), QStringLiteral("04"),
                                 Money::fromCents(123456)),
              QStringLiteral("部门：财务部\r\n2020年04月实际报税总额是：\r\n1234.56元\r\n您确定要完成该部门报税操作吗？"));
}

// IDs past 32 bits, listed by a real run: each stamps its own receipt, never the one its lower
// 32 bits name (receipt 1, of another department and month).
TEST(Confirmation, ReceiptIdsAreSixtyFourBits)
{
    FixtureDb f;
    ReceiptFixture receipts(f);
    const qint64 other = receipts.addReceipt({.dept = QStringLiteral("200"), .number = QStringLiteral("O1"),
                                              .issued = QStringLiteral("2020-07-01")});
    const qint64 first = receipts.addReceipt({.number = QStringLiteral("N1"), .issued = QStringLiteral("2020-04-01")});
    const qint64 second = receipts.addReceipt({.number = QStringLiteral("N2"), .issued = QStringLiteral("2020-04-02")});
    // The other receipt must hold id 1. That is the value the low 32 bits of 4294967297 (2^32 + 1)
    // would name, and 2147483648 is one past the largest signed 32-bit value.
    ASSERT_EQ(other, 1);
    f.exec(QStringLiteral("UPDATE 票据 SET ID = 4294967297 WHERE ID = %1").arg(first));
    f.exec(QStringLiteral("UPDATE 票据 SET ID = 2147483648 WHERE ID = %1").arg(second));

    Criteria april;
    april.year = QStringLiteral("2020");
    april.month = QStringLiteral("04");
    april.deptCode = QStringLiteral("100");
    april.typeNames = {QStringLiteral("收据")};
    StatisticsRun run;
    run.run(f.db(), april);
    const QList<qint64> listed = listedReceiptIds(run.lists());
    // Both ids come back from the run intact, with no narrowing.
    EXPECT_EQ(listed, (QList<qint64>{4294967297LL, 2147483648LL}));

    const FilingStamp stamp{QStringLiteral("1001 张三"), QStringLiteral("202004"), QDateTime(QDate(2020, 5, 3), QTime(9, 0))};
    const ConfirmationResult result = confirmFiling(f.db(), listed, stamp);
    EXPECT_EQ(result.stamped, 2);
    EXPECT_EQ(result.alreadyFiled, 0);
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("ID IN (4294967297, 2147483648) AND 报税年月 = '202004'")), 2);
    // Receipt 1, which is from another department and month, stays unfiled.
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("ID = 1 AND 报税日期 IS NULL")), 1);
}
