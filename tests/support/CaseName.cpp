/*
 * Turns a case's text into a GoogleTest-safe name: each run of characters other than ASCII letters
 * and digits becomes one '_', never at the start or end, and a text with no kept characters
 * becomes "case<index>".
 */
#include "support/CaseName.h"

std::string testCaseName(std::string_view text, size_t index)
{
    std::string name;
    bool gap = false;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!kept) {
            // A gap is set only once something has been kept, so leading separators add nothing,
            // and a trailing gap is never written out.
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        name += c;
        gap = false;
    }
    return name.empty() ? "case" + std::to_string(index) : name;
}

std::string testCaseName(const QString& text, size_t index)
{
    // toStdString gives UTF-8, so every non-ASCII byte is treated as a separator.
    return testCaseName(std::string_view(text.toStdString()), index);
}
