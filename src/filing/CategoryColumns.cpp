/*
 * Holds the one table of category columns: the exchange categories use it whole, and Uninvoiced
 * uses a copy without the exchangeOnly columns. Both vectors are function-local statics built on
 * first call, so the returned references stay valid for the rest of the program. shownAmount
 * applies each column's totalled and zeroShown flags to turn a row's stored amount into what a
 * grid cell shows.
 */
#include "filing/CategoryColumns.h"

namespace {

using namespace Qt::StringLiterals;
using Kind = ColumnKind;

// The columns of the exchange categories; 未开票 has all but the exchangeOnly ones.
const std::vector<CategoryColumn>& exchangeColumns()
{
    // The order here is the grid order: 15 entries, three of them exchangeOnly, which gives
    // Uninvoiced 12 columns.
    static const std::vector<CategoryColumn> columns = {
        {.header = u"序 "_s, .key = u"序"_s, .kind = Kind::Number},
        {.header = u"票据入库单  "_s, .key = u"入库单编号"_s, .kind = Kind::Text, .text = &ListRow::batchNo},
        {.header = u"票据编号  "_s, .key = u"票据编号"_s, .kind = Kind::Text, .text = &ListRow::receiptNo},
        {.header = u"开票日期  "_s, .key = u"开票日期"_s, .kind = Kind::Date, .text = &ListRow::issuedOn},
        {.header = u"收款日期  "_s, .key = u"收款日期"_s, .kind = Kind::Date, .text = &ListRow::paidOn},
        {.header = u"付款人  "_s, .key = u"付款人"_s, .kind = Kind::Text, .text = &ListRow::payer, .words = true, .oneLine = true},
        {.header = u"收费项目  "_s, .key = u"项目"_s, .kind = Kind::Text, .text = &ListRow::item, .words = true},
        {.header = u"换票日期  "_s, .key = u"内换日期"_s, .kind = Kind::Date, .text = &ListRow::exchangedOn, .exchangeOnly = true},
        {.header = u"换票入库单  "_s, .key = u"对应调换票据入库单"_s, .kind = Kind::Text, .text = &ListRow::exchangeBatchNo, .exchangeOnly = true},
        {.header = u"换票票据  "_s, .key = u"内换票据编号"_s, .kind = Kind::Text, .text = &ListRow::exchangeReceiptNo, .exchangeOnly = true},
        {.header = u"金额    "_s, .key = u"金额"_s, .kind = Kind::Amount, .amount = &ListRow::amount, .totalled = true, .zeroShown = true},
        {.header = u"税率    "_s, .key = u"税率"_s, .kind = Kind::Amount, .amount = &ListRow::rate},
        {.header = u"税额    "_s, .key = u"税额"_s, .kind = Kind::Amount, .amount = &ListRow::tax, .totalled = true},
        {.header = u"收入    "_s, .key = u"收入"_s, .kind = Kind::Amount, .amount = &ListRow::income, .totalled = true},
        {.header = {}, .key = u"ReceiptId"_s, .kind = Kind::Id},
    };
    return columns;
}

// Keeps the table's order, so the amounts and the Id are still last in the Uninvoiced list.
std::vector<CategoryColumn> withoutExchange(const std::vector<CategoryColumn>& columns)
{
    std::vector<CategoryColumn> kept;
    for (const CategoryColumn& column : columns)
        if (!column.exchangeOnly)
            kept.push_back(column);
    return kept;
}

} // namespace

const std::vector<CategoryColumn>& categoryColumns(TicketCategory category)
{
    static const std::vector<CategoryColumn> uninvoiced = withoutExchange(exchangeColumns());
    return isExchangeCategory(category) ? exchangeColumns() : uninvoiced;
}

int visibleColumnCount(TicketCategory category)
{
    // Relies on the Id being the last column: 15 gives 14 visible columns and 12 gives 11.
    return int(categoryColumns(category).size()) - 1;
}

std::optional<Money> shownAmount(const CategoryColumn& column, const ListRow& row, bool totals, QueryMode mode)
{
    // Only valid for Amount columns, whose amount pointer is set; other kinds leave it null.
    const std::optional<Money>& value = row.*column.amount;
    if (mode == QueryMode::Filed)
        return totals && !column.totalled ? std::nullopt : value;
    // In pending mode NULL reads as 0. A rate of NULL becomes 0 and stays empty, while an amount
    // of 0 is shown because its column has zeroShown.
    const Money read = valueOf(value);
    if (read.isZero() && !column.zeroShown)
        return std::nullopt;
    return read;
}
