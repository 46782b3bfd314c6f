#pragma once
// Stopping long work from another thread: a flag the work reads between steps, and a way to end
// the statement that is running at the moment of the cancel.
#include "db/Error.h"

#include <atomic>
#include <functional>
#include <mutex>

// The work stopped because the user cancelled it; whatever it had begun is undone.
class Cancelled : public Error {
public:
    Cancelled() : Error(ErrorKind::Cancelled, QStringLiteral("已取消")) {}
};

class CancelToken {
public:
    // Sets the flag and ends the running statement, if any; callable from any thread, and again
    // when a statement may have begun since.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // Throws Cancelled once the flag is set.
    void check() const;
    // The step that makes the work final (a file replacing another), taken only when no cancel
    // came before it; a cancel meanwhile waits for its end. Throws Cancelled instead.
    void unlessCancelled(const std::function<void()>& finalStep);
    // What ends the running statement. The connection doing the work sets it and clears it
    // (an empty function) before it closes.
    void setInterrupter(std::function<void()> interrupter);

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::function<void()> m_interrupter;
};
