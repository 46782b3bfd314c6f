#pragma once
// How a category's list falls into pages: the statistics window's grid, the command-line tool's
// export and month-end cut it alike.
#include <QString>

inline constexpr int kDefaultPageSize = 25000;

// "第 NN 页 共 NN 页", each number with at least two digits.
QString pageLabel(int page, int pageCount);
inline const QString kEmptyPageLabel = QStringLiteral("第 00 页 共 00 页");

// Pages of rowCount rows (the totals row included).
int pageCountFor(int rowCount, int pageSize);
