#pragma once
// The two statements of the month check. Both are read-only and set-based and give one row per
// taxed line, so that the check adds each line's tax rounded to two decimals, as the run does:
// the first gives the month's lines with the line of the check their receipt lands on; the second,
// independently of the first, the lines of the month's scope, of the exchanged receipts of earlier
// months and of the backlog of earlier months.
#include "db/SqlText.h"
#include "filing/Criteria.h"

// Columns: ID, 入库单编号, 票据编号, 核对 (a check line key), 税额.
SqlText monthCheckStatement(const Criteria& criteria);
// Columns: ID, 入库单编号, 票据编号, 部分 ("scope", "earlier_exchanged" or "backlog"), 月份, 税额.
SqlText monthTotalsStatement(const Criteria& criteria);
// The information lines, one statement each: the lines of the month's receipts they name, one
// row per line. Columns: ID, 入库单编号, 票据编号, 税额, 核对 (the line's key), and where the
// line names a second receipt (the one of lowest ID) 另ID, 另入库单编号, 另票据编号, 另部门.
// Replacement receipts whose named keys, joined into one text as the statistics compare them,
// are those of another taxed receipt of the department, of the month or before.
SqlText keysJoinToAnotherStatement(const Criteria& criteria);
// Receipts with lines whose 税率 is empty (NULL) and whose 税额 is not 0: those lines.
SqlText taxedLinesWithoutRateStatement(const Criteria& criteria);
// Taxed receipts whose 入库单编号 and 票据编号 a receipt of another department also has: their
// taxed lines.
SqlText keysSharedWithOtherDeptStatement(const Criteria& criteria);

// The taxed lines of the month whose 金额, 税率 or 税额 may not be an amount (a text that is not
// a number, or 9e15 or more), lowest ID first. Columns: 入库单编号, 票据编号, 金额, 税率, 税额.
SqlText doubtfulAmountsStatement(const Criteria& criteria);
