/*
 * Closes category lists with a totals row, sums their data rows and searches them for text.
 * closeWithTotals and sumRows both count an empty amount as 0 through valueOf. sumRows skips the
 * row that isTotals recognises, so it gives the same sums whether or not a list has been closed.
 * The CategoryRows form of findRow hands the general form an accessor that reads rows by index.
 */
#include "filing/CategoryRows.h"

#include <algorithm>
#include <initializer_list>

QString categoryTerm(TicketCategory category)
{
    switch (category) {
    case TicketCategory::Uninvoiced:
        return QStringLiteral("未开票");
    case TicketCategory::Invoiced:
        return QStringLiteral("已开票");
    case TicketCategory::Supplementary:
        return QStringLiteral("补开票");
    }
    return {};
}

bool isExchangeCategory(TicketCategory category)
{
    // Invoiced and Supplementary are the exchange categories, whose rows carry the three exchange
    // fields.
    return category != TicketCategory::Uninvoiced;
}

void closeWithTotals(std::vector<ListRow>& rows)
{
    // An empty list stays empty, so found() stays false and totals() returns null instead of
    // pointing at a totals row with all-zero sums.
    if (rows.empty())
        return;
    ListRow totals;
    totals.batchNo = QStringLiteral("合计");
    Money amount, tax, income;
    for (const ListRow& row : rows) {
        amount += valueOf(row.amount);
        tax += valueOf(row.tax);
        income += valueOf(row.income);
    }
    totals.amount = amount;
    // The rate is set to 0 rather than left empty, so the totals row holds all four amounts.
    totals.rate = Money();
    totals.tax = tax;
    totals.income = income;
    rows.push_back(std::move(totals));
}

bool CategoryLists::hasDataRows() const
{
    for (const CategoryRows& list : lists) {
        if (list.dataRowCount() > 0)
            return true;
    }
    return false;
}

CategorySums sumRows(const CategoryRows& rows)
{
    CategorySums sums;
    for (const ListRow& row : rows.rows) {
        // The totals row already holds the sums, so counting it would double every figure.
        if (row.isTotals())
            continue;
        ++sums.dataRows;
        sums.amount += valueOf(row.amount);
        sums.tax += valueOf(row.tax);
        sums.income += valueOf(row.income);
    }
    return sums;
}

static bool rowHoldsText(const ListRow& row, const QString& text)
{
    for (const QString* field : {&row.payer, &row.receiptNo, &row.batchNo, &row.item})
        if (field->contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<int> findRow(const CategoryRows& rows, const QString& text, int from)
{
    return findRow(rows.rowCount(), [&rows](int index) -> const ListRow& { return rows.rows[std::size_t(index)]; },
                   text, from);
}

std::optional<int> findRow(int count, const std::function<const ListRow&(int)>& rowAt, const QString& text, int from)
{
    if (text.isEmpty() || count == 0)
        return std::nullopt;
    // Negative starts begin at 0, and starts past the end wrap: with count 5 and from 7 the search
    // visits 2, 3, 4, 0, 1. Empty text or no rows finds nothing.
    from = std::max(from, 0) % count;
    for (int step = 0; step < count; ++step) {
        const int position = (from + step) % count;
        if (rowHoldsText(rowAt(position), text))
            return position;
    }
    return std::nullopt;
}
