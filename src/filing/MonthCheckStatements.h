#pragma once
// The two statements of the month check. Both are read-only and set-based: the first gives each
// receipt of the month (one row per receipt, grouped from its taxed lines) with the line of the
// check it lands on; the second sums, independently of the first, the month's scope, the
// exchanged receipts of earlier months and the backlog of earlier months.
#include "db/SqlText.h"
#include "filing/Criteria.h"

// Columns: ID, 入库单编号, 票据编号, 核对 (a check line key), 行数, 税额合计.
SqlText monthCheckStatement(const Criteria& criteria);
// Columns: 部分 ("scope", "earlier_exchanged" or "backlog"), 张数, 行数, 税额合计, 最早月份.
SqlText monthTotalsStatement(const Criteria& criteria);
// The information lines, one statement each: the receipts of the month they name, one row per
// receipt and, where the line names a second receipt, per such receipt. Columns: ID, 入库单编号,
// 票据编号, 行数, 税额合计, and for two receipts 另ID, 另入库单编号, 另票据编号, 另部门.
// Replacement receipts whose named keys, joined into one text as the statistics compare them,
// are those of another taxed receipt of the department, of the month or before.
SqlText keysJoinToAnotherStatement(const Criteria& criteria);
// Receipts with lines whose 税率 is empty (NULL) and whose 税额 is not 0; 行数 and 税额合计 are
// those lines'.
SqlText taxedLinesWithoutRateStatement(const Criteria& criteria);
// Taxed receipts whose 入库单编号 and 票据编号 a receipt of another department also has.
SqlText keysSharedWithOtherDeptStatement(const Criteria& criteria);

// The taxed lines of the month whose 金额, 税率 or 税额 may not be an amount (a text that is not
// a number, or 9e15 or more), lowest ID first. Columns: 入库单编号, 票据编号, 金额, 税率, 税额.
SqlText doubtfulAmountsStatement(const Criteria& criteria);
