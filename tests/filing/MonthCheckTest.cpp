// The month check: every taxed receipt of the month lands on one line, the lines add up to the
// scope, and what the check calls listed is what the run lists.
#include "db/Connection.h"
#include "demo/DemoDatabase.h"
#include "db/Schema.h"
#include "filing/CriteriaSources.h"
#include "filing/MonthCheck.h"
#include "filing/MonthCheckStatements.h"
#include "filing/CategoryQuery.h"
#include "filing/Confirmation.h"
#include "filing/UnreadableDates.h"
#include "support/CaseName.h"
#include "support/DemoCopy.h"
#include "support/ReceiptFixture.h"

#include <QSet>
#include <gtest/gtest.h>
#include <vector>

namespace {

Criteria april(const QString& dept = QStringLiteral("100"))
{
    Criteria c;
    c.year = QStringLiteral("2020");
    c.month = QStringLiteral("04");
    c.deptCode = dept;
    c.typeNames = {QStringLiteral("收据")};
    return c;
}

// The receipts each category of the run lists (distinct IDs).
std::array<QSet<qint64>, 3> runReceipts(Database& db, const Criteria& criteria)
{
    std::array<QSet<qint64>, 3> ids;
    const CategoryLists lists = queryCategories(db, criteria, QueryMode::Pending);
    for (TicketCategory category : kAllCategories) {
        for (const ListRow& row : lists[category].rows) {
            if (!row.isTotals())
                ids[std::size_t(category)].insert(row.receiptId);
        }
    }
    return ids;
}

// The run's lists against the check: 未开票 and 已开票 are receipts of the month; 补开票 also
// lists the earlier receipts exchanged in the month, which the check reports apart.
void expectListedAsRun(Database& db, const Criteria& criteria, const MonthCheckReport& report)
{
    const auto ids = runReceipts(db, criteria);
    const std::string where = (criteria.deptCode + QLatin1Char('/') + criteria.period()).toStdString();
    EXPECT_EQ(report.at(CheckLine::Uninvoiced).tally.receipts, ids[0].size()) << where;
    EXPECT_EQ(report.at(CheckLine::Invoiced).tally.receipts, ids[1].size()) << where;
    EXPECT_EQ(report.at(CheckLine::Supplementary).tally.receipts + report.earlierExchanged.tally.receipts, ids[2].size())
        << where;
}

// Information lines tell about receipts some other line accounts for.
void expectBalanced(const MonthCheckReport& report)
{
    CheckTally sum;
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        if (!isInformation(CheckLine(i)))
            sum.add(report.lines[std::size_t(i)].tally);
    }
    EXPECT_EQ(sum.receipts, report.scope.receipts);
    EXPECT_EQ(sum.lines, report.scope.lines);
    EXPECT_EQ(sum.tax, report.scope.tax);
}

// rate nullptr: an empty (NULL) 税率.
LineSpec line(const char* tax, const char* rate = "0.06")
{
    return LineSpec{QStringLiteral("物业费"), QStringLiteral("100.00"), rate ? QVariant(QString::fromLatin1(rate)) : QVariant(),
                    QString::fromLatin1(tax)};
}

class MonthCheckFixture : public ::testing::Test {
protected:
    MonthCheckFixture()
    {
        receipts.addType(QStringLiteral("T2"), QStringLiteral("发票"));
        receipts.addBatch(QStringLiteral("B3"), QStringLiteral("T2"));
    }

    qint64 add(const QString& number, const QString& issued, std::function<void(ReceiptSpec&)> change = {})
    {
        ReceiptSpec s;
        s.number = number;
        s.issued = issued;
        s.lines = {line("1.00")};
        if (change)
            change(s);
        return receipts.addReceipt(s);
    }

    FixtureDb f;
    ReceiptFixture receipts{f};
};

} // namespace

TEST_F(MonthCheckFixture, EachReceiptLandsUnderItsReasonWithItsExample)
{
    struct Case {
        const char* number;
        CheckLine line;
        std::function<void(ReceiptSpec&)> change;
    };
    const auto exchange = [](const char* on, QVariant number) {
        return [on, number](ReceiptSpec& s) { s.exchanged = QString::fromLatin1(on); s.exchangeNo = number; };
    };
    const auto replacing = [](const char* batch, const char* number) {
        return [batch, number](ReceiptSpec& s) {
            s.replacedBatch = QString::fromLatin1(batch);
            s.replacedNo = QString::fromLatin1(number);
        };
    };
    add(QStringLiteral("P1"), QStringLiteral("2020-03-01"), exchange("2020-04-02", QStringLiteral("E1")));
    add(QStringLiteral("M1"), QStringLiteral("2020-04-05"), exchange("2020-04-06", QStringLiteral("E2")));
    std::vector<Case> cases = {
        {"U1", CheckLine::Uninvoiced, [](ReceiptSpec& s) { s.lines = {line("1.00"), line("2.00"), line("0.00", "0")}; }},
        {"I1", CheckLine::Invoiced, exchange("2020-04-12", QStringLiteral("E3"))},
        {"R2", CheckLine::Invoiced, replacing("B1", "M1")},
        {"S1", CheckLine::Supplementary, replacing("B1", "P1")},
        {"F1", CheckLine::FiledThisMonth, [](ReceiptSpec& s) { s.filedOn = "2020-05-01 10:00:00"; s.filedPeriod = "202004"; }},
        {"F2", CheckLine::FiledOtherMonth, [](ReceiptSpec& s) { s.filedOn = "2020-06-01 10:00:00"; s.filedPeriod = "202005"; }},
        {"UD", CheckLine::UnreadableDate, [](ReceiptSpec& s) { s.issued = "2020/04/03"; }},
        {"UX", CheckLine::UnreadableDate, exchange("04-2020", QStringLiteral("E4"))},
        {"BM", CheckLine::BatchOrTypeMissing, [](ReceiptSpec& s) { s.batch = "B9"; }},
        {"TN", CheckLine::TypeNotInFilter, [](ReceiptSpec& s) { s.batch = "B3"; }},
        {"RN", CheckLine::ReplacedReceiptNotFound, replacing("B1", "NOPE")},
        {"RL", CheckLine::ReplacedReceiptNotFound, replacing("B1", "LATER")},
        {"RX", CheckLine::ReplacementExchanged, [](ReceiptSpec& s) {
             s.replacedBatch = "B1"; s.replacedNo = "P1"; s.exchanged = "2020-04-20"; s.exchangeNo = "E5"; }},
        {"EN", CheckLine::ExchangedWithoutNumber, exchange("2020-04-15", QVariant())},
    };
    // A T-SQL table types its dates: an unreadable one can't be stored there.
    const int unreadable = f.onTsql() ? 0 : 2;
    if (f.onTsql())
        std::erase_if(cases, [](const Case& c) { return c.line == CheckLine::UnreadableDate; });
    QHash<QString, qint64> ids;
    for (const Case& c : cases)
        ids.insert(QString::fromLatin1(c.number), add(QString::fromLatin1(c.number), QStringLiteral("2020-04-10"), c.change));
    add(QStringLiteral("LATER"), QStringLiteral("2020-05-02"));
    add(QStringLiteral("Z1"), QStringLiteral("2020-04-10"), [](ReceiptSpec& s) { s.lines = {line("0.00", "0")}; });
    add(QStringLiteral("D1"), QStringLiteral("2020-04-10"), [](ReceiptSpec& s) { s.dept = "200"; });
    add(QStringLiteral("OLD"), QStringLiteral("2020-01-20"));
    add(QStringLiteral("OLDER"), QStringLiteral("2019-11-20"), [](ReceiptSpec& s) { s.batch = "B3"; });

    const MonthCheckReport report = checkMonth(f.db(), april());
    for (const Case& c : cases) {
        const CheckLineResult& result = report.at(c.line);
        const qint64 id = ids.value(QString::fromLatin1(c.number));
        if (isUnlisted(c.line)) {
            const auto found = std::find_if(result.examples.begin(), result.examples.end(),
                                            [id](const CheckExample& e) { return e.id == id; });
            ASSERT_NE(found, result.examples.end()) << c.number;
            EXPECT_EQ(found->receiptNo, QString::fromLatin1(c.number));
            EXPECT_EQ(found->batchNo, c.line == CheckLine::BatchOrTypeMissing ? "B9" : c.line == CheckLine::TypeNotInFilter ? "B3" : "B1");
        }
    }
    // P1 is an earlier receipt; M1 is listed in 已开票 with I1 and R2.
    const std::pair<CheckLine, qint64> counts[] = {
        {CheckLine::FiledThisMonth, 1}, {CheckLine::FiledOtherMonth, 1}, {CheckLine::Uninvoiced, 1},
        {CheckLine::Invoiced, 3}, {CheckLine::Supplementary, 1}, {CheckLine::UnreadableDate, unreadable},
        {CheckLine::BatchOrTypeMissing, 1}, {CheckLine::TypeNotInFilter, 1}, {CheckLine::DeviceInOtherGroup, 0},
        {CheckLine::DeviceInNoGroup, 0}, {CheckLine::ReplacedReceiptNotFound, 2}, {CheckLine::ReplacementExchanged, 1},
        {CheckLine::ExchangedWithoutNumber, 1}, {CheckLine::Other, 0},
    };
    for (const auto& [checkLine, receiptsExpected] : counts)
        EXPECT_EQ(report.at(checkLine).tally.receipts, receiptsExpected) << checkLineKey(checkLine).toStdString();
    EXPECT_EQ(report.at(CheckLine::Uninvoiced).tally, (CheckTally{1, 2, Money::fromCents(300)}));
    EXPECT_EQ(report.scope, (CheckTally{13 + unreadable, 14 + unreadable, Money::fromCents(1500 + 100 * unreadable)}));
    expectBalanced(report);
    expectListedAsRun(f.db(), april(), report);
    EXPECT_EQ(report.earlierExchanged.tally, (CheckTally{1, 1, Money::fromCents(100)}));
    // OLDER is of a type outside the filter: not part of this filter's backlog.
    EXPECT_EQ(report.backlog.receipts, 1);
    EXPECT_EQ(report.backlog.oldest, QStringLiteral("202001"));
    EXPECT_EQ(report.problemReceipts(), 5 + unreadable);
    EXPECT_FALSE(report.clean());
}

TEST_F(MonthCheckFixture, DevicesOfTheGroupOfAnotherGroupOrOfNone)
{
    using namespace schema;
    const QString dept = QStringLiteral("210002");
    for (const auto& [group, serial] : {std::pair{"商务中心", "D1"}, std::pair{"停车场", "D2"}}) {
        f.insert(posGroup::table, {{posGroup::dept, dept}, {posGroup::deptName, "Brenmoor管理处"},
                                   {posGroup::group, group}, {posGroup::serial, serial}});
    }
    const std::pair<const char*, QVariant> receiptsByDevice[] = {
        {"A", QStringLiteral("D1")}, {"B", QStringLiteral("D2")}, {"C", QStringLiteral("D3")}, {"D", QVariant()}};
    for (const auto& [number, device] : receiptsByDevice) {
        add(QString::fromLatin1(number), QStringLiteral("2020-04-10"), [&](ReceiptSpec& s) {
            s.dept = dept;
            s.device = device;
        });
    }
    Criteria criteria = april(dept);
    criteria.deviceSerials = loadGroupDevices(f.db(), dept, QStringLiteral("商务中心"));
    const MonthCheckReport report = checkMonth(f.db(), criteria);
    EXPECT_EQ(report.at(CheckLine::Uninvoiced).tally.receipts, 1);
    EXPECT_EQ(report.at(CheckLine::DeviceInOtherGroup).examples.at(0).receiptNo, QStringLiteral("B"));
    EXPECT_EQ(report.at(CheckLine::DeviceInNoGroup).tally.receipts, 2);
    EXPECT_EQ(report.problemReceipts(), 2);   // a device of another group is a choice, not a problem
    expectBalanced(report);
    expectListedAsRun(f.db(), criteria, report);

    // A group holding 空 admits the receipts taken without a device, as the run does.
    f.insert(posGroup::table, {{posGroup::dept, dept}, {posGroup::deptName, "Brenmoor管理处"},
                               {posGroup::group, "商务中心"}, {posGroup::serial, "空"}});
    criteria.deviceSerials = loadGroupDevices(f.db(), dept, QStringLiteral("商务中心"));
    const MonthCheckReport withEmpty = checkMonth(f.db(), criteria);
    EXPECT_EQ(withEmpty.at(CheckLine::Uninvoiced).tally.receipts, 2);
    expectListedAsRun(f.db(), criteria, withEmpty);
}

TEST_F(MonthCheckFixture, CleanMonthAndExamplesLimitedToTwenty)
{
    add(QStringLiteral("U1"), QStringLiteral("2020-04-10"));
    EXPECT_TRUE(checkMonth(f.db(), april()).clean());

    for (int i = 0; i < 25; ++i)
        add(QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("2020-04-11"),
            [](ReceiptSpec& s) { s.batch = "B9"; });
    const MonthCheckReport report = checkMonth(f.db(), april());
    const CheckLineResult& missing = report.at(CheckLine::BatchOrTypeMissing);
    EXPECT_EQ(missing.tally.receipts, 25);
    ASSERT_EQ(int(missing.examples.size()), kCheckExamples);
    EXPECT_EQ(missing.examples.front().receiptNo, QStringLiteral("N00"));
    EXPECT_EQ(missing.examples.back().receiptNo, QStringLiteral("N19"));
    EXPECT_FALSE(report.clean());
}

TEST_F(MonthCheckFixture, ReplacementsNamingThemselvesOrOneReceiptTwice)
{
    const auto replacing = [](const char* number) {
        return [number](ReceiptSpec& s) { s.replacedBatch = "B1"; s.replacedNo = QString::fromLatin1(number); };
    };
    add(QStringLiteral("SELF"), QStringLiteral("2020-04-10"), replacing("SELF"));
    add(QStringLiteral("P1"), QStringLiteral("2020-03-10"));
    add(QStringLiteral("X1"), QStringLiteral("2020-04-11"), replacing("P1"));
    add(QStringLiteral("X2"), QStringLiteral("2020-04-12"), replacing("P1"));
    const MonthCheckReport report = checkMonth(f.db(), april());
    EXPECT_EQ(report.at(CheckLine::Invoiced).tally.receipts, 1);
    EXPECT_EQ(report.at(CheckLine::Supplementary).tally.receipts, 2);
    expectBalanced(report);
    expectListedAsRun(f.db(), april(), report);
}

namespace {

struct WrittenDateCase {
    const char* name;
    QVariant issued;       // 开票日期 as stored
    const char* month;     // the month it is listed in; nullptr: none, it is unreadable
};

// On SQLite a date is the text as written: its month is the one written, whatever time zone
// follows; anything the month can't be read from as written belongs to no month.
const WrittenDateCase kWrittenDateCases[] = {
    {"plain_date", QStringLiteral("2026-11-01"), "202611"},
    {"date_and_time", QStringLiteral("2026-11-01 05:00:00"), "202611"},
    {"t_and_fraction", QStringLiteral("2026-11-01T05:00:00.250"), "202611"},
    {"hours_and_minutes", QStringLiteral("2026-11-01 05:00"), "202611"},
    {"zone_east_of_utc", QStringLiteral("2026-11-01 05:00:00+08:00"), "202611"},
    {"zone_west_of_utc", QStringLiteral("2026-10-31 20:00:00-09:00"), "202610"},
    {"utc_z", QStringLiteral("2026-10-31T23:30:00Z"), "202610"},
    {"julian_day_number", 2461330.5, nullptr},
    {"day_number_as_text", QStringLiteral("2461330.5"), nullptr},
    {"other_suffix", QStringLiteral("2026-11-01 abc"), nullptr},
    {"time_without_date_separator", QStringLiteral("2026-11-01 0500"), nullptr},
    {"no_such_day", QStringLiteral("2026-11-31"), nullptr},
    {"not_iso", QStringLiteral("01/11/2026"), nullptr},
};

class WrittenDate : public MonthCheckFixture, public ::testing::WithParamInterface<WrittenDateCase> {
protected:
    static Criteria month(const char* period)
    {
        Criteria c = april();
        c.year = QString::fromLatin1(period).left(4);
        c.month = QString::fromLatin1(period).mid(4);
        return c;
    }
};

} // namespace

// The statistics, the unreadable-date note and the month check read a stored date alike.
TEST_P(WrittenDate, IsListedInTheMonthWrittenOrCountedAsUnreadable)
{
    if (f.onTsql())
        GTEST_SKIP() << "a T-SQL table types its dates";
    const WrittenDateCase& c = GetParam();
    const qint64 id = add(QStringLiteral("W1"), QString(), [&](ReceiptSpec& s) { s.issued = c.issued; });
    for (const char* period : {"202610", "202611"}) {
        SCOPED_TRACE(period);
        const bool listedHere = c.month && qstrcmp(c.month, period) == 0;
        EXPECT_EQ(runReceipts(f.db(), month(period))[0].contains(id), listedHere);
        const MonthCheckReport report = checkMonth(f.db(), month(period));
        EXPECT_EQ(report.at(CheckLine::Uninvoiced).tally.receipts, listedHere ? 1 : 0);
        EXPECT_EQ(report.at(CheckLine::UnreadableDate).tally.receipts, c.month ? 0 : 1);
    }
    EXPECT_EQ(countUnreadableDates(f.db(), QStringLiteral("100")), c.month ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenDate, ::testing::ValuesIn(kWrittenDateCases), CaseNamed());

// A replacement naming RK0000001 + 23X: the statistics join the two keys into one text and find
// RK000000 + 123X, an earlier receipt; the check classifies it as they list it, and tells.
TEST_F(MonthCheckFixture, KeysThatJoinToAnotherReceiptsAreClassifiedAsTheStatisticsListThem)
{
    receipts.addBatch(QStringLiteral("RK000000"), QStringLiteral("T1"));
    const qint64 earlier = add(QStringLiteral("123X"), QStringLiteral("2020-03-10"), [](ReceiptSpec& s) { s.batch = "RK000000"; });
    const qint64 replacement = add(QStringLiteral("R1"), QStringLiteral("2020-04-10"), [](ReceiptSpec& s) {
        s.replacedBatch = "RK0000001";
        s.replacedNo = "23X";
        s.lines = {line("2.00")};
    });
    const MonthCheckReport report = checkMonth(f.db(), april());
    EXPECT_EQ(report.at(CheckLine::Supplementary).tally.receipts, 1);
    EXPECT_EQ(report.at(CheckLine::ReplacedReceiptNotFound).tally.receipts, 0);
    expectBalanced(report);
    expectListedAsRun(f.db(), april(), report);

    const CheckLineResult& joined = report.at(CheckLine::KeysJoinToAnotherReceipt);
    EXPECT_EQ(joined.tally, (CheckTally{1, 1, Money::fromCents(200)}));
    ASSERT_EQ(joined.examples.size(), 1u);
    EXPECT_EQ(joined.examples[0].id, replacement);
    ASSERT_TRUE(joined.examples[0].other);
    EXPECT_EQ(joined.examples[0].other->id, earlier);
    EXPECT_EQ(joined.examples[0].other->batchNo, QStringLiteral("RK000000"));
    EXPECT_EQ(joined.examples[0].other->receiptNo, QStringLiteral("123X"));
    EXPECT_TRUE(isInformation(CheckLine::KeysJoinToAnotherReceipt));
    EXPECT_FALSE(isProblem(CheckLine::KeysJoinToAnotherReceipt));
}

// What the statistics leave out or mix up without a word: a taxed line whose 税率 is empty (the
// statements want 税率<>0), and receipt keys that another department's receipt uses too (the
// lines join by the keys, so each department lists the other's lines). Information, not
// problems: the lists stay as the statements make them.
TEST_F(MonthCheckFixture, EmptyRatesAndKeysSharedWithAnotherDepartmentAreTold)
{
    const qint64 mixed = add(QStringLiteral("U1"), QStringLiteral("2020-04-10"),
                             [](ReceiptSpec& s) { s.lines = {line("1.00"), line("3.00", nullptr)}; });
    const qint64 onlyEmpty = add(QStringLiteral("U2"), QStringLiteral("2020-04-11"),
                                 [](ReceiptSpec& s) { s.lines = {line("4.00", nullptr)}; });
    add(QStringLiteral("U3"), QStringLiteral("2020-04-12"), [](ReceiptSpec& s) { s.lines = {line("0.00", nullptr)}; });
    add(QStringLiteral("U4"), QStringLiteral("2020-05-12"), [](ReceiptSpec& s) { s.lines = {line("5.00", nullptr)}; });
    const qint64 ours = add(QStringLiteral("K1"), QStringLiteral("2020-04-13"));
    const qint64 theirs = add(QStringLiteral("K1"), QStringLiteral("2020-04-14"), [](ReceiptSpec& s) { s.dept = "200"; });

    const MonthCheckReport report = checkMonth(f.db(), april());
    const CheckLineResult& emptyRate = report.at(CheckLine::TaxedLineWithoutRate);
    EXPECT_EQ(emptyRate.tally, (CheckTally{2, 2, Money::fromCents(700)}));
    ASSERT_EQ(emptyRate.examples.size(), 2u);
    EXPECT_EQ(emptyRate.examples[0].id, mixed);
    EXPECT_EQ(emptyRate.examples[1].id, onlyEmpty);

    const CheckLineResult& shared = report.at(CheckLine::KeysSharedWithOtherDept);
    EXPECT_EQ(shared.tally.receipts, 1);
    ASSERT_EQ(shared.examples.size(), 1u);
    EXPECT_EQ(shared.examples[0].id, ours);
    ASSERT_TRUE(shared.examples[0].other);
    EXPECT_EQ(shared.examples[0].other->id, theirs);
    EXPECT_EQ(shared.examples[0].other->deptCode, QStringLiteral("200"));

    for (CheckLine line : {CheckLine::TaxedLineWithoutRate, CheckLine::KeysSharedWithOtherDept}) {
        EXPECT_TRUE(isInformation(line));
        EXPECT_FALSE(isUnlisted(line));
        EXPECT_FALSE(isProblem(line));
    }
    expectBalanced(report);
    EXPECT_TRUE(report.clean()) << "information is not a problem to solve";
}

TEST(MonthCheckStatements, NeedTheRunsFilters)
{
    Criteria noTypes = april();
    noTypes.typeNames.clear();
    EXPECT_THROW(monthCheckStatement(noTypes), std::invalid_argument);
    EXPECT_THROW(monthTotalsStatement(april(QStringLiteral("210002"))), std::invalid_argument);
    // Values are bound: the executed text holds none of them.
    Criteria quoted = april(QStringLiteral("1' Or '1'='1"));
    const SqlText::Prepared prepared = monthCheckStatement(quoted).prepared(Dialect::SQLite);
    EXPECT_FALSE(prepared.sql.contains(QStringLiteral("'1'='1")));
    EXPECT_TRUE(prepared.values.contains(quoted.deptCode));
    // The SQL Server text uses Convert and +.
    const QString server = monthCheckStatement(april()).display(Dialect::SqlServer);
    EXPECT_TRUE(server.contains(QStringLiteral("Convert(Char(6),票据.开票日期,112)")));
    EXPECT_FALSE(server.contains(QStringLiteral("strftime")));
    EXPECT_FALSE(server.contains(QStringLiteral("||")));
}

namespace {

// A copy of the small demo, ending in October 2024.
class MonthCheckOnDemo : public ::testing::Test {
protected:
    // The run's criteria of a department's month m months before the last, with the devices of
    // the group when one is given.
    Criteria monthOf(const DeptTreeEntry& dept, const QString& group, int m)
    {
        const QDate month = m_end.addMonths(-m);
        Criteria c{month.toString(QStringLiteral("yyyy")), month.toString(QStringLiteral("MM")), dept.code, dept.name,
                   m_types, {}};
        if (!group.isEmpty())
            c.deviceSerials = loadGroupDevices(db, dept.code, group);
        return c;
    }

    const DemoOptions m_options = smallDemo(QStringLiteral("202410"));
    const DemoCopy m_copy{m_options};
    const std::unique_ptr<Database> m_connection = m_copy.open();
    Database& db = *m_connection;
    const QStringList m_types = loadReceiptTypeNames(db);
    const QDate m_end = parseYearMonth(m_options.endMonth);
};

} // namespace

// Every department and month of the demo database: the lines add up to the scope and what is
// listed is what the run lists.
TEST_F(MonthCheckOnDemo, BalancesAndMatchesTheRunEverywhere)
{
    int checked = 0;
    qint64 listed = 0;
    for (const DeptTreeEntry& dept : loadDepartments(db)) {
        const QStringList groups = posGroups::usesDeviceFilter(dept.code) ? demo::posGroups : QStringList{QString()};
        for (const QString& group : groups) {
            for (int m = 0; m < demo::months; ++m) {
                const Criteria c = monthOf(dept, group, m);
                const MonthCheckReport report = checkMonth(db, c);
                expectBalanced(report);
                expectListedAsRun(db, c, report);
                EXPECT_EQ(report.at(CheckLine::Other).tally.receipts, 0);
                listed += report.at(CheckLine::Uninvoiced).tally.receipts;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
    EXPECT_GT(listed, 1000);
}

// Amounts held with more than two decimals (SQL Server's money holds four): the check adds each
// line's tax rounded to two decimals, as the run's totals do, so the two agree to the cent.
TEST_F(MonthCheckFixture, ListedTaxEqualsTheRunsTotalsWhenAmountsHoldMoreDecimals)
{
    const auto lines = [](ReceiptSpec& s) { s.lines = {line("1.005"), line("1.005"), line("0.0051"), line("2.6749")}; };
    add(QStringLiteral("U1"), QStringLiteral("2020-04-03"), lines);
    add(QStringLiteral("U2"), QStringLiteral("2020-04-04"), [](ReceiptSpec& s) { s.lines = {line("0.125"), line("0.0051")}; });
    add(QStringLiteral("I1"), QStringLiteral("2020-04-05"), [&lines](ReceiptSpec& s) {
        lines(s);
        s.exchanged = QStringLiteral("2020-04-20");
        s.exchangeNo = QStringLiteral("E1");
    });
    add(QStringLiteral("P1"), QStringLiteral("2020-03-05"), [&lines](ReceiptSpec& s) {
        lines(s);
        s.exchanged = QStringLiteral("2020-04-21");
        s.exchangeNo = QStringLiteral("E2");
    });
    const CategoryLists lists = queryCategories(f.db(), april(), QueryMode::Pending);
    const MonthCheckReport report = checkMonth(f.db(), april());
    EXPECT_EQ(report.at(CheckLine::Uninvoiced).tally.tax, lists[TicketCategory::Uninvoiced].taxTotal());
    EXPECT_EQ(report.at(CheckLine::Invoiced).tally.tax, lists[TicketCategory::Invoiced].taxTotal());
    // 补开票's main rows are the earlier receipts exchanged in the month.
    EXPECT_EQ(report.at(CheckLine::Supplementary).tally.tax + report.earlierExchanged.tally.tax,
              lists[TicketCategory::Supplementary].taxTotal());
    // Each line rounded: 1.01 + 1.01 + 0.01 + 2.67 and 0.13 + 0.01 (unrounded sums give 4.69 and 0.13).
    EXPECT_EQ(lists[TicketCategory::Uninvoiced].taxTotal(), Money::fromCents(470 + 14));
    EXPECT_EQ(report.scope.tax, Money::fromCents(2 * 470 + 14));
    ASSERT_EQ(report.earlierExchanged.examples.size(), 1u);
    EXPECT_EQ(report.earlierExchanged.examples.front().receiptNo, QStringLiteral("P1"));
}

namespace {

QString findingsText(const MonthCheckReport& report)
{
    QStringList parts;
    const auto tally = [](const CheckTally& t) { return QStringLiteral("%1/%2/%3").arg(t.receipts).arg(t.lines).arg(t.tax.toString()); };
    for (int i = 0; i < int(CheckLine::Count); ++i)
        parts << checkLineKey(CheckLine(i)) + QLatin1Char('=') + tally(report.lines[std::size_t(i)].tally);
    parts << QStringLiteral("earlier=") + tally(report.earlierExchanged.tally)
          << QStringLiteral("deducted=") + tally(report.deducted.tally)
          << QStringLiteral("backlog=%1 %2").arg(report.backlog.receipts).arg(report.backlog.oldest)
          << QStringLiteral("stampable=%1").arg(report.stampable.size());
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Every month of every department of the demo, newest first (so that earlier months still hold
// unfiled receipts exchanged in later ones), filed one after the other: the findings told from
// the stamped receipts are those the month gives when read again.
TEST_F(MonthCheckOnDemo, FindingsAfterFilingAreThoseReadAgain)
{
    const FilingStamp stamp{QStringLiteral("0001 管理员"), QString(), QDateTime(QDate(2024, 11, 5), QTime(9, 0))};
    int filed = 0;
    int withEarlierExchanged = 0;
    int deptIndex = 0;
    for (const DeptTreeEntry& dept : loadDepartments(db)) {
        // A quarter of the departments, the hot one and the one with device groups among them.
        const bool byDevice = posGroups::usesDeviceFilter(dept.code);
        if (deptIndex++ % 4 != 0 && dept.code != demo::hotDept && !byDevice)
            continue;
        const QString group = byDevice ? demo::posGroups.first() : QString();
        for (int m = 0; m < demo::months; ++m) {
            const Criteria c = monthOf(dept, group, m);
            const MonthCheckReport before = checkMonth(db, c);
            const QList<qint64> ids = listedReceiptIds(queryCategories(db, c, QueryMode::Pending));
            if (ids.isEmpty())
                continue;
            FilingStamp monthStamp = stamp;
            monthStamp.period = c.period();
            ASSERT_EQ(confirmFiling(db, ids, monthStamp).stamped, ids.size());
            const std::optional<MonthCheckReport> told = findingsAfterFiling(before, ids);
            ASSERT_TRUE(told.has_value()) << dept.code.toStdString() << '/' << c.period().toStdString();
            const MonthCheckReport read = checkMonth(db, c);
            EXPECT_TRUE(*told == read) << dept.code.toStdString() << '/' << c.period().toStdString() << "\ntold: "
                                       << findingsText(*told).toStdString() << "\nread: " << findingsText(read).toStdString();
            EXPECT_EQ(told->at(CheckLine::FiledThisMonth).tally.receipts,
                      before.at(CheckLine::FiledThisMonth).tally.receipts + ids.size() - before.earlierExchanged.tally.receipts
                          + told->earlierExchanged.tally.receipts);
            withEarlierExchanged += before.earlierExchanged.tally.receipts > 0 ? 1 : 0;
            ++filed;
        }
    }
    EXPECT_GT(filed, 40);
    EXPECT_GT(withEarlierExchanged, 0) << "no month filed an earlier receipt exchanged in it";

    // A receipt the findings can't place: only reading the month again can tell.
    const Criteria hotMonth = monthOf(DeptTreeEntry{demo::hotDept, demo::hotDeptName, QString()}, QString(), 0);
    EXPECT_FALSE(findingsAfterFiling(checkMonth(db, hotMonth), {-1}).has_value());
}
