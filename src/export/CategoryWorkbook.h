#pragma once
// The workbook of one category of the statistics window: one sheet per page of its list, each
// a report page with title and page part, report date, department, a filled header row and
// the page's rows.
#include "db/Message.h"
#include "export/ReportStyle.h"
#include "export/WorkbookWriter.h"
#include "filing/CategoryRows.h"

#include <QDate>

struct CategoryWorkbookInput {
    const CategoryRows* rows = nullptr;   // every page is written from here, the totals row last
    int pageSize = 25000;
    QString titleCaption;                 // the tab's caption, e.g. "2020年04月已开票税额"
    QString departmentCaption;            // "部门：" + name (+ " " + group)
    QString reportDeptName;               // for the success message
    report::GridColumns columns;          // the category grid's headers and widths
    QDate reportDate;                     // today
};

// "已开票 第2页"
QString categoryPageSheetName(TicketCategory category, int page);

// Writes the workbook to path (replacing a file there) and returns the success message, e.g.
// "财务部本月已开票税额报表导出成功！". Calls progress once per row: its number of the list's
// row count. Throws WorkbookError; std::invalid_argument for a list without rows; Cancelled when
// the token is cancelled before the workbook replaces the file at path.
Message writeCategoryWorkbook(const CategoryWorkbookInput& input, const QString& path,
                              const WorkbookProgress& progress = {}, CancelToken* cancel = nullptr);
