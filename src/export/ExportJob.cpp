#include "export/ExportJob.h"

#include "export/ExportNaming.h"

#include <QFileDevice>
#include <algorithm>

Message exportFailureMessage(const WorkbookError& error)
{
    return systemMessage(QStringLiteral("导出失败：") + error.description());
}

ExportOutcome runExport(const ExportJob& job, const AskExportPath& askPath)
{
    ExportOutcome outcome;
    if (!job.hasRows)
        return outcome;
    const QString chosen = askPath(job.proposedName);
    if (chosen.isEmpty()) {
        outcome.status = ExportStatus::Cancelled;
        outcome.message = systemMessage(kExportCancelledText);
        return outcome;
    }
    try {
        const QString path = workbookPathFor(chosen);
        if (path.isEmpty())
            throw WorkbookError(int(QFileDevice::OpenError), QStringLiteral("“%1”不是文件名").arg(chosen));
        outcome.message = job.write(path);
        outcome.status = ExportStatus::Written;
        outcome.path = path;
    } catch (const WorkbookError& error) {
        outcome.status = ExportStatus::Failed;
        outcome.message = job.failure(error);
    }
    return outcome;
}

ExportJob categoryExportJob(const CategoryWorkbookInput& input, const QString& period, const WorkbookProgress& progress)
{
    ExportJob job;
    job.hasRows = input.rows && input.rows->found();
    if (input.rows)
        job.proposedName =
            categoryExportName(departmentNameFromCaption(input.departmentCaption), input.rows->category, period);
    job.write = [input, progress](const QString& path) { return writeCategoryWorkbook(input, path, progress); };
    return job;
}

ExportJob monthlyExportJob(const MonthlyWorkbookInput& input, const QString& period, const WorkbookProgress& progress)
{
    ExportJob job;
    job.hasRows = std::any_of(input.lists.begin(), input.lists.end(),
                              [](const CategoryRows* list) { return list && list->found(); });
    job.proposedName = monthlyExportName(departmentNameFromCaption(input.departmentCaption), period);
    job.write = [input, progress](const QString& path) { return writeMonthlyWorkbook(input, path, progress); };
    job.failure = monthlyFailureMessage;
    return job;
}
