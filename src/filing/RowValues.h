#pragma once
// How the classification reads a result's values: dates from SQLite come as ISO text, from
// SQL Server as dates; both become "yyyy-mm-dd". Amounts are exact (Money).
#include "db/Money.h"

#include <QString>
#include <QVariant>
#include <optional>

// "yyyy-mm-dd", empty for NULL; a text that is not a date stays as it is.
QString dateText(const QVariant& value);
// Nothing for NULL, else the value rounded to hundredths.
std::optional<Money> optionalMoney(const QVariant& value);
// "0.00", empty for nothing.
QString moneyCell(const std::optional<Money>& value);
