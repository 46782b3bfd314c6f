#pragma once
// libxlsxwriter prints its own "[ERROR]" and "[WARNING]" lines on the C stream stderr; its
// status codes carry the same reasons into our messages. While a QuietLibrary lives, that
// stream leads nowhere. Only the global stream is switched: a QTextStream made on stderr before
// keeps writing to the terminal. glibc only (elsewhere stderr can't be reassigned); one thread.
#include <cstdio>

class QuietLibrary {
public:
    QuietLibrary();
    ~QuietLibrary();
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    std::FILE* m_saved = nullptr;
    std::FILE* m_nowhere = nullptr;
};
