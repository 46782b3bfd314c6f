#pragma once
// Under AddressSanitizer the leak check runs at the end of main, while Qt's threads are idle:
// at process exit a thread still ending can crash the checker's thread tracer ("Tracer caught
// signal 11"), failing a program whose tests all passed.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Checks for leaks now (the check at exit is then skipped) and hands the result back.
inline int checkLeaksBeforeExit(int result)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    return result;
}
