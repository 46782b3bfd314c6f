#include "export/ReportStyle.h"

#include "grid/GridModel.h"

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

QString reportDateText(const QString& date)
{
    const QDate day = QDate::fromString(date.left(10), Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : date;
}

} // namespace report
