#pragma once
// Temporary files to remove when the process is interrupted (SIGINT, SIGTERM, SIGHUP) before
// it could remove them itself. removeAll() is safe to call from a signal handler.
#include <QString>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace interruptCleanup {

// Holds SIGINT, SIGTERM and SIGHUP back while it lives (they take effect when it ends), so that
// a file can be created and listed, or created and unlinked, with no interrupt in between. A
// signal taken by another thread meanwhile waits too, when its handler calls endBySignal().
// Nothing on systems without them.
class HeldInterrupts {
public:
    HeldInterrupts();
    ~HeldInterrupts();
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

#ifdef Q_OS_UNIX
private:
    sigset_t m_saved;   // the thread's signal mask before
#endif
};

// The call's result, with interrupts held back while it runs.
template <typename Call>
auto withInterruptsHeld(Call call)
{
    const HeldInterrupts held;
    return call();
}

// Lists a file; returns its slot, or -1 when every slot is taken (the file is then only
// removed the ordinary way).
int add(const QString& path);
// Takes a slot off the list (-1 is ignored).
void remove(int slot);
// Removes every listed file. Async-signal-safe.
void removeAll() noexcept;
// From a signal handler: removes every listed file and ends the process as the signal would,
// or, while a HeldInterrupts lives, leaves both to its end. Async-signal-safe.
void endBySignal(int signal) noexcept;

} // namespace interruptCleanup
