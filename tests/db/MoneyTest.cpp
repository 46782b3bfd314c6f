#include "db/Money.h"

#include <gtest/gtest.h>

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
