#pragma once
// The index workbook of a month-end: one row per department (per POS group for 210002) with
// the counts and tax of its three categories, the deduction, the amount due, the month check's
// problems and the workbooks written; a totals row; printable as the other report workbooks.
#include "export/MonthEnd.h"
#include "export/WorkbookWriter.h"

// The column headers, in order.
QStringList monthEndIndexHeaders();
// Writes the index at path (replacing a file there). Throws WorkbookError.
void writeMonthEndIndex(const std::vector<MonthEndResult>& results, const QString& period, const QDate& reportDate,
                        const QString& path);
