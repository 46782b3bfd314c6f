#pragma once
// What the statistics commands print: each category's rows and total, from a pending list or a
// filed grid, as the JSON object of the command-line contract or as tables for people.
#include "filing/CategoryRows.h"
#include "grid/GridModel.h"

#include <QString>
#include <QTextStream>
#include <array>
#include <optional>
#include <vector>

struct ReportRow {
    int number = 0;   // "序"
    QString batchNo, receiptNo, issuedOn, paidOn, payer, item;
    QString exchangedOn, exchangeBatchNo, exchangeReceiptNo;   // exchange categories only
    std::optional<Money> amount, rate, tax, income;           // nothing: an empty filed cell
    qint64 receiptId = 0;
};

struct ReportTotal {
    Money amount, tax, income;
};

struct CategoryReport {
    TicketCategory category = TicketCategory::Uninvoiced;
    std::vector<ReportRow> rows;        // the totals row is never among them
    std::optional<ReportTotal> total;   // nothing when the category has no rows
};

struct StatsReport {
    QString dept;
    QString period;
    QueryMode mode = QueryMode::Pending;
    std::array<CategoryReport, 3> categories;   // uninvoiced, invoiced, supplementary
};

// A pending list: rows in list order, amounts as held.
CategoryReport reportFromRows(const CategoryRows& list);
// A filed grid: the cells' values; the grid's last row is its totals row when it has data rows.
CategoryReport reportFromGrid(const GridModel& grid, TicketCategory category);

// One line: the contract's JSON object (amounts as numbers with two decimals).
QString statsJson(const StatsReport& report);
// Readable tables with their totals (and the amount due in pending mode).
void printStatsTables(QTextStream& out, const StatsReport& report);
