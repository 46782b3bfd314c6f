#include "filing/MonthCheckStatements.h"

#include <stdexcept>


namespace {

// What a receipt shows as an example in the 核对 tab, beside its keys.
const QString kExampleColumns = QStringLiteral("票据.开票日期 As 开票日期, 票据.付款人 As 付款人, 票据.收款设备编号 As 收款设备编号, ");

const QString kLineJoin = QStringLiteral(
    " From 票据 Inner Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号"
    " And 票据.入库单编号 = 票据开票数据.入库单编号");

SqlText& issueMonth(SqlText& s)
{
    return s.yearMonth(QStringLiteral("Convert(Char(6),票据.开票日期,112)"));
}

SqlText& exchangeMonth(SqlText& s)
{
    return s.yearMonth(QStringLiteral("Convert(Char(6),票据.内换日期,112)"));
}

// True or false, never unknown: the receipt's batch has a type row; with names, a type of those
// names. The batches are one set, read once, not one look-up per receipt.
void batchTyped(SqlText& s, const QStringList* names)
{
    s.sql(QStringLiteral("(票据.入库单编号 Is Not Null And 票据.入库单编号 In (Select 票据入库单.入库单编号 From 票据入库单"
                         " Inner Join 票据类型 On 票据入库单.票据类型编号 = 票据类型.票据类型代号"
                         " Where 票据入库单.入库单编号 Is Not Null"));
    if (names)
        s.sql(QStringLiteral(" And 票据类型.票据类型 In (")).textList(*names).sql(QStringLiteral(")"));
    s.sql(QStringLiteral("))"));
}

// True or false, never unknown: the receipt's device is one of the chosen group's, as the
// statistics test it (a filter holding 空 also admits receipts without a device).
void deviceInFilter(SqlText& s, const Criteria& c)
{
    s.sql(QStringLiteral("((票据.收款设备编号 Is Not Null And 票据.收款设备编号 In ("))
        .textList(c.deviceSerials)
        .sql(QStringLiteral("))"));
    if (posGroups::admitsNoDevice(c.deviceSerials))
        s.sql(QStringLiteral(" Or 票据.收款设备编号 Is Null"));
    s.sql(QStringLiteral(")"));
}

void deviceInSomeGroup(SqlText& s, const Criteria& c)
{
    s.sql(QStringLiteral("Exists (Select 1 From POS机分组设置 Where POS机分组设置.部门代号 = "))
        .text(c.deptCode)
        .sql(QStringLiteral(" And (POS机分组设置.POS机SN = 票据.收款设备编号 Or (票据.收款设备编号 Is Null And POS机分组设置.POS机SN = "))
        .text(posGroups::kNoDevice)
        .sql(QStringLiteral(")))"));
}

// " From 票据 被换 …": the taxed lines of the department's receipts issued in the month (or
// before it), aliased 被换 and 被换行, with a condition of the caller's.
void replacedTaxedLines(SqlText& s, const Criteria& c, const QString& condition, const QString& comparison)
{
    s.sql(QStringLiteral(" From 票据 被换 Inner Join 票据开票数据 被换行 On 被换.票据编号 = 被换行.票据编号"
                         " And 被换.入库单编号 = 被换行.入库单编号 Where ") + condition + QStringLiteral("被换.开票部门编号 = "))
        .text(c.deptCode)
        .sql(QStringLiteral(" And "))
        .yearMonth(QStringLiteral("Convert(Char(6),被换.开票日期,112)"))
        .sql(comparison)
        .text(c.period())
        .sql(QStringLiteral(" And 被换行.税率<>0"));
}

// A taxed receipt of the department issued in the month (or before it) has the two keys the
// replacement names. Looked up by the keys for each replacement receipt.
void replacedKeysFound(SqlText& s, const Criteria& c, const QString& comparison)
{
    s.sql(QStringLiteral("Exists (Select 1"));
    replacedTaxedLines(s, c,
                       QStringLiteral("被换.入库单编号 = 票据.被换票入库单编号 And 被换.票据编号 = 票据.被换票票据编号 And "),
                       comparison);
    s.sql(QStringLiteral(")"));
}

// The replaced receipt is found as the statistics find it: the two keys joined into one text,
// so that RK0000001 + 23X also finds RK000000 + 123X. The keys looked up first: the set of every
// receipt's joined keys is built only when some replacement needs it.
void replacedReceiptIssued(SqlText& s, const Criteria& c, const QString& comparison)
{
    s.sql(QStringLiteral("("));
    replacedKeysFound(s, c, comparison);
    s.sql(QStringLiteral(" Or "))
        .concatenation(QStringLiteral("票据.被换票入库单编号 + 票据.被换票票据编号"))
        .sql(QStringLiteral(" In (Select "))
        .concatenation(QStringLiteral("被换.入库单编号 + 被换.票据编号"));
    replacedTaxedLines(s, c, QString(), comparison);
    s.sql(QStringLiteral("))"));
}

// A reason as a text of known length: T-SQL engines refuse a bare literal of unknown size there.
QString reasonText(const QString& key)
{
    return QStringLiteral("Cast('") + key + QStringLiteral("' As varchar(32))");
}

void when(SqlText& s, const QString& key)
{
    s.sql(QStringLiteral(" Then ") + reasonText(key) + QStringLiteral(" When "));
}

// The first rule that applies: filed, then unreadable dates, then what keeps a receipt out of
// every category, then the categories' own conditions (those of the five pending statements),
// then why a receipt met none of them.
void checkLineCase(SqlText& s, const Criteria& c)
{
    s.sql(QStringLiteral("Case When 票据.报税日期 Is Not Null And 票据.报税年月 = ")).text(c.period());
    when(s, QStringLiteral("filed_this_month"));
    s.sql(QStringLiteral("票据.报税日期 Is Not Null"));
    when(s, QStringLiteral("filed_other_month"));
    issueMonth(s).sql(QStringLiteral(" Is Null Or (票据.内换日期 Is Not Null And "));
    exchangeMonth(s).sql(QStringLiteral(" Is Null)"));
    when(s, QStringLiteral("unreadable_date"));
    s.sql(QStringLiteral("Not "));
    batchTyped(s, nullptr);
    when(s, QStringLiteral("batch_or_type_missing"));
    s.sql(QStringLiteral("Not "));
    batchTyped(s, &c.typeNames);
    when(s, QStringLiteral("type_not_in_filter"));
    if (posGroups::usesDeviceFilter(c.deptCode)) {
        s.sql(QStringLiteral("Not "));
        deviceInFilter(s, c);
        s.sql(QStringLiteral(" And "));
        deviceInSomeGroup(s, c);
        when(s, QStringLiteral("device_in_other_group"));
        s.sql(QStringLiteral("Not "));
        deviceInFilter(s, c);
        when(s, QStringLiteral("device_in_no_group"));
    }
    s.sql(QStringLiteral("票据.被换票票据编号 Is Null And (票据.内换日期 Is Null Or "));
    exchangeMonth(s).sql(QStringLiteral(" <> ")).text(c.period()).sql(QStringLiteral(")"));
    when(s, QStringLiteral("uninvoiced"));
    s.sql(QStringLiteral("票据.被换票票据编号 Is Null And 票据.内换票据编号 Is Not Null And "));
    exchangeMonth(s).sql(QStringLiteral(" = ")).text(c.period());
    when(s, QStringLiteral("invoiced"));
    s.sql(QStringLiteral("票据.被换票入库单编号 Is Not Null And 票据.内换日期 Is Null And "));
    replacedReceiptIssued(s, c, QStringLiteral(" = "));
    when(s, QStringLiteral("invoiced"));
    s.sql(QStringLiteral("票据.被换票入库单编号 Is Not Null And 票据.内换日期 Is Null And "));
    replacedReceiptIssued(s, c, QStringLiteral(" < "));
    when(s, QStringLiteral("supplementary"));
    s.sql(QStringLiteral("票据.被换票票据编号 Is Not Null And 票据.内换日期 Is Not Null"));
    when(s, QStringLiteral("replacement_exchanged"));
    s.sql(QStringLiteral("票据.被换票票据编号 Is Not Null"));
    when(s, QStringLiteral("replaced_receipt_not_found"));
    s.sql(QStringLiteral("票据.内换票据编号 Is Null Then ") + reasonText(QStringLiteral("exchanged_without_number"))
          + QStringLiteral(" Else ") + reasonText(QStringLiteral("other")) + QStringLiteral(" End"));
}

// The month's taxed lines of the department; a receipt whose issue date can't be read belongs
// to no month, so every month's check shows it until it is corrected (once filed it is left).
void monthScope(SqlText& s, const Criteria& c)
{
    s.sql(QStringLiteral("("));
    issueMonth(s).sql(QStringLiteral(" = ")).text(c.period()).sql(QStringLiteral(" Or ("));
    issueMonth(s).sql(QStringLiteral(" Is Null And 票据.报税日期 Is Null))"));
}

void deptTaxedLines(SqlText& s, const Criteria& c)
{
    s.sql(kLineJoin)
        .sql(QStringLiteral(" Where 票据.开票部门编号 = "))
        .text(c.deptCode)
        .sql(QStringLiteral(" And 票据开票数据.税率<>0"));
}

// scope, or for an unfiled receipt of an earlier month of the filter: the 补开票 main receipts
// (exchanged in the month with a number, as the supplementary statement lists them) and the rest.
void totalsPart(SqlText& s, const Criteria& c)
{
    s.sql(QStringLiteral("Case When "));
    monthScope(s, c);
    s.sql(QStringLiteral(" Then ") + reasonText(QStringLiteral("scope")) + QStringLiteral(" When 票据.内换票据编号 Is Not Null And "));
    exchangeMonth(s).sql(QStringLiteral(" = ")).text(c.period());
    s.sql(QStringLiteral(" Then ") + reasonText(QStringLiteral("earlier_exchanged")) + QStringLiteral(" Else ")
          + reasonText(QStringLiteral("backlog")) + QStringLiteral(" End"));
}

// True when the value may not be an amount: a text a sum would take for 0, or too large. The
// program reads the candidates as the statistics do, and only those.
QString doubtfulAmount(const QString& column)
{
    return QStringLiteral("(%1 + 0 <> %1 Or Abs(%1) >= 9e15)").arg(column);
}

// An empty IN list is never sent, as in the run.
void requireFilters(const Criteria& c)
{
    if (c.typeNames.isEmpty() || (posGroups::usesDeviceFilter(c.deptCode) && c.deviceSerials.isEmpty()))
        throw std::invalid_argument("the month check needs the run's type filter and device filter");
}

} // namespace

SqlText monthCheckStatement(const Criteria& c)
{
    requireFilters(c);
    SqlText s(QStringLiteral("Select 票据.ID, 票据.入库单编号, 票据.票据编号, 票据开票数据.税额, ") + kExampleColumns);
    checkLineCase(s, c);
    s.sql(QStringLiteral(" As 核对"));
    deptTaxedLines(s, c);
    s.sql(QStringLiteral(" And "));
    monthScope(s, c);
    return s;
}

SqlText monthTotalsStatement(const Criteria& c)
{
    requireFilters(c);
    SqlText s(QStringLiteral("Select 票据.ID, 票据.入库单编号, 票据.票据编号, 票据开票数据.税额, ") + kExampleColumns);
    issueMonth(s).sql(QStringLiteral(" As 月份, "));
    totalsPart(s, c);
    s.sql(QStringLiteral(" As 部分"));
    deptTaxedLines(s, c);
    s.sql(QStringLiteral(" And ("));
    monthScope(s, c);
    s.sql(QStringLiteral(" Or (票据.报税日期 Is Null And "));
    issueMonth(s).sql(QStringLiteral(" < ")).text(c.period()).sql(QStringLiteral(" And "));
    batchTyped(s, &c.typeNames);
    if (posGroups::usesDeviceFilter(c.deptCode)) {
        s.sql(QStringLiteral(" And "));
        deviceInFilter(s, c);
    }
    s.sql(QStringLiteral("))"));
    return s;
}

SqlText doubtfulAmountsStatement(const Criteria& c)
{
    requireFilters(c);
    SqlText s(QStringLiteral("Select 票据.入库单编号, 票据.票据编号, 票据开票数据.金额, 票据开票数据.税率, 票据开票数据.税额"));
    deptTaxedLines(s, c);
    s.sql(QStringLiteral(" And "));
    monthScope(s, c);
    s.sql(QStringLiteral(" And (%1 Or %2 Or %3) Order By 票据.ID")
              .arg(doubtfulAmount(QStringLiteral("票据开票数据.金额")), doubtfulAmount(QStringLiteral("票据开票数据.税率")),
                   doubtfulAmount(QStringLiteral("票据开票数据.税额"))));
    return s;
}

namespace {

// "Select 票据.ID, 票据.入库单编号, 票据.票据编号, 票据开票数据.税额, '<key>' As 核对": one row per
// line, as the month check's own statements give them.
SqlText informationLines(const QString& key, const QString& moreColumns = {})
{
    return SqlText(QStringLiteral("Select 票据.ID, 票据.入库单编号, 票据.票据编号, 票据开票数据.税额, ") + kExampleColumns + reasonText(key)
                   + QStringLiteral(" As 核对") + moreColumns);
}

const QString kOtherColumns = QStringLiteral(
    ", 另.ID As 另ID, 另.入库单编号 As 另入库单编号, 另.票据编号 As 另票据编号, 另.开票部门编号 As 另部门");

// A taxed receipt of the department up to the month whose keys, joined, are the text given.
void taxedReceiptWithJoinedKeys(SqlText& s, const QString& alias, const Criteria& c, const QString& joinedKeys)
{
    s.concatenation(QStringLiteral("%1.入库单编号 + %1.票据编号").arg(alias))
        .sql(QStringLiteral(" = "))
        .concatenation(joinedKeys)
        .sql(QStringLiteral(" And %1.开票部门编号 = ").arg(alias))
        .text(c.deptCode)
        .sql(QStringLiteral(" And "))
        .yearMonth(QStringLiteral("Convert(Char(6),%1.开票日期,112)").arg(alias))
        .sql(QStringLiteral(" <= "))
        .text(c.period())
        .sql(QStringLiteral(" And Exists (Select 1 From 票据开票数据 行 Where 行.票据编号 = %1.票据编号"
                            " And 行.入库单编号 = %1.入库单编号 And 行.税率<>0)").arg(alias));
}

} // namespace

SqlText keysJoinToAnotherStatement(const Criteria& c)
{
    requireFilters(c);
    // Replacements whose keys find no receipt of the month or before: the statistics list them
    // only when the joined keys are another receipt's. Few: each is looked for, and named with
    // the lowest ID that matches.
    SqlText replacements(QStringLiteral("Select 票据.ID, Max(票据.被换票入库单编号) As 被换入库单编号,"
                                        " Max(票据.被换票票据编号) As 被换票据编号"));
    replacements.sql(kLineJoin).sql(QStringLiteral(" Where 票据.开票部门编号 = ")).text(c.deptCode)
        .sql(QStringLiteral(" And 票据开票数据.税率<>0 And 票据.被换票票据编号 Is Not Null And Not "));
    replacedKeysFound(replacements, c, QStringLiteral(" <= "));
    replacements.sql(QStringLiteral(" And "));
    monthScope(replacements, c);
    replacements.sql(QStringLiteral(" Group By 票据.ID"));

    const QString named = QStringLiteral("换.被换入库单编号 + 换.被换票据编号");
    SqlText s = informationLines(QStringLiteral("keys_join_to_another_receipt"), kOtherColumns);
    s.sql(QStringLiteral(" From (")).append(replacements).sql(QStringLiteral(") 换 Inner Join 票据 另 On "));
    taxedReceiptWithJoinedKeys(s, QStringLiteral("另"), c, named);
    s.sql(QStringLiteral(" Inner Join 票据 On 票据.ID = 换.ID Inner Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号"
                         " And 票据.入库单编号 = 票据开票数据.入库单编号 And 票据开票数据.税率<>0"
                         " Where Not Exists (Select 1 From 票据 前 Where 前.ID < 另.ID And "));
    taxedReceiptWithJoinedKeys(s, QStringLiteral("前"), c, named);
    s.sql(QStringLiteral(")"));
    return s;
}

SqlText taxedLinesWithoutRateStatement(const Criteria& c)
{
    requireFilters(c);
    SqlText s = informationLines(QStringLiteral("taxed_line_without_rate"));
    s.sql(kLineJoin).sql(QStringLiteral(" Where 票据.开票部门编号 = ")).text(c.deptCode)
        .sql(QStringLiteral(" And 票据开票数据.税率 Is Null And 票据开票数据.税额 <> 0 And "));
    monthScope(s, c);
    return s;
}

SqlText keysSharedWithOtherDeptStatement(const Criteria& c)
{
    requireFilters(c);
    const auto otherDept = [&c](SqlText& s, const QString& alias) {
        s.sql(QStringLiteral("%1.入库单编号 = 票据.入库单编号 And %1.票据编号 = 票据.票据编号"
                             " And (%1.开票部门编号 Is Null Or %1.开票部门编号 <> ").arg(alias))
            .text(c.deptCode)
            .sql(QStringLiteral(")"));
    };
    // Named with the lowest ID of the other departments' receipts.
    SqlText s = informationLines(QStringLiteral("keys_shared_with_other_dept"), kOtherColumns);
    s.sql(kLineJoin).sql(QStringLiteral(" Inner Join 票据 另 On "));
    otherDept(s, QStringLiteral("另"));
    s.sql(QStringLiteral(" And Not Exists (Select 1 From 票据 前 Where 前.ID < 另.ID And "));
    otherDept(s, QStringLiteral("前"));
    s.sql(QStringLiteral(") Where 票据.开票部门编号 = ")).text(c.deptCode).sql(QStringLiteral(" And 票据开票数据.税率<>0 And "));
    monthScope(s, c);
    return s;
}
