#include "filing/BackgroundJob.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {
// The window shows progress at most this often: more often tells the user nothing and costs the
// window's thread a repaint of the wait panel and the progress bar each time.
constexpr int kPollMs = 100;
// Long enough for a cancel that reached its statement to have ended it: a second interrupt
// while the driver reports the first one is not safe with every driver.
constexpr int kCancelRepeatMs = 1000;
}

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &BackgroundJob::poll);
}

BackgroundJob::~BackgroundJob()
{
    if (!m_thread)
        return;
    m_token->cancel();
    waitForThread();
    delete m_thread;
}

void BackgroundJob::start(std::function<void()> work)
{
    Q_ASSERT(!m_thread);
    m_token = std::make_shared<CancelToken>();
    m_progress.reset();
    m_shown = {};
    m_end = WorkEnd::Done;
    m_error.reset();
    m_sinceCancel.invalidate();
    m_thread = QThread::create([this, work = std::move(work)] { run(work); });
    // A late report of earlier work must not end this one.
    connect(m_thread, &QThread::finished, this, [this, generation = ++m_generation] { finish(generation); });
    m_thread->start();
    m_poll.start();
}

void BackgroundJob::startOnDatabase(const ConnectionTarget& target, std::function<void(Database& db)> work)
{
    start([this, target, work = std::move(work)] {
        const std::unique_ptr<Database> db = Database::open(target);
        db->watch(m_token.get());
        work(*db);
    });
}

void BackgroundJob::run(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Cancelled&) {
        m_end = WorkEnd::Cancelled;
    } catch (const Error& error) {
        m_end = WorkEnd::Failed;
        m_error = error;
    } catch (const std::exception& error) {
        m_end = WorkEnd::Failed;
        m_error = Error(ErrorKind::Other, QString::fromUtf8(error.what()));
    }
}

void BackgroundJob::cancel()
{
    m_token->cancel();
}

void BackgroundJob::wait()
{
    if (!m_thread)
        return;
    waitForThread();
    finish(m_generation);
}

void BackgroundJob::waitForThread()
{
    while (!m_thread->wait(QDeadlineTimer(kCancelRepeatMs))) {
        if (m_token->isCancelled())
            m_token->cancel();
    }
}

void BackgroundJob::repeatCancel()
{
    // A cancel given just before a statement began ended nothing: the database forgets an
    // interrupt given while no statement runs. Repeat it while the work goes on.
    if (!m_token->isCancelled())
        return;
    if (!m_sinceCancel.isValid())
        m_sinceCancel.start();
    else if (m_sinceCancel.hasExpired(kCancelRepeatMs)) {
        m_token->cancel();
        m_sinceCancel.restart();
    }
}

void BackgroundJob::finish(quint64 generation)
{
    if (!m_thread || generation != m_generation)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_poll.stop();
    poll();
    emit ended(m_end);
}

void BackgroundJob::poll()
{
    repeatCancel();
    const WorkProgress::Snapshot now = m_progress.snapshot();
    if (now == m_shown)
        return;
    m_shown = now;
    emit progressed(now);
}
