#pragma once
// The export job of "导出Excel" without its window: whether there is anything to export, the
// proposed file name, the path the user confirms, the writer, and what the user is told. The
// statistics window, the filed-report window and quorant-cli run it alike.
#include "db/Message.h"
#include "export/CategoryWorkbook.h"
#include "export/MonthlyWorkbook.h"

#include <functional>
#include <optional>

inline const QString kExportFileFilter = QStringLiteral("电子表|*.xls;*.xlsx");
inline const QString kExportCancelledText = QStringLiteral("您取消了导出操作！");

// "导出失败：" + the reason.
Message exportFailureMessage(const Error& error);

struct ExportJob {
    bool hasRows = false;     // false: the command does nothing at all
    QString proposedName;     // the save dialog's initial file name, without extension
    // Writes the workbook at path and returns the success message; throws WorkbookError, or
    // Cancelled when the token (may be null) is cancelled before the workbook replaces the file.
    std::function<Message(const QString& path, CancelToken* cancel)> write;
    // What a failure of the writer tells the user.
    std::function<Message(const Error&)> failure = exportFailureMessage;
};

enum class ExportStatus { NothingToExport, Cancelled, Failed, Written };

struct ExportOutcome {
    ExportStatus status = ExportStatus::NothingToExport;
    QString path;                     // the workbook written
    std::optional<Message> message;   // none when there was nothing to export
};

// Asks for the file (the save dialog, with kExportFileFilter); empty when cancelled.
using AskExportPath = std::function<QString(const QString& proposedName)>;
// Whether an existing file the save dialog did not name may be replaced; true for yes.
using ConfirmReplace = std::function<bool(const QString& path)>;
// "文件已存在，是否替换？", after the file's path.
QString replaceQuestion(const QString& path);

// Asks only when there is something to export; writes to the chosen path with its extension
// replaced by ".xlsx".
ExportOutcome runExport(const ExportJob& job, const AskExportPath& askPath, CancelToken* cancel = nullptr);

// runExport in two halves, so that the writing may run on another thread than the dialog.
struct ExportStart {
    std::optional<ExportOutcome> ended;   // nothing to write: nothing to export, cancelled, no file name
    QString path;                         // else the workbook to write
};
// When the workbook's name differs from the chosen one (its extension replaced) and that file
// exists, confirmReplace is asked first; 否 is a cancel.
ExportStart beginExport(const ExportJob& job, const AskExportPath& askPath, const ConfirmReplace& confirmReplace = {});
// Writes the workbook; a writer's failure is the outcome Failed with its message. A progress
// function that throws Cancelled stops it, and so does a cancel of the token that comes before
// the workbook replaces the file: the exception passes, and no file is left.
ExportOutcome writeExport(const ExportJob& job, const QString& path, CancelToken* cancel = nullptr);
// What a cancelled export tells the user: "您取消了导出操作！".
ExportOutcome cancelledExport();
// What a failed export tells the user, in the job's own words. A failure of its work that did
// not come from the writer (none is expected) is told as a write error.
ExportOutcome failedExport(const ExportJob& job, const Error& error);

// The statistics window's export of one category (the input's rows must outlive the job).
// period: the year and month texts together, "202004".
ExportJob categoryExportJob(const CategoryWorkbookInput& input, const QString& period,
                            const WorkbookProgress& progress = {});
// The filed-report window's export: goes on when any of the three grids has rows.
ExportJob monthlyExportJob(const MonthlyWorkbookInput& input, const QString& period,
                           const WorkbookProgress& progress = {});
