// Values as the two engines deliver them become the same texts.
#include "filing/RowValues.h"
#include "support/CaseName.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// One row of the table: the value as an engine hands it over, the text dateText must return, and
// the name CaseNamed turns into the test's name.
struct DateCase {
    const char* name;
    QVariant value;
    QString text;
};

// Both null forms give empty text, and a date-time keeps only its date (23:59:59 stays on the
// 5th). The last two rows show that unpadded text, or text with a letter after the date, comes
// back as it stands.
const DateCase kDateCases[] = {
    {"null", QVariant(), ""},
    {"typed_null", QVariant(QMetaType::fromType<QDateTime>()), ""},
    {"date", QDate(2024, 3, 5), "2024-03-05"},
    {"date_time", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)), "2024-03-05"},
    {"date_text", "2024-03-05", "2024-03-05"},
    {"date_time_text", "2024-03-05 10:11:12", "2024-03-05"},
    {"iso_date_time_text", "2024-03-05T10:11:12.000", "2024-03-05"},
    {"blanks_around", " 2024-03-05 ", "2024-03-05"},
    {"single_digits", "2024-3-5", "2024-3-5"},
    {"trailing_letter", "2024-03-05x", "2024-03-05x"},
};

class RowDates : public ::testing::TestWithParam<DateCase> {};

} // namespace

TEST_P(RowDates, FromEitherEngine)
{
    const DateCase& c = GetParam();
    // The streamed value names the input of a failing case.
    EXPECT_EQ(dateText(c.value), c.text) << c.value.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RowDates, ::testing::ValuesIn(kDateCases), CaseNamed());

TEST(RowValues, AmountsAndTheirCells)
{
    EXPECT_FALSE(optionalMoney(QVariant()).has_value());
    EXPECT_FALSE(optionalMoney(QVariant(QMetaType::fromType<double>())).has_value());   // a typed NULL
    // Halves round away from zero: 12.345 gives 12.35 and 0.125 gives 0.13.
    EXPECT_EQ(optionalMoney("12.345")->toString(), "12.35");
    EXPECT_EQ(optionalMoney(0.125)->toString(), "0.13");
    // No amount gives a blank cell while a zero Money gives 0.00, so blank and zero stay apart.
    EXPECT_EQ(moneyCell(std::nullopt), "");
    EXPECT_EQ(moneyCell(Money()), "0.00");
}
