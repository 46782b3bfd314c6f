#include "filing/CategoryRows.h"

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
    return category != TicketCategory::Uninvoiced;
}

void closeWithTotals(std::vector<ListRow>& rows)
{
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
