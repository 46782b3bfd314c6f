#include "cli/SignalWatch.h"

#include <QtGlobal>
#include <atomic>
#include <mutex>

namespace {

// Shared with the thread that takes the signals, which lives until the process ends: never
// destroyed, so that a signal during the program's exit finds it still there.
struct Watched {
    std::mutex mutex;
    CancelToken* token = nullptr;
    std::atomic<int> taken{0};   // the first signal that cancelled the work
};

Watched& watched()
{
    static Watched* const state = new Watched;
    return *state;
}

// Cancels the watched work; false when none is watched.
bool cancelWork(int signal)
{
    Watched& w = watched();
    const std::lock_guard lock(w.mutex);
    if (!w.token)
        return false;
    int none = 0;
    w.taken.compare_exchange_strong(none, signal);
    w.token->cancel();
    return true;
}

} // namespace

#ifdef Q_OS_WIN
#include <csignal>
#include <windows.h>

namespace {

bool watchingWork()
{
    Watched& w = watched();
    const std::lock_guard lock(w.mutex);
    return w.token != nullptr;
}

// Runs on a thread of its own. A closed console ends the process when this returns: the work is
// cancelled and given a few seconds to undo itself.
BOOL WINAPI onConsoleEvent(DWORD type)
{
    const bool interrupt = type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT;
    if (!cancelWork(interrupt ? SIGINT : SIGTERM))
        return FALSE;
    if (!interrupt) {
        for (int waited = 0; waited < 4000 && watchingWork(); waited += 50)
            Sleep(50);
    }
    return interrupt ? TRUE : FALSE;
}

} // namespace

SignalWatch::SignalWatch()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void SignalWatch::endIfTerminated() {}

#else
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

sigset_t g_signals;

[[noreturn]] void endBy(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);   // to this thread, which now takes it as the system would
    _exit(128 + signal);
}

void takeSignals()
{
    for (;;) {
        int signal = 0;
        if (sigwait(&g_signals, &signal) != 0)
            continue;
        if (!cancelWork(signal))
            endBy(signal);
    }
}

} // namespace

SignalWatch::SignalWatch()
{
    sigemptyset(&g_signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller chose to ignore (nohup) stays ignored.
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        if (current.sa_handler != SIG_IGN)
            sigaddset(&g_signals, signal);
    }
    pthread_sigmask(SIG_BLOCK, &g_signals, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
    std::thread(takeSignals).detach();
}

void SignalWatch::endIfTerminated()
{
    const int signal = watched().taken.load();
    if (signal == SIGTERM || signal == SIGHUP)
        endBy(signal);
}

#endif

CancelToken* SignalWatch::watch(CancelToken* token)
{
    Watched& w = watched();
    const std::lock_guard lock(w.mutex);
    CancelToken* outer = w.token;
    w.token = token;
    return outer;
}

SignalWatch::Scope::Scope(SignalWatch& watch, CancelToken* token) : m_watch(watch), m_outer(watch.watch(token)) {}

SignalWatch::Scope::~Scope()
{
    m_watch.watch(m_outer);
}
