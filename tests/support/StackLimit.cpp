/*
 * Lowers the stack's soft limit while the object lives and restores the saved limit in the
 * destructor.
 */
#include "support/StackLimit.h"

StackLimit::StackLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_STACK, &m_saved);
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_STACK, &limited);
}

StackLimit::~StackLimit()
{
    setrlimit(RLIMIT_STACK, &m_saved);
}
