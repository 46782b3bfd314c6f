/*
 * Pairs a BackgroundJob with a WaitPanel. begin stores the end callback, resets progress, disables
 * the window's other direct children and shows the panel; progress signals update the panel's text
 * and the optional onProgress callback. The job's ended signal runs end, which unblocks, hides the
 * panel, calls the stored callback once and emits idle. The panel's button and Esc both call
 * cancel.
 */
#include "ui/WorkRunner.h"

#include "ui/WaitPanel.h"

#include <QShortcut>
#include <QSignalBlocker>
#include <QWidget>

WorkRunner::WorkRunner(QWidget* window, WaitPanel* panel, QList<QWidget*> leftFree)
    : QObject(window), m_window(window), m_panel(panel), m_leftFree(std::move(leftFree)), m_job(new BackgroundJob(this))
{
    connect(m_panel, &WaitPanel::cancelRequested, this, &WorkRunner::cancel);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, this, &WorkRunner::cancel);
    connect(m_job, &BackgroundJob::ended, this, &WorkRunner::end);
    connect(m_job, &BackgroundJob::progressed, this, [this](const WorkProgress::Snapshot& progress) {
        m_panel->setText(progressText(progress));
        if (m_progressShown)
            m_progressShown(progress);
    });
}

WorkRunner::~WorkRunner()
{
    stop();
}

void WorkRunner::startOnDatabase(const ConnectionTarget& target, const QString& step, DatabaseWork work, Ended ended)
{
    begin(step, std::move(ended));
    // The work receives the job's own progress object, the one begin just reset.
    m_job->startOnDatabase(target, [work = std::move(work), progress = &m_job->progress()](Database& db) {
        work(db, *progress);
    });
}

void WorkRunner::start(const QString& step, Work work, Ended ended)
{
    begin(step, std::move(ended));
    m_job->start([work = std::move(work), progress = &m_job->progress()] { work(*progress); });
}

void WorkRunner::cancel()
{
    if (m_job->isRunning())
        m_job->cancel();
}

void WorkRunner::stop()
{
    // Dropping the callback and blocking this object's signals first means nothing is told to a
    // window that is closing.
    m_ended = {};
    const QSignalBlocker quiet(this);
    cancelAndWait();
}

void WorkRunner::cancelAndWait()
{
    cancel();
    m_job->wait();
}

QString WorkRunner::failureText() const
{
    return m_job->error() ? m_job->error()->text() : QString();
}

void WorkRunner::begin(const QString& step, Ended ended)
{
    m_ended = std::move(ended);
    m_job->progress().reset();
    block(true);
    m_panel->start(step);
}

void WorkRunner::end(WorkEnd workEnd)
{
    block(false);
    m_panel->hide();
    // std::exchange empties m_ended before the call, so the callback runs once even if it starts
    // new work, which stores a callback of its own.
    if (const Ended ended = std::exchange(m_ended, {}))
        ended(workEnd);
    emit idle();
}

// Disabled, not hidden: the window keeps painting what it shows.
void WorkRunner::block(bool blocked)
{
    for (QWidget* child : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_panel && !m_leftFree.contains(child))
            child->setEnabled(!blocked);
    }
    if (blocked)
        m_window->setCursor(Qt::BusyCursor);
    else
        m_window->unsetCursor();
}
