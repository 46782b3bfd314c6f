/*
 * Turns a selection of grid cells into tab-separated text. Selected cells go into a set keyed by
 * row and column, and the sorted distinct rows and columns span a block. Each row of the block
 * becomes one line, with empty text for unselected cells. The trimmed header texts come first when
 * every selected row covers all shown columns.
 */
#include "grid/GridCopy.h"

#include "grid/GridModel.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {
QString oneLine(QString text)
{
    // A CRLF pair is matched first, so it becomes one blank rather than two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\t]"));
    return text.replace(breaks, QStringLiteral(" "));
}

std::vector<int> sortedUnique(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

QString line(const std::vector<int>& columns, const std::function<QString(int)>& cellText)
{
    QStringList cells;
    for (int column : columns)
        cells << oneLine(cellText(column));
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}
}

QString copiedText(const GridModel& grid, const std::vector<GridCell>& cells, const std::vector<int>& shownColumns)
{
    if (cells.empty())
        return {};
    QSet<quint64> selected;
    std::vector<int> rows, columns;
    for (const GridCell& cell : cells) {
        // The row in the high 32 bits and the column in the low 32 give each cell a single key;
        // row 2, column 5 gives 2<<32 | 5.
        selected.insert(quint64(cell.row) << 32 | quint32(cell.column));
        rows.push_back(cell.row);
        columns.push_back(cell.column);
    }
    rows = sortedUnique(rows);
    columns = sortedUnique(columns);
    // With an empty shownColumns, every row counts as whole, so the header line is written.
    const bool wholeRows = std::all_of(rows.begin(), rows.end(), [&](int row) {
        return std::all_of(shownColumns.begin(), shownColumns.end(),
                           [&](int column) { return selected.contains(quint64(row) << 32 | quint32(column)); });
    });

    QString text;
    // The headers' trailing blanks set the grid's widths; a spreadsheet wants the words alone.
    if (wholeRows)
        text += line(columns, [&](int column) { return grid.text(0, column).trimmed(); });
    for (int row : rows) {
        text += line(columns, [&](int column) {
            return selected.contains(quint64(row) << 32 | quint32(column)) ? grid.text(row, column) : QString();
        });
    }
    return text;
}
