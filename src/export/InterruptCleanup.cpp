/*
 * Keeps a fixed table of file paths to unlink when SIGINT, SIGTERM or SIGHUP ends the process, and
 * lets code hold those signals back for a while. Each slot moves from Free to Filling to Listed
 * through an atomic state, so removeAll reads only paths whose copy has finished. HeldInterrupts
 * blocks the signals in its own thread and counts the holders. endBySignal, called from a handler,
 * parks the signal while any holder lives; the last holder to end then removes the files and
 * raises that signal again.
 */
#include "export/InterruptCleanup.h"

#include <QFile>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <unistd.h>
#else
#include <cstdio>
#endif

namespace {

enum SlotState : int { Free, Filling, Listed };

struct Slot {
    std::atomic<int> state{Free};
    // Paths are stored in place as encoded bytes, with no allocation, so removeAll only has to
    // read fixed memory.
    char path[4096] = {};
};

// A few at once: an export writes one workbook at a time.
std::array<Slot, 8> g_listed;

std::atomic<int> g_holders{0};
std::atomic<int> g_heldSignal{0};

void endNow(int signal) noexcept
{
    interruptCleanup::removeAll();
    // Restoring the default action before raising makes the process end as the signal would,
    // instead of entering the handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

namespace interruptCleanup {

HeldInterrupts::HeldInterrupts()
{
#ifdef Q_OS_UNIX
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&held, signal);
    // Only the calling thread's mask changes. A signal delivered to another thread still reaches
    // its handler, which is why endBySignal parks it in g_heldSignal.
    pthread_sigmask(SIG_BLOCK, &held, &m_saved);
#endif
    g_holders.fetch_add(1);
}

HeldInterrupts::~HeldInterrupts()
{
    // fetch_sub returns the count as it was before, so 1 means this was the last holder.
    const bool last = g_holders.fetch_sub(1) == 1;
#ifdef Q_OS_UNIX
    pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
#endif
    if (last) {
        // exchange(0) takes the parked signal, so a later holder ending will not act on it a
        // second time.
        if (const int signal = g_heldSignal.exchange(0))
            endNow(signal);
    }
}

void endBySignal(int signal) noexcept
{
    if (g_holders.load() > 0) {
        g_heldSignal.store(signal);
        // The holder may have ended between the two reads and found nothing held.
        if (g_holders.load() > 0 || g_heldSignal.exchange(0) == 0)
            return;
    }
    endNow(signal);
}

int add(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The path and its terminating zero must fit in the 4096 bytes, since the copy includes the
    // zero. Longer paths are not listed.
    if (name.size() >= qsizetype(sizeof(Slot::path)))
        return -1;
    for (std::size_t i = 0; i < g_listed.size(); ++i) {
        int expected = Free;
        // Filling reserves the slot before the path is copied. Two threads can never take the same
        // slot, and removeAll skips the slot until it is Listed.
        if (!g_listed[i].state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(g_listed[i].path, name.constData(), std::size_t(name.size()) + 1);
        g_listed[i].state.store(Listed);
        return int(i);
    }
    return -1;
}

void remove(int slot)
{
    if (slot >= 0 && std::size_t(slot) < g_listed.size())
        g_listed[std::size_t(slot)].state.store(Free);
}

void removeAll() noexcept
{
    for (Slot& slot : g_listed) {
        if (slot.state.load() != Listed)
            continue;
#ifdef Q_OS_UNIX
        ::unlink(slot.path);
#else
        std::remove(slot.path);
#endif
    }
}

} // namespace interruptCleanup
