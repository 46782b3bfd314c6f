// Which receipts each category lists, on a small SQLite database with a few receipts per
// situation (department 100001, March 2024, unless a case says otherwise).
#include "filing/CategoryQuery.h"
#include "pages/FiledReport.h"
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"
#include "QtPrinters.h"

#include "db/Schema.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace schema;

// Department 100001 unless a receipt says otherwise; no receipt has a payer unless it names one.
const QString kDept = "100001";
const QVariant kNoPayer;
const LineSpec kTaxed{"物业费", 100.0, 0.06, 6.0};
const LineSpec kDeposit{"押金", 50.0, 0.0, 0.0};

class Classification : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fx = new FixtureDb;
        ids = new QHash<QString, qint64>;
        ReceiptFixture receipts(*fx, ReceiptFixture::Types::None);
        receipts.addType("01", "增值税发票");
        receipts.addType("02", "收据");
        receipts.addType("03", "甲'乙");
        receipts.addBatch("B1", "01");
        receipts.addBatch("B2", "02");
        receipts.addBatch("B3", "03");
        const auto add = [&receipts](const ReceiptSpec& r) { ids->insert(r.batch + "/" + r.number, receipts.addReceipt(r)); };

        // Uninvoiced situations
        add({.dept = kDept, .number = "U01", .issued = "2024-03-05", .paid = "2024-03-05 09:30:00", .payer = "张三",
             .lines = {kTaxed, kDeposit}});
        // U02 was exchanged in April, so it is still uninvoiced in March and gets one Uninvoiced
        // row.
        add({.dept = kDept, .number = "U02", .issued = "2024-03-06", .payer = kNoPayer, .exchanged = "2024-04-02",
             .exchangeNo = "F02", .exchangeBatch = "FB", .lines = {kTaxed}});
        // U03 has only the deposit line, so it appears in no category.
        add({.dept = kDept, .number = "U03", .issued = "2024-03-07", .payer = kNoPayer, .lines = {kDeposit}});
        // U04's two taxed lines give two Uninvoiced rows. Its 水费 line has amount 30.005 and tax
        // 2.705, which the rows show as 30.01 and 2.71, so the half-cent cases are checked.
        add({.dept = kDept, .number = "U04", .issued = "2024-03-08", .payer = kNoPayer,
             .lines = {kTaxed, {"水费", 30.005, 0.09, 2.705}}});
        // U05 is already filed for 202403, so pending mode skips it. FiledModeWritesTheGrids finds
        // it in the filed Uninvoiced grid.
        add({.dept = kDept, .number = "U05", .issued = "2024-03-09", .payer = kNoPayer, .filedOn = "2024-04-01 10:00:00",
             .filedPeriod = "202403", .lines = {kTaxed}});
        // U06 was filed for 202402, so it is listed neither as pending nor in the March filed
        // grids.
        add({.dept = kDept, .number = "U06", .issued = "2024-03-10", .payer = kNoPayer, .filedOn = "2024-03-01 10:00:00",
             .filedPeriod = "202402", .lines = {kTaxed}});
        // U07 and U08 live in batches B2 and B3, so only the type-filter cases that name 收据 or 甲'乙
        // list them.
        add({.dept = kDept, .batch = "B2", .number = "U07", .issued = "2024-03-11", .payer = kNoPayer, .lines = {kTaxed}});
        add({.dept = kDept, .batch = "B3", .number = "U08", .issued = "2024-03-12", .payer = kNoPayer, .lines = {kTaxed}});
        // its batch is missing
        add({.dept = kDept, .batch = "BX", .number = "U09", .issued = "2024-03-13", .payer = kNoPayer, .lines = {kTaxed}});
        // U10 and U11 differ from a listed receipt in one thing each: U10 was issued in February
        // and U11 belongs to another department. Both must stay out of every March list for
        // 100001.
        add({.dept = kDept, .number = "U10", .issued = "2024-02-28", .payer = kNoPayer, .lines = {kTaxed}});
        add({.dept = "100002", .number = "U11", .issued = "2024-03-05", .payer = kNoPayer, .lines = {kTaxed}});
        // The amount 10.125 shows as 10.13 and the tax 0.125 as 0.13, leaving an income of 10.00
        // in the totals checked below.
        add({.dept = kDept, .number = "U12", .issued = "2024-03-20", .payer = kNoPayer,
             .lines = {{"电费", 10.125, 0.06, 0.125}}});
        // exchanged in the month, or earlier receipts exchanged in it
        add({.dept = kDept, .number = "I01", .issued = "2024-03-14", .payer = kNoPayer, .exchanged = "2024-03-20",
             .exchangeNo = "F01", .exchangeBatch = "FB", .lines = {kTaxed}});
        // S01 was issued in February and exchanged in March, so it is Supplementary. S02 was
        // exchanged in February, so it belongs to no March category.
        add({.dept = kDept, .number = "S01", .issued = "2024-02-10", .payer = kNoPayer, .exchanged = "2024-03-15",
             .exchangeNo = "F03", .exchangeBatch = "FB", .lines = {kTaxed}});
        add({.dept = kDept, .number = "S02", .issued = "2024-02-11", .payer = kNoPayer, .exchanged = "2024-02-20",
             .exchangeNo = "F04", .exchangeBatch = "FB", .lines = {kTaxed}});
        // replaced receipts and their replacements; X01 has two taxed lines (their 收入 are whole
        // numbers: the SQLite ODBC driver types a computed column by its first value)
        add({.dept = kDept, .number = "X01", .issued = "2024-03-02", .paid = "2024-03-02", .payer = "李四",
             .exchanged = "2024-03-03", .exchangeNo = "R01", .exchangeBatch = "FB",
             .lines = {{"物业费", 200.0, 0.06, 12.0}, {"停车费", 80.0, 0.05, 4.0}}});
        // R01's own 999.00 line never shows. R01 appears only as replacement rows that carry X01's
        // two lines, and the Invoiced total of 660.00 leaves the 999 out.
        add({.dept = kDept, .number = "R01", .issued = "2024-03-04", .payer = kNoPayer, .replacedBatch = "B1",
             .replacedNo = "X01", .lines = {{"物业费", 999.0, 0.06, 59.94}}});
        // Y01 was issued in January and exchanged in March with R02. That gives it a Supplementary
        // main row, and R02's replacement row lands in Supplementary too.
        add({.dept = kDept, .number = "Y01", .issued = "2024-01-15", .payer = "王五", .exchanged = "2024-03-10",
             .exchangeNo = "R02", .exchangeBatch = "FB", .lines = {{"租金", 500.0, 0.05, 25.0}}});
        add({.dept = kDept, .number = "R02", .issued = "2024-03-16", .payer = kNoPayer, .replacedBatch = "B1",
             .replacedNo = "Y01", .lines = {kTaxed, {"水费", 20.0, 0.06, 1.2}}});
        // R03 replaces Z0, which has no taxed line; it qualifies through the key text "B1Z0",
        // which the taxed receipt B1Z/0 (whose batch is missing) also spells.
        add({.dept = kDept, .number = "Z0", .issued = "2024-03-01", .payer = kNoPayer, .lines = {kDeposit}});
        // B1Z/0 is listed nowhere itself, because its batch has no type. It exists only so that
        // its key text collides with Z0's.
        add({.dept = kDept, .batch = "B1Z", .number = "0", .issued = "2024-03-01", .payer = kNoPayer, .lines = {kTaxed}});
        // In the Invoiced list, R03's replacement row carries Z0's key with zeroed values and a
        // blank item, not B1Z/0's taxed line.
        add({.dept = kDept, .number = "R03", .issued = "2024-03-17", .payer = kNoPayer, .replacedBatch = "B1",
             .replacedNo = "Z0", .lines = {kTaxed}});
        // filed for March
        add({.dept = kDept, .number = "R04", .issued = "2024-03-18", .payer = kNoPayer, .replacedBatch = "B1",
             .replacedNo = "X01", .filedOn = "2024-04-01 10:00:00", .filedPeriod = "202403", .lines = {kTaxed}});
        // FI1 has a NULL tax. It appears only in the filed Invoiced grid, with empty 税额 and 收入
        // cells.
        add({.dept = kDept, .number = "FI1", .issued = "2024-03-19", .payer = kNoPayer, .exchanged = "2024-03-22",
             .exchangeNo = "F05", .exchangeBatch = "FB", .filedOn = "2024-04-01 10:00:00", .filedPeriod = "202403",
             .lines = {{"物业费", 100.0, 0.06, QVariant()}}});
        // FS1 was issued in February, exchanged in March and filed for March, so it fills the
        // filed Supplementary grid.
        add({.dept = kDept, .number = "FS1", .issued = "2024-02-05", .payer = kNoPayer, .exchanged = "2024-03-23",
             .exchangeNo = "F06", .exchangeBatch = "FB", .filedOn = "2024-04-01 10:00:00", .filedPeriod = "202403",
             .lines = {kTaxed}});
        // R06 has the latest filing time in the fixture, so lastFiledDate reports its day,
        // 2024-04-03.
        add({.dept = kDept, .number = "R06", .issued = "2024-03-24", .payer = kNoPayer, .replacedBatch = "B1",
             .replacedNo = "Y01", .filedOn = "2024-04-03 08:00:00", .filedPeriod = "202403", .lines = {kTaxed}});
        // department 210002 and its devices
        add({.dept = "210002", .number = "D1", .issued = "2024-03-05", .payer = kNoPayer, .device = "A1", .lines = {kTaxed}});
        // Department 210002's receipts carry device serials. D3 has none, and the device filter
        // selects it with "空". D4's serial holds a quote, which checks that the serial reaches the
        // query intact.
        add({.dept = "210002", .number = "D2", .issued = "2024-03-06", .payer = kNoPayer, .device = "A2", .lines = {kTaxed}});
        add({.dept = "210002", .number = "D3", .issued = "2024-03-07", .payer = kNoPayer, .lines = {kTaxed}});
        add({.dept = "210002", .number = "D4", .issued = "2024-03-08", .payer = kNoPayer, .device = "O'1", .lines = {kTaxed}});
        // May: only a replacement row in Invoiced
        add({.dept = kDept, .number = "M1", .issued = "2024-05-02", .payer = kNoPayer, .lines = {kTaxed}});
        // M2 replaces M1 within May, and M1 was never exchanged. The May Invoiced list is
        // therefore one replacement row plus totals.
        add({.dept = kDept, .number = "M2", .issued = "2024-05-03", .payer = kNoPayer, .replacedBatch = "B1",
             .replacedNo = "M1", .lines = {kTaxed}});
    }

    static void TearDownTestSuite()
    {
        // The database and the id map are released once the suite's last test has run.
        delete fx;
        delete ids;
    }

    // Everything defaults to department 100001, March 2024, type 增值税发票, with no device filter. The
    // tests override single fields, and the result is compared with == against
    // FiledReport::criteria().
    static Criteria march(QStringList types = {"增值税发票"}, QString dept = "100001", QStringList devices = {})
    {
        Criteria c;
        c.year = "2024";
        c.month = "03";
        c.deptCode = dept;
        c.typeNames = types;
        c.deviceSerials = devices;
        return c;
    }

    // "batch/no@id-owner" per data row: the keys the row shows and the receipt it stamps.
    static QStringList listed(const CategoryRows& list)
    {
        // Only dataRowCount() rows are read, so the totals row is left out. rowCount() counts it,
        // which is why the row counts asserted below are one higher than the listed keys.
        QStringList rows;
        for (int i = 0; i < list.dataRowCount(); ++i) {
            const ListRow& row = list.rows[std::size_t(i)];
            // QHash::key searches the values for the row's id and gives back the "batch/number" it
            // was added under. An unknown id gives an empty key.
            rows << row.batchNo + "/" + row.receiptNo + "@" + ids->key(row.receiptId);
        }
        return rows;
    }

    // Flattens a row, ids included, into strings in a fixed order so that whole rows compare in
    // one assertion. Money fields pass through valueOf, so an empty value and a zero value both
    // become text.
    static QStringList fields(const ListRow& r)
    {
        return {r.batchNo, r.receiptNo, r.issuedOn, r.paidOn, r.payer, r.item, r.exchangedOn, r.exchangeBatchNo,
                r.exchangeReceiptNo, valueOf(r.amount).toString(), valueOf(r.rate).toString(),
                valueOf(r.tax).toString(), valueOf(r.income).toString(), QString::number(r.receiptId)};
    }

    // Every classification test below goes through Pending mode. The set-based lookup is the
    // default, and PerRowAndSetBasedLookupsGiveTheSameRows checks that it matches the per-row one.
    static CategoryRows pending(TicketCategory category, const Criteria& c = march(),
                                LookupStrategy strategy = LookupStrategy::SetBased)
    {
        return queryCategory(fx->db(), c, category, QueryMode::Pending, strategy);
    }

    // These are static, so every test in a suite reads the same database. The fixture builds it in
    // SetUpTestSuite and releases it in TearDownTestSuite.
    static inline FixtureDb* fx = nullptr;
    static inline QHash<QString, qint64>* ids = nullptr;
};

} // namespace

TEST_F(Classification, EachCategoryHoldsExactlyItsReceipts)
{
    // U01 appears once because its deposit line adds no row. U04 appears twice, once per taxed
    // line. U03, U05, U06, U07 and U08 are all absent for the reasons given at their fixture
    // lines.
    EXPECT_EQ(listed(pending(TicketCategory::Uninvoiced)),
              QStringList({"B1/U01@B1/U01", "B1/U02@B1/U02", "B1/U04@B1/U04", "B1/U04@B1/U04", "B1/U12@B1/U12"}));
    // Main rows come first, each stamping its own receipt. The replacement rows follow, keyed by
    // the replaced receipt and stamping the replacing one; R04 is already filed, so it does not
    // appear.
    EXPECT_EQ(listed(pending(TicketCategory::Invoiced)),
              QStringList({"B1/X01@B1/X01", "B1/X01@B1/X01", "B1/I01@B1/I01", "B1/X01@B1/R01", "B1/X01@B1/R01",
                           "B1/Z0@B1/R03"}));
    // R02 has two taxed lines and replaces Y01, which has one: one row
    EXPECT_EQ(listed(pending(TicketCategory::Supplementary)),
              QStringList({"B1/Y01@B1/Y01", "B1/S01@B1/S01", "B1/Y01@B1/R02"}));
}

namespace {

struct TypeFilterCase {
    const char* name;
    QStringList types;
    QStringList rows;
};

// A type name that matches nothing gives an empty list, not an error.
const TypeFilterCase kTypeFilterCases[] = {
    {"one_type", {"收据"}, {"B2/U07@B2/U07"}},
    {"a_quote_in_the_name", {"甲'乙"}, {"B3/U08@B3/U08"}},
    {"two_types", {"收据", "甲'乙"}, {"B2/U07@B2/U07", "B3/U08@B3/U08"}},
    {"no_such_type", {"没有的类型"}, {}},
};

class ClassificationTypeFilter : public Classification, public ::testing::WithParamInterface<TypeFilterCase> {};

struct DeviceFilterCase {
    const char* name;
    QStringList devices;
    QStringList rows;
};

// "空" selects receipts that have no device, alongside the serials given, as in the
// a_device_and_none case.
const DeviceFilterCase kDeviceFilterCases[] = {
    {"two_devices", {"A1", "A2"}, {"B1/D1@B1/D1", "B1/D2@B1/D2"}},
    {"a_device_and_none", {"A1", "空"}, {"B1/D1@B1/D1", "B1/D3@B1/D3"}},
    {"a_quote_in_the_serial", {"O'1"}, {"B1/D4@B1/D4"}},
};

class ClassificationDeviceFilter : public Classification, public ::testing::WithParamInterface<DeviceFilterCase> {};

} // namespace

TEST_P(ClassificationTypeFilter, ListsTheReceiptsOfTheChosenTypes)
{
    const TypeFilterCase& c = GetParam();
    // Only the type names change. Batches B2 and B3 carry the other types, so just U07 and U08 can
    // match.
    EXPECT_EQ(listed(pending(TicketCategory::Uninvoiced, march(c.types))), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassificationTypeFilter, ::testing::ValuesIn(kTypeFilterCases), CaseNamed());

TEST_P(ClassificationDeviceFilter, ListsTheReceiptsOfDepartment210002sChosenDevices)
{
    const DeviceFilterCase& c = GetParam();
    EXPECT_EQ(listed(pending(TicketCategory::Uninvoiced, march({"增值税发票"}, "210002", c.devices))), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassificationDeviceFilter, ::testing::ValuesIn(kDeviceFilterCases), CaseNamed());

TEST_F(Classification, RowValuesRoundingAndTotals)
{
    // There are five data rows plus the totals row.
    const CategoryRows list = pending(TicketCategory::Uninvoiced);
    ASSERT_EQ(list.rowCount(), 6);
    EXPECT_EQ(fields(list.rows[0]), QStringList({"B1", "U01", "2024-03-05", "2024-03-05", "张三", "物业费", "", "", "",
                                                 "100.00", "0.06", "6.00", "94.00",
                                                 QString::number(ids->value("B1/U01"))}));
    // the row of the receipt without payment date or payer
    EXPECT_EQ(list.rows[1].paidOn, "");
    EXPECT_EQ(list.rows[1].payer, "");
    // half a cent rounds away from zero; 收入 comes from the statement
    const ListRow& water = list.rows[2].item == "水费" ? list.rows[2] : list.rows[3];
    EXPECT_EQ(water.amount->toString(), "30.01");
    EXPECT_EQ(water.rate->toString(), "0.09");
    EXPECT_EQ(water.tax->toString(), "2.71");
    EXPECT_EQ(water.income->toString(), "27.30");
    // rows[4] is U12. Its tax of 0.125 rounds up to 0.13.
    EXPECT_EQ(list.rows[4].tax->toString(), "0.13");
    // totals: sums of the rounded rows (2.705 + 0.125 would round to 2.83, the rows give 2.84)
    const ListRow& totals = *list.totals();
    EXPECT_TRUE(totals.isTotals());
    EXPECT_EQ(totals.batchNo, "合计");
    EXPECT_EQ(totals.amount->toString(), "340.14");
    EXPECT_EQ(totals.tax->toString(), "20.84");
    EXPECT_EQ(totals.income->toString(), "319.30");
    // The totals row has rate zero and receipt id 0. Callers that collect receipt ids can skip it
    // by that id.
    EXPECT_TRUE(totals.rate->isZero());
    EXPECT_EQ(totals.receiptId, 0);
    EXPECT_TRUE(totals.receiptNo.isEmpty() && totals.issuedOn.isEmpty() && totals.item.isEmpty());
}

TEST_F(Classification, ReplacementRowsShowEachLineOfTheReplacedReceipt)
{
    const CategoryRows list = pending(TicketCategory::Invoiced);
    // U01's and I01's three main rows, three replacement rows and the totals row.
    ASSERT_EQ(list.rowCount(), 7);
    const QString r01 = QString::number(ids->value("B1/R01"));
    const QString r03 = QString::number(ids->value("B1/R03"));
    // X01's two taxed lines, each once, in the order (项目, 金额, 税率, 税额)
    EXPECT_EQ(fields(list.rows[3]), QStringList({"B1", "X01", "2024-03-02", "2024-03-02", "李四", "停车费",
                                                 "2024-03-04", "B1", "R01", "80.00", "0.05", "4.00", "76.00", r01}));
    EXPECT_EQ(fields(list.rows[4]), QStringList({"B1", "X01", "2024-03-02", "2024-03-02", "李四", "物业费",
                                                 "2024-03-04", "B1", "R01", "200.00", "0.06", "12.00", "188.00", r01}));
    // Z0 has no taxed line
    EXPECT_EQ(fields(list.rows[5]), QStringList({"B1", "Z0", "", "", "", "", "2024-03-17", "B1", "R03", "0.00", "0.00",
                                                 "0.00", "0.00", r03}));
    // main rows carry their own exchange fields
    EXPECT_EQ(list.rows[2].exchangedOn, "2024-03-20");
    EXPECT_EQ(list.rows[2].exchangeBatchNo, "FB");
    EXPECT_EQ(list.rows[2].exchangeReceiptNo, "F01");
    EXPECT_EQ(list.totals()->amount->toString(), "660.00");   // 200 + 80 + 100 + 80 + 200 + 0
}

TEST_F(Classification, PerRowAndSetBasedLookupsGiveTheSameRows)
{
    // Both strategies must agree on every category, row by row and field by field, not just on row
    // counts.
    for (TicketCategory category : kAllCategories) {
        const CategoryRows perRow = pending(category, march(), LookupStrategy::PerRow);
        const CategoryRows setBased = pending(category, march(), LookupStrategy::SetBased);
        ASSERT_EQ(perRow.rowCount(), setBased.rowCount());
        for (int i = 0; i < perRow.rowCount(); ++i)
            EXPECT_EQ(fields(perRow.rows[std::size_t(i)]), fields(setBased.rows[std::size_t(i)]));
    }
}

TEST_F(Classification, LookupStatementsSent)
{
    // Invoiced: IM, IR, then the replaced receipts X01 and Z0, looked up one by one or at once
    Database& db = fx->db();
    // Counts only the statements one Invoiced query sends, as the difference of the database's
    // statement counter before and after.
    const auto sent = [&](LookupStrategy strategy) {
        const qint64 before = db.stats().statements;
        pending(TicketCategory::Invoiced, march(), strategy);
        return db.stats().statements - before;
    };
    // Two statements for the category itself, plus one per replaced receipt. Set-based fetches
    // both replaced receipts in one statement, so the lookups cost 2 + 1.
    EXPECT_EQ(sent(LookupStrategy::PerRow), 2 + 2);
    EXPECT_EQ(sent(LookupStrategy::SetBased), 2 + 1);
}

TEST_F(Classification, OnlyReplacementRowsAreNumberedFromOne)
{
    Criteria may = march();
    may.month = "05";
    const CategoryRows list = pending(TicketCategory::Invoiced, may);
    // M1 was never exchanged, so it has no main row; its only appearance is M2's replacement row.
    // The total of 100.00 is M1's line.
    EXPECT_EQ(listed(list), QStringList({"B1/M1@B1/M2"}));
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.totals()->amount->toString(), "100.00");
}

TEST_F(Classification, NothingFoundLeavesNoRows)
{
    Criteria empty = march();
    empty.month = "07";
    for (TicketCategory category : kAllCategories) {
        // With nothing found, a list has no data row and no totals row either, and totals()
        // returns null.
        const CategoryRows list = pending(category, empty);
        EXPECT_FALSE(list.found());
        EXPECT_EQ(list.rowCount(), 0);
        EXPECT_EQ(list.totals(), nullptr);
    }
}

namespace {

QStringList gridRows(const GridModel& grid)
{
    QStringList rows;
    // Row 0 is skipped because it is the header; an empty grid has gridRowCount() 1. Each
    // remaining row becomes its cells joined with "|".
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCountInGrid(); ++column)
            cells << grid.text(row, column);
        rows << cells.join("|");
    }
    return rows;
}

} // namespace

// Filed mode numbers data rows from 1 and leaves the number cell of the 合计 row blank. The
// Uninvoiced grid has no exchange columns.
TEST_F(Classification, FiledModeWritesTheGrids)
{
    FiledReport filed;
    filed.run(fx->db(), march());
    const QString u05 = QString::number(ids->value("B1/U05"));
    const QString r04 = QString::number(ids->value("B1/R04"));
    const QString fi1 = QString::number(ids->value("B1/FI1"));
    const QString fs1 = QString::number(ids->value("B1/FS1"));
    const QString r06 = QString::number(ids->value("B1/R06"));
    // R04 and R06, filed replacements, are listed only as replacement rows
    EXPECT_EQ(gridRows(filed.grid(TicketCategory::Uninvoiced)),
              QStringList({"1|B1|U05|2024-03-09|||物业费|100.00|0.06|6.00|94.00|" + u05,
                           "|合计||||||100.00||6.00|94.00|"}));
    // FI1's 税额 is NULL: an empty cell, counted as 0 in the totals; R04 shows each line of X01
    EXPECT_EQ(gridRows(filed.grid(TicketCategory::Invoiced)),
              QStringList({"1|B1|FI1|2024-03-19|||物业费|2024-03-22|FB|F05|100.00|0.06|||" + fi1,
                           "2|B1|X01|2024-03-02|2024-03-02|李四|停车费|2024-03-18|B1|R04|80.00|0.05|4.00|76.00|" + r04,
                           "3|B1|X01|2024-03-02|2024-03-02|李四|物业费|2024-03-18|B1|R04|200.00|0.06|12.00|188.00|" + r04,
                           "|合计|||||||||380.00||16.00|264.00|"}));
    // Both Supplementary rows are filed for March: FS1's own row, and R06's replacement row
    // showing Y01's 租金 line.
    EXPECT_EQ(gridRows(filed.grid(TicketCategory::Supplementary)),
              QStringList({"1|B1|FS1|2024-02-05|||物业费|2024-03-23|FB|F06|100.00|0.06|6.00|94.00|" + fs1,
                           "2|B1|Y01|2024-01-15||王五|租金|2024-03-24|B1|R06|500.00|0.05|25.00|475.00|" + r06,
                           "|合计|||||||||600.00||31.00|569.00|"}));
    // Only the date part of the latest filing time, 2024-04-03 08:00:00 from R06, is reported.
    EXPECT_EQ(filed.lastFiledDate(), "2024-04-03");
    // the typed rows keep the NULL apart
    const ListRow& fi1Row = filed.lists()[TicketCategory::Invoiced].rows[0];
    EXPECT_FALSE(fi1Row.tax.has_value());
    EXPECT_FALSE(fi1Row.income.has_value());
}

TEST_F(Classification, FiledRunReplacesTheGridsAndKeepsTheLastDateWhenNothingIsFound)
{
    FiledReport filed;
    filed.run(fx->db(), march());
    const int widthAfterRun = filed.grid(TicketCategory::Invoiced).columnWidth(5);
    Criteria empty = march();
    empty.month = "07";
    // A July run finds nothing. It still replaces each grid with its bare header, but keeps the
    // previous lastFiledDate. Column 5's width and centred header alignment survive the rebuild.
    filed.run(fx->db(), empty);
    for (TicketCategory category : kAllCategories)
        EXPECT_EQ(filed.grid(category).gridRowCount(), 1);
    EXPECT_EQ(filed.lastFiledDate(), "2024-04-03");
    EXPECT_EQ(filed.grid(TicketCategory::Invoiced).columnWidth(5), widthAfterRun);
    EXPECT_EQ(filed.grid(TicketCategory::Invoiced).headerAlignment(5), Qt::AlignCenter);
}

TEST_F(Classification, ARefusedFiledRunLeavesTheGridsAsTheyWere)
{
    FiledReport filed;
    filed.run(fx->db(), march());
    Criteria noType = march();
    noType.typeNames.clear();
    // The run is refused with std::invalid_argument. Both grids keep the header, data and totals
    // rows of the March run: 3 rows for Uninvoiced and 5 for Invoiced.
    EXPECT_THROW(filed.run(fx->db(), noType), std::invalid_argument);
    EXPECT_EQ(filed.grid(TicketCategory::Uninvoiced).gridRowCount(), 3);
    EXPECT_EQ(filed.grid(TicketCategory::Invoiced).gridRowCount(), 5);
    EXPECT_THROW(filed.run(fx->db(), march({"增值税发票"}, "210002", {})), std::invalid_argument);
    EXPECT_EQ(filed.grid(TicketCategory::Uninvoiced).gridRowCount(), 3);
    // The stored criteria stay those of the last accepted run.
    EXPECT_EQ(*filed.criteria(), march());
}

TEST(ClassificationErrors, ADatabaseErrorReachesTheCallerWithItsText)
{
    // The suite's shared database is left alone. The table is dropped from a private one.
    FixtureDb fx;
    fx.exec("DROP TABLE 票据类型");
    Criteria c;
    c.year = "2024";
    c.month = "03";
    c.deptCode = "100001";
    c.typeNames = {"增值税发票"};
    try {
        queryCategory(fx.db(), c, TicketCategory::Uninvoiced, QueryMode::Pending);
        FAIL() << "no error";
    } catch (const DbError& error) {
        // SQLite, the T-SQL test engine and SQL Server each word it their own way.
        const QRegularExpression missing(QStringLiteral("no such table|does not exist|Invalid object name"));
        // The check needs a missing-table phrase and the table name, because the wording differs
        // between engines.
        EXPECT_TRUE(error.text().contains(missing) && error.text().contains("票据类型")) << error.text().toStdString();
    }
    FiledReport filed;
    // FiledReport::run lets the same DbError through instead of catching it.
    EXPECT_THROW(filed.run(fx.db(), c), DbError);
}

TEST(ReplacedLineOrder, SortsByItemAmountRateTaxWithNullFirst)
{
    // Rate and tax default to zero so that each case spells out only the fields it compares.
    auto line = [](std::optional<QString> item, std::optional<Money> amount, std::optional<Money> rate = Money(),
                   std::optional<Money> tax = Money()) {
        ReplacedLine l;
        l.item = item;
        l.amount = amount;
        l.rate = rate;
        l.tax = tax;
        return l;
    };
    const Money one = Money::fromCents(100);
    // each line sorts before the next one
    const std::vector<ReplacedLine> ascending = {
        line(std::nullopt, one),
        line(QString(), std::nullopt),
        line(QString(), Money()),
        line("停车费", one, std::nullopt),
        line("停车费", one, Money(), std::nullopt),
        line("停车费", one, Money(), one),
        line("停车费", one, one, Money()),
        line("物业费", Money()),
    };
    // Each adjacent pair is checked in both directions, so sortsBefore must be strict as well as
    // ordered.
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_TRUE(sortsBefore(ascending[i], ascending[i + 1])) << i;
        EXPECT_FALSE(sortsBefore(ascending[i + 1], ascending[i])) << i;
    }
}
