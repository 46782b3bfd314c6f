/*
 * Builds the column headers and twip widths that the report workbooks copy, either read from a
 * live grid or computed for a category list without one, and normalises a stored date text.
 */
#include "export/ReportStyle.h"

#include "filing/CategoryCells.h"
#include "filing/CategoryColumns.h"
#include "grid/GridModel.h"
#include "grid/TextWidth.h"

#include <QDate>

namespace report {

GridColumns gridColumns(const GridModel& grid)
{
    GridColumns columns;
    // The grid's last column is left out: a grid of eight columns gives columns 0 to 6.
    const int visible = grid.columnCountInGrid() - 1;
    for (int column = 0; column < visible; ++column) {
        columns.headers << grid.text(0, column);
        columns.widthsTwips.push_back(grid.columnWidth(column));
    }
    return columns;
}

GridColumns categoryGridColumns(const CategoryRows& rows, int shownRows, QueryMode mode)
{
    const std::vector<CategoryColumn>& table = categoryColumns(rows.category);
    const int visible = visibleColumnCount(rows.category);
    GridColumns columns;
    for (int column = 0; column < visible; ++column) {
        columns.headers << table[std::size_t(column)].header;
        columns.widthsTwips.push_back(grid::headerWidthTwips(table[std::size_t(column)].header));
    }
    // A grid's columns only grow to fit the rows it shows.
    const int shown = std::min(rows.rowCount(), shownRows);
    // Widths start at the header's and only widen; shownRows 0 keeps the header widths. Cells are
    // built with 1-based row numbers.
    for (int index = 0; index < shown; ++index) {
        const QStringList cells = categoryCells(rows.rows[std::size_t(index)], index + 1, rows.category, mode);
        for (int column = 0; column < visible; ++column) {
            int& width = columns.widthsTwips[std::size_t(column)];
            width = std::max(width, grid::fittingWidthTwips(cells[column]));
        }
    }
    return columns;
}

QString reportDateText(const QString& date)
{
    // Only the first ten characters are parsed, so a "yyyy-mm-dd hh:mm:ss" text gives its date
    // part; unparseable text is returned whole.
    const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : date;
}

} // namespace report
