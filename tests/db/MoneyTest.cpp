/*
 * Tests Money, an exact amount held as whole cents (fromCents and cents() show the count), on four
 * points. Conversions from strings, doubles, integers and null variants round half away from zero
 * to two decimals, and toString and appendTo write the same text. parse and read return an empty
 * optional for what they refuse. Arithmetic throws std::overflow_error instead of wrapping. Three
 * parameterised suites take their cases from constant tables named through CaseNamed, and a
 * randomised sweep compares fromReal with parsing each double's 15-digit text.
 */
#include "db/Money.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// One rounding case: name labels the generated test, value is what fromVariant receives, and text
// is the exact two-decimal text expected back.
struct RoundingCase {
    std::string_view name;
    QVariant value;
    const char* text;
};
// "12.345" rounds up to 12.35 and "-12.345" rounds away from zero to -12.35. The double 2.675 is
// stored just under 2.675 yet must still give 2.68, so doubles are not rounded by their raw binary
// value. "12.999" shows the carry reaching the units: 13.00.
const RoundingCase kRoundingCases[] = {
    {"half_up", QStringLiteral("12.345"), "12.35"},
    {"below_half", QStringLiteral("12.344"), "12.34"},
    {"negative_half", QStringLiteral("-12.345"), "-12.35"},
    {"zero", QStringLiteral("0"), "0.00"},
    {"integer", QStringLiteral("7"), "7.00"},
    {"one_decimal", QStringLiteral("0.1"), "0.10"},
    {"no_leading_digit", QStringLiteral(".5"), "0.50"},
    {"million_half_cent", QStringLiteral("1000000.005"), "1000000.01"},
    {"double_eighth", QVariant(0.125), "0.13"},
    {"double_below_binary_half", QVariant(2.675), "2.68"},
    {"long_long", QVariant(qlonglong(3)), "3.00"},
    {"null", QVariant(), "0.00"},
    {"exponent", QStringLiteral("1.5E-2"), "0.02"},
    {"carry_into_units", QStringLiteral("12.999"), "13.00"},
};

class MoneyRounding : public ::testing::TestWithParam<RoundingCase> {};

} // namespace

// The failure message prints the input, because several cases share the same expected text.
TEST_P(MoneyRounding, RoundsHalfAwayFromZeroToHundredths)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(Money::fromVariant(c.value).toString(), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
}

// Starting the buffer with "[" checks that appendTo adds after existing bytes rather than
// replacing them.
TEST_P(MoneyRounding, AppendsTheSameTextAsBytes)
{
    const RoundingCase& c = GetParam();
    QByteArray out("[");
    Money::fromVariant(c.value).appendTo(out);
    EXPECT_EQ(out, QByteArray("[") + c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyRounding, ::testing::ValuesIn(kRoundingCases), CaseNamed());

namespace {

// A text that parse must refuse as a whole, not one it may read partly.
struct NotANumberCase {
    std::string_view name;
    const char* text;
};
const NotANumberCase kNotANumberCases[] = {
    {"empty", ""}, {"letters", "abc"}, {"two_points", "1.2.3"}, {"trailing_letter", "12a"}, {"sign_only", "-"},
};

class MoneyParsing : public ::testing::TestWithParam<NotANumberCase> {};

} // namespace

TEST_P(MoneyParsing, RejectsWhatIsNotANumber)
{
    const char* text = GetParam().text;
    // "12a" must fail outright rather than yield 12, and a lone "-" is no number.
    EXPECT_FALSE(Money::parse(QString::fromUtf8(text))) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyParsing, ::testing::ValuesIn(kNotANumberCases), CaseNamed());

// Adding 0.10 a thousand times must give exactly 100.00, which an accumulated binary double would
// not reliably hit.
TEST(Money, SumsExactly)
{
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += *Money::parse(u"0.10");
    EXPECT_EQ(total.toString(), QStringLiteral("100.00"));
    EXPECT_EQ((*Money::parse(u"5") - *Money::parse(u"7.25")).toString(), QStringLiteral("-2.25"));
}

namespace {

// expected holds the text read must give back; nullptr means read must return an empty optional.
struct LimitCase {
    std::string_view name;
    QVariant value;
    const char* expected;   // nullptr: nothing
};
// The accepted magnitude stops just under 9e15 units. 8999999999999999.99 is kept, while
// 9000000000000000, -9e15 and 8999999999999999.995 (which rounds up to 9e15) are refused. Integers
// follow the same bound, as do huge, NaN and infinite doubles. "1,234.50" is refused even though
// toGroupedString writes separators.
const LimitCase kLimitCases[] = {
    {"letters", QStringLiteral("abc"), nullptr},
    {"thousands_separator", QStringLiteral("1,234.50"), nullptr},
    {"largest", QStringLiteral("8999999999999999.99"), "8999999999999999.99"},
    {"smallest", QStringLiteral("-8999999999999999.99"), "-8999999999999999.99"},
    {"rounds_up_to_the_limit", QStringLiteral("8999999999999999.995"), nullptr},
    {"the_limit", QStringLiteral("9000000000000000"), nullptr},
    {"negative_limit_as_exponent", QStringLiteral("-9e15"), nullptr},
    {"many_digits", QStringLiteral("99999999999999999999999"), nullptr},
    {"huge_exponent_text", QStringLiteral("1e300"), nullptr},
    {"huge_double", QVariant(1e300), nullptr},
    {"double_above_the_limit", QVariant(9.3e16), nullptr},
    {"double_below_the_limit", QVariant(-9.3e16), nullptr},
    {"nan", QVariant(std::numeric_limits<double>::quiet_NaN()), nullptr},
    {"infinity", QVariant(std::numeric_limits<double>::infinity()), nullptr},
    {"long_long_at_the_limit", QVariant(qlonglong(9'000'000'000'000'000)), nullptr},
    {"long_long_min", QVariant(std::numeric_limits<qlonglong>::min()), nullptr},
    {"unsigned_long_long_max", QVariant(std::numeric_limits<qulonglong>::max()), nullptr},
    {"long_long_below_the_limit", QVariant(qlonglong(8'999'999'999'999'999)), "8999999999999999.00"},
    {"null", QVariant(), "0.00"},
};

class MoneyLimits : public ::testing::TestWithParam<LimitCase> {};

} // namespace

// The int64 minimum, -9223372036854775808 cents, must group correctly even though its magnitude
// has no positive int64.
TEST(Money, GroupedTextSeparatesThousands)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"}, {99999, "999.99"}, {100000, "1,000.00"}, {123456789, "1,234,567.89"},
        {-100000, "-1,000.00"}, {-99999, "-999.99"}, {std::numeric_limits<std::int64_t>::min(), "-92,233,720,368,547,758.08"}};
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(Money::fromCents(cents).toGroupedString(), QString::fromLatin1(text)) << cents;
}

// The message after EXPECT_FALSE is built only when the assertion fails, that is when money holds
// a value, so dereferencing it there is sound.
TEST_P(MoneyLimits, RefusesWhatExactMoneyCannotHold)
{
    const LimitCase& c = GetParam();
    SCOPED_TRACE(c.value.toString().toStdString());
    const std::optional<Money> money = Money::read(c.value);
    // value_or turns a missing result into "-0.01", which matches no expected text in the table,
    // so the failure shows instead of crashing.
    if (c.expected)
        EXPECT_EQ(money.value_or(Money::fromCents(-1)).toString(), QString::fromUtf8(c.expected));
    else
        EXPECT_FALSE(money) << money->toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, MoneyLimits, ::testing::ValuesIn(kLimitCases), CaseNamed());

// (max - 5) + 6 is one past the int64 maximum, and 0 - min overflows because min has no positive
// counterpart. The compound += must throw too. (max - 5) + 5 lands exactly on max, so the bound
// itself is allowed.
TEST(Money, SumsOutOfRangeThrowInsteadOfWrapping)
{
    const Money big = Money::fromCents(std::numeric_limits<std::int64_t>::max() - 5);
    EXPECT_THROW(big + Money::fromCents(6), std::overflow_error);
    EXPECT_THROW(Money::fromCents(std::numeric_limits<std::int64_t>::min()) - Money::fromCents(1), std::overflow_error);
    EXPECT_THROW(Money() - Money::fromCents(std::numeric_limits<std::int64_t>::min()), std::overflow_error);
    Money total = big;
    EXPECT_THROW(total += Money::fromCents(100), std::overflow_error);
    EXPECT_EQ((big + Money::fromCents(5)).cents(), std::numeric_limits<std::int64_t>::max());
}

TEST(Money, ARealReadsAsItsFifteenDigitSpelling)
{
    // Doubles as SQLite keeps amounts: whole cents, tenths of cents, four decimals, sums of those,
    // halves at every place, small and large; each must read exactly as its 'g' 15 text does.
    std::mt19937_64 random(20241013);
    std::vector<double> values = {0.0, -0.0, 0.125, 2.675, 1.005, 1e-5, 0.005, -0.005, 1e13, 9.99e12, 123456789012.345};
    for (int i = 0; i < 200000; ++i) {
        // units falls in [-1e12, 1e12). Dividing by ten up to four times gives values such as
        // 123456 / 10^3 = 123.456.
        const std::int64_t units = std::int64_t(random() % 2000000000000ULL) - 1000000000000LL;
        const int decimals = int(random() % 5);
        double value = double(units);
        for (int d = 0; d < decimals; ++d)
            value /= 10.0;
        values.push_back(value);
        // Subtracting up to 999.99 adds sums of amounts with different decimal counts.
        values.push_back(value - double(std::int64_t(random() % 100000)) / 100.0);
    }
    for (double value : values) {
        // For example, 2.675 prints as "2.675" at 15 significant digits, so fromReal(2.675) must
        // equal parse("2.675"), that is 2.68.
        const auto expected = Money::parse(QString::number(value, 'g', 15));
        // ASSERT stops at the first mismatch, and the 17-digit text shows the exact double that
        // failed.
        ASSERT_EQ(Money::fromReal(value), expected) << QString::number(value, 'g', 17).toStdString();
    }
}
