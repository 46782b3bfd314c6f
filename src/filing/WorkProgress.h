#pragma once
// How far long work has come, written by the thread doing it and read by the window that waits:
// what is being done ("正在统计 未开票…") and a count (rows read, or rows written of a total).
#include <QString>
#include <atomic>
#include <mutex>

class WorkProgress {
public:
    struct Snapshot {
        QString step;
        qint64 done = 0;
        qint64 total = 0;   // 0: not known
        bool operator==(const Snapshot&) const = default;
    };

    // A new step; the count goes on from where it stands.
    void step(const QString& text);
    void advance() { m_done.fetch_add(1, std::memory_order_relaxed); }
    void set(qint64 done, qint64 total);
    void reset();
    Snapshot snapshot() const;

private:
    mutable std::mutex m_mutex;
    QString m_step;
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
};

// The wait panel's text: the step, then the rows read so far, or done of total.
QString progressText(const WorkProgress::Snapshot& snapshot);
