// Hostile strings through every input that reaches SQL or a path: nothing changes that should
// not, and nothing crashes.
#include "db/Schema.h"
#include "filing/Confirmation.h"
#include "filing/CriteriaDeptTree.h"
#include "filing/FiledQuery.h"
#include "filing/StatisticsRun.h"
#include "grid/GridCopy.h"
#include "session/Login.h"
#include "settings/PosGroups.h"
#include "settings/ReceiptTypes.h"
#include "support/ReceiptFixture.h"
#include "support/RunCli.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace schema;

namespace {

QStringList hostileStrings()
{
    return {
        QStringLiteral("'"),
        QStringLiteral("' or '1'='1"),
        QStringLiteral("'; drop table 票据; --"),
        QStringLiteral("x/* comment */y -- tail"),
        QStringLiteral("a; delete from 票据开票数据"),
        QStringLiteral("‘ or ’1’=’1 ＇；"),        // unicode look-alikes of quote and semicolon
        QString(10000, QLatin1Char('Q')) + QLatin1Char('\''),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("byte"),
        QStringLiteral("line\r\nbreak"),
    };
}

class Abuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReceiptSpec spec;
        spec.number = QStringLiteral("N1");
        spec.issued = QStringLiteral("2020-04-10");
        receipts.addReceipt(spec);
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        f.insert(dept::table, {{dept::code, QStringLiteral("100")}, {dept::name, QStringLiteral("财务部")}});
    }
    // Every table still there with its rows.
    void expectIntact()
    {
        EXPECT_EQ(f.count(receipt::table), 1 + m_extraReceipts);
        EXPECT_EQ(f.count(billingLine::table), 1 + m_extraReceipts);
        EXPECT_EQ(f.count(batch::table), 2 + m_extraReceipts);
    }
    FixtureDb f;
    ReceiptFixture receipts{f};
    int m_extraReceipts = 0;
};

} // namespace

TEST_F(Abuse, CriteriaFromTheWindowsAndTheCommandLine)
{
    for (const QString& hostile : hostileStrings()) {
        SCOPED_TRACE(hostile.left(40).toStdString());
        for (const QString& dept : {hostile, QStringLiteral("210002")}) {
            Criteria c;
            c.year = QStringLiteral("2020");
            c.month = QStringLiteral("04");
            c.deptCode = dept;
            c.typeNames = {hostile, QStringLiteral("收据")};
            c.deviceSerials = {hostile};
            StatisticsRun run;
            run.run(f.db(), c);
            EXPECT_FALSE(run.hasListedRows());
            FiledGrids filed;
            queryFiled(f.db(), c, filed);
            EXPECT_EQ(filed.uninvoiced.gridRowCount(), 1);
        }
        const LoginOutcome login = loginOnConnection(f.db(), hostile, hostile, {QStringLiteral("qz"), QStringLiteral("x")},
                                                     QStringLiteral("quorant"));
        EXPECT_EQ(login.result, LoginOutcome::Result::Refused);
        expectIntact();
    }
}

TEST_F(Abuse, ValuesReadFromTheDatabaseTravelAsValues)
{
    // Type names, payers, serials and filers that hold hostile text are found, listed, stamped
    // and stored exactly as they are.
    int number = 100;
    for (const QString& hostile : hostileStrings()) {
        SCOPED_TRACE(hostile.left(40).toStdString());
        const QString type = QStringLiteral("T%1").arg(number);
        const QString batchNo = QStringLiteral("B%1").arg(number);
        receipts.addType(type, hostile);
        receipts.addBatch(batchNo, type);
        ReceiptSpec spec;
        spec.dept = QStringLiteral("210002");
        spec.batch = batchNo;
        spec.number = QStringLiteral("H%1").arg(number++);
        spec.issued = QStringLiteral("2020-04-11");
        spec.payer = hostile;
        spec.device = hostile;
        const qint64 id = receipts.addReceipt(spec);
        ++m_extraReceipts;

        Criteria c;
        c.year = QStringLiteral("2020");
        c.month = QStringLiteral("04");
        c.deptCode = QStringLiteral("210002");
        c.typeNames = {hostile};
        c.deviceSerials = {hostile};
        StatisticsRun run;
        run.run(f.db(), c);
        ASSERT_EQ(run.pages(TicketCategory::Uninvoiced).rows().dataRowCount(), 1);
        EXPECT_EQ(run.pages(TicketCategory::Uninvoiced).rows().rows[0].payer, hostile);

        const ConfirmationResult result = confirmFiling(f.db(), listedReceiptIds(run.lists()),
                                                        {hostile, QStringLiteral("202004"), QDateTime::currentDateTime()});
        EXPECT_EQ(result.stamped, 1);
        Rows stamped = f.db().select(SqlText(QStringLiteral("Select 报税人 From 票据 Where ID =")).integer(id));
        ASSERT_TRUE(stamped.next());
        EXPECT_EQ(stamped.text(receipt::filedBy), hostile);
        stamped.finish();

        PosGroups groups(f.db(), PosDepartment::fromText(QStringLiteral("210002 Brenmoor管理处")));
        EXPECT_EQ(groups.add(QStringLiteral("商务中心"), {hostile}), 1);
        EXPECT_EQ(groups.add(QStringLiteral("商务中心"), {hostile}), 0);
        EXPECT_EQ(groups.remove(QStringLiteral("商务中心"), {hostile}), 1);
        expectIntact();
    }
    // The chosen receipt types, saved and read back exactly.
    std::vector<ReceiptType> chosen;
    for (const QString& hostile : hostileStrings())
        chosen.push_back({hostile.left(20), hostile, hostile, false, true});
    receiptTypes::save(f.db(), chosen);
    EXPECT_EQ(f.count(filingType::table), int(chosen.size()));
    expectIntact();
}

TEST_F(Abuse, FileNamesInTheExportAndWatermarkCommands)
{
    QImage scan(40, 30, QImage::Format_RGB888);
    scan.fill(Qt::white);
    const QString in = f.folder() + QStringLiteral("/scan.png");
    ASSERT_TRUE(scan.save(in));
    for (const QString& name : {QStringLiteral("it's; rm -rf x"), QStringLiteral("line\r\nbreak"),
                                QStringLiteral("../escape"), QStringLiteral("‘引号’ \"double\"")}) {
        SCOPED_TRACE(name.toStdString());
        const QString out = f.folder() + QStringLiteral("/out/") + name;
        QDir().mkpath(f.folder() + QStringLiteral("/out"));
        const CliResult exported = runCli({QStringLiteral("--sqlite"), f.path(), QStringLiteral("export"),
                                           QStringLiteral("--dept"), QStringLiteral("100"), QStringLiteral("--period"),
                                           QStringLiteral("202004"), QStringLiteral("--category"), QStringLiteral("uninvoiced"),
                                           QStringLiteral("--out"), out + QStringLiteral(".xlsx")});
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        EXPECT_TRUE(QFile::exists(out + QStringLiteral(".xlsx")));
        const CliResult stamped = runCli({QStringLiteral("watermark"), in, out + QStringLiteral(".png")});
        EXPECT_EQ(stamped.exitCode, 0) << stamped.err.toStdString();
        EXPECT_TRUE(QFile::exists(out + QStringLiteral(".png")));
    }
    expectIntact();
}

namespace {

// Find, the tree filter and a copy take what the user typed or the database held as plain text:
// no pattern syntax, no row split by a cell's line breaks or tabs.
TEST(AbuseText, FindFilterAndCopyTakeTextLiterally)
{
    CategoryRows list;
    list.rows.resize(2);
    list.rows[0].payer = QStringLiteral("a.*b");
    list.rows[1].payer = QStringLiteral("tab\there\r\nand\rmore\nlines");
    const DeptTree tree = buildDeptTree({{"1", "总部(.*)", ""}, {"2", "分部", ""}});
    GridModel grid(QStringLiteral("<付款人  |"));
    grid.setGridRowCount(2);
    const QStringList typed = hostileStrings() << QStringLiteral("a+") << QStringLiteral("[") << QStringLiteral("\\");
    for (const QString& hostile : typed) {
        SCOPED_TRACE(hostile.left(40).toStdString());
        EXPECT_EQ(findRow(list, hostile, 0), std::nullopt);
        EXPECT_TRUE(matchingDeptKeys(tree, hostile).isEmpty());
        grid.setText(1, 0, hostile);
        const QString copied = copiedText(grid, {{1, 0}}, {0, 1});   // one cell, not the whole row
        EXPECT_EQ(copied.count(QLatin1Char('\n')), 1) << "one pasted row";
        EXPECT_FALSE(copied.contains(QLatin1Char('\t')));
        EXPECT_FALSE(copied.contains(QLatin1Char('\r')));
    }
    EXPECT_EQ(findRow(list, QStringLiteral(".*"), 0), 0) << "found as written, not as a pattern";
    EXPECT_EQ(matchingDeptKeys(tree, QStringLiteral("(.*)")), QSet<QString>{QStringLiteral("$1")});
}

} // namespace
