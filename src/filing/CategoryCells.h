#pragma once
// How a list row reads in the three category grids, which the statistics and filed-report
// windows share: the grids' layout and each row's cell texts. Text only, so that the workbooks'
// column widths can be learnt without a grid.
#include "filing/CategoryRows.h"

#include <QString>
#include <QStringList>

// The design-time format string of a category's grid: 12 columns for Uninvoiced, 15 for the
// exchange grids; the last column, without header, holds the receipt ID at width 0.
QString categoryGridFormat(TicketCategory category);

// Where the amounts and the ID sit in a category's grid.
struct AmountColumns {
    int amount;   // 金额
    int rate;     // 税率
    int tax;      // 税额
    int income;   // 收入
    int id;       // ReceiptId, hidden
};
AmountColumns amountColumns(TicketCategory category);

// The grid cells of one list row with its number ("序").
// Pending: 金额 always as "0.00"; 税率, 税额 and 收入 empty when 0; the hidden last cell the
// receipt ID ("0" in the totals row).
// Filed: each amount empty only when NULL; the totals row without number, 税率 and ID.
QStringList categoryCells(const ListRow& row, int number, TicketCategory category, QueryMode mode);
