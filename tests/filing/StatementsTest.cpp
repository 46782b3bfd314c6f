// The statements' texts and values. The SQL Server texts themselves are the golden files of
// tests/statements (cli/StatementTextsTest); the device cases here start from those of the
// ordinary department.
#include "filing/Statements.h"
#include "support/CaseName.h"
#include "support/TestPaths.h"
#include "QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The golden text of a statement for department 100001, March 2024, the types 增值税发票 and 收据.
QString ordinaryDepartmentText(StatementName name)
{
    // The label names the file; for example, IR reads statements/ordinary_department/IR.sql under
    // the test sources.
    QFile file(testSourcePath(QStringLiteral("statements/ordinary_department/%1.sql").arg(statementLabel(name))));
    // A missing file gives a text naming it, so the count check below fails with the path in view.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no golden text: %1)").arg(file.fileName());
    // Exactly one character is cut, so each golden file must end in a single newline with no
    // carriage return before it.
    return QString::fromUtf8(file.readAll()).chopped(1);   // the line's end
}

// The five pending statements and their five filed counterparts; L is built by lookupStatement
// instead.
const StatementName kCategoryStatements[] = {StatementName::U,  StatementName::IM,  StatementName::IR,
                                             StatementName::SM, StatementName::SR,  StatementName::FU,
                                             StatementName::FIM, StatementName::FIR, StatementName::FSM,
                                             StatementName::FSR};

// March 2024 and the two types of the golden texts; the department's name and POS group stay
// empty.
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

// Only the exact code 210002 adds a device clause, and a blank on either side removes it. A 空
// anywhere in a serial, even inside X空1, adds the Is Null branch.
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

// Each statement is the ordinary department's text with the department's code, and the device
// clause, when there is one, right after the type filter.
TEST_P(DeviceStatements, SqlServerDisplayTextIsTheKnownStatement)
{
    const DeviceCase& deviceCase = GetParam();
    const Criteria c = criteria(deviceCase.dept, deviceCase.devices);
    const QString typeFilter = " And 票据类型 In ('增值税发票','收据')";
    for (StatementName name : kCategoryStatements) {
        QString expected = ordinaryDepartmentText(name);
        // The type filter must appear exactly once so that the replace below touches one place;
        // the assert ends this case otherwise.
        ASSERT_EQ(expected.count(typeFilter), 1) << statementLabel(name).toStdString();
        // For 210002 with A1 and A2, '100001' becomes '210002' and the filter gains " And 收款设备编号
        // in ('A1','A2')".
        expected.replace("'100001'", "'" + deviceCase.dept + "'").replace(typeFilter, typeFilter + deviceCase.clause);
        EXPECT_EQ(buildStatement(name, c).display(Dialect::SqlServer), expected) << statementLabel(name).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceStatements, ::testing::ValuesIn(kDeviceCases), CaseNamed());

TEST(Statements, LookupDisplayText)
{
    // Built from the pieces with their double blanks, such as "where  ", because the display text
    // is compared exactly.
    const QString text = QString("select 票据.开票日期, 票据.收款日期, 票据.付款人, 票据开票数据.项目, ")
        + " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额 , 票据开票数据.金额 - 票据开票数据.税额 as 收入 "
        + " From 票据"
        + " inner join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号 AND 票据.入库单编号 = 票据开票数据.入库单编号"
        + " where  票据.票据编号='" + "000123" + "'" + " and 票据.入库单编号='" + "RK2024" + "'"
        + " and 票据开票数据.税率<>0";
    // By the expected text, the first value is the 入库单编号 and the second the 票据编号.
    EXPECT_EQ(lookupStatement({"RK2024", "000123"}).display(Dialect::SqlServer), text);
}

TEST(Statements, RunOrderAndLabels)
{
    QStringList pending, filed;
    // Each mode yields its five statements in this order.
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
    // The prepared text holds no quote at all, so the quoted type and serial reach the engine only
    // as bound values.
    EXPECT_FALSE(prepared.sql.contains("甲")) << prepared.sql.toStdString();
    EXPECT_FALSE(prepared.sql.contains("O'1"));
    EXPECT_FALSE(prepared.sql.contains('\''));
    // dept twice (main and sub-select), period three times, one type, two serials
    EXPECT_EQ(prepared.values,
              QVariantList({"210002", "202403", "210002", "202403", "甲'乙", "O'1", "空"}));
    // The display text doubles each quote, so 甲'乙 shows as '甲''乙', and the 空 serial adds the Is
    // Null branch.
    EXPECT_TRUE(statement.display(Dialect::SqlServer)
                    .contains(" And 票据类型 In ('甲''乙') And (收款设备编号 in ('O''1','空') Or 收款设备编号 Is Null)"));
}

TEST(Statements, SQLiteSpellsTheDialectPointsItsWay)
{
    // SQLite gets no Convert: periods compare through strftime('%Y%m', ...) with a bound value,
    // and key pairs join with ||.
    const QString sql = buildStatement(StatementName::SR, criteria("100001", {})).prepared(Dialect::SQLite).sql;
    EXPECT_FALSE(sql.contains("Convert", Qt::CaseInsensitive));
    EXPECT_TRUE(sql.contains("strftime('%Y%m',开票日期) = ?"));
    EXPECT_TRUE(sql.contains("strftime('%Y%m',开票日期) < ?"));
    EXPECT_TRUE(sql.contains(" And 被换票入库单编号 || 被换票票据编号 in (select 票据.入库单编号 || 票据.票据编号 From 票据"));
}

TEST(Statements, EmptyInListsAreRefused)
{
    Criteria noType = criteria("100001", {});
    noType.typeNames.clear();
    // An empty type list throws on building.
    EXPECT_THROW(buildStatement(StatementName::U, noType), std::invalid_argument);
    // 210002 with no devices throws, while another department with none builds, since it gets no
    // device clause.
    EXPECT_THROW(buildStatement(StatementName::FSR, criteria("210002", {})), std::invalid_argument);
    EXPECT_NO_THROW(buildStatement(StatementName::FSR, criteria("100001", {})));
    // The criteria here are valid, so the throw comes from asking U for its replaced lines.
    EXPECT_THROW(replacedLinesStatement(StatementName::U, criteria("100001", {})), std::invalid_argument);
}

TEST(Statements, ReplacedLinesJoinTheKeysTheReplacementStatementSelects)
{
    // The look-up repeats its replacement statement's conditions, values bound in the same order.
    for (StatementName name : {StatementName::IR, StatementName::SR, StatementName::FIR, StatementName::FSR}) {
        // Each of the four replacement statements, for the device department with the 空 serial, so
        // the device clause with its Is Null branch is in play.
        const Criteria c = criteria("210002", {"A1", "空"});
        const SqlText::Prepared replacement = buildStatement(name, c).prepared(Dialect::SQLite);
        const SqlText::Prepared lookup = replacedLinesStatement(name, c).prepared(Dialect::SQLite);
        EXPECT_EQ(lookup.values, replacement.values) << statementLabel(name).toStdString();
        // The conditions run from the not-null test on 被换票入库单编号 up to " Order by". The look-up
        // must hold that exact text and bind the same values in the same order, wrapped as a
        // subquery R joined back to 票据 on both keys.
        const QString conditions = replacement.sql.mid(replacement.sql.indexOf(" and 被换票入库单编号 is not null"));
        EXPECT_TRUE(lookup.sql.contains(conditions.left(conditions.indexOf(" Order by"))))
            << statementLabel(name).toStdString();
        EXPECT_TRUE(lookup.sql.startsWith("select R.被换票入库单编号, R.被换票票据编号, 票据.开票日期"));
        EXPECT_TRUE(lookup.sql.endsWith(") R On 票据.入库单编号 = R.被换票入库单编号 And 票据.票据编号 = R.被换票票据编号"
                                        " where 票据开票数据.税率<>0"));
    }
}
