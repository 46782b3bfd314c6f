#include "filing/PendingQuery.h"

#include "db/Schema.h"
#include "filing/RowValues.h"
#include "filing/Statements.h"

namespace {

using namespace schema;

Money amountOrZero(Rows& rows, const QString& column)
{
    return Money::fromVariant(rows.value(column));
}

ListRow readMainRow(Rows& rows, TicketCategory category)
{
    ListRow row;
    row.batchNo = rows.text(receipt::batchNo);
    row.receiptNo = rows.text(receipt::receiptNo);
    row.issuedOn = dateText(rows.value(receipt::issuedOn));
    row.paidOn = dateText(rows.value(receipt::paidOn));
    row.payer = rows.text(receipt::payer);
    row.item = rows.text(billingLine::item);
    if (isExchangeCategory(category)) {
        row.exchangedOn = dateText(rows.value(receipt::exchangedOn));
        row.exchangeBatchNo = rows.text(receipt::exchangeBatchNo);
        row.exchangeReceiptNo = rows.text(receipt::exchangeReceiptNo);
    }
    row.amount = amountOrZero(rows, billingLine::amount);
    row.rate = amountOrZero(rows, billingLine::rate);
    row.tax = amountOrZero(rows, billingLine::tax);
    row.income = amountOrZero(rows, billingLine::income);
    row.receiptId = rows.value(receipt::id).toInt();
    return row;
}

// A replacement row before its look-up: the replaced receipt's keys, and the replacement
// receipt's own date and keys in the exchange fields.
ListRow readReplacementRow(Rows& rows)
{
    ListRow row;
    row.batchNo = rows.text(receipt::replacedBatchNo);
    row.receiptNo = rows.text(receipt::replacedReceiptNo);
    row.exchangedOn = dateText(rows.value(receipt::issuedOn));
    row.exchangeBatchNo = rows.text(receipt::batchNo);
    row.exchangeReceiptNo = rows.text(receipt::receiptNo);
    row.receiptId = rows.value(receipt::id).toInt();
    return row;
}

void fillReplacedLine(ListRow& row, const std::optional<ReplacedLine>& line)
{
    if (!line)
        return;
    row.issuedOn = line->issuedOn;
    row.paidOn = line->paidOn;
    row.payer = line->payer;
    row.item = line->item.value_or(QString());
    row.amount = line->amount.value_or(Money());
    row.rate = line->rate.value_or(Money());
    row.tax = line->tax.value_or(Money());
    row.income = line->income.value_or(Money());
}

void appendReplacementRows(Database& db, const Criteria& criteria, StatementName statement,
                           LookupStrategy strategy, std::vector<ListRow>& list)
{
    const std::size_t first = list.size();
    std::vector<ReplacedKey> keys;
    {
        // Read to the end before any look-up: one active result per connection.
        Rows rows = db.select(buildStatement(statement, criteria));
        while (rows.next()) {
            list.push_back(readReplacementRow(rows));
            keys.push_back({list.back().batchNo, list.back().receiptNo});
        }
    }
    const auto lines = lookupReplacedLines(db, keys, strategy);
    for (std::size_t i = 0; i < lines.size(); ++i)
        fillReplacedLine(list[first + i], lines[i]);
}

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
        Rows rows = db.select(buildStatement(mainStatement(category, QueryMode::Pending), criteria));
        while (rows.next())
            list.push_back(readMainRow(rows, category));
    }
    if (const auto replacements = replacementStatement(category, QueryMode::Pending))
        appendReplacementRows(db, criteria, *replacements, strategy, list);
    if (!list.empty())
        list.push_back(totalsRow(list));
    return result;
}
