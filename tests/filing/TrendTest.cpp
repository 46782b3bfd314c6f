// 报税趋势: every month's parts are what the statistics run (pending) and the filed report
// (filed) list for that department and month, read by three grouped statements over the range.
#include "QtPrinters.h"

#include "demo/DemoDatabase.h"
#include "db/Schema.h"
#include "filing/CategoryQuery.h"
#include "filing/CriteriaSources.h"
#include "filing/Trend.h"
#include "filing/TrendStatements.h"
#include "support/CaseName.h"
#include "support/DemoCopy.h"
#include "support/ReceiptFixture.h"

#include <gtest/gtest.h>

namespace {

Criteria monthCriteria(const TrendRequest& request, const DeptChoice& dept, const QString& period)
{
    Criteria c{period.left(4), period.mid(4), dept.code, dept.name, request.typeNames, {}, {}};
    if (posGroups::usesDeviceFilter(dept.code)) {
        c.deviceSerials = request.deviceSerials;
        c.posGroup = request.posGroup;
    }
    return c;
}

// The month's part against the run of that mode; the filed part's deduction is the one the
// month's filing took, so it shows only where the pending run finds the month filed.
void expectPartIsTheRun(const TrendFigures& part, const CategoryLists& run, QueryMode mode, const CategoryLists& pending,
                        const QString& where)
{
    for (TicketCategory category : kAllCategories)
        EXPECT_EQ(part.tax(category).toString(), run[category].taxTotal().toString()) << where.toStdString() << ' '
                                                                                      << categoryTerm(category).toStdString();
    if (mode == QueryMode::Pending) {
        EXPECT_EQ(part.deduction.toString(), run.reportTaxDeduction().toString()) << where.toStdString();
        EXPECT_EQ(part.due().toString(), run.due().toString()) << where.toStdString();
        EXPECT_EQ(part.deductionTakenEarlier, run.deduction.takenEarlier) << where.toStdString();
    } else {
        const Money taken = pending.deduction.takenEarlier ? run.reportTaxDeduction() : Money();
        EXPECT_EQ(part.deduction.toString(), taken.toString()) << where.toStdString();
    }
}

// Every month of the trend against the runs; how many months had anything to compare.
int expectMonthsAreTheRuns(Database& db, const TrendRequest& request, const TrendReport& report)
{
    int withFigures = 0;
    for (std::size_t d = 0; d < report.departments.size(); ++d) {
        const DeptChoice& dept = report.departments[d];
        for (const TrendMonth& month : report.byDepartment[d]) {
            const Criteria c = monthCriteria(request, dept, month.period);
            const CategoryLists pending = queryCategories(db, c, QueryMode::Pending);
            const CategoryLists filed = queryCategories(db, c, QueryMode::Filed);
            const QString where = dept.code + QLatin1Char(' ') + month.period;
            expectPartIsTheRun(month.pending, pending, QueryMode::Pending, pending, where + QStringLiteral(" pending"));
            expectPartIsTheRun(month.filed, filed, QueryMode::Filed, pending, where + QStringLiteral(" filed"));
            withFigures += month.pending.isZero() && month.filed.isZero() ? 0 : 1;
        }
    }
    return withFigures;
}

TrendRequest demoRequest(Database& db, const QString& code, bool subtree, const QString& group = QString())
{
    TrendRequest request;
    request.departments = trendDepartments(buildDeptTree(loadDepartments(db)), code, subtree);
    request.node = request.departments.at(0);
    request.range = *statusRange(QStringLiteral("202410"), demo::months);
    request.typeNames = loadReceiptTypeNames(db);
    if (!group.isEmpty()) {
        request.posGroup = group;
        request.deviceSerials = loadGroupDevices(db, posGroups::kDeptCode, group);
    }
    return request;
}

class TrendOnDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_copy = new DemoCopy(smallDemo(QStringLiteral("202410"))); }
    static void TearDownTestSuite()
    {
        delete s_copy;
        s_copy = nullptr;
    }
    TrendOnDemo() : m_db(s_copy->open()) {}

    Database& db() { return *m_db; }

    static DemoCopy* s_copy;
    std::unique_ptr<Database> m_db;
};
DemoCopy* TrendOnDemo::s_copy = nullptr;

} // namespace

// Departments of the demo (the busy one, the POS-group department with each group, one with a
// name over two lines, an ordinary one), every month of the 24: the pending part is the
// statistics run, the filed part the filed report, to the cent.
TEST_F(TrendOnDemo, EveryMonthIsWhatTheRunsList)
{
    int withFigures = 0;
    bool sawFiledDeduction = false;
    bool sawPendingDeduction = false;
    for (const QString& code : {demo::hotDept, demo::posDept, demo::crlfDept, QStringLiteral("220002")}) {
        const QStringList groups = posGroups::usesDeviceFilter(code) ? demo::posGroups : QStringList{QString()};
        for (const QString& group : groups) {
            const TrendRequest request = demoRequest(db(), code, false, group);
            const TrendReport report = loadTrend(db(), request);
            ASSERT_EQ(report.months.size(), std::size_t(demo::months));
            withFigures += expectMonthsAreTheRuns(db(), request, report);
            for (const TrendMonth& month : report.months) {
                sawFiledDeduction = sawFiledDeduction || !month.filed.deduction.isZero();
                sawPendingDeduction = sawPendingDeduction || !month.pending.deduction.isZero();
            }
        }
    }
    EXPECT_GT(withFigures, 100);
    // The demo exercises both places of the deduction.
    EXPECT_TRUE(sawFiledDeduction);
    EXPECT_TRUE(sawPendingDeduction);
}

// A company node (and a department with departments under it) adds up its departments' months.
TEST_F(TrendOnDemo, ACompanyNodeSumsItsDepartments)
{
    for (const QString& node : {QStringLiteral("22"), QStringLiteral("220001")}) {
        const TrendRequest request = demoRequest(db(), node, true);
        const TrendReport together = loadTrend(db(), request);
        ASSERT_GT(together.departments.size(), 1u) << node.toStdString();
        EXPECT_EQ(together.departments.front().code, node);
        std::vector<TrendMonth> sums(together.months.size());
        for (const DeptChoice& dept : together.departments) {
            const TrendReport alone = loadTrend(db(), demoRequest(db(), dept.code, false));
            for (std::size_t i = 0; i < sums.size(); ++i) {
                sums[i].filed.add(alone.months[i].filed);
                sums[i].pending.add(alone.months[i].pending);
            }
        }
        ASSERT_TRUE(together.hasFigures());
        for (std::size_t i = 0; i < sums.size(); ++i) {
            EXPECT_EQ(together.months[i].filed, sums[i].filed) << node.toStdString() << ' ' << i;
            EXPECT_EQ(together.months[i].pending, sums[i].pending) << node.toStdString() << ' ' << i;
        }
    }
    // Under 22: 2200 and its 管理处, 22000101 under 220001, in the tree's order.
    const std::vector<DeptChoice> under = trendDepartments(buildDeptTree(loadDepartments(db())), QStringLiteral("22"), true);
    QStringList codes;
    for (const DeptChoice& dept : under)
        codes << dept.code;
    EXPECT_EQ(codes.first(), QStringLiteral("22"));
    EXPECT_TRUE(codes.contains(QStringLiteral("22000101")));
    EXPECT_FALSE(codes.contains(QStringLiteral("220005")));   // its only parent link ended
}

namespace {

// One department 100 of a small fixture, April and May 2020, the type 收据.
class TrendFixture : public ::testing::Test {
protected:
    TrendFixture()
    {
        using namespace schema;
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        f.insert(dept::table, {{dept::code, "100"}, {dept::name, "财务部"}});
        f.insert(deptParent::table, {{deptParent::dept, "100"}, {deptParent::parent, QVariant()}});
    }

    TrendRequest request(int months = 2)
    {
        TrendRequest r;
        r.node = {QStringLiteral("100"), QStringLiteral("财务部")};
        r.departments = {r.node};
        r.range = *statusRange(QStringLiteral("202005"), months);
        r.typeNames = {QStringLiteral("收据")};
        return r;
    }

    qint64 add(const QString& number, const QString& issued, const QList<LineSpec>& lines, const QVariant& exchanged = {},
               const QVariant& exchangeNo = {})
    {
        ReceiptSpec s;
        s.number = number;
        s.issued = issued;
        s.lines = lines;
        s.exchanged = exchanged;
        s.exchangeNo = exchangeNo;
        return receipts.addReceipt(s);
    }

    static LineSpec tax(const QVariant& value) { return LineSpec{QStringLiteral("物业费"), QStringLiteral("100"), QStringLiteral("0.06"), value}; }

    FixtureDb f;
    ReceiptFixture receipts{f};
};

} // namespace

// Taxes held with three and four decimals: each line rounded to two, as the grids show it, so
// that the sum is the run's to the cent (a rounded sum would be 0.01 off here).
TEST_F(TrendFixture, EachLinesTaxIsRoundedAsTheRunRoundsIt)
{
    add("U1", "2020-04-03", {tax("1.005"), tax("1.005"), tax("1.005")});
    add("U2", "2020-04-04", {tax("2.675"), tax("0.125"), tax("10.1249")});
    add("U3", "2020-04-05", {tax("-0.005"), tax(QVariant())});
    add("I1", "2020-04-06", {tax("3.335")}, "2020-04-20", "INV1");
    const TrendReport report = loadTrend(f.db(), request());
    const CategoryLists run = queryCategories(f.db(), april2020(), QueryMode::Pending);
    EXPECT_EQ(report.months[0].pending.uninvoiced.toString(), run[TicketCategory::Uninvoiced].taxTotal().toString());
    EXPECT_EQ(report.months[0].pending.uninvoiced.toString(), QStringLiteral("15.95"));   // 3×1.01 + 2.68 + 0.13 + 10.12 − 0.01
    EXPECT_EQ(report.months[0].pending.invoiced.toString(), QStringLiteral("3.34"));
    EXPECT_TRUE(report.months[1].pending.isZero());
}

// A tax that is no amount stops the trend as it stops the run, never counted as 0.
TEST_F(TrendFixture, ATaxThatIsNoAmountStopsIt)
{
    if (f.onTsql())
        GTEST_SKIP() << "a decimal(18,4) column can't hold such a tax";
    add("U1", "2020-04-03", {tax("abc")});
    EXPECT_THROW(queryCategories(f.db(), april2020(), QueryMode::Pending), DbError);
    try {
        loadTrend(f.db(), request());
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("abc"))) << error.text().toStdString();
    }
}

// Receipts whose dates no month holds are counted apart; the months show what the runs show.
TEST_F(TrendFixture, UnreadableDatesAreCountedApart)
{
    if (f.onTsql())
        GTEST_SKIP() << "a T-SQL table types its dates: an unreadable one can't be stored there";
    add("U1", "2020-04-03", {tax("5.66")});
    add("X1", "2020/04/03", {tax("7.00")});
    add("X2", "2020-04-04", {tax("8.00")}, "20200505", "INV2");
    const TrendReport report = loadTrend(f.db(), request());
    EXPECT_EQ(report.unreadableDates, 2);
    EXPECT_EQ(report.months[0].pending.uninvoiced.toString(), QStringLiteral("5.66"));
    EXPECT_EQ(report.months[0].pending.uninvoiced, queryCategories(f.db(), april2020(), QueryMode::Pending)[TicketCategory::Uninvoiced].taxTotal());
    EXPECT_TRUE(report.months[1].pending.isZero());
}

// A department without receipts: every month at zero, the note says so, nothing fails.
TEST_F(TrendFixture, ADepartmentWithoutReceiptsHasEmptyMonthsAndANote)
{
    const TrendReport report = loadTrend(f.db(), request(12));
    ASSERT_EQ(report.months.size(), 12u);
    EXPECT_EQ(report.periods.first(), QStringLiteral("201906"));
    EXPECT_FALSE(report.hasFigures());
    EXPECT_EQ(report.largestMonth(), Money());
    EXPECT_EQ(emptyTrendNote(report), QStringLiteral("100 财务部 在 201906 至 202005 没有要报税的票据（已报税的和待报税的都没有）。"));
}

// The deduction of a month stays pending until the month is filed; then the filing took it.
TEST_F(TrendFixture, TheDeductionMovesToTheFiledPartWithTheMonthsFiling)
{
    ReceiptSpec earlier;
    earlier.number = QStringLiteral("S1");
    earlier.issued = QStringLiteral("2020-04-03");
    earlier.exchanged = QStringLiteral("2020-05-12");
    earlier.exchangeNo = QStringLiteral("INV9");
    earlier.filedOn = QStringLiteral("2020-05-01 09:00:00");
    earlier.filedPeriod = QStringLiteral("202004");
    earlier.lines = {tax("4.00")};
    receipts.addReceipt(earlier);
    add("M1", "2020-05-02", {tax("10.00")});
    TrendReport report = loadTrend(f.db(), request());
    EXPECT_EQ(report.months[0].filed.uninvoiced.toString(), QStringLiteral("4.00"));
    EXPECT_EQ(report.months[1].pending.deduction.toString(), QStringLiteral("4.00"));
    EXPECT_EQ(report.months[1].pending.due().toString(), QStringLiteral("6.00"));
    EXPECT_TRUE(report.months[1].filed.deduction.isZero());

    f.exec(QStringLiteral("UPDATE 票据 SET 报税日期 = '2020-06-01 09:00:00', 报税年月 = '202005' WHERE 票据编号 = 'M1'"));
    report = loadTrend(f.db(), request());
    EXPECT_EQ(report.months[1].filed.deduction.toString(), QStringLiteral("4.00"));
    EXPECT_EQ(report.months[1].filed.due().toString(), QStringLiteral("6.00"));
    EXPECT_TRUE(report.months[1].pending.deduction.isZero());
    EXPECT_TRUE(report.months[1].pending.deductionTakenEarlier);
}

TEST(TrendStatements, RefuseAnEmptyFilter)
{
    const QStringList periods = {QStringLiteral("202004")};
    EXPECT_THROW(trendLinesStatement({{QStringLiteral("100")}, {}, {}}, periods), std::invalid_argument);
    EXPECT_THROW(trendReplacementsStatement({{QStringLiteral("210002")}, {QStringLiteral("收据")}, {}}, periods),
                 std::invalid_argument);
    EXPECT_THROW(trendFiledCountsStatement({{}, {QStringLiteral("收据")}, {}}, periods), std::invalid_argument);
    // Values are bound; the SQL Server text keeps the statements' spellings.
    const SqlText statement = trendLinesStatement({{QStringLiteral("1'00")}, {QStringLiteral("收据")}, {}}, periods);
    EXPECT_FALSE(statement.prepared(Dialect::SQLite).sql.contains(QStringLiteral("1'00")));
    EXPECT_TRUE(statement.display(Dialect::SqlServer).contains(QStringLiteral("Convert(Char(6),票据.开票日期,112)")));
}
