#pragma once
// Runs a window's long work off its thread: the wait panel names the step and the progress, 取消
// and Esc cancel, every other input of the window is blocked meanwhile, and the window is told
// how the work ended. One piece of work at a time.
#include "db/ConnectionString.h"
#include "filing/BackgroundJob.h"

#include <QObject>
#include <functional>

class Database;
class WaitPanel;
class QWidget;

class WorkRunner : public QObject {
    Q_OBJECT
public:
    using DatabaseWork = std::function<void(Database& db, WorkProgress& progress)>;
    using Work = std::function<void(WorkProgress& progress)>;
    using Ended = std::function<void(WorkEnd end)>;

    // The runner blocks the window's direct children but the panel and those left free.
    WorkRunner(QWidget* window, WaitPanel* panel, QList<QWidget*> leftFree = {});
    ~WorkRunner() override;

    // Work on a connection of its own opened from target on the work's thread.
    void startOnDatabase(const ConnectionTarget& target, const QString& step, DatabaseWork work, Ended ended);
    void start(const QString& step, Work work, Ended ended);
    bool isWorking() const { return m_job->isRunning(); }
    void cancel();
    // Cancels running work and waits for its end, telling nothing (the window closes).
    void stop();
    // Cancels running work and waits for its end, which is told as usual before the return.
    void cancelAndWait();
    BackgroundJob& job() { return *m_job; }
    // The failure's own text, for the window's message.
    QString failureText() const;
    // When progress arrives (besides the panel's text), e.g. for a progress bar.
    void onProgress(std::function<void(const WorkProgress::Snapshot&)> shown) { m_progressShown = std::move(shown); }

signals:
    // After every piece of work, once its end has been told and the window is usable again.
    void idle();

private:
    void begin(const QString& step, Ended ended);
    void end(WorkEnd workEnd);
    void block(bool blocked);

    QWidget* m_window;
    WaitPanel* m_panel;
    QList<QWidget*> m_leftFree;
    BackgroundJob* m_job;
    Ended m_ended;
    std::function<void(const WorkProgress::Snapshot&)> m_progressShown;
};
