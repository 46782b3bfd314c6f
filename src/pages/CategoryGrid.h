#pragma once
// The three category grids filled from the lists: the rows a grid shows, written on any thread
// and taken in by the grid at once.
#include "filing/CategoryRows.h"
#include "filing/RowOrder.h"
#include "grid/GridModel.h"

#include <array>
#include <functional>

// Empties a category grid to its header row, centres the headers and hides the ID column.
void setUpCategoryGrid(GridModel& grid);

// The grid rows of the list's rows [first, last), each with its number in the list; made on
// any thread, for a category grid to take in.
GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode);
// The same for the positions [first, last) of the rows as shown: indexAt gives each position's
// index in the list.
GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode,
                          const std::function<int(int position)>& indexAt);
// The grid rows at the positions [first, last) of the rows in that order.
GridRows shownGridRows(const CategoryRows& rows, const ShownOrder& order, int first, int last, QueryMode mode);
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
