#pragma once
// Temporary files to remove when the process is interrupted (SIGINT, SIGTERM, SIGHUP) before
// it could remove them itself. removeAll() is safe to call from a signal handler.
#include <QString>

namespace interruptCleanup {

// Lists a file; returns its slot, or -1 when every slot is taken (the file is then only
// removed the ordinary way).
int add(const QString& path);
// Takes a slot off the list (-1 is ignored).
void remove(int slot);
// Removes every listed file. Async-signal-safe.
void removeAll() noexcept;

} // namespace interruptCleanup
