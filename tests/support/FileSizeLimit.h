#pragma once
// Files this process writes can't grow past a size while one of these lives, as on a full
// disk: writes beyond it fail (SIGXFSZ is ignored meanwhile). Any user may set it.
#include <QtGlobal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
