#pragma once
// What the two report workbooks share: their font, the header fill, the number formats, and
// the grid columns (headers and widths) they copy.
#include "filing/CategoryRows.h"

#include <QRgb>
#include <QString>
#include <QStringList>
#include <vector>

class GridModel;

namespace report {
inline const QString kFont = QStringLiteral("微软雅黑");
inline constexpr QRgb kHeaderFill = 0xC0C0FF;   // HeaderFill: red 192, green 192, blue 255
inline const QString kMoneyFormat = QStringLiteral("#0.00");
inline const QString kDateFormat = QStringLiteral("yyyy-mm-dd");

// A grid column width in twips as a sheet column width (the spreadsheet's character units).
inline double sheetColumnWidth(int twips)
{
    return twips / 110.0;
}

// The visible columns of a result grid: headers of row 0 and widths in twips, the hidden ID
// column left out.
struct GridColumns {
    QStringList headers;
    std::vector<int> widthsTwips;
};
GridColumns gridColumns(const GridModel& grid);
// The same of a new category grid once it shows the list's first shownRows rows (its columns
// fitted to them), learnt without a grid.
GridColumns categoryGridColumns(const CategoryRows& rows, int shownRows, QueryMode mode);

// "yyyy-mm-dd" of a date kept as text ("yyyy-mm-dd hh:mm:ss" included); other text unchanged.
QString reportDateText(const QString& date);
} // namespace report
