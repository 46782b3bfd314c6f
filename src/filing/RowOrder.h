#pragma once
// The order a category's rows are shown in: the statement's, or sorted by one grid column.
// Only what is shown changes; the lists, and so the exports and the confirmation, keep the
// statement's order.
#include "filing/CategoryRows.h"

#include <optional>

#include <Qt>
#include <vector>

struct RowSort {
    int column = 0;   // the grid column; 0 (序) is the statement's order
    Qt::SortOrder order = Qt::AscendingOrder;

    bool isStatementOrder() const { return column == 0; }
    bool operator==(const RowSort&) const = default;
};

// After a click on the header of `column`: another column sorts ascending, the same one again
// reverses, 序 (and a column that can't be sorted, such as the hidden ID) goes back to the
// statement's order.
RowSort nextSort(const RowSort& current, int column, TicketCategory category);

// The data rows' indices in the order the sort asks for, ties in the statement's order; the
// totals row is not among them. Texts compare as a Chinese reader expects (pinyin, numbers by
// value), dates as dates, amounts by value with an empty amount first.
std::vector<int> sortedRows(const CategoryRows& rows, const RowSort& sort);

// Where each row of a list stands as shown. A position counts the rows as shown, from 0, the
// totals row last.
class ShownOrder {
public:
    // Back to the statement's order.
    void reset();
    void sortBy(const CategoryRows& rows, const RowSort& sort);
    const RowSort& sort() const { return m_sort; }

    int listIndexAt(int position) const;
    int positionOf(int listIndex) const;

private:
    RowSort m_sort;
    std::vector<int> m_order;              // data rows' list indices by position; empty: the statement's order
    mutable std::vector<int> m_positions;  // the inverse, made when first needed
};

// The first position from `from` on (wrapping round) whose row holds the text, as findRow.
std::optional<int> findShown(const CategoryRows& rows, const ShownOrder& order, const QString& text, int from);
