/*
 * Decides whether text typed into a cell reads as an ISO date or as a plain decimal number. Each
 * test scans the characters strictly before handing the text to Qt's conversion, and returns
 * nullopt when the text is neither.
 */
#include "export/EnteredText.h"

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

namespace enteredText {

std::optional<QDate> isoDate(QStringView text)
{
    // The shape is checked character by character first, so "2020-4-05" and "2020-04-0a" are
    // refused before toInt could read them loosely.
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isDigit(text[i]))
            return std::nullopt;
    // QDate refuses days that do not exist; for example, 2021-02-29 gives an invalid date.
    const QDate date(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid() || date.year() < 1900)
        return std::nullopt;
    return date;
}

std::optional<double> enteredNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && isDigit(text[i]))
            ++i;
        return i - start;
    };
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    // mantissa counts the digits on both sides of the point, so "5.", ".5" and "5" pass, while "."
    // or "-" alone do not.
    qsizetype mantissa = digits();
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace enteredText
