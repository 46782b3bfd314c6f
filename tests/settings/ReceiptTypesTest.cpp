/*
 * Tests loading receipt-type choices from the filing table, saving them back, and showing them in
 * ReceiptTypesGrid. The helpers seed a FixtureDb with receipt types, custom formats and stored
 * filing rows. storedRows reads the filing table back in code order, so a save can be compared row
 * by row. The load tests expect each receipt type, and each custom format flagged for receipts,
 * once for every matching stored row, ticked when such a row exists. The save cases check that the
 * table is replaced exactly and that a failed insert keeps the earlier rows; the grid tests drive
 * clicks and tickExactly, and the last test round-trips load, tick and save.
 */
#include "settings/ReceiptTypes.h"
#include "settings/ReceiptTypesGrid.h"

#include "db/Schema.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"

#include <QSqlQuery>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace schema;

// fixedAmount is a QVariant so a test can put NULL in the 定额 column, which the int taken by store
// cannot express.
void addReceiptType(FixtureDb& fixture, const QString& code, const QString& name, const QString& category,
                   const QVariant& fixedAmount)
{
    fixture.insert(receiptType::table, {{receiptType::code, code}, {receiptType::name, name},
                                       {receiptType::category, category}, {receiptType::fixedAmount, fixedAmount}});
}

void addCustomFormat(FixtureDb& fixture, const QString& code, const QString& name, int forReceipts)
{
    fixture.insert(customFormat::table, {{customFormat::code, code}, {customFormat::name, name},
                                         {customFormat::forReceipts, forReceipts}});
}

// Writes one row straight into the filing table, bypassing receiptTypes::save, so a test can seed
// an earlier choice, duplicates included.
void store(FixtureDb& fixture, const QString& code, const QString& name, const QString& category, int fixedAmount)
{
    fixture.insert(filingType::table, {{filingType::code, code}, {filingType::name, name},
                                       {filingType::category, category}, {filingType::fixedAmount, fixedAmount}});
}

// Two receipt types, one with 定额 NULL, and two user-defined formats of which one is for receipts.
void addTypes(FixtureDb& fixture)
{
    addReceiptType(fixture, "01", "收据", "普通", 0);
    addReceiptType(fixture, "02", "定额发票", "定额", 1);
    // Type 03 has a NULL 定额; the load test expects it back as false.
    addReceiptType(fixture, "03", "停车票", "普通", QVariant());
    // ZD1 has forReceipts 1, so load lists it, while ZD2 with 0 is left out: five source rows give
    // four loaded types.
    addCustomFormat(fixture, "ZD1", "物业收据", 1);
    addCustomFormat(fixture, "ZD2", "旧格式", 0);
}

// Sorts a copy taken by value, because load returns rows in whatever order the database yields
// them.
std::vector<ReceiptType> sortedByCode(std::vector<ReceiptType> types)
{
    std::sort(types.begin(), types.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    return types;
}

// Mirrors the four columns of the filing table; the defaulted == lets EXPECT_EQ on vectors check
// both content and order.
struct StoredRow {
    QString code, name, category;
    int fixedAmount;
    bool operator==(const StoredRow&) const = default;
};

std::vector<StoredRow> storedRows(FixtureDb& fixture)
{
    std::vector<StoredRow> rows;
    // Opens the query on the fixture's own named connection, so it sees the rows that save wrote
    // there.
    QSqlQuery query(QSqlDatabase::database(fixture.db().handle().connectionName()));
    query.setForwardOnly(true);
    // Ordering by code makes the comparison independent of insertion order; duplicate codes then
    // sit next to each other.
    query.exec(QStringLiteral("select 报税类型代号, 票据类型名称, 票据类别, 定额 from 票据类型报税 order by 报税类型代号"));
    while (query.next())
        rows.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                        query.value(3).toInt()});
    return rows;
}

TEST(ReceiptTypes, StatementsReadAsTheWindowSendsThem)
{
    // Pins the exact SQL. The right join keeps every type and receipt-flagged format even with no
    // stored row, leaving 报税类型代号 NULL for unchosen ones. Custom formats get category '自定义' and
    // amount 0.
    EXPECT_EQ(receiptTypes::loadStatement().display(Dialect::SqlServer),
              QStringLiteral("Select 报税类型代号, BS.票据类型代号, BS.票据类型, BS.类别, BS.定额 "
                             " From 票据类型报税 Right Join (Select 票据类型代号, 票据类型, 类别, 定额 "
                             " From 票据类型 Union All Select 编号字 as 票据类型代号, 格式名称 as 票据类型, "
                             "'自定义' as 类别, 0 as 定额 From 票据自定义格式 Where 票据管理 = 1"
                             ") BS On 报税类型代号 = BS.票据类型代号"));
    // The display form inlines the values as literals; a false fixed amount prints as 0, and the
    // blanks after each comma are part of the pinned text.
    EXPECT_EQ(receiptTypes::insertStatement({"01", "收据", "普通", false, true}).display(Dialect::SqlServer),
              QStringLiteral("Insert Into 票据类型报税(报税类型代号, 票据类型名称, 票据类别, 定额) "
                             "Values( '01',  '收据',  '普通', 0)"));
    // The prepared SQLite form has a placeholder for each of the four values instead of literal
    // text.
    EXPECT_EQ(receiptTypes::insertStatement({"02", "定额发票", "定额", true, true}).prepared(Dialect::SQLite).sql,
              QStringLiteral("Insert Into 票据类型报税(报税类型代号, 票据类型名称, 票据类别, 定额) Values( ?,  ?,  ?, ?)"));
}

TEST(ReceiptTypes, LoadsEveryTypeAndFormatForReceiptsWithTheStoredChoice)
{
    FixtureDb fixture;
    addTypes(fixture);
    store(fixture, "02", "定额发票", "定额", 1);
    store(fixture, "ZD1", "物业收据", "自定义", 0);

    // 03's NULL amount reads back as false, and ZD1's amount is always false because the statement
    // selects 0 for formats. Only 02 and ZD1 have stored rows, so only they are chosen.
    const std::vector<ReceiptType> expected = {
        {"01", "收据", "普通", false, false},
        {"02", "定额发票", "定额", true, true},
        {"03", "停车票", "普通", false, false},
        {"ZD1", "物业收据", "自定义", false, true},
    };
    EXPECT_EQ(sortedByCode(receiptTypes::load(fixture.db())), expected);
}

// With no stored rows the join leaves every stored code NULL, so all four types come back
// unticked.
TEST(ReceiptTypes, AnEmptyChoiceLeavesEveryTypeUnticked)
{
    FixtureDb fixture;
    addTypes(fixture);
    const std::vector<ReceiptType> types = receiptTypes::load(fixture.db());
    ASSERT_EQ(types.size(), 4u);
    EXPECT_TRUE(std::none_of(types.begin(), types.end(), [](const ReceiptType& t) { return t.chosen; }));
}

// The right join pairs both stored 01 rows with type 01, so load yields two chosen entries rather
// than merging them.
TEST(ReceiptTypes, ACodeStoredTwiceGivesTwoRows)
{
    FixtureDb fixture;
    addTypes(fixture);
    store(fixture, "01", "收据", "普通", 0);
    store(fixture, "01", "收据", "普通", 0);
    const std::vector<ReceiptType> types = receiptTypes::load(fixture.db());
    EXPECT_EQ(std::count_if(types.begin(), types.end(), [](const ReceiptType& t) { return t.code == "01" && t.chosen; }), 2);
}

// The types handed to save and the rows the filing table must hold afterwards, in code order.
struct SaveCase {
    std::string_view name;
    std::vector<ReceiptType> types;
    std::vector<StoredRow> expected;
};
// "none" shows that saving an empty list empties the table; "quotes" checks that apostrophes in
// code, name and category are stored unchanged.
const SaveCase kSaveCases[] = {
    {"two", {{"02", "定额发票", "定额", true, true}, {"ZD1", "物业收据", "自定义", false, true}},
     {{"02", "定额发票", "定额", 1}, {"ZD1", "物业收据", "自定义", 0}}},
    {"none", {}, {}},
    {"quotes", {{"Q'1", "甲'乙", "普'通", false, true}}, {{"Q'1", "甲'乙", "普'通", 0}}},
};

class ReceiptTypesSaving : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ReceiptTypesSaving, WritesExactlyTheGivenTypes)
{
    const SaveCase& c = GetParam();
    FixtureDb fixture;
    addTypes(fixture);
    // Every case expects this earlier 01 row to be gone, so save replaces the whole table instead
    // of adding to it.
    store(fixture, "01", "收据", "普通", 0);
    receiptTypes::save(fixture.db(), c.types);
    EXPECT_EQ(storedRows(fixture), c.expected);
    // The receipt type table keeps its three rows: save writes only the filing table.
    EXPECT_EQ(fixture.count(receiptType::table), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiptTypesSaving, ::testing::ValuesIn(kSaveCases), CaseNamed());

TEST(ReceiptTypes, AFailingInsertKeepsThePreviousChoice)
{
    FixtureDb fixture;
    addTypes(fixture);
    store(fixture, "01", "收据", "普通", 0);
    // Makes the fixture refuse the insert whose code is ZD1, with the given message; ZD1 comes
    // after 02 in the list that is saved.
    fixture.refuseWrites(filingType::table, QStringLiteral("INSERT"), filingType::code, QStringLiteral("ZD1"),
                         QStringLiteral("ZD1 refused"));
    try {
        receiptTypes::save(fixture.db(), {{"02", "定额发票", "定额", true, true}, {"ZD1", "物业收据", "自定义", false, true}});
        FAIL() << "the insert should fail";
    } catch (const DbError& error) {
        // The DbError text carries the database's refusal message.
        EXPECT_TRUE(error.text().contains("ZD1 refused")) << error.text().toStdString();
    }
    // Only the old 01 row remains, so the removal of old rows and any insert made before the
    // failure were undone together.
    EXPECT_EQ(storedRows(fixture), (std::vector<StoredRow>{{"01", "收据", "普通", 0}}));
}

TEST(ReceiptTypesGrid, ShowsTheRowsAsTheDialogDoes)
{
    ReceiptTypesGrid grid;
    // The third type has an empty code, to show that an empty code is displayed as it is.
    grid.show({{"02", "定额发票", "定额", true, true}, {"ZD1", "物业收据", "自定义", false, false}, {"", "无代号", "普通", false, false}});
    const GridModel& model = grid.model();
    // Row 0 is the header row, so three types give four grid rows.
    ASSERT_EQ(model.gridRowCount(), 4);
    // The trailing blanks are part of each header text and must match exactly; the seventh column,
    // Hidden, has an empty header.
    const QStringList header = {"序    ", "票据类型代号    ", "票据类型名称                            ",
                                "票据类别     ", "定额发票  ", "报税  ", ""};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(model.text(0, column), header[column]);
        EXPECT_EQ(model.headerAlignment(column), Qt::AlignCenter);
    }
    EXPECT_EQ(model.columnWidth(ReceiptTypesGrid::Hidden), 0);
    EXPECT_EQ(model.columnAlignment(ReceiptTypesGrid::FixedAmount) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // 序 numbers the rows from 1 in shown order, 定额 shows 是 or 否 from the fixed-amount flag, and
    // the tick column shows √ only when chosen.
    const QStringList rows[] = {{"1", "02", "定额发票", "定额", "是", "√", ""},
                                {"2", "ZD1", "物业收据", "自定义", "否", "", ""},
                                {"3", "", "无代号", "普通", "否", "", ""}};
    for (int row = 1; row <= 3; ++row) {
        for (int column = 0; column < 7; ++column)
            EXPECT_EQ(model.text(row, column), rows[row - 1][column]) << row << "," << column;
        // The tick column is red on every data row, ticked or not.
        EXPECT_EQ(model.foreground(row, ReceiptTypesGrid::Chosen), QColor(Qt::red));
    }
}

TEST(ReceiptTypesGrid, OnlyAClickInTheTickColumnFlipsTheTick)
{
    ReceiptTypesGrid grid;
    grid.show({{"01", "收据", "普通", false, false}, {"02", "定额发票", "定额", true, true}});
    // A click on the tick column toggles it: row 1 goes from unticked to ticked, row 2 from ticked
    // to unticked.
    grid.click(1, ReceiptTypesGrid::Chosen);
    grid.click(2, ReceiptTypesGrid::Chosen);
    EXPECT_TRUE(grid.isTicked(1));
    EXPECT_FALSE(grid.isTicked(2));
    // Clicks on every other column, the hidden column 6 included, leave the tick as it is.
    for (int column : {0, 1, 2, 3, 4, 6})
        grid.click(1, column);
    EXPECT_TRUE(grid.isTicked(1));
    grid.click(0, ReceiptTypesGrid::Chosen);   // the header is no row
    EXPECT_EQ(grid.model().text(0, ReceiptTypesGrid::Chosen), "报税  ");
    EXPECT_EQ(grid.highlightLastColumn(), 4);
    // tickedTypes returns only the ticked rows, each with chosen set.
    EXPECT_EQ(grid.tickedTypes(), (std::vector<ReceiptType>{{"01", "收据", "普通", false, true}}));
}

TEST(ReceiptTypesGrid, TickExactlyTicksTheNamedCodesAndReportsUnknownOnes)
{
    ReceiptTypesGrid grid;
    grid.show({{"01", "收据", "普通", false, true}, {"02", "定额发票", "定额", true, false}, {"ZD1", "物业收据", "自定义", false, false}});
    // Codes not named (01) are unticked and named ones ticked; an unknown code is reported once
    // even when it is named twice.
    EXPECT_EQ(grid.tickExactly({"ZD1", "99", "02", "99"}), QStringList{"99"});
    EXPECT_EQ(grid.tickedTypes(), (std::vector<ReceiptType>{{"02", "定额发票", "定额", true, true},
                                                            {"ZD1", "物业收据", "自定义", false, true}}));
}

// A type with apostrophes and fixed amount 1 is loaded, ticked together with ZD1 and saved; the
// stored rows take name, category and amount from the loaded data.
TEST(ReceiptTypes, LoadAndSaveRoundTripThroughTheGrid)
{
    FixtureDb fixture;
    addTypes(fixture);
    addReceiptType(fixture, "Q'1", "甲'乙", "普'通", 1);
    store(fixture, "Q'1", "甲'乙", "普'通", 1);
    ReceiptTypesGrid grid;
    grid.show(receiptTypes::load(fixture.db()));
    ASSERT_TRUE(grid.tickExactly({"Q'1", "ZD1"}).isEmpty());
    receiptTypes::save(fixture.db(), grid.tickedTypes());
    EXPECT_EQ(storedRows(fixture), (std::vector<StoredRow>{{"Q'1", "甲'乙", "普'通", 1}, {"ZD1", "物业收据", "自定义", 0}}));
    // The source tables keep 4 types and 2 formats, so the round trip writes only the filing
    // table.
    EXPECT_EQ(fixture.count(receiptType::table), 4);
    EXPECT_EQ(fixture.count(customFormat::table), 2);
}

} // namespace
