#pragma once
// What a spreadsheet makes of text typed into a cell: a date or a number, or neither.
#include <QDate>
#include <QStringView>
#include <optional>

namespace enteredText {

// "yyyy-mm-dd" naming a real day the spreadsheet can hold (its dates start in 1900).
std::optional<QDate> isoDate(QStringView text);

// A plain decimal number, as a spreadsheet recognises one typed into a cell: sign, digits,
// point, exponent, blanks around it.
std::optional<double> enteredNumber(QStringView text);

} // namespace enteredText
