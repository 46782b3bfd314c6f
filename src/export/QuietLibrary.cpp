/*
 * Sends the C stream stderr to /dev/null while the object lives, on glibc, then restores and
 * closes it.
 */
#include "export/QuietLibrary.h"

QuietLibrary::QuietLibrary()
{
#ifdef __GLIBC__
    m_nowhere = std::fopen("/dev/null", "w");
    if (m_nowhere) {
        m_saved = stderr;
        stderr = m_nowhere;
    }
#endif
}

QuietLibrary::~QuietLibrary()
{
#ifdef __GLIBC__
    if (m_nowhere) {
        stderr = m_saved;
        std::fclose(m_nowhere);
    }
#endif
}
