/*
 * Splits one category's rows into pages of a grid and keeps the page label in step. setRows stores
 * the rows and shows page 1. showPage fills grid rows from 1 up and leaves the first grid row as
 * it is. navigate and showRow move among pages through the shared m_currentPage and m_pageCount,
 * and showPage redraws each time.
 */
#include "filing/PageModel.h"

#include <algorithm>

static QString amountOrEmpty(const Money& value)
{
    // A zero rate, tax or income shows as an empty cell, but a zero amount still shows.
    return value.isZero() ? QString() : value.toString();
}

// The number counts across all pages (the caller passes index + 1), and exchange categories get
// three more columns after the item.
QStringList pendingCells(const ListRow& row, int number, TicketCategory category)
{
    QStringList cells;
    cells.reserve(15);
    cells << QString::number(number) << row.batchNo << row.receiptNo << row.issuedOn << row.paidOn << row.payer
          << row.item;
    if (isExchangeCategory(category))
        cells << row.exchangedOn << row.exchangeBatchNo << row.exchangeReceiptNo;
    cells << row.amount.toString() << amountOrEmpty(row.rate) << amountOrEmpty(row.tax) << amountOrEmpty(row.income)
          << QString::number(row.receiptId);
    return cells;
}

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

void PageModel::setRows(CategoryRows rows)
{
    m_rows = std::move(rows);
    // The grid is cut back before the found check, so an empty result leaves no rows of an earlier
    // list on screen.
    m_grid.setGridRowCount(1);
    if (!m_rows.found()) {
        m_label = kEmptyPageLabel;
        return;
    }
    m_pageCount = pageCountFor(m_rows.rowCount(), m_pageSize);
    m_currentPage = 1;
    showPage(1);
}

void PageModel::showPage(int page)
{
    m_grid.setGridRowCount(1);
    m_grid.suspendRepaint();
    // For example, page 2 at 25000 rows per page starts at index 25000 and ends at min(rowCount,
    // 50000).
    const int first = (page - 1) * m_pageSize;   // index of the page's first row
    const int last = std::min(m_rows.rowCount(), first + m_pageSize);
    // A page with no rows keeps the grid at its single first row, which is what navigate and
    // showRow test for.
    if (last > first)
        m_grid.setGridRowCount(last - first + 1);
    for (int index = first; index < last; ++index) {
        const int gridRow = index - first + 1;
        const ListRow& row = m_rows.rows[std::size_t(index)];
        m_grid.setRowTexts(gridRow, pendingCells(row, index + 1, m_rows.category));
        if (row.isTotals())
            m_grid.setRowBold(gridRow);
        m_grid.fitColumnsToRow(gridRow);
    }
    m_grid.resumeRepaint();
    m_label = pageLabel(page, m_pageCount);
}

void PageModel::navigate(int index)
{
    // With nothing shown there is nothing to page through.
    if (m_grid.gridRowCount() <= 1)
        return;
    // 0 is first, 1 previous, 2 next and 3 last, each clamped to 1..m_pageCount; any other index
    // returns without redrawing.
    switch (index) {
    case 0:
        m_currentPage = 1;
        break;
    case 1:
        m_currentPage = std::max(1, m_currentPage - 1);
        break;
    case 2:
        m_currentPage = std::min(m_pageCount, m_currentPage + 1);
        break;
    case 3:
        m_currentPage = m_pageCount;
        break;
    default:
        return;
    }
    showPage(m_currentPage);
}

int PageModel::showRow(int index)
{
    // index is zero-based: at 25000 per page, index 25000 is page 2, grid row 1; the page is
    // redrawn even when it is current if the grid is empty.
    const int page = index / m_pageSize + 1;
    if (page != m_currentPage || m_grid.gridRowCount() <= 1) {
        m_currentPage = page;
        showPage(page);
    }
    return index % m_pageSize + 1;
}
