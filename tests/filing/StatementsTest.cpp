// The SQL Server display text of every classification statement, written here piece by piece
// as the statements are known to DBAs; the builder must give exactly this text.
#include "filing/Statements.h"
#include "support/CaseName.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString headA = "Select 票据.ID, 开票部门编号,票据类型,票据.入库单编号,票据.票据编号,开票日期, 收款日期, 付款人, 票据开票数据.项目, ";
const QString headB = "Select 票据.ID, 开票部门编号,票据类型,票据.入库单编号,票据.票据编号,开票日期, 收款日期, 付款人, 票据开票数据.项目,";
const QString headF = "Select 票据.ID, 开票部门编号,票据类型,票据.入库单编号,票据.票据编号,开票日期, 收款日期, 付款人, 票据开票数据.项目, 报税日期, ";
const QString amounts1 = " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额 , 票据开票数据.金额 - 票据开票数据.税额 as 收入, ";
const QString amounts2 = " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额, 票据开票数据.金额 - 票据开票数据.税额 AS 收入, ";
const QString amounts3 = " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额, ";
const QString typeColumns = " 票据类型.票据类型代号, 票据类型.票据类型";
const QString fromPart = QString(" From 票据")
    + " Inner Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号 AND 票据.入库单编号 = 票据开票数据.入库单编号"
    + " Inner Join 票据入库单 On 票据.入库单编号=票据入库单.入库单编号"
    + " Inner Join 票据类型 On 票据类型编号= 票据类型代号";
const QString order1 = " Order by 开票日期, 票据.入库单编号, 票据.票据编号";
const QString order2 = " Order by 开票日期, 内换日期, 票据.入库单编号, 票据.票据编号";

struct Inputs {
    QString dept;
    QString period;
    QString typeFilter;     // the IN list text
    QString deviceClause;   // the whole clause, or nothing
};

QString deptTest(const Inputs& in) { return " WHERE 票据.开票部门编号 = '" + in.dept + "'"; }
QString monthTest(const Inputs& in) { return " AND Convert(Char(6),开票日期,112) = '" + in.period + "'"; }
QString earlierMonthTest(const Inputs& in) { return " AND Convert(Char(6),开票日期,112) < '" + in.period + "'"; }
QString typeTest(const Inputs& in) { return " And 票据类型 In (" + in.typeFilter + ")"; }
QString filedTest(const Inputs& in) { return " And 报税年月 = '" + in.period + "'"; }
QString replacedKeyList(const Inputs& in, const QString& monthPiece)
{
    return QString("select 票据.入库单编号 + 票据.票据编号") + " From 票据"
        + " inner join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号 AND 票据.入库单编号 = 票据开票数据.入库单编号"
        + " where 票据.开票部门编号 = '" + in.dept + "'" + monthPiece + " and 票据开票数据.税率<>0";
}
QString notExchangedInMonth(const Inputs& in)
{
    return " And (内换日期 is Null Or (内换日期 is not null And convert(char(6),内换日期,112) <> '" + in.period + "'))";
}

QString expected(StatementName name, const Inputs& in)
{
    switch (name) {
    case StatementName::U:
        return headA + amounts1 + typeColumns + fromPart + deptTest(in) + monthTest(in) + notExchangedInMonth(in)
            + " And 被换票票据编号 is null" + " And 税率<>0" + " And 报税日期 is null" + typeTest(in)
            + in.deviceClause + order1;
    case StatementName::IM:
        return headA + amounts1 + " 内换日期 , 内换票据编号, 对应调换票据入库单, 对应调换票据编号, " + typeColumns + fromPart
            + deptTest(in) + monthTest(in) + " AND Convert(Char(6),内换日期,112) = '" + in.period + "'"
            + " And 内换日期 is not Null And 内换票据编号 is not null" + " And 被换票票据编号 is null" + " And 税率<>0"
            + " And 报税日期 is null" + typeTest(in) + in.deviceClause + order1;
    case StatementName::IR:
        return headB + " 被换票入库单编号, 被换票票据编号, " + amounts3 + typeColumns + fromPart + deptTest(in)
            + monthTest(in) + " and 被换票入库单编号 is not null" + " And 内换日期 is null" + " And 报税日期 is null"
            + " And 票据开票数据.税率 <> 0 " + " And 被换票入库单编号 + 被换票票据编号 in ("
            + replacedKeyList(in, monthTest(in)) + ")" + typeTest(in) + in.deviceClause + order1;
    case StatementName::SM:
        return headB + " 内换日期, 内换票据编号, 对应调换票据入库单, 对应调换票据编号, " + amounts2 + typeColumns + fromPart
            + deptTest(in) + earlierMonthTest(in) + " And Convert(char(6),内换日期,112) = '" + in.period + "'"
            + " And 内换票据编号 is not null" + " And 税率<>0 And 报税日期 is null" + typeTest(in) + in.deviceClause
            + order2;
    case StatementName::SR:
        return headB + " 被换票入库单编号, 被换票票据编号, " + amounts3 + typeColumns + fromPart + deptTest(in)
            + monthTest(in) + " and 被换票入库单编号 is not null" + " And 内换日期 is null" + " And 报税日期 is null"
            + " And 票据开票数据.税率 <>0" + " And 被换票入库单编号 + 被换票票据编号 in ("
            + replacedKeyList(in, earlierMonthTest(in)) + ")" + typeTest(in) + in.deviceClause + order1;
    case StatementName::FU:
        // the one addition to the filed statements: a replacement receipt is listed only as such
        return headF + amounts1 + typeColumns + fromPart + deptTest(in) + monthTest(in) + notExchangedInMonth(in)
            + " And 被换票票据编号 is null" + " And 税率<>0" + " And 报税日期 is not null" + filedTest(in) + typeTest(in) + in.deviceClause + order1;
    case StatementName::FIM:
        return headF + amounts1 + " 内换日期 , 内换票据编号, 对应调换票据入库单, 对应调换票据编号, " + typeColumns + fromPart
            + deptTest(in) + monthTest(in) + " AND Convert(Char(6),内换日期,112) = '" + in.period + "'"
            + " And 内换日期 is not Null And 内换票据编号 is not null" + " And 被换票票据编号 is null" + " And 税率<>0"
            + " And 报税日期 is not null" + filedTest(in) + typeTest(in) + in.deviceClause + order1;
    case StatementName::FIR:
        return headB + " 被换票入库单编号, 被换票票据编号, 报税日期, " + amounts3 + typeColumns + fromPart + deptTest(in)
            + monthTest(in) + " and 被换票入库单编号 is not null" + " And 内换日期 is null" + " And 报税日期 is not null"
            + " And 被换票入库单编号 + 被换票票据编号 in (" + replacedKeyList(in, monthTest(in)) + ")" + filedTest(in)
            + " And 票据开票数据.税率 <> 0 " + typeTest(in) + in.deviceClause + order1;
    case StatementName::FSM:
        return headB + " 内换日期, 内换票据编号, 对应调换票据入库单, 对应调换票据编号, 报税日期, " + amounts2 + typeColumns
            + fromPart + deptTest(in) + earlierMonthTest(in) + " And Convert(char(6),内换日期,112) = '" + in.period
            + "'" + " And 内换票据编号 is not null" + " And 税率<>0 " + " And 报税日期 is not null" + filedTest(in)
            + typeTest(in) + in.deviceClause + order2;
    case StatementName::FSR:
        return headB + " 被换票入库单编号, 被换票票据编号, 报税日期, " + amounts3 + typeColumns + fromPart + deptTest(in)
            + monthTest(in) + " and 被换票入库单编号 is not null" + " And 内换日期 is null" + " And 报税日期 is not null"
            + " And 票据开票数据.税率 <>0" + " And 被换票入库单编号 + 被换票票据编号 in ("
            + replacedKeyList(in, earlierMonthTest(in)) + ")" + typeTest(in) + in.deviceClause + filedTest(in) + order1;
    case StatementName::L:
        break;
    }
    return {};
}

const StatementName kCategoryStatements[] = {StatementName::U,  StatementName::IM,  StatementName::IR,
                                             StatementName::SM, StatementName::SR,  StatementName::FU,
                                             StatementName::FIM, StatementName::FIR, StatementName::FSM,
                                             StatementName::FSR};

Criteria criteria(const QString& dept, const QStringList& devices)
{
    Criteria c;
    c.year = "2024";
    c.month = "03";
    c.deptCode = dept;
    c.typeNames = {"增值税发票", "收据"};
    c.deviceSerials = devices;
    return c;
}

struct DeviceCase {
    const char* name;
    QString dept;
    QStringList devices;
    QString clause;
};

const DeviceCase kDeviceCases[] = {
    {"another department, a group chosen", "100001", {"A1", "A2"}, ""},
    {"210002 with A1, A2", "210002", {"A1", "A2"}, " And 收款设备编号 in ('A1','A2')"},
    {"210002 with A1 and the empty device 空", "210002", {"A1", "空"}, " And (收款设备编号 in ('A1','空') Or 收款设备编号 Is Null)"},
    {"210002, the empty device 空 inside a serial", "210002", {"X空1"}, " And (收款设备编号 in ('X空1') Or 收款设备编号 Is Null)"},
    {"a trailing blank: not 210002", "210002 ", {"A1"}, ""},
    {"a leading blank: not 210002", " 210002", {"A1"}, ""},
    // The code has no letters: written in lower case it is 210002 itself.
    {"210002 in lower case", QStringLiteral("210002").toLower(), {"A1"}, " And 收款设备编号 in ('A1')"},
};

class DeviceStatements : public ::testing::TestWithParam<DeviceCase> {};

} // namespace

TEST_P(DeviceStatements, SqlServerDisplayTextIsTheKnownStatement)
{
    const DeviceCase& deviceCase = GetParam();
    const Criteria c = criteria(deviceCase.dept, deviceCase.devices);
    const Inputs in{deviceCase.dept, "202403", "'增值税发票','收据'", deviceCase.clause};
    for (StatementName name : kCategoryStatements)
        EXPECT_EQ(buildStatement(name, c).display(Dialect::SqlServer), expected(name, in)) << statementLabel(name).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceStatements, ::testing::ValuesIn(kDeviceCases), CaseNamed());

TEST(Statements, LookupDisplayText)
{
    const QString text = QString("select 票据.开票日期, 票据.收款日期, 票据.付款人, 票据开票数据.项目, ")
        + " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额 , 票据开票数据.金额 - 票据开票数据.税额 as 收入 "
        + " From 票据"
        + " inner join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号 AND 票据.入库单编号 = 票据开票数据.入库单编号"
        + " where  票据.票据编号='" + "000123" + "'" + " and 票据.入库单编号='" + "RK2024" + "'"
        + " and 票据开票数据.税率<>0";
    EXPECT_EQ(lookupStatement({"RK2024", "000123"}).display(Dialect::SqlServer), text);
}

TEST(Statements, RunOrderAndLabels)
{
    QStringList pending, filed;
    for (StatementName name : runOrder(QueryMode::Pending))
        pending << statementLabel(name);
    for (StatementName name : runOrder(QueryMode::Filed))
        filed << statementLabel(name);
    EXPECT_EQ(pending, QStringList({"U", "IM", "IR", "SM", "SR"}));
    EXPECT_EQ(filed, QStringList({"FU", "FIM", "FIR", "FSM", "FSR"}));
    EXPECT_EQ(statementLabel(StatementName::L), "L");
}

TEST(Statements, ValuesAreBoundAndQuotesAlterNothing)
{
    Criteria c = criteria("210002", {"O'1", "空"});
    c.typeNames = {"甲'乙"};
    const SqlText statement = buildStatement(StatementName::IR, c);
    const SqlText::Prepared prepared = statement.prepared(Dialect::SqlServer);
    EXPECT_FALSE(prepared.sql.contains("甲")) << prepared.sql.toStdString();
    EXPECT_FALSE(prepared.sql.contains("O'1"));
    EXPECT_FALSE(prepared.sql.contains('\''));
    // dept twice (main and sub-select), period three times, one type, two serials
    EXPECT_EQ(prepared.values,
              QVariantList({"210002", "202403", "210002", "202403", "甲'乙", "O'1", "空"}));
    EXPECT_TRUE(statement.display(Dialect::SqlServer)
                    .contains(" And 票据类型 In ('甲''乙') And (收款设备编号 in ('O''1','空') Or 收款设备编号 Is Null)"));
}

TEST(Statements, SQLiteSpellsTheDialectPointsItsWay)
{
    const QString sql = buildStatement(StatementName::SR, criteria("100001", {})).prepared(Dialect::SQLite).sql;
    EXPECT_FALSE(sql.contains("Convert", Qt::CaseInsensitive));
    EXPECT_TRUE(sql.contains("substr(开票日期,1,4) || substr(开票日期,6,2) End) = ?"));
    EXPECT_TRUE(sql.contains("substr(开票日期,1,4) || substr(开票日期,6,2) End) < ?"));
    EXPECT_TRUE(sql.contains(" And 被换票入库单编号 || 被换票票据编号 in (select 票据.入库单编号 || 票据.票据编号 From 票据"));
}

TEST(Statements, EmptyInListsAreRefused)
{
    Criteria noType = criteria("100001", {});
    noType.typeNames.clear();
    EXPECT_THROW(buildStatement(StatementName::U, noType), std::invalid_argument);
    EXPECT_THROW(buildStatement(StatementName::FSR, criteria("210002", {})), std::invalid_argument);
    EXPECT_NO_THROW(buildStatement(StatementName::FSR, criteria("100001", {})));
    EXPECT_THROW(replacedLinesStatement(StatementName::U, criteria("100001", {})), std::invalid_argument);
}

TEST(Statements, ReplacedLinesJoinTheKeysTheReplacementStatementSelects)
{
    // The look-up repeats its replacement statement's conditions, values bound in the same order.
    for (StatementName name : {StatementName::IR, StatementName::SR, StatementName::FIR, StatementName::FSR}) {
        const Criteria c = criteria("210002", {"A1", "空"});
        const SqlText::Prepared replacement = buildStatement(name, c).prepared(Dialect::SQLite);
        const SqlText::Prepared lookup = replacedLinesStatement(name, c).prepared(Dialect::SQLite);
        EXPECT_EQ(lookup.values, replacement.values) << statementLabel(name).toStdString();
        const QString conditions = replacement.sql.mid(replacement.sql.indexOf(" and 被换票入库单编号 is not null"));
        EXPECT_TRUE(lookup.sql.contains(conditions.left(conditions.indexOf(" Order by"))))
            << statementLabel(name).toStdString();
        EXPECT_TRUE(lookup.sql.startsWith("select R.被换票入库单编号, R.被换票票据编号, 票据.开票日期"));
        EXPECT_TRUE(lookup.sql.endsWith(") R On 票据.入库单编号 = R.被换票入库单编号 And 票据.票据编号 = R.被换票票据编号"
                                        " where 票据开票数据.税率<>0"));
    }
}
