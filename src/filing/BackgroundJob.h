#pragma once
// Long work on a thread of its own, so that the window that starts it keeps painting, shows how
// far it has come and can cancel it. Work on the database gets a connection of its own, opened
// on that thread from the window's connection parameters: a connection belongs to one thread,
// and no database object crosses threads. One piece of work at a time.
#include "db/Database.h"
#include "filing/WorkProgress.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QThread;

enum class WorkEnd { Done, Cancelled, Failed };

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels running work and waits for its end, without reporting it.
    ~BackgroundJob() override;

    // Runs work on a new thread; its end arrives as ended() on this object's thread. Cancelled
    // ends as Cancelled, every other exception as Failed, keeping its own kind, text and code.
    void start(std::function<void()> work);
    // The same with a connection opened from target on the work's thread; a cancel ends its
    // running statement.
    void startOnDatabase(const ConnectionTarget& target, std::function<void(Database& db)> work);
    // Callable from any thread; the work then ends as soon as it reaches a statement or a check.
    void cancel();
    // For work without a database: throws Cancelled once cancelled (from the work's thread).
    void checkCancelled() const { m_token->check(); }
    // The running work's token, for a final step a cancel must not cross (from the work's thread).
    CancelToken& token() { return *m_token; }
    bool isRunning() const { return m_thread != nullptr; }
    // Blocks until the running work has ended, then reports it (ended() is emitted before the return).
    void wait();

    WorkProgress& progress() { return m_progress; }
    // The error of work that ended Failed: an exception outside the family as ErrorKind::Other
    // with its text.
    const std::optional<Error>& error() const { return m_error; }

signals:
    // While the progress moves, at most every 100 ms.
    void progressed(const WorkProgress::Snapshot& snapshot);
    void ended(WorkEnd end);

private:
    void run(const std::function<void()>& work);
    void finish(quint64 generation);
    void poll();
    void waitForThread();
    void repeatCancel();

    QThread* m_thread = nullptr;
    quint64 m_generation = 0;
    std::shared_ptr<CancelToken> m_token = std::make_shared<CancelToken>();
    WorkProgress m_progress;
    WorkProgress::Snapshot m_shown;
    QTimer m_poll;
    QElapsedTimer m_sinceCancel;
    WorkEnd m_end = WorkEnd::Done;
    std::optional<Error> m_error;
};
