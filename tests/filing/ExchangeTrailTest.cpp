// The exchange trail: a receipt and every receipt linked to it by 内换 and 被换票, in order, each
// with where the statistics list it; missing links and loops shown as such.
#include "QtPrinters.h"

#include "db/Schema.h"
#include "filing/ExchangeTrail.h"
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"

#include <functional>
#include <list>
#include <gtest/gtest.h>

namespace {

// Departments 100 财务部 and 200 工程部; receipts of batch B1 of the type 收据, chosen for filing.
class TrailFixture {
public:
    // Receipts use type T1, named 收据. Departments 100 and 200 each get a parent link of null, so
    // both are roots.
    TrailFixture()
    {
        using namespace schema;
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        for (const auto& [code, name] : {std::pair{"100", "财务部"}, std::pair{"200", "工程部"}}) {
            f.insert(dept::table, {{dept::code, code}, {dept::name, name}});
            f.insert(deptParent::table, {{deptParent::dept, code}, {deptParent::parent, QVariant()}});
        }
    }

    // A receipt of batch B1 with one taxed line of 5.66.
    ReceiptSpec& receipt(const QString& number, const QString& issued)
    {
        // The spec lives in a std::list, whose elements never move on push_back. The returned
        // reference therefore stays valid while more receipts are added and while exchange links
        // them.
        m_specs.push_back(ReceiptSpec{});
        ReceiptSpec& s = m_specs.back();
        s.number = number;
        s.issued = issued;
        return s;
    }

    // Writes every spec in the order it was made, so each link between specs must be set before
    // this is called.
    void write()
    {
        for (const ReceiptSpec& s : m_specs)
            receipts.addReceipt(s);
    }

    // Finds the database ID by receipt number alone, which is why numbers are unique within a
    // case.
    qint64 idOf(const QString& number)
    {
        return f.scalar(QStringLiteral("SELECT ID FROM 票据 WHERE 票据编号 = '%1'").arg(number)).toLongLong();
    }

    // f is declared before receipts, so it is built first and already exists when receipts{f} is
    // constructed.
    FixtureDb f;
    ReceiptFixture receipts{f};

private:
    std::list<ReceiptSpec> m_specs;
};

// X exchanged for Y on `on`: X's 内换 names Y, Y's 被换票 names X.
void exchange(ReceiptSpec& x, ReceiptSpec& y, const QString& on)
{
    // Links are written on both sides so a trail can be followed from either receipt. y.batch and
    // x.batch are read here, so batches must be set before calling.
    x.exchanged = on;
    x.exchangeNo = y.number;
    x.exchangeBatch = y.batch;
    y.replacedBatch = x.batch;
    y.replacedNo = x.number;
}

struct ExpectedEntry {
    TrailEntry::Kind kind;
    QString receipt;   // the receipt's number, or the missing keys' number
    TrailLink link;
    QString listed;    // trailListingText of a receipt; a piece of the note otherwise
};

// receipts builds the case's receipts, and asked is the number whose ID the trail is loaded for.
struct TrailCase {
    const char* name;
    std::function<void(TrailFixture&)> receipts;
    QString asked;
    std::vector<ExpectedEntry> entries;
};

using K = TrailEntry::Kind;
using L = TrailLink;

// The first entry always has link Start. The trail begins at the head of the chain whichever
// receipt is asked: chain_asked_from_its_end expects the same entries from C as
// chain_over_three_months does from A.
const TrailCase kTrailCases[] = {
    {"plain_exchange",
     [](TrailFixture& t) {
         exchange(t.receipt("A", "2020-04-03"), t.receipt("B", "2020-04-20"), "2020-04-20");
     },
     "A",
     {{K::Receipt, "A", L::Start, "202004 报税统计 已开票"}, {K::Receipt, "B", L::Both, "202004 报税统计 已开票"}}},
    {"replacement_of_an_earlier_month_that_was_filed",
     [](TrailFixture& t) {
         ReceiptSpec& a = t.receipt("A", "2020-03-05");
         a.filedOn = QStringLiteral("2020-04-01 09:00:00");
         a.filedPeriod = QStringLiteral("202003");
         exchange(a, t.receipt("B", "2020-04-12"), "2020-04-12");
     },
     "B",
     {{K::Receipt, "A", L::Start, "202003 报税查询 未开票；202004 应报税额中抵减"},
      {K::Receipt, "B", L::Both, "202004 报税统计 补开票"}}},
    {"chain_over_three_months",
     [](TrailFixture& t) {
         ReceiptSpec& b = t.receipt("B", "2020-03-10");
         exchange(t.receipt("A", "2020-02-10"), b, "2020-03-10");
         exchange(b, t.receipt("C", "2020-04-10"), "2020-04-10");
     },
     "A",
     {{K::Receipt, "A", L::Start, "202002 报税统计 未开票；202003 报税统计 补开票"},
      {K::Receipt, "B", L::Both, "202004 报税统计 补开票"},
      {K::Receipt, "C", L::Both, "202004 报税统计 补开票"}}},
    {"chain_asked_from_its_end",
     [](TrailFixture& t) {
         ReceiptSpec& b = t.receipt("B", "2020-03-10");
         exchange(t.receipt("A", "2020-02-10"), b, "2020-03-10");
         exchange(b, t.receipt("C", "2020-04-10"), "2020-04-10");
     },
     "C",
     {{K::Receipt, "A", L::Start, "202002 报税统计 未开票；202003 报税统计 补开票"},
      {K::Receipt, "B", L::Both, "202004 报税统计 补开票"},
      {K::Receipt, "C", L::Both, "202004 报税统计 补开票"}}},
    {"loop",
     [](TrailFixture& t) {
         // A and B name each other both ways, so following the links returns to A. Each receipt is
         // listed once, and a Loop entry with no receipt number ends the trail.
         ReceiptSpec& a = t.receipt("A", "2020-04-01");
         ReceiptSpec& b = t.receipt("B", "2020-04-02");
         exchange(a, b, "2020-04-02");
         exchange(b, a, "2020-04-03");
     },
     "B",
     {{K::Receipt, "A", L::Start, "换开的票据本身又被内换，不列入统计"},
      {K::Receipt, "B", L::Both, "换开的票据本身又被内换，不列入统计"},
      {K::Loop, "", L::Both, "#2 的换票又回到 #1：换票链条成环，到此为止"}}},
    {"missing_link",
     [](TrailFixture& t) {
         // B names a replaced receipt GONE that is never written, so the trail opens with a
         // Missing entry standing for it.
         ReceiptSpec& b = t.receipt("B", "2020-04-10");
         b.replacedBatch = QStringLiteral("B1");
         b.replacedNo = QStringLiteral("GONE");
     },
     "B",
     {{K::Missing, "GONE", L::Start, "被换票据 B1/GONE 不在票据表中：缺失的链接"},
      {K::Receipt, "B", L::Replacement, "被换票据不是本部门本月或以前月份的含税票据，不列入统计"}}},
    {"exchange_for_an_invoice_outside_the_receipts",
     [](TrailFixture& t) {
         // The exchange number matches no receipt row, so a Missing entry follows A.
         ReceiptSpec& a = t.receipt("A", "2020-03-05");
         a.exchanged = QStringLiteral("2020-04-07");
         a.exchangeNo = QStringLiteral("44000001");
         a.exchangeBatch = QStringLiteral("FP202004");
     },
     "A",
     {{K::Receipt, "A", L::Start, "202003 报税统计 未开票；202004 报税统计 补开票"},
      {K::Missing, "44000001", L::Exchange, "#1 内换为 FP202004/44000001：票据表中没有这张票据（发票或缺失的票据）"}}},
    {"link_to_another_department",
     [](TrailFixture& t) {
         // B belongs to department 200 while A stays in 100. The link is still followed, but B's
         // listing text changes.
         ReceiptSpec& b = t.receipt("B", "2020-04-06");
         b.dept = QStringLiteral("200");
         exchange(t.receipt("A", "2020-03-05"), b, "2020-04-06");
     },
     "A",
     {{K::Receipt, "A", L::Start, "202003 报税统计 未开票；202004 报税统计 补开票"},
      {K::Receipt, "B", L::Both, "被换票据不是本部门本月或以前月份的含税票据，不列入统计"}}},
    {"one_sided_links",
     [](TrailFixture& t) {
         // A names B by 内换 only; C names B by 被换票 only.
         ReceiptSpec& a = t.receipt("A", "2020-04-01");
         // B itself names neither neighbour, yet the trail reaches A through A's exchange link and
         // C through C's replacement link.
         a.exchanged = QStringLiteral("2020-04-02");
         a.exchangeNo = QStringLiteral("B");
         a.exchangeBatch = QStringLiteral("B1");
         t.receipt("B", "2020-04-02");
         ReceiptSpec& c = t.receipt("C", "2020-04-03");
         c.replacedBatch = QStringLiteral("B1");
         c.replacedNo = QStringLiteral("B");
     },
     "C",
     {{K::Receipt, "A", L::Start, "202004 报税统计 已开票"},
      {K::Receipt, "B", L::Exchange, "202004 报税统计 未开票"},
      {K::Receipt, "C", L::Replacement, "202004 报税统计 已开票"}}},
};

class TrailCases : public ::testing::TestWithParam<TrailCase> {};

} // namespace

TEST_P(TrailCases, ListsTheLinkedReceiptsInOrder)
{
    const TrailCase& c = GetParam();
    TrailFixture t;
    c.receipts(t);
    t.write();
    const ExchangeTrail trail = loadExchangeTrail(t.f.db(), t.idOf(c.asked));
    // startId must be the asked receipt even when the entries begin elsewhere in the chain.
    EXPECT_EQ(trail.startId, t.idOf(c.asked));
    ASSERT_NE(trail.start(), nullptr);
    EXPECT_EQ(trail.start()->receiptNo, c.asked);
    EXPECT_FALSE(trail.cutShort);
    ASSERT_EQ(trail.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const TrailEntry& entry = trail.entries[i];
        const ExpectedEntry& expected = c.entries[i];
        EXPECT_EQ(entry.kind, expected.kind) << i;
        EXPECT_EQ(entry.link, expected.link) << i;
        // Exactly the Start entries have a negative after.
        EXPECT_EQ(entry.after < 0, expected.link == TrailLink::Start) << i;
        if (entry.kind == TrailEntry::Kind::Receipt) {
            const TrailReceipt& r = trail.receipts[std::size_t(entry.receipt)];
            EXPECT_EQ(r.receiptNo, expected.receipt) << i;
            EXPECT_EQ(trailListingText(r), expected.listed) << i;
            // Every receipt in these cases carries the fixture's one taxed line of 5.66.
            EXPECT_EQ(r.taxedLines, 1) << i;
            ASSERT_TRUE(r.tax.has_value());
            EXPECT_EQ(r.tax->toString(), QStringLiteral("5.66")) << i;
        } else {
            EXPECT_EQ(entry.missing.receiptNo, expected.receipt) << i;
            EXPECT_EQ(trailEntryNote(trail, entry), expected.listed) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrailCases, ::testing::ValuesIn(kTrailCases), CaseNamed());

// What a clerk asks about each receipt: department, dates, the filing.
TEST(ExchangeTrail, EachReceiptCarriesItsDepartmentDatesAndFiling)
{
    TrailFixture t;
    ReceiptSpec& a = t.receipt("A", "2020-03-05");
    a.filedOn = QStringLiteral("2020-04-01 09:30:00");
    a.filedPeriod = QStringLiteral("202003");
    ReceiptSpec& b = t.receipt("B", "2020-04-12");
    b.dept = QStringLiteral("200");
    exchange(a, b, "2020-04-12");
    t.write();
    // The filer is set with a direct UPDATE after writing, so the trail must read it from the
    // receipt row.
    t.f.exec(QStringLiteral("UPDATE 票据 SET 报税人 = '10002 李强' WHERE 票据编号 = 'A'"));
    const ExchangeTrail trail = loadExchangeTrail(t.f.db(), t.idOf(QStringLiteral("A")));
    ASSERT_EQ(trail.receipts.size(), 2u);
    // entries[0] is A and entries[1] is B, each pointing into receipts by index.
    const TrailReceipt& first = trail.receipts[std::size_t(trail.entries[0].receipt)];
    EXPECT_EQ(first.deptCode + QLatin1Char(' ') + first.deptName, QStringLiteral("100 财务部"));
    EXPECT_EQ(first.issuedOn, QStringLiteral("2020-03-05"));
    EXPECT_EQ(first.exchangedOn, QStringLiteral("2020-04-12"));
    EXPECT_EQ(first.filedMonth, QStringLiteral("202003"));
    EXPECT_EQ(first.filer, QStringLiteral("10002 李强"));
    EXPECT_EQ(first.filedOn, QStringLiteral("2020-04-01 09:30:00"));
    EXPECT_EQ(first.typeName, QStringLiteral("收据"));
    const TrailReceipt& second = trail.receipts[std::size_t(trail.entries[1].receipt)];
    EXPECT_EQ(second.deptName, QStringLiteral("工程部"));
    // B was never filed, so its filed month is empty.
    EXPECT_TRUE(second.filedMonth.isEmpty());
}

TEST(ExchangeTrail, AReceiptThatDoesNotExistIsTold)
{
    TrailFixture t;
    t.write();
    // loadExchangeTrail must throw TrailNotFound for an ID with no receipt; reaching ADD_FAILURE
    // means it returned instead.
    try {
        loadExchangeTrail(t.f.db(), 987654321);
        ADD_FAILURE() << "no error";
    } catch (const TrailNotFound& error) {
        EXPECT_EQ(error.text(), QStringLiteral("票据 ID 987654321 不存在"));
    }
}

// A chain longer than a trail shows is cut, and says so.
TEST(ExchangeTrail, AVeryLongChainIsCutShort)
{
    TrailFixture t;
    std::vector<ReceiptSpec*> chain;
    // kTrailLimit + 6 receipts, N0 to N(kTrailLimit+5), each exchanged for the next. chain keeps
    // pointers into the fixture's list, which stay valid as it grows.
    for (int i = 0; i <= kTrailLimit + 5; ++i)
        chain.push_back(&t.receipt(QStringLiteral("N%1").arg(i), QStringLiteral("2020-04-01")));
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        exchange(*chain[i], *chain[i + 1], "2020-04-01");
    t.write();
    const ExchangeTrail trail = loadExchangeTrail(t.f.db(), t.idOf(QStringLiteral("N0")));
    EXPECT_TRUE(trail.cutShort);
    // The trail keeps exactly kTrailLimit receipts and sets cutShort.
    EXPECT_EQ(int(trail.receipts.size()), kTrailLimit);
}
