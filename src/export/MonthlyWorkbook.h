#pragma once
// The monthly report workbook of the filed-report window: the three filed lists as the sheets
// "本月未开票", "本月已开票" and "本月补开票", each with title, department, report date, a
// filled header row, the rows as the filed grids show them and a filled totals row.
#include "db/Message.h"
#include "export/ReportStyle.h"
#include "export/WorkbookWriter.h"
#include "filing/CategoryRows.h"

#include <QDate>
#include <array>

struct MonthlyWorkbookInput {
    // Uninvoiced, Invoiced, Supplementary: the filed lists (they must outlive the writing) and
    // their grids' columns.
    std::array<const CategoryRows*, 3> lists{};
    std::array<report::GridColumns, 3> columns;
    std::array<QString, 3> titles;   // the tabs' captions
    QString departmentCaption;       // "部门：" + name (+ " " + group)
    QString lastFiledDate;           // report date of sheet 1
    QDate today;                     // report date of sheets 2 and 3
};

inline const QString kMonthlySuccessText = QStringLiteral("报税月报导出成功!");

// Writes the workbook to path (replacing a file there) and returns the success message. Calls
// progress once per row of each sheet: its grid row of the grid's row count. Throws
// WorkbookError, after which nothing is left at path that was not there before; Cancelled as
// writeCategoryWorkbook.
Message writeMonthlyWorkbook(const MonthlyWorkbookInput& input, const QString& path,
                             const WorkbookProgress& progress = {}, CancelToken* cancel = nullptr);

// How this writer reports its own failure: "错误码: N 错误描述: text".
Message monthlyFailureMessage(const Error& error);
