/*
 * Runs an export job in two halves. beginExport decides whether to write and where: it asks for a
 * path and, when the workbook name differs from the chosen name and that file exists, asks whether
 * to replace it. writeExport then calls the job's writer and turns a WorkbookError into a Failed
 * outcome. runExport chains the two halves without a replace question. categoryExportJob and
 * monthlyExportJob build jobs whose writers capture a copy of the input, so any pointers inside it
 * must still be valid when the writer runs.
 */
#include "export/ExportJob.h"

#include "export/ExportNaming.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <algorithm>

Message exportFailureMessage(const Error& error)
{
    return systemMessage(QStringLiteral("导出失败：") + error.text());
}

QString replaceQuestion(const QString& path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral("\n文件已存在，是否替换？");
}

ExportStart beginExport(const ExportJob& job, const AskExportPath& askPath, const ConfirmReplace& confirmReplace)
{
    ExportStart start;
    // When there are no rows, the function ends without asking anything; the outcome is
    // NothingToExport with no message.
    if (!job.hasRows) {
        start.ended = ExportOutcome();
        return start;
    }
    const QString chosen = askPath(job.proposedName);
    if (chosen.isEmpty()) {
        start.ended = cancelledExport();
        return start;
    }
    start.path = workbookPathFor(chosen);
    // An empty path means the chosen name had nothing before its extension, for example ".xls".
    // That case is reported as an open error naming the chosen text.
    if (start.path.isEmpty()) {
        start.ended = failedExport(job, WorkbookError(int(QFileDevice::OpenError), QStringLiteral("“%1”不是文件名").arg(chosen)));
        return start;
    }
    // The dialog asked about the name it showed, not about this one.
    const bool renamed = start.path != QDir::cleanPath(QDir::fromNativeSeparators(chosen));
    // The chosen path is compared in the same separator form. For example, D:/out/r.xls becomes
    // D:/out/r.xlsx, which differs from the chosen name, so an existing r.xlsx is asked about.
    // Without a confirmReplace function, an existing file is replaced without a question.
    if (renamed && QFileInfo::exists(start.path) && confirmReplace && !confirmReplace(start.path))
        start.ended = cancelledExport();
    return start;
}

ExportOutcome writeExport(const ExportJob& job, const QString& path, CancelToken* cancel)
{
    ExportOutcome outcome;
    // Only WorkbookError is caught here. The std::invalid_argument thrown by writeCategoryWorkbook
    // passes on to the caller.
    try {
        outcome.message = job.write(path, cancel);
        outcome.status = ExportStatus::Written;
        outcome.path = path;
    } catch (const WorkbookError& error) {
        outcome = failedExport(job, error);
    }
    return outcome;
}

ExportOutcome cancelledExport()
{
    return ExportOutcome{ExportStatus::Cancelled, QString(), systemMessage(kExportCancelledText)};
}

ExportOutcome failedExport(const ExportJob& job, const Error& error)
{
    // Errors of any other kind are rewrapped as a write-error WorkbookError with the same text, so
    // job.failure always receives a workbook error.
    const Message message = error.kind() == ErrorKind::Workbook
                                ? job.failure(error)
                                : job.failure(WorkbookError(int(QFileDevice::WriteError), error.text()));
    return ExportOutcome{ExportStatus::Failed, QString(), message};
}

ExportOutcome runExport(const ExportJob& job, const AskExportPath& askPath, CancelToken* cancel)
{
    const ExportStart start = beginExport(job, askPath);
    // No confirmReplace is passed here, so a renamed path that already exists is overwritten
    // without asking.
    return start.ended ? *start.ended : writeExport(job, start.path, cancel);
}

ExportJob categoryExportJob(const CategoryWorkbookInput& input, const QString& period, const WorkbookProgress& progress)
{
    ExportJob job;
    job.hasRows = input.rows && input.rows->found();
    // Without rows, the proposed name stays empty. hasRows is false in that case, so askPath is
    // never called with it.
    if (input.rows)
        job.proposedName =
            categoryExportName(departmentNameFromCaption(input.departmentCaption), input.rows->category, period);
    job.write = [input, progress](const QString& path, CancelToken* cancel) {
        return writeCategoryWorkbook(input, path, progress, cancel);
    };
    return job;
}

ExportJob monthlyExportJob(const MonthlyWorkbookInput& input, const QString& period, const WorkbookProgress& progress)
{
    ExportJob job;
    // Null entries among the lists count as having no rows.
    job.hasRows = std::any_of(input.lists.begin(), input.lists.end(),
                              [](const CategoryRows* list) { return list && list->found(); });
    job.proposedName = monthlyExportName(departmentNameFromCaption(input.departmentCaption), period);
    job.write = [input, progress](const QString& path, CancelToken* cancel) {
        return writeMonthlyWorkbook(input, path, progress, cancel);
    };
    // Monthly exports replace the default failure text; category exports keep
    // exportFailureMessage.
    job.failure = monthlyFailureMessage;
    return job;
}
