#pragma once
// 报税趋势's "导出Excel": the figures of every month, filed and pending, as a workbook; with a
// second sheet, for a company node, of each department's months.
#include "db/Message.h"
#include "export/ExportJob.h"
#include "filing/Trend.h"

// Writes the workbook; throws WorkbookError.
Message writeTrendWorkbook(const TrendReport& report, const QString& path, CancelToken* cancel = nullptr);
// The proposed name: "报税趋势_220001_202211-202410".
QString trendExportName(const TrendReport& report);
// The job for runExport (the report must outlive it).
ExportJob trendExportJob(const TrendReport& report);
