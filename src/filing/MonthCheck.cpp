/*
 * Runs the month check as a fixed sequence of reads that all fill one MonthCheckReport. First any
 * refused amount stops the check. Then the per-receipt line statement, the totals statement
 * (scope, earlier exchanged, backlog) and the pending deductions are read, and the lines are
 * balanced against the scope before the three information statements are added. receiptsOf folds
 * each statement's line rows into one entry per receipt ID. readReceipts and readTotals also fill
 * the stampable map, which findingsAfterFiling later uses to move receipts without reading the
 * month again. Every part keeps its examples through addExample, sorted by ID and capped at
 * kCheckExamples.
 */
#include "filing/MonthCheck.h"

#include "filing/MonthCheckStatements.h"
#include "filing/RowValues.h"
#include "filing/TaxDeductionQuery.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// Texts for one check line; advice is empty for the filed and listed lines, which need no
// correction.
struct LineText {
    const char* key;
    const char* title;
    const char* advice;
};

// In CheckLine order.
const LineText kLineTexts[] = {
    {"filed_this_month", "已按本月报税", ""},
    {"filed_other_month", "已按其他月份报税", ""},
    {"uninvoiced", "列入本月未开票", ""},
    {"invoiced", "列入本月已开票", ""},
    {"supplementary", "列入本月补开票", ""},
    {"unreadable_date", "日期无法识别", "票据的开票日期或内换日期不是有效日期：请在票据管理中更正日期。"},
    {"batch_or_type_missing", "入库单或票据类型缺失", "票据的入库单不在票据入库单中，或其票据类型不存在：请补录入库单及其票据类型。"},
    {"type_not_in_filter", "票据类型未选", "票据类型不在所选报税票据类型中：如需报税，请在报税票据类型中勾选该类型（或在“报税票据类型设置”中添加）。"},
    {"device_in_other_group", "POS机属于其他分组", "收款POS机属于其他分组：请按该分组统计。"},
    {"device_in_no_group", "POS机未分组", "收款POS机不在任何分组中：请在“POS机分组设置”中把该POS机加入分组。"},
    {"replaced_receipt_not_found", "被换票据未找到", "被换票据不是本部门本月或以前月份的含税票据：请核对被换票入库单编号和被换票票据编号。"},
    {"replacement_exchanged", "换开票据又被内换", "换开的票据本身又被内换：请核对该票据的内换记录。"},
    {"exchanged_without_number", "内换缺少票据编号", "本月内换但没有内换票据编号：请补录内换票据编号。"},
    {"other", "其他", "未归入任何已知原因：请将票据ID告知系统维护人员。"},
    {"keys_join_to_another_receipt", "被换票号连写后与另一张票据相同",
     "换开票据所填的被换票入库单编号与票据编号连写后，与另一张票据的入库单编号与票据编号连写相同，统计按连写的票号把它当作那张票据的换开票据：请核对被换票入库单编号和被换票票据编号。"},
    {"taxed_line_without_rate", "有税额而税率为空的开票数据",
     "开票数据有税额但税率为空，统计只计税率不为0的开票数据，这些税额不在任何统计中：请补录税率。"},
    {"keys_shared_with_other_dept", "入库单编号与票据编号和其他部门的票据相同",
     "其他部门有入库单编号与票据编号都相同的票据，开票数据按这两个编号对应，两个部门的统计都会列出对方的开票数据：请核对票据编号。"},
};
// Keeps the table and the enum the same length, so that indexing by any line below Count stays
// inside the table.
static_assert(std::size(kLineTexts) == std::size_t(CheckLine::Count));

const LineText& textsOf(CheckLine line)
{
    // The line must be below CheckLine::Count; the table has no entry for Count.
    return kLineTexts[std::size_t(line)];
}

void addExample(CheckLineResult& result, CheckExample example)
{
    auto& examples = result.examples;
    // lower_bound keeps the examples in ascending ID order; an equal ID is inserted before the
    // existing one, so both are kept.
    const auto place = std::lower_bound(examples.begin(), examples.end(), example.id,
                                        [](const CheckExample& e, qint64 id) { return e.id < id; });
    // With 20 examples already kept, a new ID above all of them lands at index 20 and is dropped;
    // a lower ID is inserted and the highest is popped.
    if (place - examples.begin() >= kCheckExamples)
        return;
    examples.insert(place, std::move(example));
    if (int(examples.size()) > kCheckExamples)
        examples.pop_back();
}

// A value the statistics would stop on stops the check, with their message: the check's sums
// would take it for 0 and pass a month the statistics can't list.
void refuseUnusableAmounts(Database& db, const Criteria& criteria)
{
    // Nothing read here is kept: each amount column is read only for its check, so a value the
    // statistics refuse throws before any sum is taken.
    ResultRows rows(db.selectDirect(doubtfulAmountsStatement(criteria)));
    while (rows.next()) {
        for (ResultColumn column : {ResultColumn::Amount, ResultColumn::Rate, ResultColumn::Tax})
            rows.optionalAmount(column);
    }
}

// A receipt's taxed lines added up: what the statements give line by line, and what the
// receipt's lines share (its check line or part, its month).
struct ReceiptLines {
    CheckExample receipt;
    QString group;
    QString month;
    CheckTally tally;
};

// The receipts of a statement's lines, in the order their first line came; with withOther, the
// other receipt its first line names (columns 另ID, 另入库单编号, 另票据编号, 另部门).
std::vector<ReceiptLines> receiptsOf(DirectRows& rows, const QString& groupColumn, const QString& monthColumn,
                                     bool withOther = false)
{
    const int idColumn = rows.column(QStringLiteral("ID"));
    const int batchColumn = rows.column(QStringLiteral("入库单编号"));
    const int receiptColumn = rows.column(QStringLiteral("票据编号"));
    const int taxColumn = rows.column(QStringLiteral("税额"));
    const int group = rows.column(groupColumn);
    // -1 marks a statement without a month column, and the receipt's month stays empty.
    const int month = monthColumn.isEmpty() ? -1 : rows.column(monthColumn);
    const int issuedColumn = rows.column(QStringLiteral("开票日期"));
    const int payerColumn = rows.column(QStringLiteral("付款人"));
    const int deviceColumn = rows.column(QStringLiteral("收款设备编号"));
    // Zero until filled, and read only when withOther is set.
    std::array<int, 4> otherColumns{};   // 另ID, 另入库单编号, 另票据编号, 另部门
    if (withOther) {
        const char16_t* names[] = {u"另ID", u"另入库单编号", u"另票据编号", u"另部门"};
        for (std::size_t i = 0; i < otherColumns.size(); ++i)
            otherColumns[i] = rows.column(QString::fromUtf16(names[i]));
    }
    std::vector<ReceiptLines> receipts;
    std::unordered_map<qint64, std::size_t> indexOf;
    while (rows.next()) {
        const qint64 id = receiptIdValue(rows.integer(idColumn));
        // try_emplace records the index the receipt will get (receipts.size() before the push), so
        // receipts keep the order of their first row and later rows find the same entry.
        auto [place, isNew] = indexOf.try_emplace(id, receipts.size());
        if (isNew) {
            // The tally starts at one receipt and zero lines; the row's own line is added below.
            // For example, three rows of one ID give 1 receipt and 3 lines with their taxes
            // summed.
            receipts.push_back({{id, rows.text(batchColumn), rows.text(receiptColumn), std::nullopt, rows.date(issuedColumn),
                                 rows.text(payerColumn), rows.text(deviceColumn), Money()},
                                rows.text(group),
                                month < 0 ? QString() : rows.text(month),
                                {1, 0, Money()}});
            if (withOther) {
                receipts.back().receipt.other =
                    OtherReceipt{receiptIdValue(rows.integer(otherColumns[0])), rows.text(otherColumns[1]),
                                 rows.text(otherColumns[2]), rows.text(otherColumns[3])};
            }
        }
        CheckTally& tally = receipts[place->second].tally;
        tally.lines += 1;
        // A null tax counts as zero toward the receipt's tax.
        tally.tax += rows.money(taxColumn).value_or(Money());
    }
    // The example's tax is set only after all rows are read, so it holds the receipt's full sum.
    for (ReceiptLines& receipt : receipts)
        receipt.receipt.tax = receipt.tally.tax;
    return receipts;
}

void readReceipts(Database& db, const Criteria& criteria, MonthCheckReport& report)
{
    DirectRows rows = db.selectDirect(monthCheckStatement(criteria));
    for (ReceiptLines& receipt : receiptsOf(rows, QStringLiteral("核对"), QString())) {
        const std::optional<CheckLine> line = checkLineFromKey(receipt.group);
        // A key the check does not know would escape the balance, so it is treated as an
        // imbalance.
        if (!line)
            throw CheckImbalance("unknown check line " + receipt.group.toStdString());
        CheckLineResult& result = report.lines[std::size_t(*line)];
        result.tally.add(receipt.tally);
        // Listed receipts become stampable; unlisted ones give examples; filed ones are only
        // tallied.
        if (isListed(*line))
            report.stampable.emplace(receipt.receipt.id, StampableReceipt{*line, receipt.tally, {}});
        if (isUnlisted(*line))
            addExample(result, std::move(receipt.receipt));
    }
}

void addToBacklog(Backlog& backlog, const ReceiptLines& receipt)
{
    backlog.receipts += 1;
    backlog.tax += receipt.tally.tax;
    // yyyymm text compares in date order; a receipt without a month never sets the oldest month.
    if (!receipt.month.isEmpty() && (backlog.oldest.isEmpty() || receipt.month < backlog.oldest))
        backlog.oldest = receipt.month;
}

void readTotals(Database& db, const Criteria& criteria, MonthCheckReport& report)
{
    DirectRows rows = db.selectDirect(monthTotalsStatement(criteria));
    for (ReceiptLines& receipt : receiptsOf(rows, QStringLiteral("部分"), QStringLiteral("月份"))) {
        // Any group other than scope or earlier_exchanged counts toward the backlog.
        if (receipt.group == QLatin1String("scope")) {
            report.scope.add(receipt.tally);
        } else if (receipt.group == QLatin1String("earlier_exchanged")) {
            report.earlierExchanged.tally.add(receipt.tally);
            report.stampable.emplace(receipt.receipt.id, StampableReceipt{std::nullopt, receipt.tally, receipt.receipt});
            addExample(report.earlierExchanged, std::move(receipt.receipt));
        } else {
            addToBacklog(report.backlog, receipt);
        }
    }
}

void readDeducted(Database& db, const Criteria& criteria, MonthCheckReport& report)
{
    // Each pending deducted receipt adds one receipt with its own line count and tax.
    for (const DeductedReceipt& receipt : queryTaxDeduction(db, criteria, QueryMode::Pending).receipts) {
        report.deducted.tally.add({1, receipt.lines, receipt.tax});
        addExample(report.deducted, {receipt.id, receipt.batchNo, receipt.receiptNo, std::nullopt, receipt.issuedOn,
                                     QString(), QString(), receipt.tax});
    }
}

bool namesTwoReceipts(CheckLine line)
{
    return line == CheckLine::KeysJoinToAnotherReceipt || line == CheckLine::KeysSharedWithOtherDept;
}

// An information line: its receipts, each with its lines' tax as the run adds them and, when
// the line names two receipts, the other one.
void readInformation(Database& db, const SqlText& statement, CheckLine line, MonthCheckReport& report)
{
    CheckLineResult& result = report.lines[std::size_t(line)];
    DirectRows rows = db.selectDirect(statement);
    for (ReceiptLines& receipt : receiptsOf(rows, QStringLiteral("核对"), QString(), namesTwoReceipts(line))) {
        result.tally.add(receipt.tally);
        addExample(result, std::move(receipt.receipt));
    }
}

// The scope is counted by its own statement; the lines must give it back.
void checkBalance(const MonthCheckReport& report)
{
    // Information lines overlap the others, so they are left out of the sum. Only receipts and
    // lines are compared, not tax: for example, a scope of 100 receipts and 250 lines must come
    // back as exactly 100 and 250.
    CheckTally sum;
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        if (!isInformation(CheckLine(i)))
            sum.add(report.lines[std::size_t(i)].tally);
    }
    if (sum.receipts != report.scope.receipts || sum.lines != report.scope.lines)
        throw CheckImbalance(QStringLiteral("核对不平：范围 %1 张 %2 行，各项合计 %3 张 %4 行")
                                 .arg(report.scope.receipts).arg(report.scope.lines)
                                 .arg(sum.receipts).arg(sum.lines).toStdString());
}

} // namespace

QString checkLineKey(CheckLine line)
{
    return QString::fromLatin1(textsOf(line).key);
}

std::optional<CheckLine> checkLineFromKey(const QString& key)
{
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        if (key == QLatin1String(kLineTexts[i].key))
            return CheckLine(i);
    }
    return std::nullopt;
}

bool isFiled(CheckLine line)
{
    return line == CheckLine::FiledThisMonth || line == CheckLine::FiledOtherMonth;
}

bool isListed(CheckLine line)
{
    return line == CheckLine::Uninvoiced || line == CheckLine::Invoiced || line == CheckLine::Supplementary;
}

bool isUnlisted(CheckLine line)
{
    // The reasons from UnreadableDate through Other.
    return !isFiled(line) && !isListed(line) && !isInformation(line) && line != CheckLine::Count;
}

bool isInformation(CheckLine line)
{
    // The lines after Other, that is KeysJoinToAnotherReceipt through KeysSharedWithOtherDept.
    return line > CheckLine::Other && line != CheckLine::Count;
}

bool isProblem(CheckLine line)
{
    // TypeNotInFilter and DeviceInOtherGroup follow from the chosen filters, so they are not
    // counted as problems.
    return isUnlisted(line) && line != CheckLine::TypeNotInFilter && line != CheckLine::DeviceInOtherGroup;
}

QString checkLineTitle(CheckLine line)
{
    return QString::fromUtf8(textsOf(line).title);
}

QString checkLineAdvice(CheckLine line)
{
    return QString::fromUtf8(textsOf(line).advice);
}

void CheckTally::add(const CheckTally& other)
{
    receipts += other.receipts;
    lines += other.lines;
    tax += other.tax;
}

void CheckTally::subtract(const CheckTally& other)
{
    receipts -= other.receipts;
    lines -= other.lines;
    tax = tax - other.tax;
}

qint64 MonthCheckReport::problemReceipts() const
{
    qint64 count = 0;
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        if (isProblem(CheckLine(i)))
            count += lines[std::size_t(i)].tally.receipts;
    }
    return count;
}

Money MonthCheckReport::problemTax() const
{
    Money tax;
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        if (isProblem(CheckLine(i)))
            tax += lines[std::size_t(i)].tally.tax;
    }
    return tax;
}

MonthCheckReport checkMonth(Database& db, const Criteria& criteria)
{
    MonthCheckReport report;
    report.deptCode = criteria.deptCode;
    report.period = criteria.period();
    report.posGroupDept = posGroups::usesDeviceFilter(criteria.deptCode);
    // Refusal comes first so no tally is built from a refused value. The balance is checked before
    // the information lines are read, and it ignores those lines anyway.
    refuseUnusableAmounts(db, criteria);
    readReceipts(db, criteria, report);
    readTotals(db, criteria, report);
    readDeducted(db, criteria, report);
    checkBalance(report);
    readInformation(db, keysJoinToAnotherStatement(criteria), CheckLine::KeysJoinToAnotherReceipt, report);
    readInformation(db, taxedLinesWithoutRateStatement(criteria), CheckLine::TaxedLineWithoutRate, report);
    readInformation(db, keysSharedWithOtherDeptStatement(criteria), CheckLine::KeysSharedWithOtherDept, report);
    return report;
}

// The report is taken by value, so the caller's copy is untouched. Each stamped ID is erased once
// it is moved, so an ID that appears twice in stamped, or any ID the report cannot move, gives
// nothing.
std::optional<MonthCheckReport> findingsAfterFiling(MonthCheckReport report, const QList<qint64>& stamped)
{
    CheckLineResult& filed = report.lines[std::size_t(CheckLine::FiledThisMonth)];
    bool earlierFiled = false;
    for (qint64 id : stamped) {
        const auto found = report.stampable.find(id);
        if (found == report.stampable.end())
            return std::nullopt;
        const StampableReceipt& receipt = found->second;
        if (receipt.line) {
            report.lines[std::size_t(*receipt.line)].tally.subtract(receipt.tally);
            // A receipt from a listed line moves to 已按本月报税 with its full tally.
            filed.tally.add(receipt.tally);
        } else {
            report.earlierExchanged.tally.subtract(receipt.tally);
            earlierFiled = true;
        }
        report.stampable.erase(found);
    }
    // A receipt taken out of the part may have been one of its examples, so the examples are
    // rebuilt from the remaining earlier-exchanged receipts. addExample sorts them, whatever order
    // the map iterates in.
    if (earlierFiled) {
        // The examples are the lowest IDs of those still unfiled.
        report.earlierExchanged.examples.clear();
        for (const auto& [id, receipt] : report.stampable) {
            if (!receipt.line)
                addExample(report.earlierExchanged, receipt.example);
        }
    }
    return report;
}
