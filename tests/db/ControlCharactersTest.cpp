/*
 * Checks escapeControlCharacters case by case: control characters come back as visible escapes on
 * one line, while plain text, Chinese text and a lone backslash pass through unchanged.
 */
#include "db/ControlCharacters.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    std::string_view name;
    QString text;
    const char* shown;
};
const EscapeCase kEscapeCases[] = {
    {"plain_text", QStringLiteral("部门 100"), "部门 100"},
    {"line_break", QStringLiteral("a\r\nb"), "a\\r\\nb"},
    {"terminal_colours", QStringLiteral("\x1b[31mred\x1b[0m"), "\\x1b[31mred\\x1b[0m"},
    {"tab", QStringLiteral("tab\there"), "tab\\there"},
    {"nul", QString(QChar(0)) + QStringLiteral("nul"), "\\x00nul"},
    {"delete_c1_and_line_separator", QStringLiteral("del\x7f c1\u0085 ls\u2028"), "del\\x7f c1\\x85 ls\\u2028"},
    {"backslash", QStringLiteral("back\\slash"), "back\\slash"},
};

class ControlCharacters : public ::testing::TestWithParam<EscapeCase> {};

} // namespace

TEST_P(ControlCharacters, ShownAsEscapesOnOneLine)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(escapeControlCharacters(c.text), QString::fromUtf8(c.shown)) << c.shown;
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlCharacters, ::testing::ValuesIn(kEscapeCases), CaseNamed());
