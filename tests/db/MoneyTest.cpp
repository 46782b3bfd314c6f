#include "db/Money.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Money, RoundsHalfAwayFromZeroToHundredths)
{
    struct Case {
        QVariant value;
        const char* text;
    };
    const Case cases[] = {
        {QStringLiteral("12.345"), "12.35"},  {QStringLiteral("12.344"), "12.34"},
        {QStringLiteral("-12.345"), "-12.35"}, {QStringLiteral("0"), "0.00"},
        {QStringLiteral("7"), "7.00"},         {QStringLiteral("0.1"), "0.10"},
        {QStringLiteral(".5"), "0.50"},        {QStringLiteral("1000000.005"), "1000000.01"},
        {QVariant(0.125), "0.13"},            {QVariant(2.675), "2.68"},
        {QVariant(qlonglong(3)), "3.00"},     {QVariant(), "0.00"},
        {QStringLiteral("1.5E-2"), "0.02"},    {QStringLiteral("12.999"), "13.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromVariant(c.value).toString(), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
}

TEST(Money, RejectsWhatIsNotANumber)
{
    for (const char* text : {"", "abc", "1.2.3", "12a", "-"})
        EXPECT_FALSE(Money::parse(QString::fromUtf8(text))) << text;
}

TEST(Money, SumsExactly)
{
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += *Money::parse(u"0.10");
    EXPECT_EQ(total.toString(), QStringLiteral("100.00"));
    EXPECT_EQ((*Money::parse(u"5") - *Money::parse(u"7.25")).toString(), QStringLiteral("-2.25"));
}

TEST(Money, RefusesWhatExactMoneyCannotHold)
{
    const struct {
        QVariant value;
        const char* expected;   // nullptr: nothing
    } cases[] = {
        {QStringLiteral("abc"), nullptr},
        {QStringLiteral("1,234.50"), nullptr},
        {QStringLiteral("8999999999999999.99"), "8999999999999999.99"},
        {QStringLiteral("-8999999999999999.99"), "-8999999999999999.99"},
        {QStringLiteral("8999999999999999.995"), nullptr},   // rounds up to the limit
        {QStringLiteral("9000000000000000"), nullptr},
        {QStringLiteral("-9e15"), nullptr},
        {QStringLiteral("99999999999999999999999"), nullptr},
        {QStringLiteral("1e300"), nullptr},
        {QVariant(1e300), nullptr},
        {QVariant(9.3e16), nullptr},
        {QVariant(-9.3e16), nullptr},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), nullptr},
        {QVariant(std::numeric_limits<double>::infinity()), nullptr},
        {QVariant(qlonglong(9'000'000'000'000'000)), nullptr},
        {QVariant(std::numeric_limits<qlonglong>::min()), nullptr},
        {QVariant(std::numeric_limits<qulonglong>::max()), nullptr},
        {QVariant(qlonglong(8'999'999'999'999'999)), "8999999999999999.00"},
        {QVariant(), "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const std::optional<Money> money = Money::read(c.value);
        if (c.expected)
            EXPECT_EQ(money.value_or(Money::fromCents(-1)).toString(), QString::fromUtf8(c.expected));
        else
            EXPECT_FALSE(money) << money->toString().toStdString();
    }
}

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
