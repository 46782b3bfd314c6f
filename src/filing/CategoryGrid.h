#pragma once
// The layout of the three category grids, which the statistics and filed-report windows share,
// and how a list row reads in them.
#include "filing/CategoryRows.h"
#include "grid/GridModel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The design-time format string of a category's grid: 12 columns for Uninvoiced, 15 for the
// exchange grids; the last column, without header, holds the receipt ID at width 0.
QString categoryGridFormat(TicketCategory category);
// Empties a category grid to its header row, centres the headers and hides the ID column.
void setUpCategoryGrid(GridModel& grid);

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

// The grid rows of the list's rows [first, last), each with its number in the list; made on
// any thread, for a category grid to take in.
GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode);
// The same for the positions [first, last) of the rows as shown: indexAt gives each position's
// index in the list.
GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode,
                          const std::function<int(int position)>& indexAt);
// Writes the list's rows [first, last) into the grid (emptied first) from grid row 1, each with
// its number in the list, fitting the columns to them, in one repaint.
void showRowRange(GridModel& grid, const CategoryRows& rows, int first, int last, QueryMode mode);
// The three lists a run read, with the rows each grid shows first already written: made on the
// worker, so that showing them costs the window little.
struct ReadLists {
    CategoryLists lists;
    std::array<GridRows, 3> shown;
};
// shownRows: the page size (pending), or every row (filed).
ReadLists prepareLists(CategoryLists lists, QueryMode mode, int shownRows);

// Puts the rows [first, last) of the list, made by categoryGridRows, into the grid, the totals
// row in bold.
void takeGridRows(GridModel& grid, GridRows rows, const CategoryRows& list, int first, int last);

// Every row of the list (the filed grids have no row limit).
inline void showAllRows(GridModel& grid, const CategoryRows& rows, QueryMode mode)
{
    showRowRange(grid, rows, 0, rows.rowCount(), mode);
}
