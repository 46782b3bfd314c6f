#pragma once
// The rows of the three categories, the same in pending and filed mode: one row per taxed
// billing line (a replacement receipt: one per taxed line of the receipt it replaced), closed by
// a totals row.
#include "db/Money.h"
#include "filing/TaxDeduction.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <limits>
#include <vector>

enum class TicketCategory { Uninvoiced, Invoiced, Supplementary };   // 未开票, 已开票, 补开票
enum class QueryMode { Pending, Filed };

inline constexpr TicketCategory kAllCategories[] = {TicketCategory::Uninvoiced, TicketCategory::Invoiced,
                                                   TicketCategory::Supplementary};

inline constexpr qint64 kNoReceiptId = std::numeric_limits<qint64>::min();

// One row of a category list. Uninvoiced rows (TaxLine) leave the three exchange fields empty;
// Invoiced and Supplementary rows (ExchangeTaxLine) carry them.
struct ListRow {
    QString batchNo;            // 入库单编号 ("合计" in the totals row)
    QString receiptNo;          // 票据编号
    QString issuedOn;           // 开票日期 "yyyy-mm-dd" or empty
    QString paidOn;             // 收款日期
    QString payer;              // 付款人
    QString item;               // 项目
    QString exchangedOn;        // 内换日期 (replacement row: the replacement's own issue date)
    QString exchangeBatchNo;    // 对应调换票据入库单 (replacement row: its own 入库单编号)
    QString exchangeReceiptNo;  // 内换票据编号 (replacement row: its own 票据编号)
    // Nothing only in filed mode, where a NULL amount shows as an empty cell; pending mode
    // reads NULL as 0. The totals row always holds all four (税率 0).
    std::optional<Money> amount;   // 金额
    std::optional<Money> rate;     // 税率
    std::optional<Money> tax;      // 税额
    std::optional<Money> income;   // 收入
    qint64 receiptId = 0;          // 票据.ID of the receipt the row stands for; 0 in the totals row,
                                   // kNoReceiptId when the database holds no number there

    bool isTotals() const { return batchNo == QStringLiteral("合计") && receiptId == 0; }
    bool operator==(const ListRow&) const = default;
};

// An amount as it counts in sums: nothing counts 0.
inline Money valueOf(const std::optional<Money>& amount)
{
    return amount.value_or(Money());
}

// A category's list: data rows 1..n in reading order, then the totals row n+1
// (no rows at all when nothing was found). Row numbers ("序") start at 1.
struct CategoryRows {
    TicketCategory category = TicketCategory::Uninvoiced;
    std::vector<ListRow> rows;

    bool found() const { return !rows.empty(); }
    int rowCount() const { return int(rows.size()); }          // n + 1, or 0
    int dataRowCount() const { return rows.empty() ? 0 : int(rows.size()) - 1; }
    const ListRow* totals() const { return rows.empty() ? nullptr : &rows.back(); }
    // The totals row's 税额, 0 when nothing was found.
    Money taxTotal() const { return rows.empty() ? Money() : valueOf(rows.back().tax); }
};

// Appends the totals row to data rows (nothing when there are none): the sums of 金额, 税额 and
// 收入 over every data row, an empty amount counting 0.
void closeWithTotals(std::vector<ListRow>& rows);

// The three lists of one run, in either mode.
struct CategoryLists {
    std::array<CategoryRows, 3> lists{CategoryRows{TicketCategory::Uninvoiced, {}},
                                      CategoryRows{TicketCategory::Invoiced, {}},
                                      CategoryRows{TicketCategory::Supplementary, {}}};
    QString lastFiledDate;   // filed mode: 报税日期 of the last row read ("yyyy-mm-dd"), else empty
    TaxDeduction deduction;

    CategoryRows& operator[](TicketCategory category) { return lists[std::size_t(category)]; }
    const CategoryRows& operator[](TicketCategory category) const { return lists[std::size_t(category)]; }
    bool hasDataRows() const;
    // ReportTaxTotal: the 税额 total of 未开票; ReportTaxDeduction: the tax of this month's
    // exchanges of receipts filed before it (补开票's rows deduct nothing by themselves).
    Money reportTaxTotal() const { return (*this)[TicketCategory::Uninvoiced].taxTotal(); }
    Money reportTaxDeduction() const { return deduction.amount(); }
    // The amount due: ReportTaxTotal - ReportTaxDeduction.
    Money due() const { return reportTaxTotal() - reportTaxDeduction(); }
    AmountDue amountDue() const { return {reportTaxTotal(), reportTaxDeduction(), due(), deduction.takenEarlier}; }
};

// What a category adds up to, summed from its data rows (all pages), apart from the totals row.
struct CategorySums {
    int dataRows = 0;
    Money amount;   // 金额
    Money tax;      // 税额
    Money income;   // 收入

    bool operator==(const CategorySums&) const = default;
};
CategorySums sumRows(const CategoryRows& rows);

// The first row from index `from` on (wrapping round to the start) whose payer, batch or
// receipt number or item holds the text, case-insensitively; its index in rows.
std::optional<int> findRow(const CategoryRows& rows, const QString& text, int from);
// The same over `count` rows in another order: rowAt gives the row at each position.
std::optional<int> findRow(int count, const std::function<const ListRow&(int)>& rowAt, const QString& text, int from);

// Caption words of a category: 未开票 / 已开票 / 补开票.
QString categoryTerm(TicketCategory category);
bool isExchangeCategory(TicketCategory category);
