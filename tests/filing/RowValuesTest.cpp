// Values as the two engines deliver them become the same texts.
#include "filing/RowValues.h"
#include "QtPrinters.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(RowValues, DatesFromEitherEngine)
{
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<QDateTime>()), ""},
        {QDate(2024, 3, 5), "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)), "2024-03-05"},
        {"2024-03-05", "2024-03-05"},
        {"2024-03-05 10:11:12", "2024-03-05"},
        {"2024-03-05T10:11:12.000", "2024-03-05"},
        {" 2024-03-05 ", "2024-03-05"},
        {"2024-3-5", "2024-3-5"},
        {"2024-03-05x", "2024-03-05x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateText(c.value), c.text) << c.value.toString().toStdString();
}

TEST(RowValues, AmountsAndTheirCells)
{
    EXPECT_FALSE(optionalMoney(QVariant()).has_value());
    EXPECT_FALSE(optionalMoney(QVariant(QMetaType::fromType<double>())).has_value());   // a typed NULL
    EXPECT_EQ(optionalMoney("12.345")->toString(), "12.35");
    EXPECT_EQ(optionalMoney(0.125)->toString(), "0.13");
    EXPECT_EQ(moneyCell(std::nullopt), "");
    EXPECT_EQ(moneyCell(Money()), "0.00");
}
