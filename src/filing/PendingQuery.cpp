/*
 * Builds the Pending list of one category. The main statement's rows are read into ListRows first.
 * Categories with a replacement statement then append replacement rows, whose line fields come
 * from looking up the receipts they replaced. A totals row closes a non-empty list. Each result
 * set is read to its end inside its own scope before the next statement or look-up runs.
 */
#include "filing/PendingQuery.h"

#include "filing/RowValues.h"
#include "filing/Statements.h"

namespace {

ListRow readMainRow(ResultRows& rows, TicketCategory category)
{
    ListRow row;
    row.batchNo = rows.text(ResultColumn::BatchNo);
    row.receiptNo = rows.text(ResultColumn::ReceiptNo);
    row.issuedOn = rows.date(ResultColumn::IssuedOn);
    row.paidOn = rows.date(ResultColumn::PaidOn);
    row.payer = rows.text(ResultColumn::Payer);
    row.item = rows.text(ResultColumn::Item);
    // Other categories leave the exchange fields at their defaults, and pendingCells never shows
    // them.
    if (isExchangeCategory(category)) {
        row.exchangedOn = rows.date(ResultColumn::ExchangedOn);
        row.exchangeBatchNo = rows.text(ResultColumn::ExchangeBatchNo);
        row.exchangeReceiptNo = rows.text(ResultColumn::ExchangeReceiptNo);
    }
    row.amount = rows.amount(ResultColumn::Amount);
    row.rate = rows.amount(ResultColumn::Rate);
    row.tax = rows.amount(ResultColumn::Tax);
    row.income = rows.amount(ResultColumn::Income);
    row.receiptId = rows.receiptId();
    return row;
}

// A replacement row before its look-up: the replaced receipt's keys, and the replacement
// receipt's own date and keys in the exchange fields.
ListRow readReplacementRow(ResultRows& rows)
{
    ListRow row;
    row.batchNo = rows.text(ResultColumn::ReplacedBatchNo);
    row.receiptNo = rows.text(ResultColumn::ReplacedReceiptNo);
    // The replacement receipt's own issue date is shown as the exchange date, beside its keys.
    row.exchangedOn = rows.date(ResultColumn::IssuedOn);
    row.exchangeBatchNo = rows.text(ResultColumn::BatchNo);
    row.exchangeReceiptNo = rows.text(ResultColumn::ReceiptNo);
    row.receiptId = rows.receiptId();
    return row;
}

void fillReplacedLine(ListRow& row, const std::optional<ReplacedLine>& line)
{
    // With no line found, the row keeps only the keys and exchange fields, so its amounts stay
    // zero and add nothing to the totals.
    if (!line)
        return;
    row.issuedOn = line->issuedOn;
    row.paidOn = line->paidOn;
    row.payer = line->payer;
    // Missing values become empty text or zero Money, which the page shows as empty cells (the
    // amount as zero).
    row.item = line->item.value_or(QString());
    row.amount = line->amount.value_or(Money());
    row.rate = line->rate.value_or(Money());
    row.tax = line->tax.value_or(Money());
    row.income = line->income.value_or(Money());
}

void appendReplacementRows(Database& db, const Criteria& criteria, StatementName statement,
                           LookupStrategy strategy, std::vector<ListRow>& list)
{
    // Marks where this call's rows begin: the i-th look-up result fills the i-th row appended
    // here, the same position as its key.
    const std::size_t first = list.size();
    std::vector<ReplacedKey> keys;
    {
        // Read to the end before any look-up: one active result per connection.
        ResultRows rows(db.select(buildStatement(statement, criteria)));
        while (rows.next()) {
            list.push_back(readReplacementRow(rows));
            keys.push_back({list.back().batchNo, list.back().receiptNo});
        }
    }
    const auto lines = lookupReplacedLines(db, keys, strategy);
    for (std::size_t i = 0; i < lines.size(); ++i)
        fillReplacedLine(list[first + i], lines[i]);
}

// Sums amount, tax and income over every data row; the rate stays zero, and the batch cell carries
// the 合计 label.
ListRow totalsRow(const std::vector<ListRow>& dataRows)
{
    ListRow totals;
    totals.batchNo = QStringLiteral("合计");
    for (const ListRow& row : dataRows) {
        totals.amount += row.amount;
        totals.tax += row.tax;
        totals.income += row.income;
    }
    return totals;
}

} // namespace

CategoryRows queryPending(Database& db, const Criteria& criteria, TicketCategory category, LookupStrategy strategy)
{
    CategoryRows result;
    result.category = category;
    std::vector<ListRow>& list = result.rows;
    {
        // The scope closes this result before the replacement statement runs on the same
        // connection.
        ResultRows rows(db.select(buildStatement(mainStatement(category, QueryMode::Pending), criteria)));
        while (rows.next())
            list.push_back(readMainRow(rows, category));
    }
    if (const auto replacements = replacementStatement(category, QueryMode::Pending))
        appendReplacementRows(db, criteria, *replacements, strategy, list);
    // No totals row for an empty list, so a category with nothing due gives no rows at all.
    if (!list.empty())
        list.push_back(totalsRow(list));
    return result;
}
