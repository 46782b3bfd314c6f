/*
 * Pages a category's rows into one grid: setRows replaces the list and shows page 1, navigate and
 * showPosition move between pages, and sortBy reorders through m_order, which every page build
 * uses to map positions to list indexes.
 */
#include "pages/PageModel.h"

#include "pages/CategoryGrid.h"

#include <algorithm>

void PageModel::setRows(CategoryRows rows)
{
    GridRows page = categoryGridRows(rows, 0, std::min(rows.rowCount(), m_pageSize), QueryMode::Pending);
    setRows(std::move(rows), std::move(page));
}

void PageModel::setRows(CategoryRows rows, GridRows firstPage)
{
    m_rows = std::move(rows);
    m_order.reset();
    m_grid.setGridRowCount(1);
    if (!m_rows.found()) {
        m_label = kEmptyPageLabel;
        return;
    }
    m_pageCount = pageCountFor(m_rows.rowCount(), m_pageSize);
    m_currentPage = 1;
    takeGridRows(m_grid, std::move(firstPage), m_rows, 0, std::min(m_rows.rowCount(), m_pageSize));
    m_label = pageLabel(1, m_pageCount);
}

void PageModel::showPage(int page)
{
    // E.g. page size 100, page 3: the rows at positions 200 to 299, fewer on the last page.
    const int first = (page - 1) * m_pageSize;   // index of the page's first row
    const int last = std::min(m_rows.rowCount(), first + m_pageSize);
    takeGridRows(m_grid, shownGridRows(m_rows, m_order, first, last, QueryMode::Pending), m_rows, first, last);
    m_label = pageLabel(page, m_pageCount);
}

void PageModel::navigate(int index)
{
    // A grid holding only its header means no list is shown, so the buttons do nothing.
    if (m_grid.gridRowCount() <= 1)
        return;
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
    return showPosition(m_order.positionOf(index));
}

int PageModel::showPosition(int position)
{
    const int page = position / m_pageSize + 1;
    // A grid holding only its header is refilled even when the page number already matches.
    if (page != m_currentPage || m_grid.gridRowCount() <= 1) {
        m_currentPage = page;
        showPage(page);
    }
    // E.g. position 250 with page size 100: page 3, grid row 51, the +1 skipping the header row.
    return position % m_pageSize + 1;
}

void PageModel::sortBy(const RowSort& sort)
{
    m_order.sortBy(m_rows, sort);
    // The order is sorted even for an empty list, but nothing is shown then.
    if (!m_rows.found())
        return;
    m_currentPage = 1;
    showPage(1);
}

std::optional<int> PageModel::find(const QString& text, int from) const
{
    return findShown(m_rows, m_order, text, from);
}
