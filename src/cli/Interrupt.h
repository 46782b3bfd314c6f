#pragma once
// Ctrl-C while a command works: the token is cancelled, so the running statement ends and the
// command stops where nothing is half done (no partial file, no partial stamp). Outside such a
// scope Ctrl-C ends the program as usual.
#include "db/Cancel.h"

#include <memory>

class CancelOnInterrupt {
public:
    explicit CancelOnInterrupt(CancelToken& token);
    ~CancelOnInterrupt();
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};
