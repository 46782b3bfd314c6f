#pragma once
// The layout of the three category grids, which the statistics and filed-report windows share.
#include "filing/CategoryRows.h"

#include <QString>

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


class GridModel;
// The sums of a category grid's data rows (its totals row left out), read from the amount cells.
CategorySums gridSums(const GridModel& grid, TicketCategory category);
