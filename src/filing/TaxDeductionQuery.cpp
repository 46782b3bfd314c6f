/*
 * Runs statement D for the run's criteria and folds its rows into one DeductedReceipt per receipt
 * ID, counting one line and adding that row's tax for each row. Only receipts filed before the
 * run's period are kept. In a pending run, any row that reports receipts already filed this month
 * marks the whole deduction as taken earlier.
 */
#include "filing/TaxDeductionQuery.h"

#include "filing/RowValues.h"
#include "filing/Statements.h"

#include <unordered_map>

namespace {

Money lineTax(Rows& rows, const DeductedReceipt& receipt)
{
    const QVariant tax = rows.value(QStringLiteral("税额"));
    if (const std::optional<Money> money = Money::read(tax))
        return *money;
    throw DbError(QStringLiteral("票据 %1/%2 的税额“%3”不是可用的金额（须为数字，绝对值小于 9e15），统计已停止")
                      .arg(receipt.batchNo, receipt.receiptNo, tax.toString()));
}

DeductedReceipt receiptOf(Rows& rows)
{
    DeductedReceipt receipt;
    receipt.id = receiptIdValue(rows.value(QStringLiteral("ID")));
    receipt.batchNo = rows.text(QStringLiteral("入库单编号"));
    receipt.receiptNo = rows.text(QStringLiteral("票据编号"));
    receipt.issuedOn = dateText(rows.value(QStringLiteral("开票日期")));
    receipt.exchangedOn = dateText(rows.value(QStringLiteral("内换日期")));
    receipt.exchangeReceiptNo = rows.text(QStringLiteral("内换票据编号"));
    receipt.filedMonth = rows.text(QStringLiteral("报税年月")).trimmed();
    return receipt;
}

} // namespace

TaxDeduction queryTaxDeduction(Database& db, const Criteria& criteria, QueryMode mode)
{
    TaxDeduction deduction;
    std::unordered_map<qint64, std::size_t> indexOf;
    Rows rows = db.select(buildStatement(StatementName::D, criteria));
    while (rows.next()) {
        // This test comes before the placeholder-row skip, so a month with nothing to deduct can
        // still be marked as taken.
        if (mode == QueryMode::Pending && rows.value(QStringLiteral("本月已报张数")).toLongLong() > 0)
            deduction.takenEarlier = true;
        if (rows.isNull(QStringLiteral("ID")) && rows.isNull(QStringLiteral("入库单编号")))
            continue;   // the one row of a month with nothing to deduct
        DeductedReceipt line = receiptOf(rows);
        // Receipts never filed, or filed in this or a later month, are dropped before their tax is
        // read, so a bad tax on them does not stop the query.
        if (!filedBefore(line.filedMonth, criteria.period()))
            continue;
        const Money tax = lineTax(rows, line);
        // A new ID maps to the next vector slot and a repeated ID reuses its slot. For example,
        // rows for IDs 7, 9, 7 give receipt 7 with two lines, then receipt 9 with one.
        auto [place, isNew] = indexOf.try_emplace(line.id, deduction.receipts.size());
        if (isNew)
            deduction.receipts.push_back(std::move(line));
        DeductedReceipt& receipt = deduction.receipts[place->second];
        receipt.lines += 1;
        receipt.tax += tax;
    }
    return deduction;
}
