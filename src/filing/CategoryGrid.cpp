/*
 * Lays out the category grids with fixed format strings and fixed column positions, and turns list
 * rows into grid text. categoryCells produces 12 or 15 cells per row to match the format.
 * categoryGridRows builds GridRows for a range on any thread, and takeGridRows or showRowRange
 * hand them to a GridModel and bold the totals row. prepareLists builds each list's first page on
 * the worker, so the window only takes the rows in.
 */
#include "filing/CategoryGrid.h"

#include "grid/GridModel.h"

#include <algorithm>

QString categoryGridFormat(TicketCategory category)
{
    if (category == TicketCategory::Uninvoiced) {
        // Uninvoiced has 12 segments; the trailing '|' leaves an empty twelfth header for the
        // hidden ID.
        return QStringLiteral("^序 |<票据入库单  |<票据编号  |<开票日期  |<收款日期  |<付款人  |<收费项目  "
                              "|>金额    |>税率    |>税额    |>收入    |");
    }
    return QStringLiteral("^序 |<票据入库单  |<票据编号  |<开票日期  |<收款日期  |<付款人  |<收费项目  "
                          "|<换票日期  |<换票入库单  |<换票票据  |>金额    |>税率    |>税额    |>收入    |");
}

void setUpCategoryGrid(GridModel& grid)
{
    // A row count of 1 keeps only the header row.
    grid.setGridRowCount(1);
    grid.centreAllHeaders();
    // Width 0 hides the last column, the receipt ID.
    grid.setColumnWidth(grid.columnCountInGrid() - 1, 0);
}

AmountColumns amountColumns(TicketCategory category)
{
    // Uninvoiced lacks the three exchange columns, so each of its indices is 3 less than in the
    // exchange grids.
    if (category == TicketCategory::Uninvoiced)
        return {7, 8, 9, 10, 11};
    return {10, 11, 12, 13, 14};
}

namespace {

QString pendingAmount(const std::optional<Money>& value)
{
    // NULL and 0 both give an empty cell; any other value gives its text.
    return valueOf(value).isZero() ? QString() : value->toString();
}

QString filedAmount(const std::optional<Money>& value)
{
    return value ? value->toString() : QString();
}

} // namespace

// The hidden ID cell: empty for a receipt without a numeric ID (the confirmation refuses it).
static QString idCell(qint64 receiptId)
{
    return receiptId == kNoReceiptId ? QString() : QString::number(receiptId);
}

QStringList categoryCells(const ListRow& row, int number, TicketCategory category, QueryMode mode)
{
    const bool filed = mode == QueryMode::Filed;
    const bool totals = row.isTotals();
    QStringList cells;
    // 15 is the largest cell count, that of the exchange grids.
    cells.reserve(15);
    cells << (filed && totals ? QString() : QString::number(number)) << row.batchNo << row.receiptNo << row.issuedOn
          << row.paidOn << row.payer << row.item;
    if (isExchangeCategory(category))
        cells << row.exchangedOn << row.exchangeBatchNo << row.exchangeReceiptNo;
    if (filed) {
        cells << filedAmount(row.amount) << (totals ? QString() : filedAmount(row.rate)) << filedAmount(row.tax)
              << filedAmount(row.income) << (totals ? QString() : idCell(row.receiptId));
    } else {
        // In pending mode 金额 is always written, with NULL as 0, while the other amounts go through
        // pendingAmount.
        cells << valueOf(row.amount).toString() << pendingAmount(row.rate) << pendingAmount(row.tax)
              << pendingAmount(row.income) << idCell(row.receiptId);
    }
    return cells;
}

GridRows categoryGridRows(const CategoryRows& rows, int first, int last, QueryMode mode)
{
    // The column count must match what categoryCells yields for the category: 15 or 12.
    GridRows grid(isExchangeCategory(rows.category) ? 15 : 12);
    // The max with 0 keeps an empty or reversed range from reserving a negative size.
    grid.cells.reserve(std::size_t(std::max(0, last - first)) * std::size_t(grid.columns));
    for (int index = first; index < last; ++index)
        grid.append(categoryCells(rows.rows[std::size_t(index)], index + 1, rows.category, mode));
    return grid;
}

ReadLists prepareLists(CategoryLists lists, QueryMode mode, int shownRows)
{
    ReadLists read;
    for (TicketCategory category : kAllCategories) {
        const CategoryRows& list = lists[category];
        // Each list gets its first min(rowCount, shownRows) rows written in advance.
        read.shown[std::size_t(category)] = categoryGridRows(list, 0, std::min(list.rowCount(), shownRows), mode);
    }
    // The lists move into the result only after every shown page has been read from them.
    read.lists = std::move(lists);
    return read;
}

void showRowRange(GridModel& grid, const CategoryRows& rows, int first, int last, QueryMode mode)
{
    takeGridRows(grid, categoryGridRows(rows, first, last, mode), rows, first, last);
}

void takeGridRows(GridModel& grid, GridRows rows, const CategoryRows& list, int first, int last)
{
    grid.takeRows(std::move(rows));
    // Grid row 0 is the header, so the range's last row sits at row last - first. With first 0 and
    // last 5, a totals row at index 4 is bolded at grid row 5.
    if (last > first && list.rows[std::size_t(last - 1)].isTotals())
        grid.setRowBold(last - first);
}
