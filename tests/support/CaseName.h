#pragma once
// Names for the cases of a table of test cases, so that --gtest_filter and ctest -R run one case:
//   INSTANTIATE_TEST_SUITE_P(Cases, RoundingTest, ::testing::ValuesIn(kCases), CaseNamed());
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

// GoogleTest takes only ASCII letters, digits and '_': "a lost connection" gives
// "a_lost_connection"; a text with none of them gives "case<index>".
std::string testCaseName(std::string_view text, size_t index);
std::string testCaseName(const QString& text, size_t index);
// A `const char*` name would fit both of the above equally well.
inline std::string testCaseName(const char* text, size_t index)
{
    return testCaseName(std::string_view(text), index);
}

// The name generator for tables whose cases have a `name` field.
struct CaseNamed {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return testCaseName(info.param.name, info.index);
    }
};
