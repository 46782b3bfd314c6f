/*
 * Tests SqlText, which chains literal SQL pieces (sql) with typed values (text, integer, textList,
 * integerList) and dialect points (yearMonth, concatenation, length). A statement renders either
 * as display text with values quoted inline or as a Prepared pair of '?' placeholders and bound
 * values. Hostile strings go through a FixtureDb to show they match only as values, and both
 * renderings are compared for SQL Server and SQLite. Database must report failing statements as
 * DbError, and Transaction must roll back unless commit is called.
 */
#include "db/Schema.h"
#include "db/SqlText.h"
#include "support/FixtureDb.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Straight and look-alike unicode quotes, a statement terminator, comment markers and CR LF; each
// becomes one payer and must match only its own row.
const QStringList kHostile = {
    QStringLiteral("' or '1'='1"),
    QStringLiteral("'; drop table 票据; --"),
    QStringLiteral("'"),
    QStringLiteral("‘ or ’1’=’1"),          // unicode quotes
    QStringLiteral("ʼ or 1=1 --"),
    QStringLiteral("甲'乙"),
    QStringLiteral("a\r\nb"),
    QStringLiteral("/* x */ 1"),
};

// The payer goes in through text(), so it stays a value and is never pasted into the SQL as text.
SqlText selectByPayer(const QString& payer)
{
    using namespace schema;
    return SqlText(QStringLiteral("Select ID From 票据 Where 付款人 = ")).text(payer);
}

} // namespace

TEST(SqlText, HostileValuesAreOnlyValues)
{
    FixtureDb fixture;
    for (const QString& payer : kHostile)
        fixture.insert(schema::receipt::table, {{schema::receipt::payer, payer}, {schema::receipt::dept, QStringLiteral("1")}});
    fixture.insert(schema::receipt::table, {{schema::receipt::payer, QStringLiteral("普通")}});
    Database& db = fixture.db();

    for (const QString& payer : kHostile) {
        SCOPED_TRACE(payer.toStdString());
        Rows rows = db.select(selectByPayer(payer));
        ASSERT_TRUE(rows.next());
        EXPECT_FALSE(rows.next()) << "exactly the one receipt of that payer";

        // A write keyed by the hostile value changes its own row only.
        const int changed = db.execute(SqlText(QStringLiteral("Update 票据 Set 报税人 = "))
                                           .text(payer)
                                           .sql(QStringLiteral(" Where 付款人 = "))
                                           .text(payer));
        // Exactly one row changed: the Where clause compared the whole string and did not end
        // early or match everything.
        EXPECT_EQ(changed, 1);
        // An In list holding the payer and a name never inserted must return just the one row.
        Rows list = db.select(SqlText(QStringLiteral("Select ID From 票据 Where 付款人 In ("))
                                  .textList({payer, QStringLiteral("无此人")})
                                  .sql(QStringLiteral(")")));
        ASSERT_TRUE(list.next());
        EXPECT_FALSE(list.next());
    }
    // The row count is unchanged, so no hostile text dropped or inserted anything. Only the
    // hostile rows, each updated once, have 报税人 equal to 付款人; the ordinary row was never updated.
    EXPECT_EQ(fixture.count(schema::receipt::table), kHostile.size() + 1);
    EXPECT_EQ(fixture.count(schema::receipt::table, QStringLiteral("报税人 = 付款人")), kHostile.size());
}

TEST(SqlText, DisplayQuotesValuesAndExecutedFormBindsThem)
{
    SqlText statement(QStringLiteral("Update 票据 Set  报税人 = "));
    statement.text(QStringLiteral("甲'乙")).sql(QStringLiteral(" Where ID =")).integer(42)
        .sql(QStringLiteral(" And 票据类型 In (")).textList({QStringLiteral("A"), QStringLiteral("B'")})
        .sql(QStringLiteral(")"));
    // Display doubles single quotes ('甲''乙', 'B''') and writes the integer bare; it is for
    // showing, and the executed form below is what runs.
    EXPECT_EQ(statement.display(Dialect::SqlServer),
              QStringLiteral("Update 票据 Set  报税人 = '甲''乙' Where ID =42 And 票据类型 In ('A','B''')"));
    // Prepared replaces every value, each list element included, with '?' and keeps the values in
    // order, the integer as qint64.
    const SqlText::Prepared prepared = statement.prepared(Dialect::SqlServer);
    EXPECT_EQ(prepared.sql, QStringLiteral("Update 票据 Set  报税人 = ? Where ID =? And 票据类型 In (?,?)"));
    EXPECT_EQ(prepared.values, (QVariantList{QStringLiteral("甲'乙"), qint64(42), QStringLiteral("A"), QStringLiteral("B'")}));
}

TEST(SqlText, NumbersOfAnInListAreWrittenOutAndMatchExactlyTheirRows)
{
    const QList<qint64> ids{2, -7, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    SqlText statement(QStringLiteral("Select ID From 票据 Where ID In ("));
    // Integer lists, unlike text lists, are written into the SQL in both renderings.
    statement.integerList(ids).sql(QStringLiteral(") Order by ID"));
    const QString written = QStringLiteral("Select ID From 票据 Where ID In (2,-7,9223372036854775807,-9223372036854775808) Order by ID");
    EXPECT_EQ(statement.display(Dialect::SqlServer), written);
    // The SQLite prepared form equals the display text and binds nothing; the int64 extremes are
    // spelled in full.
    EXPECT_EQ(statement.prepared(Dialect::SQLite).sql, written);
    EXPECT_TRUE(statement.prepared(Dialect::SQLite).values.isEmpty());

    FixtureDb fixture;
    for (int id = 1; id <= 3; ++id)
        fixture.insert(schema::receipt::table, {{schema::receipt::payer, QStringLiteral("付款人")}});
    // An explicit negative ID checks that -7 in the list matches a real row.
    fixture.insert(schema::receipt::table, {{QStringLiteral("ID"), qint64(-7)}});
    Rows rows = fixture.db().select(statement);
    QList<qint64> found;
    while (rows.next())
        found << rows.value(0).toLongLong();
    // IDs 1 to 3 and -7 exist; the list matches only -7 and 2, and the huge values match nothing.
    EXPECT_EQ(found, (QList<qint64>{-7, 2}));
}

TEST(SqlText, DialectPointsDifferAndNothingElse)
{
    SqlText statement(QStringLiteral("Select 1 From 票据 WHERE "));
    statement.yearMonth(QStringLiteral("Convert(Char(6),开票日期,112)")).sql(QStringLiteral(" = ")).text(QStringLiteral("202004"))
        .sql(QStringLiteral(" And ")).yearMonth(QStringLiteral("convert(char(6),内换日期,112)")).sql(QStringLiteral(" <> '0'"))
        .sql(QStringLiteral(" And ")).concatenation(QStringLiteral("被换票入库单编号 + 被换票票据编号"))
        .sql(QStringLiteral(" in (x) order by ")).length(QStringLiteral("LEN(POS机SN)"))
        .sql(QStringLiteral(",")).length(QStringLiteral("len(职能部门new.职能部门编号)"));
    // For SQL Server each dialect point passes through exactly as written, so the display equals
    // the input text.
    EXPECT_EQ(statement.display(Dialect::SqlServer),
              QStringLiteral("Select 1 From 票据 WHERE Convert(Char(6),开票日期,112) = '202004' And "
                             "convert(char(6),内换日期,112) <> '0' And 被换票入库单编号 + 被换票票据编号 in (x) "
                             "order by LEN(POS机SN),len(职能部门new.职能部门编号)"));
    // SQLite turns each yearMonth into a Case that gives YYYYMM only when the column starts with a
    // YYYY-MM-DD date that survives date() unchanged, otherwise NULL. For example, '2020-04-15
    // 10:00:00' gives '202004'. '+' becomes '||' and LEN or len becomes length, whatever the case
    // of the original.
    EXPECT_EQ(statement.display(Dialect::SQLite),
              QStringLiteral("Select 1 From 票据 WHERE (Case When 开票日期 Glob '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                             " And date(substr(开票日期,1,10),'+0 days') = substr(开票日期,1,10) And julianday(开票日期) Is Not Null"
                             " Then substr(开票日期,1,4) || substr(开票日期,6,2) End) = '202004' And "
                             "(Case When 内换日期 Glob '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                             " And date(substr(内换日期,1,10),'+0 days') = substr(内换日期,1,10) And julianday(内换日期) Is Not Null"
                             " Then substr(内换日期,1,4) || substr(内换日期,6,2) End) <> '0' And 被换票入库单编号 || 被换票票据编号 in (x) "
                             "order by length(POS机SN),length(职能部门new.职能部门编号)"));
}

TEST(SqlText, RefusesAnEmptyInList)
{
    SqlText statement(QStringLiteral("Select 1 Where x In ("));
    // The throw comes from textList itself, before anything is rendered or run.
    EXPECT_THROW(statement.textList({}), std::invalid_argument);
}

TEST(Database, ReportsTheDatabaseTextAndRollsBackUnfinishedTransactions)
{
    FixtureDb fixture;
    Database& db = fixture.db();
    // The DbError must carry the database's message, here naming the bad column.
    try {
        db.select(SqlText(QStringLiteral("Select nosuchcolumn From 票据")));
        FAIL() << "the statement should fail";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("nosuchcolumn"))) << error.text().toStdString();
    }
    {
        // Leaving the scope without commit must roll back the insert.
        Transaction transaction(db);
        db.execute(SqlText(QStringLiteral("Insert Into 票据(付款人) Values(")).text(QStringLiteral("x")).sql(QStringLiteral(")")));
    }
    EXPECT_EQ(fixture.count(schema::receipt::table), 0);
    {
        // With commit called before the scope ends, the row stays.
        Transaction transaction(db);
        db.execute(SqlText(QStringLiteral("Insert Into 票据(付款人) Values(")).text(QStringLiteral("y")).sql(QStringLiteral(")")));
        transaction.commit();
    }
    EXPECT_EQ(fixture.count(schema::receipt::table), 1);
}
