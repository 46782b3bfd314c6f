#include "db/ControlCharacters.h"

#include <gtest/gtest.h>

TEST(ControlCharacters, ShownAsEscapesOnOneLine)
{
    const struct {
        QString text;
        const char* shown;
    } cases[] = {
        {QStringLiteral("部门 100"), "部门 100"},
        {QStringLiteral("a\r\nb"), "a\\r\\nb"},
        {QStringLiteral("\x1b[31mred\x1b[0m"), "\\x1b[31mred\\x1b[0m"},
        {QStringLiteral("tab\there"), "tab\\there"},
        {QString(QChar(0)) + QStringLiteral("nul"), "\\x00nul"},
        {QStringLiteral("del\x7f c1\u0085 ls\u2028"), "del\\x7f c1\\x85 ls\\u2028"},
        {QStringLiteral("back\\slash"), "back\\slash"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapeControlCharacters(c.text), QString::fromUtf8(c.shown)) << c.shown;
}
