/*
 * Builds the SQL text of each classification statement from Criteria. Each starts from a shared
 * part: the head, the column pieces, joins of 票据 to its lines, batch and type, and the department
 * and issue-month tests. Per-statement conditions, the type IN list, the device clause and an
 * ORDER BY follow. buildStatement dispatches a StatementName to its builder, runOrder lists the
 * five statements of a mode, and mainStatement and replacementStatement map a category to its
 * names. The look-ups of replaced receipts are built per key or as one join to a replacement
 * statement's keys, and builders throw std::invalid_argument where an IN list would be empty.
 */
#include "filing/Statements.h"

#include <QHashFunctions>
#include <stdexcept>

namespace {

// kHeadA and kHeadB differ only in a trailing space; kHeadF adds 报税日期 for the filed uninvoiced and
// invoiced-main statements.
const QString kHeadA = QStringLiteral(
    "Select 票据.ID, 开票部门编号,票据类型,票据.入库单编号,票据.票据编号,开票日期, 收款日期, 付款人, 票据开票数据.项目, ");
const QString kHeadB = QStringLiteral(
    "Select 票据.ID, 开票部门编号,票据类型,票据.入库单编号,票据.票据编号,开票日期, 收款日期, 付款人, 票据开票数据.项目,");
const QString kHeadF = QStringLiteral(
    "Select 票据.ID, 开票部门编号,票据类型,票据.入库单编号,票据.票据编号,开票日期, 收款日期, 付款人, 票据开票数据.项目, 报税日期, ");
// Each column piece ends with a comma because kTypeColumns follows the last one; kAmounts3, used
// by the replacement statements, has no 收入 column.
const QString kAmounts1 = QStringLiteral(
    " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额 , 票据开票数据.金额 - 票据开票数据.税额 as 收入, ");
const QString kAmounts2 = QStringLiteral(
    " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额, 票据开票数据.金额 - 票据开票数据.税额 AS 收入, ");
const QString kAmounts3 = QStringLiteral(" 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额, ");
const QString kTypeColumns = QStringLiteral(" 票据类型.票据类型代号, 票据类型.票据类型");
const QString kLineJoin = QStringLiteral(
    "票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号 AND 票据.入库单编号 = 票据开票数据.入库单编号");
const QString kExchangeColumnsIM = QStringLiteral(" 内换日期 , 内换票据编号, 对应调换票据入库单, 对应调换票据编号, ");
const QString kExchangeColumnsSM = QStringLiteral(" 内换日期, 内换票据编号, 对应调换票据入库单, 对应调换票据编号, ");
const QString kReplacedColumns = QStringLiteral(" 被换票入库单编号, 被换票票据编号, ");
// kOrder2, used only by the supplementary main statements, sorts by 内换日期 after the issue date.
const QString kOrder1 = QStringLiteral(" Order by 开票日期, 票据.入库单编号, 票据.票据编号");
const QString kOrder2 = QStringLiteral(" Order by 开票日期, 内换日期, 票据.入库单编号, 票据.票据编号");

enum class Months { Same, Earlier };   // the month test or the earlier-month test

void typeJoins(SqlText& s)
{
    // Joined without the line table in deduction's count, so that count runs over receipts, not
    // lines.
    s.sql(QStringLiteral(" Inner Join 票据入库单 On 票据.入库单编号=票据入库单.入库单编号"))
        .sql(QStringLiteral(" Inner Join 票据类型 On 票据类型编号= 票据类型代号"));
}

void fromPart(SqlText& s)
{
    s.sql(QStringLiteral(" From 票据")).sql(QStringLiteral(" Inner Join ") + kLineJoin);
    typeJoins(s);
}

void deptTest(SqlText& s, const Criteria& c)
{
    // The statements' only outer WHERE: every later test opens with AND, so this must come right
    // after the joins.
    s.sql(QStringLiteral(" WHERE 票据.开票部门编号 = ")).text(c.deptCode);
}

void issueMonthTest(SqlText& s, const Criteria& c, Months months)
{
    // In the SQL Server spelling, style 112 renders a date as yyyymmdd and Char(6) keeps its year
    // and month; Same compares them with =, Earlier with <.
    s.sql(QStringLiteral(" AND "))
        .yearMonth(QStringLiteral("Convert(Char(6),开票日期,112)"))
        .sql(months == Months::Same ? QStringLiteral(" = ") : QStringLiteral(" < "))
        .text(c.period());
}

void notExchangedInMonth(SqlText& s, const Criteria& c)
{
    // The complement of exchangedInMonth's test: no exchange date, or one in another month.
    s.sql(QStringLiteral(" And (内换日期 is Null Or (内换日期 is not null And "))
        .yearMonth(QStringLiteral("convert(char(6),内换日期,112)"))
        .sql(QStringLiteral(" <> "))
        .text(c.period())
        .sql(QStringLiteral("))"));
}

void exchangedInMonth(SqlText& s, const Criteria& c, const QString& spelling, const QString& conjunction)
{
    // Spelling and conjunction come from the caller so each statement keeps its own text.
    s.sql(conjunction).yearMonth(spelling).sql(QStringLiteral(" = ")).text(c.period());
}

void typeTest(SqlText& s, const Criteria& c)
{
    // Thrown before anything is appended, as deviceClause does for an empty device list.
    if (c.typeNames.isEmpty())
        throw std::invalid_argument("no receipt type chosen: the statement would hold an empty IN list");
    s.sql(QStringLiteral(" And 票据类型 In (")).textList(c.typeNames).sql(QStringLiteral(")"));
}

void deviceClause(SqlText& s, const Criteria& c)
{
    // Departments without the device filter get no device test at all.
    if (!posGroups::usesDeviceFilter(c.deptCode))
        return;
    if (c.deviceSerials.isEmpty())
        throw std::invalid_argument("no POS device in the group: the statement would hold an empty IN list");
    // When admitsNoDevice accepts the list, receipts with no device recorded pass as well.
    if (posGroups::admitsNoDevice(c.deviceSerials)) {
        s.sql(QStringLiteral(" And (收款设备编号 in ("))
            .textList(c.deviceSerials)
            .sql(QStringLiteral(") Or 收款设备编号 Is Null)"));
    } else {
        s.sql(QStringLiteral(" And 收款设备编号 in (")).textList(c.deviceSerials).sql(QStringLiteral(")"));
    }
}

void filedTest(SqlText& s, const Criteria& c)
{
    s.sql(QStringLiteral(" And 报税年月 = ")).text(c.period());
}

// Pending: not yet filed; Filed: filed for the period.
void filingTest(SqlText& s, const Criteria& c, bool filed)
{
    // Filed needs both a filing date and a filing month equal to the period; pending needs only a
    // missing filing date.
    if (filed) {
        s.sql(QStringLiteral(" And 报税日期 is not null"));
        filedTest(s, c);
    } else {
        s.sql(QStringLiteral(" And 报税日期 is null"));
    }
}

// " And 被换票入库单编号 + 被换票票据编号 in (" the keys of the department's taxed receipts of the
// month (or before it) ")".
void replacedKeyTest(SqlText& s, const Criteria& c, Months months)
{
    // The replaced receipt, identified by its batch number and receipt number joined into one
    // value, must be a receipt of the same department with a taxed line, issued in the month
    // (Same) or before it (Earlier).
    s.sql(QStringLiteral(" And "))
        .concatenation(QStringLiteral("被换票入库单编号 + 被换票票据编号"))
        .sql(QStringLiteral(" in ("))
        .sql(QStringLiteral("select "))
        .concatenation(QStringLiteral("票据.入库单编号 + 票据.票据编号"))
        .sql(QStringLiteral(" From 票据"))
        .sql(QStringLiteral(" inner join ") + kLineJoin)
        .sql(QStringLiteral(" where 票据.开票部门编号 = "))
        .text(c.deptCode);
    issueMonthTest(s, c, months);
    s.sql(QStringLiteral(" and 票据开票数据.税率<>0")).sql(QStringLiteral(")"));
}

// Head, columns, FROM part, department test and month test: the start every statement shares.
SqlText start(const Criteria& c, const QString& head, const QStringList& columns, Months months)
{
    // Column pieces are appended in the order given, then the type columns, joins, department test
    // and issue-month test; every condition appended later follows the month test.
    SqlText s(head);
    for (const QString& piece : columns)
        s.sql(piece);
    s.sql(kTypeColumns);
    fromPart(s);
    deptTest(s, c);
    issueMonthTest(s, c, months);
    return s;
}

SqlText uninvoiced(const Criteria& c, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    // Only the filed head carries 报税日期; the pending statement reads no filing date.
    SqlText s = start(c, filed ? kHeadF : kHeadA, {kAmounts1}, Months::Same);
    notExchangedInMonth(s, c);
    // Filed too: a filed replacement receipt is listed once, as a replacement row.
    s.sql(QStringLiteral(" And 被换票票据编号 is null"));
    s.sql(QStringLiteral(" And 税率<>0"));
    filingTest(s, c, filed);
    typeTest(s, c);
    deviceClause(s, c);
    s.sql(kOrder1);
    return s;
}

SqlText invoicedMain(const Criteria& c, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    // The main invoiced rows are receipts issued and exchanged in the month with an exchange
    // receipt number, not themselves replacements.
    SqlText s = start(c, filed ? kHeadF : kHeadA, {kAmounts1, kExchangeColumnsIM}, Months::Same);
    exchangedInMonth(s, c, QStringLiteral("Convert(Char(6),内换日期,112)"), QStringLiteral(" AND "));
    s.sql(QStringLiteral(" And 内换日期 is not Null And 内换票据编号 is not null"))
        .sql(QStringLiteral(" And 被换票票据编号 is null"))
        .sql(QStringLiteral(" And 税率<>0"));
    filingTest(s, c, filed);
    typeTest(s, c);
    deviceClause(s, c);
    s.sql(kOrder1);
    return s;
}

SqlText supplementaryMain(const Criteria& c, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    // The filed columns add 报税日期 here, since kHeadB, unlike kHeadF, lacks it.
    const QString columns = filed ? QStringLiteral(" 内换日期, 内换票据编号, 对应调换票据入库单, 对应调换票据编号, 报税日期, ")
                                  : kExchangeColumnsSM;
    // Earlier: supplementary rows were issued before the month and exchanged in it.
    SqlText s = start(c, kHeadB, {columns, kAmounts2}, Months::Earlier);
    exchangedInMonth(s, c, QStringLiteral("Convert(char(6),内换日期,112)"), QStringLiteral(" And "));
    s.sql(QStringLiteral(" And 内换票据编号 is not null"));
    if (filed) {
        s.sql(QStringLiteral(" And 税率<>0 ")).sql(QStringLiteral(" And 报税日期 is not null"));
        filedTest(s, c);
    } else {
        s.sql(QStringLiteral(" And 税率<>0 And 报税日期 is null"));
    }
    typeTest(s, c);
    deviceClause(s, c);
    s.sql(kOrder2);
    return s;
}

// IR, SR, FIR and FSR after their month test: the pieces differ a little in order between them.
void replacementConditions(SqlText& s, const Criteria& c, TicketCategory category, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    // Invoiced replacements must replace a receipt issued in the same month, supplementary ones a
    // receipt issued earlier.
    const Months replacedMonths = category == TicketCategory::Invoiced ? Months::Same : Months::Earlier;
    const QString rateTest = category == TicketCategory::Invoiced ? QStringLiteral(" And 票据开票数据.税率 <> 0 ")
                                                                  : QStringLiteral(" And 票据开票数据.税率 <>0");
    // A replacement row names a replaced receipt and has no exchange date of its own.
    s.sql(QStringLiteral(" and 被换票入库单编号 is not null")).sql(QStringLiteral(" And 内换日期 is null"));
    // The three branches append ANDed tests in different orders; only the filed ones add
    // filedTest.
    if (!filed) {
        s.sql(QStringLiteral(" And 报税日期 is null")).sql(rateTest);
        replacedKeyTest(s, c, replacedMonths);
        typeTest(s, c);
        deviceClause(s, c);
    } else if (category == TicketCategory::Invoiced) {
        s.sql(QStringLiteral(" And 报税日期 is not null"));
        replacedKeyTest(s, c, replacedMonths);
        filedTest(s, c);
        s.sql(rateTest);
        typeTest(s, c);
        deviceClause(s, c);
    } else {
        s.sql(QStringLiteral(" And 报税日期 is not null")).sql(rateTest);
        replacedKeyTest(s, c, replacedMonths);
        typeTest(s, c);
        deviceClause(s, c);
        filedTest(s, c);
    }
}

SqlText replacements(const Criteria& c, TicketCategory category, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    // Filed replacement rows also read 报税日期.
    const QString columns = filed ? QStringLiteral(" 被换票入库单编号, 被换票票据编号, 报税日期, ") : kReplacedColumns;
    SqlText s = start(c, kHeadB, {columns, kAmounts3}, Months::Same);
    replacementConditions(s, c, category, mode);
    s.sql(kOrder1);
    return s;
}

// The amount due's deduction, line by line: the department's receipts of the filters issued before
// the month, exchanged in it for an invoice and filed for an earlier month (their uninvoiced
// declaration is reversed now, whether or not a receipt of 票据 replaces them); and, in one row
// however many lines there are, how many of its receipts already carry this month's filing (a
// later pass, whose deduction the first pass took).
SqlText deduction(const Criteria& c)
{
    // One row: the number of the department's receipts matching the filters that are already filed
    // for the period.
    SqlText filedNow(QStringLiteral("Select Count(*) As 张数 From 票据"));
    typeJoins(filedNow);
    deptTest(filedNow, c);
    filedNow.sql(QStringLiteral(" And 报税日期 is not null"));
    filedTest(filedNow, c);
    typeTest(filedNow, c);
    deviceClause(filedNow, c);

    // One row per taxed line of a receipt issued before the month, exchanged in it and filed for
    // an earlier month.
    SqlText lines(QStringLiteral("Select 票据.ID, 票据.入库单编号, 票据.票据编号, 开票日期, 内换日期, 内换票据编号, 报税年月,"
                                 " 票据开票数据.税额"));
    fromPart(lines);
    deptTest(lines, c);
    issueMonthTest(lines, c, Months::Earlier);
    exchangedInMonth(lines, c, QStringLiteral("Convert(Char(6),内换日期,112)"), QStringLiteral(" AND "));
    lines.sql(QStringLiteral(" And 内换票据编号 is not null And 税率<>0 And 报税日期 is not null And 报税年月 < "))
        .text(c.period());
    typeTest(lines, c);
    deviceClause(lines, c);

    SqlText s(QStringLiteral("Select 已报.张数 As 本月已报张数, 抵减.ID, 抵减.入库单编号, 抵减.票据编号, 抵减.开票日期,"
                             " 抵减.内换日期, 抵减.内换票据编号, 抵减.报税年月, 抵减.税额 From ("));
    // COUNT always yields one row, and the left join on 1 = 1 pairs it with every deduction line:
    // three lines give three rows carrying the same count, and no line gives one row whose 抵减
    // columns are NULL.
    s.append(filedNow)
        .sql(QStringLiteral(") 已报 Left Join ("))
        .append(lines)
        .sql(QStringLiteral(") 抵减 On 1 = 1 Order by 抵减.开票日期, 抵减.入库单编号, 抵减.票据编号"));
    return s;
}

const QString kLookupColumns = QStringLiteral("票据.开票日期, 票据.收款日期, 票据.付款人, 票据开票数据.项目, ");
const QString kLookupAmounts = QStringLiteral(
    " 票据开票数据.金额 , 票据开票数据.税率, 票据开票数据.税额 , 票据开票数据.金额 - 票据开票数据.税额 as 收入 ");

void lookupFrom(SqlText& s)
{
    s.sql(kLookupAmounts).sql(QStringLiteral(" From 票据")).sql(QStringLiteral(" inner join ") + kLineJoin);
}

} // namespace

QString statementLabel(StatementName name)
{
    // Indexed by the enumerator's value, so the labels follow StatementName's order.
    static const char* const labels[] = {"U", "IM", "IR", "SM", "SR", "FU", "FIM", "FIR", "FSM", "FSR", "L", "D"};
    return QString::fromLatin1(labels[int(name)]);
}

std::vector<StatementName> runOrder(QueryMode mode)
{
    using N = StatementName;
    // Each mode runs its five statements in the same category order.
    if (mode == QueryMode::Pending)
        return {N::U, N::IM, N::IR, N::SM, N::SR};
    return {N::FU, N::FIM, N::FIR, N::FSM, N::FSR};
}

StatementName mainStatement(TicketCategory category, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    switch (category) {
    case TicketCategory::Uninvoiced:
        return filed ? StatementName::FU : StatementName::U;
    case TicketCategory::Invoiced:
        return filed ? StatementName::FIM : StatementName::IM;
    case TicketCategory::Supplementary:
        // Supplementary, and any value the switch has no case for, end at the supplementary
        // statements.
        break;
    }
    return filed ? StatementName::FSM : StatementName::SM;
}

std::optional<StatementName> replacementStatement(TicketCategory category, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    switch (category) {
    case TicketCategory::Uninvoiced:
        return std::nullopt;
    case TicketCategory::Invoiced:
        return filed ? StatementName::FIR : StatementName::IR;
    case TicketCategory::Supplementary:
        break;
    }
    return filed ? StatementName::FSR : StatementName::SR;
}

SqlText buildStatement(StatementName name, const Criteria& criteria)
{
    using N = StatementName;
    const QueryMode pending = QueryMode::Pending;
    const QueryMode filed = QueryMode::Filed;
    switch (name) {
    case N::U: return uninvoiced(criteria, pending);
    case N::IM: return invoicedMain(criteria, pending);
    case N::IR: return replacements(criteria, TicketCategory::Invoiced, pending);
    case N::SM: return supplementaryMain(criteria, pending);
    case N::SR: return replacements(criteria, TicketCategory::Supplementary, pending);
    case N::FU: return uninvoiced(criteria, filed);
    case N::FIM: return invoicedMain(criteria, filed);
    case N::FIR: return replacements(criteria, TicketCategory::Invoiced, filed);
    case N::FSM: return supplementaryMain(criteria, filed);
    case N::FSR: return replacements(criteria, TicketCategory::Supplementary, filed);
    case N::D: return deduction(criteria);
    // L is keyed by a replaced receipt, not by criteria, so lookupStatement builds it; asking for
    // it here throws.
    case N::L: break;
    }
    throw std::invalid_argument("the look-up statement is built from a replaced receipt's keys");
}

size_t qHash(const ReplacedKey& key, size_t seed)
{
    // Both fields feed the hash exactly as spelled, so keys differing only in trailing blanks or
    // case hash apart.
    return qHashMulti(seed, key.batchNo, key.receiptNo);
}

SqlText lookupStatement(const ReplacedKey& key)
{
    SqlText s(QStringLiteral("select ") + kLookupColumns);
    lookupFrom(s);
    // Only lines with a nonzero rate are read, the same test as the set-based statement's, so both
    // strategies find the same lines.
    s.sql(QStringLiteral(" where  票据.票据编号=")).text(key.receiptNo)
        .sql(QStringLiteral(" and 票据.入库单编号=")).text(key.batchNo)
        .sql(QStringLiteral(" and 票据开票数据.税率<>0"));
    return s;
}

SqlText replacedLinesStatement(StatementName replacementName, const Criteria& criteria)
{
    using N = StatementName;
    // Only IR, SR, FIR and FSR name replaced receipts; any other name throws.
    if (replacementName != N::IR && replacementName != N::SR && replacementName != N::FIR && replacementName != N::FSR)
        throw std::invalid_argument("replaced lines belong to a replacement statement");
    const TicketCategory category = replacementName == N::IR || replacementName == N::FIR ? TicketCategory::Invoiced
                                                                                         : TicketCategory::Supplementary;
    const QueryMode mode = replacementName == N::IR || replacementName == N::SR ? QueryMode::Pending : QueryMode::Filed;
    // The keys as the replacement statement selects them, so that each row maps back exactly.
    SqlText keys(QStringLiteral("select distinct 被换票入库单编号, 被换票票据编号"));
    fromPart(keys);
    deptTest(keys, criteria);
    issueMonthTest(keys, criteria, Months::Same);
    replacementConditions(keys, criteria, category, mode);

    // The key columns come first so each line can be grouped under the key that selected it.
    SqlText s(QStringLiteral("select R.被换票入库单编号, R.被换票票据编号, ") + kLookupColumns);
    lookupFrom(s);
    s.sql(QStringLiteral(" inner join (")).append(keys).sql(QStringLiteral(") R"))
        .sql(QStringLiteral(" On 票据.入库单编号 = R.被换票入库单编号 And 票据.票据编号 = R.被换票票据编号"))
        .sql(QStringLiteral(" where 票据开票数据.税率<>0"));
    return s;
}
