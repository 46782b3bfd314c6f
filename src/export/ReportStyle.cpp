#include "export/ReportStyle.h"

#include "filing/CategoryColumns.h"
#include "filing/CategoryGrid.h"
#include "grid/GridModel.h"
#include "grid/TextWidth.h"

#include <QDate>

namespace report {

GridColumns gridColumns(const GridModel& grid)
{
    GridColumns columns;
    const int visible = grid.columnCountInGrid() - 1;
    for (int column = 0; column < visible; ++column) {
        columns.headers << grid.text(0, column);
        columns.widthsTwips.push_back(grid.columnWidth(column));
    }
    return columns;
}

GridColumns categoryGridColumns(const CategoryRows& rows, int shownRows, QueryMode mode)
{
    const GridRows shown = categoryGridRows(rows, 0, std::min(rows.rowCount(), shownRows), mode);
    const std::vector<CategoryColumn>& table = categoryColumns(rows.category);
    GridColumns columns;
    for (int column = 0; column < visibleColumnCount(rows.category); ++column) {
        const QString& header = table[std::size_t(column)].header;
        columns.headers << header;
        columns.widthsTwips.push_back(std::max(grid::headerWidthTwips(header), shown.widths[std::size_t(column)]));
    }
    return columns;
}

QString reportDateText(const QString& date)
{
    const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : date;
}

} // namespace report
