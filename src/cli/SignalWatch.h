#pragma once
// quorant-cli's one answer to SIGINT, SIGTERM and SIGHUP (on Windows Ctrl-C, Ctrl-Break and a
// closed console). The signals are blocked in every thread and taken by one thread that only
// waits for them. While a command's work watches a token, a signal cancels it: the running
// statement ends, a confirmation rolls back, a workbook not yet in place goes with its staged
// file, and the command ends with "已取消". With no token watched (a question waiting for its
// answer, work that watches no cancel) a signal ends the program as it would without this watch. SIGTERM and SIGHUP end it
// by the same signal once the work is undone. SIGXFSZ is ignored: a write past a file-size
// limit fails, and the export says so.
#include "db/Cancel.h"

class SignalWatch {
public:
    // Made first in main, before any other thread starts: threads inherit the blocked signals.
    SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // While it lives, a signal cancels the token, or, with none, ends the program.
    class Scope {
    public:
        Scope(SignalWatch& watch, CancelToken* token);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SignalWatch& m_watch;
        CancelToken* m_outer;
    };

    // Ends the program by the signal that cancelled the work when it was SIGTERM or SIGHUP;
    // returns otherwise. For the end of main, once what is to be said is said.
    void endIfTerminated();

private:
    // Watches the token (or none) from now on; returns the one watched before.
    CancelToken* watch(CancelToken* token);
};
