#include "cli/Interrupt.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {
CancelToken* watchedToken = nullptr;

// Runs on a thread of its own, so the token may be cancelled from it.
BOOL WINAPI onConsoleBreak(DWORD type)
{
    if ((type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) && watchedToken) {
        watchedToken->cancel();
        return TRUE;
    }
    return FALSE;
}
} // namespace

struct CancelOnInterrupt::Watch {};

CancelOnInterrupt::CancelOnInterrupt(CancelToken& token)
{
    watchedToken = &token;
    SetConsoleCtrlHandler(onConsoleBreak, TRUE);
}

CancelOnInterrupt::~CancelOnInterrupt()
{
    SetConsoleCtrlHandler(onConsoleBreak, FALSE);
    watchedToken = nullptr;
}

#else
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

// SIGINT is blocked in the working thread and taken by a thread that only waits for it: a
// cancel is more than a signal handler may do.
struct CancelOnInterrupt::Watch {
    sigset_t interrupt{};
    sigset_t saved{};
    std::atomic<bool> stopping{false};
    std::thread waiter;
};

CancelOnInterrupt::CancelOnInterrupt(CancelToken& token) : m_watch(std::make_unique<Watch>())
{
    sigemptyset(&m_watch->interrupt);
    sigaddset(&m_watch->interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &m_watch->interrupt, &m_watch->saved);
    m_watch->waiter = std::thread([watch = m_watch.get(), &token] {
        for (;;) {
            int signal = 0;
            if (sigwait(&watch->interrupt, &signal) != 0 || watch->stopping)
                return;
            token.cancel();
        }
    });
}

CancelOnInterrupt::~CancelOnInterrupt()
{
    m_watch->stopping = true;
    pthread_kill(m_watch->waiter.native_handle(), SIGINT);
    m_watch->waiter.join();
    // A Ctrl-C that came after the work stays pending: nothing is left to cancel, so drop it.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGINT)) {
        int signal = 0;
        sigwait(&m_watch->interrupt, &signal);
    }
    pthread_sigmask(SIG_SETMASK, &m_watch->saved, nullptr);
}
#endif
