// Rows read straight from the engine give the values that reading through Qt's QVariant gives:
// the same texts, dates, whole numbers and amounts, and the same refusals, on every engine the
// tests run on (SQLite, the SQLite ODBC driver, the T-SQL engine).
#include "db/Cancel.h"
#include "db/Schema.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace schema;

namespace {

// Which column a case is written to: the billing line's item or amount, or the receipt's issue
// date.
enum class Stored { Text, Amount, Date };

struct ValueCase {
    const char* name;
    Stored column;
    QVariant value;
    bool sqliteOnly = false;   // a value a typed column of SQL Server can't hold
};

// A null QVariant of the column's type stands for a NULL. The long_text entry instead holds a null
// QString in a non-null variant, which stored() replaces with a long run of text.
const ValueCase kValueCases[] = {
    {"plain_text", Stored::Text, QStringLiteral("物业费")},
    {"empty_text", Stored::Text, QStringLiteral("")},
    {"null_text", Stored::Text, QVariant(QMetaType::fromType<QString>())},
    {"quote_and_line_break", Stored::Text, QStringLiteral("O'Brien\r\n二号")},
    {"blanks_around", Stored::Text, QStringLiteral("  x  ")},
    {"wide_digits", Stored::Text, QStringLiteral("１２３")},
    {"number_as_text", Stored::Text, QStringLiteral("42")},
    {"long_text", Stored::Text, QString()},   // as long as the column holds
    {"nul_inside", Stored::Text, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), true},
    {"half_cent", Stored::Amount, QStringLiteral("12.345")},
    {"negative_half_cent", Stored::Amount, QStringLiteral("-12.345")},
    {"binary_eighth", Stored::Amount, 0.125},
    {"below_binary_half", Stored::Amount, 2.675},
    {"whole_number", Stored::Amount, qlonglong(7)},
    {"beyond_32_bits", Stored::Amount, qlonglong(1) << 40},
    {"null_amount", Stored::Amount, QVariant(QMetaType::fromType<double>())},
    {"letters", Stored::Amount, QStringLiteral("abc"), true},
    {"thousands_separator", Stored::Amount, QStringLiteral("1,234.50"), true},
    {"huge_number", Stored::Amount, 1e300, true},
    {"beyond_exact_cents", Stored::Amount, 9.3e16, true},
    {"exponent_form", Stored::Amount, QStringLiteral("-9e15"), true},
    {"largest_exact", Stored::Amount, QStringLiteral("89999999999999.9999")},
    {"date", Stored::Date, QStringLiteral("2024-10-05")},
    {"date_and_time", Stored::Date, QStringLiteral("2024-10-05 23:59:59")},
    {"null_date", Stored::Date, QVariant(QMetaType::fromType<QString>())},
    {"slashes", Stored::Date, QStringLiteral("2026/11/02"), true},
    {"time_zone", Stored::Date, QStringLiteral("2026-11-01 05:00:00+08:00"), true},
    {"day_number", Stored::Date, 2461330.5, true},
    {"no_date", Stored::Date, QStringLiteral(" bad "), true},
};

class DirectValues : public ::testing::TestWithParam<ValueCase> {
protected:
    // Skips cases the engine under test cannot store, so they do not show up as failures of the
    // reading code.
    void SetUp() override
    {
        if (GetParam().sqliteOnly && f.onTsql())
            GTEST_SKIP() << "a typed column of the T-SQL engine can't hold this value";
        if (GetParam().value.typeId() == QMetaType::QString && GetParam().value.toString().contains(QChar(0))
            && !f.holdsNul())
            GTEST_SKIP() << "this engine stores no NUL character";
    }

    // Turns the long_text marker into real text: a value that is not null as a variant yet null as
    // a string. Its length is the column's capacity capped at 10000, so a capacity of 255 gives
    // 255 'Q' and a capacity of 50000 gives 10000.
    QVariant stored() const
    {
        const ValueCase& c = GetParam();
        if (c.column == Stored::Text && !c.value.isNull() && c.value.toString().isNull())
            return QString(qMin(10000, f.textCapacity()), QLatin1Char('Q'));
        return c.value;
    }

    // The one statement that reads the value back.
    SqlText storeAndSelect()
    {
        switch (GetParam().column) {
        case Stored::Text:
        case Stored::Amount: {
            const QString column = GetParam().column == Stored::Text ? billingLine::item : billingLine::amount;
            f.insert(billingLine::table, {{billingLine::batchNo, QStringLiteral("B1")},
                                          {billingLine::receiptNo, QStringLiteral("N1")}, {column, stored()}});
            return SqlText(QStringLiteral("Select %1 From %2 Where %3 = ").arg(column, billingLine::table, billingLine::receiptNo))
                .text(QStringLiteral("N1"));
        }
        case Stored::Date:
            f.insert(receipt::table, {{receipt::batchNo, QStringLiteral("B1")}, {receipt::receiptNo, QStringLiteral("N1")},
                                      {receipt::issuedOn, stored()}});
            return SqlText(QStringLiteral("Select %1 From %2 Where %3 = ").arg(receipt::issuedOn, receipt::table, receipt::receiptNo))
                .text(QStringLiteral("N1"));
        }
        // Not reached, since the switch returns for every Stored value; it keeps every path ending
        // in a return.
        return {};
    }

    FixtureDb f;
};

// How the classification reads a QVariant into a date: typed dates by their day, texts by isoDateText.
QString dateOfVariant(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return isoDateText(value.toString());
}

// The null test stands apart from ok so that a NULL never compares as a number. Text that is not a
// whole number, such as abc, gives nullopt, and 7 gives 7.
std::optional<qint64> integerOfVariant(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return !value.isNull() && ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

// Compares each DirectRows accessor with what Qt's QVariant gives for the same statement.
TEST_P(DirectValues, ReadAsQtReadsThem)
{
    const SqlText statement = storeAndSelect();
    Rows rows = f.db().select(statement);
    ASSERT_TRUE(rows.next());
    const QVariant value = rows.value(0);
    // Finished before the direct read starts, because the connection serves one result at a time.
    rows.finish();

    DirectRows direct = f.db().selectDirect(statement);
    ASSERT_TRUE(direct.next());
    EXPECT_EQ(direct.isNull(0), value.isNull());
    EXPECT_EQ(direct.text(0), value.toString());
    EXPECT_EQ(direct.date(0), dateOfVariant(value));
    EXPECT_EQ(direct.integer(0), integerOfVariant(value));
    EXPECT_EQ(direct.money(0), Money::read(value)) << value.toString().toStdString();
    EXPECT_FALSE(direct.next()) << "one row";
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectValues, ::testing::ValuesIn(kValueCases), CaseNamed());

namespace {

// Many rows of several kinds of column, more than one block of bound columns holds.
class DirectRowsTest : public ::testing::Test {
protected:
    static constexpr int kReceipts = 1000;

    // Row i gets batch B(i % 7) and receipt Ni, has no item on every fifth row, and gets an amount
    // of i with three decimals taken from i % 1000. For example, i = 7 gives 7.007 and i = 1000
    // gives 1000.000.
    void fill()
    {
        for (int i = 1; i <= kReceipts; ++i) {
            f.insert(billingLine::table, {{billingLine::batchNo, QStringLiteral("B%1").arg(i % 7)},
                                          {billingLine::receiptNo, QStringLiteral("N%1").arg(i)},
                                          {billingLine::item, i % 5 == 0 ? QVariant(QMetaType::fromType<QString>())
                                                                         : QVariant(QStringLiteral("项目%1").arg(i))},
                                          {billingLine::amount, QStringLiteral("%1.%2").arg(i).arg(i % 1000, 3, 10, QLatin1Char('0'))}});
        }
    }

    // Sorted by batch number only. Both reads below run this same statement and are compared row
    // by row.
    SqlText everyLine() const
    {
        return SqlText(QStringLiteral("Select %1, %2, %3, %4 From %5 Order By %4")
                           .arg(billingLine::receiptNo, billingLine::item, billingLine::amount, billingLine::batchNo,
                                billingLine::table));
    }

    FixtureDb f;
};

} // namespace

TEST_F(DirectRowsTest, EveryRowInOrderAsQtReadsIt)
{
    fill();
    // One result at a time (FreeTDS holds one per connection): Qt's reading first.
    struct Line {
        QString receiptNo;
        bool noItem;
        QString item;
        std::optional<Money> amount;
    };
    std::vector<Line> expected;
    Rows rows = f.db().select(everyLine());
    while (rows.next())
        expected.push_back({rows.text(billingLine::receiptNo), rows.isNull(billingLine::item), rows.text(billingLine::item),
                            Money::read(rows.value(billingLine::amount))});
    // All rows are read through Qt before the direct read starts; this list is what the direct
    // read must match.
    ASSERT_EQ(int(expected.size()), kReceipts);

    DirectRows direct = f.db().selectDirect(everyLine());
    // Column positions are looked up once by name; the receipt number is column 0 by the select's
    // order.
    const int item = direct.column(billingLine::item), amount = direct.column(billingLine::amount);
    for (const Line& line : expected) {
        ASSERT_TRUE(direct.next()) << "before " << line.receiptNo.toStdString();
        ASSERT_EQ(direct.text(0), line.receiptNo);
        ASSERT_EQ(direct.isNull(item), line.noItem);
        ASSERT_EQ(direct.text(item), line.item);
        ASSERT_EQ(direct.money(amount), line.amount);
    }
    EXPECT_FALSE(direct.next());
}

TEST_F(DirectRowsTest, AFinishedReadLeavesTheConnectionToTheNextStatement)
{
    fill();
    DirectRows direct = f.db().selectDirect(everyLine());
    ASSERT_TRUE(direct.next());
    // finish() ends the read after one row. The count then proves the connection takes the next
    // statement and sees all 1000 rows.
    direct.finish();
    Rows count = f.db().select(SqlText(QStringLiteral("Select count(*) From %1").arg(billingLine::table)));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), kReceipts);
}

TEST_F(DirectRowsTest, AColumnItDoesNotHaveIsNamed)
{
    DirectRows direct = f.db().selectDirect(everyLine());
    try {
        // The lookup must throw a DbError naming the missing column; returning normally fails the
        // test.
        direct.column(QStringLiteral("不存在"));
        FAIL() << "an absent column was found";
    } catch (const DbError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("结果中没有列 不存在"));
    }
}

TEST_F(DirectRowsTest, AFailingStatementGivesTheDatabasesText)
{
    const SqlText wrong(QStringLiteral("Select 不存在的列 From %1").arg(billingLine::table));
    QString viaQt, direct;
    try {
        f.db().select(wrong).next();
    } catch (const DbError& error) {
        viaQt = error.text();
    }
    try {
        f.db().selectDirect(wrong).next();
    } catch (const DbError& error) {
        direct = error.text();
    }
    // Checked for non-empty first, so two equal empty texts cannot pass when neither read threw.
    EXPECT_FALSE(viaQt.isEmpty());
    EXPECT_EQ(direct, viaQt);
}

// The cancel of a long read, in the middle of its rows (on ODBC, in the middle of a block): it
// ends inside the engine or at the next row, and the connection serves the next read.
TEST_F(DirectRowsTest, ACancelEndsTheReadInTheMiddleOfItsRows)
{
    fill();
    // A cross join of the table with itself gives 1000 × 1000 = 1,000,000 rows, far more than are
    // read before the cancel.
    const SqlText longRead(QStringLiteral("Select a.%1, b.%2 From %3 a Cross Join %3 b")
                               .arg(billingLine::receiptNo, billingLine::item, billingLine::table));
    CancelToken token;
    f.db().watch(&token);
    std::atomic<qint64> read{0};
    // Cancels once 5000 rows are counted, or after 10 seconds if the read stalls, so the thread
    // always ends and can be joined.
    std::thread canceller([&] {
        QElapsedTimer waited;
        waited.start();
        while (read.load() < 5000 && !waited.hasExpired(10000))
            QThread::yieldCurrentThread();
        token.cancel();
    });
    EXPECT_THROW(
        {
            DirectRows rows = f.db().selectDirect(longRead);
            while (rows.next())
                read.fetch_add(1);
        },
        Cancelled);
    canceller.join();
    // Detached so later reads on this fixture are no longer tied to the cancelled token.
    f.db().watch(nullptr);
    EXPECT_GE(read.load(), 5000);
    EXPECT_LT(read.load(), qint64(kReceipts) * kReceipts) << "the read ended before its last row";

    // Read on the same connection after the cancel; the count must be 1000.
    DirectRows next = f.db().selectDirect(SqlText(QStringLiteral("Select count(*) As n From %1").arg(billingLine::table)));
    ASSERT_TRUE(next.next());
    EXPECT_EQ(next.integer(0), kReceipts);
}
