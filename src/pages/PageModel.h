#pragma once
// A category's list shown one page at a time in its grid, in the statement's order or sorted by
// a column. Sorting changes only what the pages show: rows() stays in the statement's order and
// each row keeps its number (序). A position counts rows as shown, from 0, the totals row last.
#include "filing/CategoryRows.h"
#include "filing/Paging.h"
#include "filing/RowOrder.h"
#include "grid/GridModel.h"

#include <QStringList>

#include <optional>

class PageModel {
public:
    PageModel(GridModel& grid, int pageSize = kDefaultPageSize) : m_grid(grid), m_pageSize(pageSize) {}

    // After a run: the category's new rows. Found rows set PageCount and show page 1;
    // an empty list leaves PageCount and CurrentPage as they were (the grid is empty then).
    void setRows(CategoryRows rows);
    // The same with page 1 written elsewhere (prepareLists, on a worker).
    void setRows(CategoryRows rows, GridRows firstPage);
    const CategoryRows& rows() const { return m_rows; }

    // Puts page p into the grid (emptied first), fitting the columns row by row.
    void showPage(int page);
    // The four page images: 0 first, 1 previous, 2 next, 3 last; nothing on an empty grid.
    void navigate(int index);
    // Shows the page holding the list row of that index (from 0) unless it is shown already;
    // the row's grid row.
    int showRow(int index);
    // The same for the row at that position.
    int showPosition(int position);

    // Sorts the whole list and shows page 1; a new list is in the statement's order again.
    void sortBy(const RowSort& sort);
    const RowSort& sort() const { return m_order.sort(); }
    // The list index of the current page's view row (from 0).
    int listIndexOfViewRow(int viewRow) const { return m_order.listIndexAt((m_currentPage - 1) * m_pageSize + viewRow); }
    // The first position from `from` on (wrapping round) whose row holds the text, as findRow.
    std::optional<int> find(const QString& text, int from) const;

    int pageSize() const { return m_pageSize; }
    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_currentPage; }
    const QString& label() const { return m_label; }
    GridModel& grid() { return m_grid; }

private:
    GridModel& m_grid;
    int m_pageSize;
    int m_pageCount = 0;
    int m_currentPage = 0;
    QString m_label = kEmptyPageLabel;
    CategoryRows m_rows;
    ShownOrder m_order;
};
