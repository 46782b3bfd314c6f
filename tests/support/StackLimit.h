#pragma once
// The main thread's stack can't grow past a size while one of these lives: Windows gives its
// main thread 1 MB, Linux 8 MB, so a test of deep work holds the smaller one.
#include <sys/resource.h>

class StackLimit {
public:
    explicit StackLimit(rlim_t bytes);
    ~StackLimit();
    StackLimit(const StackLimit&) = delete;
    StackLimit& operator=(const StackLimit&) = delete;

    static constexpr rlim_t kWindowsMainThread = 1024 * 1024;

private:
    rlimit m_saved{};
};
