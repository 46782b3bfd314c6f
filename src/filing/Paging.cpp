/*
 * Page labels and counts; a partial last page counts, so 50001 rows at 25000 give 3 pages.
 */
#include "filing/Paging.h"

QString pageLabel(int page, int pageCount)
{
    return QStringLiteral("第 %1 页 共 %2 页")
        .arg(page, 2, 10, QLatin1Char('0'))
        .arg(pageCount, 2, 10, QLatin1Char('0'));
}

int pageCountFor(int rowCount, int pageSize)
{
    return rowCount / pageSize + (rowCount % pageSize != 0 ? 1 : 0);
}
