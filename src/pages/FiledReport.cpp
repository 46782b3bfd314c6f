/*
 * Holds the three category grids of the filed report and the lists behind them, filling each grid
 * with every row at once. run reads and shows in one call, show and abandon are its two halves,
 * and sortBy reorders one grid without touching the lists.
 */
#include "pages/FiledReport.h"

#include "filing/CategoryCells.h"
#include "filing/CategoryQuery.h"
#include "pages/CategoryGrid.h"

FiledReport::FiledReport()
{
    for (TicketCategory category : kAllCategories) {
        m_grids[std::size_t(category)] = std::make_unique<GridModel>(categoryGridFormat(category));
        setUpCategoryGrid(grid(category));
    }
}

void FiledReport::run(Database& db, const Criteria& criteria)
{
    try {
        show(criteria, queryCategories(db, criteria, QueryMode::Filed));
    } catch (const DbError&) {
        // Only a database error empties the grids before rethrowing; any other exception leaves
        // the previous state as it was.
        abandon(criteria);
        throw;
    }
}

void FiledReport::show(const Criteria& criteria, CategoryLists lists)
{
    show(criteria, prepareLists(std::move(lists), QueryMode::Filed, kAllRows));
}

void FiledReport::show(const Criteria& criteria, ReadLists read)
{
    m_criteria = criteria;
    if (!read.lists.lastFiledDate.isEmpty())
        m_lastFiledDate = read.lists.lastFiledDate;
    m_lists = std::move(read.lists);
    // Written back so that lists().lastFiledDate keeps the last known date even when this run
    // found none.
    m_lists.lastFiledDate = m_lastFiledDate;
    for (ShownOrder& order : m_orders)
        order.reset();
    for (TicketCategory category : kAllCategories)
        takeGridRows(grid(category), std::move(read.shown[std::size_t(category)]), m_lists[category], 0,
                     m_lists[category].rowCount());
}

void FiledReport::abandon(const Criteria& criteria)
{
    m_criteria = criteria;
    m_lists = CategoryLists();
    m_lists.lastFiledDate = m_lastFiledDate;
    for (ShownOrder& order : m_orders)
        order.reset();
    for (TicketCategory category : kAllCategories)
        grid(category).setGridRowCount(1);
}

void FiledReport::sortBy(TicketCategory category, const RowSort& sort)
{
    const CategoryRows& list = m_lists[category];
    ShownOrder& order = m_orders[std::size_t(category)];
    order.sortBy(list, sort);
    takeGridRows(grid(category), shownGridRows(list, order, 0, list.rowCount(), QueryMode::Filed), list, 0,
                 list.rowCount());
}
