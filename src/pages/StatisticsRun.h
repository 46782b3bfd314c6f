#pragma once
// The statistics run of the statistics window, window-free: the three Pending queries in order
// into their paged grids, and the state it leaves for the confirmation and the exports. It owns
// the window's grids; what needs no grid (the command-line tool, month-end) reads the lists
// with queryCategories.
#include "db/Database.h"
#include "filing/Criteria.h"
#include "filing/RunChecks.h"
#include "pages/CategoryGrid.h"
#include "pages/PageModel.h"

#include <array>
#include <memory>
#include <optional>

class StatisticsRun {
public:
    explicit StatisticsRun(int pageSize = kDefaultPageSize);

    // Replaces all three categories: Uninvoiced, Invoiced, Supplementary, each shown at page 1
    // when found, and keeps the criteria they were listed for. On a database error every grid is
    // left empty (nothing half-run can be confirmed) and the DbError is rethrown.
    void run(Database& db, const Criteria& criteria);
    // The same in two halves, for lists read elsewhere (on a worker's connection): show what a
    // run read, or leave everything empty after a failed or cancelled one.
    void show(const Criteria& criteria, CategoryLists lists);
    // read: prepareLists(…, QueryMode::Pending, pageSize()).
    void show(const Criteria& criteria, ReadLists read);
    void abandon(const Criteria& criteria);
    int pageSize() const { return m_pages[0]->pageSize(); }

    PageModel& pages(TicketCategory category) { return *m_pages[index(category)]; }
    const PageModel& pages(TicketCategory category) const { return *m_pages[index(category)]; }
    GridModel& grid(TicketCategory category) { return *m_grids[index(category)]; }

    // The criteria of the last run that listed anything or failed; nothing before the first run.
    const std::optional<Criteria>& criteria() const { return m_criteria; }
    // "报税确认" is enabled when any list holds a data row.
    bool hasListedRows() const;
    // The 税额 total of 未开票, the tax of this month's exchanges of receipts filed before it, and
    // the amount due: their difference.
    Money reportTaxTotal() const { return m_taxTotal; }
    Money reportTaxDeduction() const { return m_taxDeduction; }
    Money due() const { return m_due; }
    AmountDue amountDue() const { return {m_taxTotal, m_taxDeduction, m_due, m_deduction.takenEarlier}; }
    // The receipts behind the deduction.
    const TaxDeduction& deduction() const { return m_deduction; }

    // Every page of the three lists (the confirmation stamps them all).
    QList<const CategoryRows*> lists() const;

private:
    static std::size_t index(TicketCategory category) { return std::size_t(category); }
    void clear();

    std::array<std::unique_ptr<GridModel>, 3> m_grids;
    std::array<std::unique_ptr<PageModel>, 3> m_pages;
    std::optional<Criteria> m_criteria;
    Money m_taxTotal;
    Money m_taxDeduction;
    Money m_due;
    TaxDeduction m_deduction;
};
