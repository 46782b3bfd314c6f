/*
 * Orders a category's data rows for display by one grid column and translates between shown
 * positions and list indices. nextSort moves header clicks through ascending, descending and back
 * to the statement's order. sortedRows turns the column into one key per row (a collation rank for
 * texts, cents for amounts) and stable-sorts the row indices by it. ShownOrder keeps that
 * permutation and builds its inverse on first use; positions and indices past the data rows map to
 * themselves.
 */
#include "filing/RowOrder.h"

#include "filing/CategoryColumns.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

using TextField = QString ListRow::*;
using AmountField = std::optional<Money> ListRow::*;

// The row field a grid column shows; neither for 序 and the hidden ID.
struct ColumnField {
    TextField text = nullptr;
    AmountField amount = nullptr;
};

ColumnField fieldOf(int column, TicketCategory category)
{
    const std::vector<CategoryColumn>& columns = categoryColumns(category);
    // Any column outside the category's list, negative ones included, has no field and so cannot
    // be sorted.
    if (column < 0 || column >= int(columns.size()))
        return {};
    return {columns[std::size_t(column)].text, columns[std::size_t(column)].amount};
}

// Each data row's rank among the column's distinct texts, collated once per distinct text:
// payers and items repeat, so this is far cheaper than collating every comparison.
std::vector<int> textRanks(const std::vector<ListRow>& rows, int count, TextField field)
{
    QHash<QString, int> distinctIndex;
    distinctIndex.reserve(count);
    std::vector<int> distinctOfRow(static_cast<std::size_t>(count));
    QList<QString> distinct;
    // Distinct texts are numbered in the order first seen: rows "B", "A", "B" give distinctOfRow
    // [0, 1, 0] and distinct ["B", "A"].
    for (int index = 0; index < count; ++index) {
        const QString& text = rows[std::size_t(index)].*field;
        auto found = distinctIndex.constFind(text);
        if (found == distinctIndex.cend()) {
            found = distinctIndex.insert(text, int(distinct.size()));
            distinct.append(text);
        }
        distinctOfRow[std::size_t(index)] = *found;
    }
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    // Numeric mode compares digit runs by value, so "2" sorts before "10"; case is ignored.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(distinct.size()));
    for (const QString& text : distinct)
        keys.push_back(collator.sortKey(text));
    std::vector<int> byText(std::size_t(distinct.size()));
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&keys](int a, int b) { return keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0; });
    // byText maps a rank to a distinct index and is inverted here; in the example byText [1, 0]
    // gives rankOfDistinct [1, 0] and the rows' ranks [1, 0, 1].
    std::vector<int> rankOfDistinct(byText.size());
    for (std::size_t rank = 0; rank < byText.size(); ++rank)
        rankOfDistinct[std::size_t(byText[rank])] = int(rank);
    for (int& value : distinctOfRow)
        value = rankOfDistinct[std::size_t(value)];
    return distinctOfRow;
}

// An empty amount (filed mode) below every value.
std::vector<std::int64_t> amountKeys(const std::vector<ListRow>& rows, int count, AmountField field)
{
    std::vector<std::int64_t> keys(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const std::optional<Money>& amount = rows[std::size_t(index)].*field;
        // INT64_MIN sits below every cent value, so an empty amount comes first ascending and last
        // descending.
        keys[std::size_t(index)] = amount ? amount->cents() : INT64_MIN;
    }
    return keys;
}

template <typename Key>
std::vector<int> orderBy(const std::vector<Key>& keys, Qt::SortOrder order)
{
    std::vector<int> indices(keys.size());
    std::iota(indices.begin(), indices.end(), 0);
    if (order == Qt::AscendingOrder) {
        std::stable_sort(indices.begin(), indices.end(),
                         [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    } else {
        // Descending swaps the comparison's arguments instead of reversing the ascending result,
        // so rows with equal keys keep the statement's order in both directions.
        std::stable_sort(indices.begin(), indices.end(),
                         [&keys](int a, int b) { return keys[std::size_t(b)] < keys[std::size_t(a)]; });
    }
    return indices;
}

} // namespace

RowSort nextSort(const RowSort& current, int column, TicketCategory category)
{
    const ColumnField field = fieldOf(column, category);
    if (!field.text && !field.amount)
        return RowSort{};
    // Clicks on one column alternate: {3, ascending} gives {3, descending}, which gives {3,
    // ascending} again; a click on another column always starts ascending.
    if (current.column == column && current.order == Qt::AscendingOrder)
        return RowSort{column, Qt::DescendingOrder};
    return RowSort{column, Qt::AscendingOrder};
}

std::vector<int> sortedRows(const CategoryRows& rows, const RowSort& sort)
{
    const int count = rows.dataRowCount();
    const ColumnField field = fieldOf(sort.column, rows.category);
    if (field.text)
        return orderBy(textRanks(rows.rows, count, field.text), sort.order);
    if (field.amount)
        return orderBy(amountKeys(rows.rows, count, field.amount), sort.order);
    // Column 0 and unsortable columns give the identity order.
    std::vector<int> statementOrder(static_cast<std::size_t>(count));
    std::iota(statementOrder.begin(), statementOrder.end(), 0);
    return statementOrder;
}

void ShownOrder::reset()
{
    m_sort = RowSort{};
    m_order.clear();
    m_positions.clear();
}

void ShownOrder::sortBy(const CategoryRows& rows, const RowSort& sort)
{
    // Also drops the cached inverse, which would otherwise answer for the previous sort.
    reset();
    m_sort = sort;
    if (!sort.isStatementOrder())
        m_order = sortedRows(rows, sort);
}

int ShownOrder::listIndexAt(int position) const
{
    if (m_order.empty() || position >= int(m_order.size()))
        return position;   // the totals row stays last
    return m_order[std::size_t(position)];
}

int ShownOrder::positionOf(int listIndex) const
{
    if (m_order.empty() || listIndex >= int(m_order.size()))
        return listIndex;
    // Built on the first call after a sort: m_order [2, 0, 1] gives m_positions [1, 2, 0], so list
    // index 0 is shown at position 1.
    if (m_positions.empty()) {
        m_positions.resize(m_order.size());
        for (std::size_t position = 0; position < m_order.size(); ++position)
            m_positions[std::size_t(m_order[position])] = int(position);
    }
    return m_positions[std::size_t(listIndex)];
}

std::optional<int> findShown(const CategoryRows& rows, const ShownOrder& order, const QString& text, int from)
{
    // findRow sees the rows through listIndexAt, so the search runs and wraps in shown order and
    // its answer is a position, not a list index.
    return findRow(
        rows.rowCount(),
        [&rows, &order](int position) -> const ListRow& { return rows.rows[std::size_t(order.listIndexAt(position))]; },
        text, from);
}
