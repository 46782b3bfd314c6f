/*
 * Finds the next data row, wrapping round once, that shows the text in a column of nonzero width.
 */
#include "grid/GridSearch.h"

#include "grid/GridModel.h"

#include <algorithm>

std::optional<int> findGridRow(const GridModel& grid, const QString& text, int from)
{
    const int rows = grid.gridRowCount() - 1;
    if (text.isEmpty() || rows <= 0)
        return std::nullopt;
    // Brings from into 1..rows: with 10 data rows, from 12 gives 2, and from 0 or below gives 1.
    from = (std::max(from, 1) - 1) % rows + 1;
    for (int step = 0; step < rows; ++step) {
        const int row = (from - 1 + step) % rows + 1;
        for (int column = 0; column < grid.columnCountInGrid(); ++column)
            if (grid.columnWidth(column) > 0 && grid.text(row, column).contains(text, Qt::CaseInsensitive))
                return row;
    }
    return std::nullopt;
}
