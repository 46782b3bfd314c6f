#pragma once
// The statements of the tax trend: over a whole range of months at once, grouped, each giving
// what the classification statements would list month by month. Every group carries its tax
// exactly as the runs add it, each line rounded to two decimals: the lines whose tax has at
// most two decimals are summed in cents by the database, the others come as their own groups
// (value and count) to be rounded here.
#include "db/Database.h"
#include "db/Money.h"
#include "filing/ReceiptListing.h"

#include <QStringList>

struct TrendScope {
    QStringList deptCodes;       // the departments, counted together
    QStringList typeNames;       // the run's type filter
    QStringList deviceSerials;   // the POS group's devices, for the POS-group department among them
};

// Columns: 部门, the receipt facts (开票月 … 前报年月), 分, 零散税额, 行数. The taxed lines of the
// scope's receipts issued or exchanged in the months, as the main statements and D see them.
SqlText trendLinesStatement(const TrendScope& scope, const QStringList& periods);
// Columns: 部门, 月份, 已报, 报本月, 同月, 前月, 分, 零散税额, 行数. The replacement receipts
// issued in the months, each once, with the taxed lines of the receipts they replaced.
SqlText trendReplacementsStatement(const TrendScope& scope, const QStringList& periods);
// Columns: 部门, 月份, 张数: receipts of the scope already filed for each month (a month whose
// filing took its deduction).
SqlText trendFiledCountsStatement(const TrendScope& scope, const QStringList& periods);

// The receipt-fact columns of 票据, for any statement that reads receipts.
void appendReceiptFactColumns(SqlText& s);
ReceiptFacts readReceiptFacts(Rows& rows);

// A group's tax: its lines' cents plus, for a group of lines with more decimals, their
// count times the value rounded. Throws DbError for a value that is not an amount.
Money groupTax(Rows& rows);
