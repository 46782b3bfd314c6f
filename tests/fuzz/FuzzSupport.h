#pragma once
// What every fuzz target shares: the input as text, and a broken invariant as a crash the
// fuzzer keeps.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QString fuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void require(bool holds, const char* invariant)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}
