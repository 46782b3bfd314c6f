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
