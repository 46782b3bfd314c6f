#pragma once
// Finding text in a grid's data rows.
#include <QString>
#include <optional>

class GridModel;

// The first data row from grid row `from` on (wrapping round to row 1) with a shown cell (hidden
// columns have width 0) that holds the text, case-insensitively.
std::optional<int> findGridRow(const GridModel& grid, const QString& text, int from);
