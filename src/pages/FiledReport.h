#pragma once
// The filed-report run without its window: the receipts filed for a department and month, as
// the same typed lists as the statistics run, each shown whole in its grid (no paging, no row
// limit), with the criteria they were listed for and LastFiledDate.
#include "db/Database.h"
#include "filing/Criteria.h"
#include "filing/RowOrder.h"
#include "grid/GridModel.h"
#include "pages/CategoryGrid.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>

class FiledReport {
public:
    FiledReport();

    // Replaces the three lists, Uninvoiced, Invoiced, Supplementary, each shown whole. Empty
    // filters are refused (std::invalid_argument) before anything changes; after a DbError every
    // grid is empty.
    void run(Database& db, const Criteria& criteria);
    // The same in two halves, for lists read elsewhere (on a worker's connection): show what a
    // run read, or leave everything empty after a failed or cancelled one.
    void show(const Criteria& criteria, CategoryLists lists);
    // read: prepareLists(…, QueryMode::Filed, kAllRows).
    void show(const Criteria& criteria, ReadLists read);
    static constexpr int kAllRows = std::numeric_limits<int>::max();
    void abandon(const Criteria& criteria);

    GridModel& grid(TicketCategory category) { return *m_grids[std::size_t(category)]; }
    const GridModel& grid(TicketCategory category) const { return *m_grids[std::size_t(category)]; }
    const CategoryLists& lists() const { return m_lists; }
    // Shows the category's grid sorted (the lists keep the statement's order); a new run or an
    // abandoned one shows the statement's order again.
    void sortBy(TicketCategory category, const RowSort& sort);
    const ShownOrder& order(TicketCategory category) const { return m_orders[std::size_t(category)]; }
    const std::optional<Criteria>& criteria() const { return m_criteria; }
    // "yyyy-mm-dd" of the last filed row read; keeps its value when a run finds nothing.
    const QString& lastFiledDate() const { return m_lastFiledDate; }

private:
    std::array<std::unique_ptr<GridModel>, 3> m_grids;
    CategoryLists m_lists;
    std::array<ShownOrder, 3> m_orders;
    std::optional<Criteria> m_criteria;
    QString m_lastFiledDate;
};
