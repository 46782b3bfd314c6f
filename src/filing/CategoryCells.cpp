/*
 * Derives a category grid's format string, its amount and ID column positions, and each row's cell
 * texts from the column table in categoryColumns. The layout therefore follows that table's order,
 * and the hidden Id column, which is always last, ends every format and row. cellText picks a
 * cell's text by column kind; amount cells go through shownAmount, which applies the pending and
 * filed rules.
 */
#include "filing/CategoryCells.h"

#include "filing/CategoryColumns.h"

#include <algorithm>

namespace {

// The grid format's alignment mark: centred 序, text on the left, amounts on the right.
QString alignmentMark(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Number:
        return QStringLiteral("^");
    case ColumnKind::Text:
    case ColumnKind::Date:
        return QStringLiteral("<");
    case ColumnKind::Amount:
        return QStringLiteral(">");
    case ColumnKind::Id:
        // The Id gets no mark, so its segment is just its empty header.
        break;
    }
    return {};
}

// Finds the column whose amount member pointer equals field; a field that no column holds yields
// the column count.
int amountColumn(TicketCategory category, std::optional<Money> ListRow::*field)
{
    const std::vector<CategoryColumn>& columns = categoryColumns(category);
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [field](const CategoryColumn& column) { return column.amount == field; });
    return int(found - columns.begin());
}

// The hidden ID cell: empty for a receipt without a numeric ID (the confirmation refuses it).
QString idCell(qint64 receiptId)
{
    return receiptId == kNoReceiptId ? QString() : QString::number(receiptId);
}

QString cellText(const CategoryColumn& column, const ListRow& row, int number, bool totals, QueryMode mode)
{
    // In the filed totals row the number and ID cells stay empty; a pending totals row keeps both.
    const bool filedTotals = totals && mode == QueryMode::Filed;
    switch (column.kind) {
    case ColumnKind::Number:
        return filedTotals ? QString() : QString::number(number);
    case ColumnKind::Text:
    case ColumnKind::Date:
        return row.*column.text;
    case ColumnKind::Amount:
        if (const std::optional<Money> shown = shownAmount(column, row, totals, mode))
            return shown->toString();
        return {};
    case ColumnKind::Id:
        return filedTotals ? QString() : idCell(row.receiptId);
    }
    return {};
}

} // namespace

QString categoryGridFormat(TicketCategory category)
{
    QStringList segments;
    for (const CategoryColumn& column : categoryColumns(category))
        segments << alignmentMark(column.kind) + column.header;
    // Joined with '|', for example "^序 |<票据入库单  |…"; the Id's empty segment leaves a trailing '|'.
    return segments.join(QLatin1Char('|'));
}

AmountColumns amountColumns(TicketCategory category)
{
    return {amountColumn(category, &ListRow::amount), amountColumn(category, &ListRow::rate),
            amountColumn(category, &ListRow::tax), amountColumn(category, &ListRow::income),
            visibleColumnCount(category)};   // the hidden ID is last
}

QStringList categoryCells(const ListRow& row, int number, TicketCategory category, QueryMode mode)
{
    const bool totals = row.isTotals();
    QStringList cells;
    const std::vector<CategoryColumn>& columns = categoryColumns(category);
    cells.reserve(qsizetype(columns.size()));
    for (const CategoryColumn& column : columns)
        cells << cellText(column, row, number, totals, mode);
    return cells;
}
