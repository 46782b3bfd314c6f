/*
 * Builds GridRows from a category's list rows, in list order or through an index mapping for a
 * sorted view, and hands them to a GridModel, bolding a trailing totals row. Rows can be built
 * apart from the grid and taken in later, which prepareLists does for the first rows of all three
 * categories.
 */
#include "pages/CategoryGrid.h"

#include "filing/CategoryCells.h"
#include "filing/CategoryColumns.h"

#include <algorithm>

void setUpCategoryGrid(GridModel& grid)
{
    grid.setGridRowCount(1);
    grid.centreAllHeaders();
    // The last column gets width 0, which also keeps findGridRow from searching it.
    grid.setColumnWidth(grid.columnCountInGrid() - 1, 0);
}

GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode)
{
    return categoryGridRows(rows, first, last, mode, [](int position) { return position; });
}

GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode,
                          const std::function<int(int position)>& indexAt)
{
    GridRows grid(int(categoryColumns(rows.category).size()));
    // The max makes last < first build no rows instead of a negative reserve.
    grid.cells.reserve(std::size_t(std::max(0, last - first)) * std::size_t(grid.columns));
    for (int position = first; position < last; ++position) {
        const int index = indexAt(position);
        // index + 1 is the row's number in the list, so a sorted view keeps each row's own number.
        grid.append(categoryCells(rows.rows[std::size_t(index)], index + 1, rows.category, mode));
    }
    return grid;
}

GridRows shownGridRows(const CategoryRows& rows, const ShownOrder& order, int first, int last, QueryMode mode)
{
    return categoryGridRows(rows, first, last, mode, [&order](int position) { return order.listIndexAt(position); });
}

ReadLists prepareLists(CategoryLists lists, QueryMode mode, int shownRows)
{
    ReadLists read;
    for (TicketCategory category : kAllCategories) {
        const CategoryRows& list = lists[category];
        read.shown[std::size_t(category)] = categoryGridRows(list, 0, std::min(list.rowCount(), shownRows), mode);
    }
    read.lists = std::move(lists);
    return read;
}

void showRowRange(GridModel& grid, const CategoryRows& rows, int first, int last, QueryMode mode)
{
    takeGridRows(grid, categoryGridRows(rows, first, last, mode), rows, first, last);
}

void takeGridRows(GridModel& grid, GridRows rows, const CategoryRows& list, int first, int last)
{
    grid.takeRows(std::move(rows));
    // Grid rows start at 1 below the header, so the last row taken sits at grid row last - first;
    // e.g. rows [0, 5) put it at row 5.
    if (last > first && list.rows[std::size_t(last - 1)].isTotals())
        grid.setRowBold(last - first);
}
