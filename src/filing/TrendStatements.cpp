/*
 * Builds the trend's three grouped SQL statements and reads their tax back. Each statement first
 * checks its filters with requireFilters. It then builds a derived table of single rows with the
 * shared department test and type test, and wraps it in groupedByKeys so the database returns one
 * row per key combination. taxColumns splits each tax into exact cents, which the database sums,
 * and other values, which stay as their own groups. groupTax later multiplies those by their line
 * count. The replacements statement nests replacementReceipts, which nests replacedKeyMonths.
 */
#include "filing/TrendStatements.h"

#include "filing/RowValues.h"
#include "settings/PosGroups.h"

#include <stdexcept>

namespace {

// Month expressions over the issue and exchange dates; every use in this file passes them through
// SqlText::yearMonth rather than inserting them raw.
const QString kIssueMonth = QStringLiteral("Convert(Char(6),票据.开票日期,112)");
const QString kExchangeMonth = QStringLiteral("Convert(Char(6),票据.内换日期,112)");
// Lines belong to a receipt by both keys together, 票据编号 and 入库单编号, as every receipt join in this
// file matches them.
const QString kLineJoin = QStringLiteral(
    " Inner Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号 And 票据.入库单编号 = 票据开票数据.入库单编号");
// Reaches the receipt type's name through the stock-in note; any statement that calls typeTest
// must carry these joins, since the test names 票据类型.票据类型.
const QString kTypeJoins = QStringLiteral(
    " Inner Join 票据入库单 On 票据.入库单编号 = 票据入库单.入库单编号"
    " Inner Join 票据类型 On 票据入库单.票据类型编号 = 票据类型.票据类型代号");
// The group keys after 部门 in the lines statement; each name must match an alias written by
// appendReceiptFactColumns, or the Group By names a column the derived table lacks.
const QStringList kFactColumns = {QStringLiteral("开票月"), QStringLiteral("内换月"), QStringLiteral("已内换"),
                                  QStringLiteral("有内换号"), QStringLiteral("是换开"), QStringLiteral("已报"),
                                  QStringLiteral("报开票月"), QStringLiteral("报内换月"), QStringLiteral("前报年月")};

// Refuses scopes that would give malformed SQL. No department leaves scopeTest's parentheses
// empty, no type gives an empty In list, and a POS-group department without devices gives an empty
// device list.
void requireFilters(const TrendScope& scope)
{
    if (scope.deptCodes.isEmpty())
        throw std::invalid_argument("the trend needs at least one department");
    if (scope.typeNames.isEmpty())
        throw std::invalid_argument("no receipt type chosen: the statement would hold an empty IN list");
    for (const QString& code : scope.deptCodes) {
        if (posGroups::usesDeviceFilter(code) && scope.deviceSerials.isEmpty())
            throw std::invalid_argument("no POS device in the group: the statement would hold an empty IN list");
    }
}

// The departments of the scope; the POS-group department only with the group's devices.
void scopeTest(SqlText& s, const TrendScope& scope)
{
    QStringList plain;
    QString posDept;
    for (const QString& code : scope.deptCodes) {
        if (posGroups::usesDeviceFilter(code))
            posDept = code;
        else
            plain << code;
    }
    // The outer parentheses keep the Or between the plain and POS branches from binding with the
    // And conditions that callers append afterwards.
    s.sql(QStringLiteral("("));
    if (!plain.isEmpty())
        s.sql(QStringLiteral("票据.开票部门编号 In (")).textList(plain).sql(QStringLiteral(")"));
    if (!posDept.isEmpty()) {
        // The POS branch opens the group alone when there are no plain departments. For example,
        // plain A and POS group P give (开票部门编号 In (A) Or (开票部门编号 = P And (设备 In (…)))).
        s.sql(plain.isEmpty() ? QStringLiteral("(") : QStringLiteral(" Or ("));
        s.sql(QStringLiteral("票据.开票部门编号 = ")).text(posDept);
        s.sql(QStringLiteral(" And (票据.收款设备编号 In (")).textList(scope.deviceSerials).sql(QStringLiteral(")"));
        // Receipts with no device are admitted only when admitsNoDevice accepts the chosen
        // serials.
        if (posGroups::admitsNoDevice(scope.deviceSerials))
            s.sql(QStringLiteral(" Or 票据.收款设备编号 Is Null"));
        s.sql(QStringLiteral("))"));
    }
    s.sql(QStringLiteral(")"));
}

void typeTest(SqlText& s, const TrendScope& scope)
{
    s.sql(QStringLiteral(" And 票据类型.票据类型 In (")).textList(scope.typeNames).sql(QStringLiteral(")"));
}

void monthBetween(SqlText& s, const QString& month, const QStringList& periods)
{
    // Bounds the month by the first and last period, so periods must be non-empty and sorted
    // oldest first.
    s.yearMonth(month).sql(QStringLiteral(" Between ")).text(periods.first()).sql(QStringLiteral(" And ")).text(periods.last());
}

// A tax the runs would show as it is: a number with at most two decimals (SQLite may hold text).
QString exactCents(const QString& tax)
{
    // Three tests on the raw value: adding 0 leaves it equal, which text that is not a number
    // fails; its magnitude stays under 1e9; and times 100 it lies within 1e-6 of a whole number.
    // For example, 12.34 gives 1234 and passes, while 12.345 gives 1234.5, is off by 0.5, and
    // fails.
    return QStringLiteral("%1 + 0 = %1 And Abs(%1) < 1000000000 And Abs(%1 * 100 - Round(%1 * 100, 0)) < 0.000001")
        .arg(tax);
}

// 分: the tax in cents when exact; 零散税额: any other tax as it is, to be rounded by the reader.
void taxColumns(SqlText& s, const QString& tax)
{
    // Exactly one column carries the tax. A passing value gives 分 and a Null 零散税额; any other gives
    // 分 = 0 and the value itself. A Null tax fails the test, so it contributes 0 cents and a Null
    // 零散税额.
    s.sql(QStringLiteral("Case When %1 Then Cast(Round(%2 * 100, 0) As bigint) Else 0 End As 分,"
                         " Case When %1 Then Null Else %2 End As 零散税额")
              .arg(exactCents(tax), tax));
}

// Groups the derived table 行 by its key columns, summing the cents and counting the lines.
void groupedByKeys(SqlText& s, const SqlText& rows, const QStringList& keys)
{
    // 零散税额 is a group key too. All exact lines of a key share its Null group, and each distinct
    // odd value gets a group of its own, with its line count in 行数.
    s.sql(QStringLiteral("Select ") + keys.join(QStringLiteral(", "))
          + QStringLiteral(", 零散税额, Sum(分) As 分, Count(*) As 行数 From ("));
    s.append(rows);
    s.sql(QStringLiteral(") 行 Group By ") + keys.join(QStringLiteral(", ")) + QStringLiteral(", 零散税额"));
}

// Each taxed receipt of the departments by its two keys joined, as the replacement statements
// compare them, with its department and issue month.
SqlText replacedKeyMonths(const TrendScope& scope, const QString& lastPeriod)
{
    // Distinct leaves one row per department, key and month, however many taxed lines the receipt
    // has. There is no device test and no lower month bound, so 前月 can see keys issued before the
    // range.
    SqlText s(QStringLiteral("Select Distinct 票据.开票部门编号 As 部门, "));
    s.concatenation(QStringLiteral("票据.入库单编号 + 票据.票据编号"))
        .sql(QStringLiteral(" As 键, "))
        .yearMonth(kIssueMonth)
        .sql(QStringLiteral(" As 月份 From 票据") + kLineJoin)
        .sql(QStringLiteral(" Where 票据.开票部门编号 In ("))
        .textList(scope.deptCodes)
        .sql(QStringLiteral(") And 票据开票数据.税率<>0 And "))
        .yearMonth(kIssueMonth)
        .sql(QStringLiteral(" <= "))
        .text(lastPeriod);
    return s;
}

// The replacement receipts of the months, once each (as the run reads them), with whether their
// replaced keys were issued as a taxed receipt of their department in their month or before it.
SqlText replacementReceipts(const TrendScope& scope, const QStringList& periods)
{
    SqlText s(QStringLiteral("Select 票据.被换票入库单编号 As 被换入库单, 票据.被换票票据编号 As 被换编号,"
                             " 票据.开票部门编号 As 部门, "));
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" As 月份, Case When 票据.报税日期 Is Null Then 0 Else 1 End As 已报,"
                                                " Case When 票据.报税年月 = "));
    // 同月 and 前月 are maxima over the joined key months. Each is 1 when any issue of the replaced
    // key in the same department fell in the replacement's own month, or in an earlier one.
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" Then 1 Else 0 End As 报本月, Max(Case When 键月.月份 = "));
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" Then 1 Else 0 End) As 同月, Max(Case When 键月.月份 < "));
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" Then 1 Else 0 End) As 前月 From 票据") + kTypeJoins);
    // The inner join drops replacements whose replaced key was never a taxed receipt of their
    // department up to the last period.
    s.sql(QStringLiteral(" Inner Join (")).append(replacedKeyMonths(scope, periods.last()));
    s.sql(QStringLiteral(") 键月 On 键月.部门 = 票据.开票部门编号 And 键月.键 = "))
        .concatenation(QStringLiteral("票据.被换票入库单编号 + 票据.被换票票据编号"))
        .sql(QStringLiteral(" Where "));
    scopeTest(s, scope);
    // A replacement is a receipt that names a replaced receipt and has no exchange date yet.
    s.sql(QStringLiteral(" And 票据.被换票入库单编号 Is Not Null And 票据.内换日期 Is Null"));
    typeTest(s, scope);
    s.sql(QStringLiteral(" And "));
    monthBetween(s, kIssueMonth, periods);
    // The taxed-line test is an Exists, not a join, so it adds no rows. The Group By over the
    // receipt's own columns then folds its several key-month rows back into one row per
    // replacement.
    s.sql(QStringLiteral(" And Exists (Select 1 From 票据开票数据 Where 票据开票数据.票据编号 = 票据.票据编号"
                         " And 票据开票数据.入库单编号 = 票据.入库单编号 And 票据开票数据.税率<>0)"
                         " Group By 票据.ID, 票据.入库单编号, 票据.票据编号, 票据.被换票入库单编号, 票据.被换票票据编号,"
                         " 票据.开票部门编号, 票据.开票日期, 票据.报税日期, 票据.报税年月"));
    return s;
}

} // namespace

// 前报年月 has no Else branch, so it stays Null unless the filing month is earlier than the exchange
// month; with no exchange date the comparison is Null as well.
void appendReceiptFactColumns(SqlText& s)
{
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" As 开票月, "));
    s.yearMonth(kExchangeMonth).sql(QStringLiteral(" As 内换月,"
                                                   " Case When 票据.内换日期 Is Null Then 0 Else 1 End As 已内换,"
                                                   " Case When 票据.内换票据编号 Is Null Then 0 Else 1 End As 有内换号,"
                                                   " Case When 票据.被换票票据编号 Is Null Then 0 Else 1 End As 是换开,"
                                                   " Case When 票据.报税日期 Is Null Then 0 Else 1 End As 已报,"
                                                   " Case When 票据.报税年月 = "));
    s.yearMonth(kIssueMonth).sql(QStringLiteral(" Then 1 Else 0 End As 报开票月, Case When 票据.报税年月 = "));
    s.yearMonth(kExchangeMonth).sql(QStringLiteral(" Then 1 Else 0 End As 报内换月, Case When 票据.报税年月 < "));
    s.yearMonth(kExchangeMonth).sql(QStringLiteral(" Then 票据.报税年月 End As 前报年月"));
}

ReceiptFacts readReceiptFacts(Rows& rows)
{
    // A flag is true for any non-zero value; a Null column reads as 0 through toInt.
    auto flag = [&rows](const QString& column) { return rows.value(column).toInt() != 0; };
    ReceiptFacts facts;
    facts.issueMonth = rows.text(QStringLiteral("开票月"));
    facts.exchangeMonth = rows.text(QStringLiteral("内换月"));
    facts.exchanged = flag(QStringLiteral("已内换"));
    facts.hasExchangeNo = flag(QStringLiteral("有内换号"));
    facts.namesReplaced = flag(QStringLiteral("是换开"));
    facts.filed = flag(QStringLiteral("已报"));
    facts.filedForIssueMonth = flag(QStringLiteral("报开票月"));
    facts.filedForExchangeMonth = flag(QStringLiteral("报内换月"));
    facts.filedMonthBeforeExchange = rows.text(QStringLiteral("前报年月"));
    return facts;
}

SqlText trendLinesStatement(const TrendScope& scope, const QStringList& periods)
{
    requireFilters(scope);
    SqlText lines(QStringLiteral("Select 票据.开票部门编号 As 部门, "));
    appendReceiptFactColumns(lines);
    lines.sql(QStringLiteral(", "));
    taxColumns(lines, QStringLiteral("票据开票数据.税额"));
    lines.sql(QStringLiteral(" From 票据") + kLineJoin + kTypeJoins + QStringLiteral(" Where "));
    scopeTest(lines, scope);
    lines.sql(QStringLiteral(" And 票据开票数据.税率<>0"));
    typeTest(lines, scope);
    // A line counts when either its issue month or its exchange month falls in the range, so a
    // receipt issued earlier but exchanged inside the range is still read.
    lines.sql(QStringLiteral(" And ("));
    monthBetween(lines, kIssueMonth, periods);
    lines.sql(QStringLiteral(" Or "));
    monthBetween(lines, kExchangeMonth, periods);
    lines.sql(QStringLiteral(")"));

    SqlText s;
    // Grouping by department plus every fact column keeps each combination of facts apart, so the
    // reader can classify a group as it would a single receipt.
    groupedByKeys(s, lines, QStringList{QStringLiteral("部门")} + kFactColumns);
    return s;
}

SqlText trendReplacementsStatement(const TrendScope& scope, const QStringList& periods)
{
    requireFilters(scope);
    // The replaced receipts' taxed lines as the look-up finds them: by the two keys, in any
    // department; a replacement whose replaced receipt has none counts nothing.
    SqlText lines(QStringLiteral("Select 换开.部门, 换开.月份, 换开.已报, 换开.报本月, 换开.同月, 换开.前月, "));
    // Because of the left joins, a replacement whose replaced receipt has no taxed line brings a
    // Null tax, which taxColumns turns into 0 cents.
    taxColumns(lines, QStringLiteral("被换行.税额"));
    lines.sql(QStringLiteral(" From (")).append(replacementReceipts(scope, periods));
    lines.sql(QStringLiteral(") 换开 Left Join 票据 被换 On 被换.入库单编号 = 换开.被换入库单 And 被换.票据编号 = 换开.被换编号"
                             " Left Join 票据开票数据 被换行 On 被换行.票据编号 = 被换.票据编号"
                             " And 被换行.入库单编号 = 被换.入库单编号 And 被换行.税率<>0"));

    SqlText s;
    groupedByKeys(s, lines,
                  {QStringLiteral("部门"), QStringLiteral("月份"), QStringLiteral("已报"), QStringLiteral("报本月"),
                   QStringLiteral("同月"), QStringLiteral("前月")});
    return s;
}

SqlText trendFiledCountsStatement(const TrendScope& scope, const QStringList& periods)
{
    requireFilters(scope);
    // Each month by the database's own comparison, as the deduction's statement makes it.
    SqlText s(QStringLiteral("Select 部门, 月份, Count(*) As 张数 From (Select 票据.开票部门编号 As 部门,"
                             " Case 票据.报税年月"));
    // Each period becomes its own When clause, matched by the database's equality against 报税年月;
    // any other month falls through to Null and the outer Where drops it. For example, a receipt
    // filed for 202312 with periods 202401–202403 is not counted.
    for (const QString& period : periods)
        s.sql(QStringLiteral(" When ")).text(period).sql(QStringLiteral(" Then ")).text(period);
    s.sql(QStringLiteral(" End As 月份 From 票据") + kTypeJoins + QStringLiteral(" Where "));
    scopeTest(s, scope);
    s.sql(QStringLiteral(" And 票据.报税日期 Is Not Null"));
    typeTest(s, scope);
    s.sql(QStringLiteral(") 报税 Where 月份 Is Not Null Group By 部门, 月份"));
    return s;
}

Money groupTax(Rows& rows)
{
    const Money cents = Money::fromCents(rows.value(QStringLiteral("分")).toLongLong());
    const QVariant odd = rows.value(QStringLiteral("零散税额"));
    // A Null 零散税额 marks the group of exact lines, whose whole tax is already in 分.
    if (odd.isNull())
        return cents;
    // For example, a group with 零散税额 1.005 and 行数 3 adds three times the cents that Money::read
    // gives for 1.005 to its 分, which is 0 for such a group.
    const std::optional<Money> each = Money::read(odd);
    if (!each)
        throw DbError(QStringLiteral("税额“%1”不是可用的金额（须为数字，绝对值小于 9e15），统计已停止").arg(odd.toString()));
    const qint64 lines = rows.value(QStringLiteral("行数")).toLongLong();
    const std::int64_t magnitude = each->cents() < 0 ? -each->cents() : each->cents();
    // Keeps cents times lines within 64 bits before multiplying; with 行数 2, any magnitude above
    // INT64_MAX / 2 cents throws.
    if (lines > 0 && magnitude > INT64_MAX / lines)
        throw std::overflow_error(Money::kOverflow);
    return cents + Money::fromCents(each->cents() * lines);
}
