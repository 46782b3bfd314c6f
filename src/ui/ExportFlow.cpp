/*
 * Runs one 导出Excel from a result window. beginExport asks for the file name, with the buttons
 * hidden first, and asks whether to replace an existing file; it either ends at once or returns a
 * path. The workbook is then written on the window's shared runner, and m_writing tells the
 * progress handler set up in the constructor that the runner's reports belong to the writer. Every
 * end after writing starts, whether written, failed or cancelled, goes through ended.
 */
#include "ui/ExportFlow.h"

#include "export/ExportJob.h"
#include "ui/ButtonBar.h"
#include "ui/Prompts.h"
#include "ui/WorkRunner.h"

#include <QFileDevice>
#include <QProgressBar>
#include <QWidget>
#include <memory>

ExportFlow::ExportFlow(QWidget* window, ButtonBar* buttons, Prompts& prompts, WorkRunner& runner, Tell tell)
    : QObject(window), m_window(window), m_buttons(buttons), m_prompts(prompts), m_runner(runner), m_tell(std::move(tell))
{
    // This handler gets every progress report of the runner, including reports from work that is
    // not an export. The flag and a positive total keep the bar untouched then, and also while the
    // writer has not yet counted its rows.
    m_runner.onProgress([this](const WorkProgress::Snapshot& progress) {
        QProgressBar* bar = m_buttons->progressBar();
        if (m_writing && progress.total > 0) {
            bar->setRange(0, int(progress.total));
            bar->setValue(int(progress.done));
            bar->show();
        }
    });
}

std::function<void(int, int)> ExportFlow::progress() const
{
    // The callable captures the runner's job, not this. It checks for a cancel before each report,
    // so a cancel asked for in the window reaches the writer at its next progress call.
    return [job = &m_runner.job()](int value, int maximum) {
        job->checkCancelled();
        job->progress().set(value, maximum);
    };
}

void ExportFlow::run(const ExportJob& job)
{
    const ExportStart start = beginExport(
        job,
        [this](const QString& proposedName) {
            m_buttons->hideForExport();
            return m_prompts.saveFileName(m_window, QStringLiteral("导出Excel"), proposedName, kExportFileFilter);
        },
        [this](const QString& path) {
            return m_prompts.ask(m_window, Message{kSystemTitle, replaceQuestion(path), MessageIcon::Question});
        });
    // An early end from beginExport is told at once, except NothingToExport, which returns without
    // going through ended.
    if (start.ended) {
        if (start.ended->status != ExportStatus::NothingToExport)
            ended(*start.ended);
        return;
    }
    // The outcome is shared by the work lambda on the runner and the end lambda. On Done, the
    // value writeExport stored is the one that ended reports.
    auto outcome = std::make_shared<ExportOutcome>();
    m_writing = true;
    m_runner.start(
        QStringLiteral("正在写入工作簿…"),
        [job, path = start.path, outcome, worker = &m_runner.job()](WorkProgress& progress) {
            progress.step(QStringLiteral("正在写入工作簿，已写行数"));   // the count alone says nothing
            *outcome = writeExport(job, path, &worker->token());
        },
        [this, job, outcome](WorkEnd end) {
            // Cleared before anything else, so a report that arrives after the end no longer moves
            // the bar.
            m_writing = false;
            if (end == WorkEnd::Cancelled) {
                *outcome = cancelledExport();
            } else if (end == WorkEnd::Failed) {
                // In the job's own words (the monthly report words its failures its own way).
                const std::optional<Error>& error = m_runner.job().error();
                *outcome = failedExport(job, error ? *error : WorkbookError(int(QFileDevice::WriteError), m_runner.failureText()));
            }
            ended(*outcome);
        });
}

void ExportFlow::ended(const ExportOutcome& outcome)
{
    // Also after a failure or a cancel: the window goes back to a usable state.
    m_buttons->progressBar()->hide();
    m_buttons->showAfterExport();
    if (outcome.status == ExportStatus::Written)
        m_prompts.informExported(m_window, *outcome.message, outcome.path);
    else
        m_tell(*outcome.message);
}
