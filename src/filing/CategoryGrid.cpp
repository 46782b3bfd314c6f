#include "filing/CategoryGrid.h"

#include "grid/GridModel.h"

QString categoryGridFormat(TicketCategory category)
{
    if (category == TicketCategory::Uninvoiced) {
        return QStringLiteral("^序 |<票据入库单  |<票据编号  |<开票日期  |<收款日期  |<付款人  |<收费项目  "
                              "|>金额    |>税率    |>税额    |>收入    |");
    }
    return QStringLiteral("^序 |<票据入库单  |<票据编号  |<开票日期  |<收款日期  |<付款人  |<收费项目  "
                          "|<换票日期  |<换票入库单  |<换票票据  |>金额    |>税率    |>税额    |>收入    |");
}

AmountColumns amountColumns(TicketCategory category)
{
    if (category == TicketCategory::Uninvoiced)
        return {7, 8, 9, 10, 11};
    return {10, 11, 12, 13, 14};
}

CategorySums gridSums(const GridModel& grid, TicketCategory category)
{
    const AmountColumns columns = amountColumns(category);
    auto cell = [&grid](int row, int column) { return Money::parse(grid.text(row, column)).value_or(Money()); };
    CategorySums sums;
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        if (grid.text(row, columns.id).isEmpty())
            continue;   // the totals row carries no receipt
        ++sums.dataRows;
        sums.amount += cell(row, columns.amount);
        sums.tax += cell(row, columns.tax);
        sums.income += cell(row, columns.income);
    }
    return sums;
}
