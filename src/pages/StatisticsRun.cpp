/*
 * Owns the three grids and their PageModels for the statistics window and runs the Pending queries
 * into them, keeping the criteria and tax totals of the last run. abandon resets everything to
 * empty, run abandons before the query and again if it throws, and show takes the totals from the
 * lists before handing each list to its pages.
 */
#include "pages/StatisticsRun.h"

#include "filing/CategoryCells.h"
#include "filing/CategoryQuery.h"
#include "pages/CategoryGrid.h"

StatisticsRun::StatisticsRun(int pageSize)
{
    for (TicketCategory category : kAllCategories) {
        m_grids[index(category)] = std::make_unique<GridModel>(categoryGridFormat(category));
        setUpCategoryGrid(*m_grids[index(category)]);
        // The PageModel keeps a reference to the grid, which the unique_ptr holds at a fixed
        // address.
        m_pages[index(category)] = std::make_unique<PageModel>(*m_grids[index(category)], pageSize);
    }
}

void StatisticsRun::clear()
{
    for (TicketCategory category : kAllCategories) {
        CategoryRows empty;
        empty.category = category;
        pages(category).setRows(std::move(empty));
    }
}

void StatisticsRun::run(Database& db, const Criteria& criteria)
{
    // Cleared first, and again on any exception, so a failed run leaves every grid empty.
    abandon(criteria);
    CategoryLists lists;
    try {
        lists = queryCategories(db, criteria, QueryMode::Pending);
    } catch (...) {
        abandon(criteria);
        throw;
    }
    show(criteria, std::move(lists));
}

void StatisticsRun::abandon(const Criteria& criteria)
{
    m_taxTotal = m_taxDeduction = m_due = {};
    m_deduction = {};
    m_criteria = criteria;
    clear();
}

void StatisticsRun::show(const Criteria& criteria, CategoryLists lists)
{
    show(criteria, prepareLists(std::move(lists), QueryMode::Pending, pageSize()));
}

void StatisticsRun::show(const Criteria& criteria, ReadLists read)
{
    m_criteria = criteria;
    // The totals and deduction are read before the category lists are moved out into the pages
    // below.
    m_taxTotal = read.lists.reportTaxTotal();
    m_taxDeduction = read.lists.reportTaxDeduction();
    m_due = read.lists.due();
    m_deduction = read.lists.deduction;
    for (TicketCategory category : kAllCategories)
        pages(category).setRows(std::move(read.lists[category]), std::move(read.shown[std::size_t(category)]));
}

bool StatisticsRun::hasListedRows() const
{
    for (TicketCategory category : kAllCategories) {
        if (pages(category).rows().dataRowCount() > 0)
            return true;
    }
    return false;
}

QList<const CategoryRows*> StatisticsRun::lists() const
{
    QList<const CategoryRows*> result;
    for (TicketCategory category : kAllCategories)
        result << &pages(category).rows();
    return result;
}
