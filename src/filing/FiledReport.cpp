/*
 * Keeps one grid and one category list per ticket category and refills them from the Filed-mode
 * queries on each run, carrying the last filing date across runs.
 */
#include "filing/FiledReport.h"

#include "filing/CategoryGrid.h"
#include "filing/CategoryQuery.h"
#include "filing/Statements.h"

FiledReport::FiledReport()
{
    for (TicketCategory category : kAllCategories) {
        m_grids[std::size_t(category)] = std::make_unique<GridModel>(categoryGridFormat(category));
        setUpCategoryGrid(grid(category));
    }
}

void FiledReport::run(Database& db, const Criteria& criteria)
{
    for (StatementName name : runOrder(QueryMode::Filed))
        buildStatement(name, criteria);   // refuses empty filters while everything is as it was
    m_criteria = criteria;
    m_lists = CategoryLists();
    for (TicketCategory category : kAllCategories)
        grid(category).setGridRowCount(1);
    QString lastFiledDate;
    for (TicketCategory category : kAllCategories) {
        m_lists[category] = queryCategory(db, criteria, category, QueryMode::Filed, LookupStrategy::SetBased,
                                          &lastFiledDate);
        showAllRows(grid(category), m_lists[category], QueryMode::Filed);
    }
    // A run that reads no filed row keeps the date from the previous run.
    if (!lastFiledDate.isEmpty())
        m_lastFiledDate = lastFiledDate;
    m_lists.lastFiledDate = m_lastFiledDate;
}
