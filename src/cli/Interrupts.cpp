#include "cli/Interrupts.h"

#include "export/InterruptCleanup.h"

#include <csignal>

namespace {

void onInterrupt(int signal)
{
    interruptCleanup::endBySignal(signal);
}

void handle(int signal)
{
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (std::signal(signal, onInterrupt) == SIG_IGN)
        std::signal(signal, SIG_IGN);
}

} // namespace

void removeTemporaryFilesOnInterrupt()
{
#ifdef SIGHUP
    handle(SIGHUP);
#endif
    handle(SIGINT);
    handle(SIGTERM);
}
