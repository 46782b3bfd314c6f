/*
 * Sets and reads the cancel flag. cancel and unlessCancelled lock the same mutex, so the
 * interrupter never runs during a final step, and a cancel arriving then waits for that step to
 * end.
 */
#include "db/Cancel.h"

void CancelToken::cancel()
{
    m_cancelled.store(true);
    const std::lock_guard lock(m_mutex);
    if (m_interrupter)
        m_interrupter();
}

void CancelToken::check() const
{
    if (isCancelled())
        throw Cancelled();
}

void CancelToken::unlessCancelled(const std::function<void()>& finalStep)
{
    const std::lock_guard lock(m_mutex);
    check();
    finalStep();
}

void CancelToken::setInterrupter(std::function<void()> interrupter)
{
    const std::lock_guard lock(m_mutex);
    m_interrupter = std::move(interrupter);
}
