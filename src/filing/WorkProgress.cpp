/*
 * Shares progress between a working thread and a waiting window. The step text is a QString and is
 * guarded by the mutex, while the counts are relaxed atomics that the worker bumps without
 * locking. snapshot copies all three for progressText to format.
 */
#include "filing/WorkProgress.h"

void WorkProgress::step(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    m_step = text;
}

void WorkProgress::set(qint64 done, qint64 total)
{
    m_total.store(total, std::memory_order_relaxed);
    m_done.store(done, std::memory_order_relaxed);
}

void WorkProgress::reset()
{
    const std::lock_guard lock(m_mutex);
    m_step.clear();
    m_done.store(0);
    m_total.store(0);
}

WorkProgress::Snapshot WorkProgress::snapshot() const
{
    Snapshot snapshot;
    {
        const std::lock_guard lock(m_mutex);
        snapshot.step = m_step;
    }
    snapshot.done = m_done.load(std::memory_order_relaxed);
    snapshot.total = m_total.load(std::memory_order_relaxed);
    return snapshot;
}

QString progressText(const WorkProgress::Snapshot& snapshot)
{
    // Zero rows done shows the step alone. A known total gives "step done/total"; otherwise, for
    // example, step X with 5 done and no total gives "X 已读 5 行".
    if (snapshot.done == 0)
        return snapshot.step;
    if (snapshot.total > 0)
        return QStringLiteral("%1 %2/%3").arg(snapshot.step).arg(snapshot.done).arg(snapshot.total);
    return QStringLiteral("%1 已读 %2 行").arg(snapshot.step).arg(snapshot.done);
}
