#pragma once
// The columns of a category list, declared once: the grids, both workbooks and the
// command-line tool's JSON and tables walk this table, so that a column is one line of it.
#include "filing/CategoryRows.h"

#include <QString>

#include <optional>
#include <vector>

// What a column holds, which is also how two rows compare on it when sorted (RowOrder): Number
// by list order (the row's index), Text and Date by the field's text (a "yyyy-mm-dd" date sorts
// as a date), Amount by value (nothing first), Id not at all.
enum class ColumnKind { Number, Text, Date, Amount, Id };

struct CategoryColumn {
    QString header;   // the grid's header, its padding setting the first width; empty for the Id
    QString key;      // the JSON key and the command-line table's header
    ColumnKind kind = ColumnKind::Text;
    QString ListRow::*text = nullptr;                  // the field of Text and Date
    std::optional<Money> ListRow::*amount = nullptr;   // the field of Amount
    bool exchangeOnly = false;   // only in 已开票 and 补开票
    bool words = false;          // people's own words (付款人, 项目): the workbooks write them as typed in
    bool oneLine = false;        // may run over two lines, which would break a table row or sheet row
    bool totalled = false;       // summed in the totals row
    bool zeroShown = false;      // the pending grid shows 0.00 here; other amounts stay empty at 0
};

// The category's columns in grid order: 12 for 未开票, 15 for the exchange categories; the
// hidden Id is the last.
const std::vector<CategoryColumn>& categoryColumns(TicketCategory category);
// The columns a sheet or a reader sees: all but the hidden Id.
int visibleColumnCount(TicketCategory category);

// The amount a grid cell shows, nothing for an empty cell. Pending: NULL reads as 0, and 0 is
// left empty but where zeroShown. Filed: empty only when NULL; the totals row shows the
// totalled columns only.
std::optional<Money> shownAmount(const CategoryColumn& column, const ListRow& row, bool totals, QueryMode mode);
