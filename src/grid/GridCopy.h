#pragma once
// Grid cells as the text a spreadsheet pastes: one line per row, cells separated by tabs.
#include <QString>
#include <vector>

class GridModel;

struct GridCell {
    int row;      // grid row (1 = first data row)
    int column;
};

// The rows and columns that hold a selected cell, in grid order; a cell of that block that is
// not selected stays empty. The header line comes first when every selected row is selected
// across all `shownColumns` (whole rows). Tabs and line breaks inside a cell become blanks, so
// that each grid row stays one pasted row.
QString copiedText(const GridModel& grid, const std::vector<GridCell>& cells, const std::vector<int>& shownColumns);
