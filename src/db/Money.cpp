#include "db/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr std::int64_t kLimitCents = Money::kLimitUnits * 100;

std::optional<Money> inRange(std::int64_t cents)
{
    if (cents <= -kLimitCents || cents >= kLimitCents)
        return std::nullopt;
    return Money::fromCents(cents);
}

std::optional<Money> fromDouble(double value)
{
    const double cents = std::round(value * 100.0);
    if (!std::isfinite(cents) || std::fabs(cents) >= double(kLimitCents))
        return std::nullopt;
    return Money::fromCents(std::int64_t(cents));
}

} // namespace

namespace {

// Decimal text, rounded half away from zero to hundredths; QStringView or QLatin1StringView.
template <typename Text>
std::optional<Money> parseDecimal(Text text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const auto at = [&text](qsizetype i) { return QChar(text[i]); };
    bool negative = false;
    qsizetype i = 0;
    if (at(0) == u'-' || at(0) == u'+') {
        negative = at(0) == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && at(i).isDigit(); ++i, ++digits) {
        if (whole >= Money::kLimitUnits)
            return std::nullopt;
        whole = whole * 10 + at(i).digitValue();
    }
    int fraction[3] = {0, 0, 0};
    bool roundUp = false;
    if (i < text.size() && at(i) == u'.') {
        ++i;
        int place = 0;
        for (; i < text.size() && at(i).isDigit(); ++i, ++place, ++digits) {
            if (place < 2)
                fraction[place] = at(i).digitValue();
            else if (place == 2)
                roundUp = at(i).digitValue() >= 5;
        }
    }
    // Scientific notation ("1.5E-2") comes from some drivers for small values.
    if (i < text.size() && (at(i) == u'e' || at(i) == u'E')) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return fromDouble(value);
    }
    if (digits == 0 || i != text.size())
        return std::nullopt;
    const std::int64_t cents = whole * 100 + fraction[0] * 10 + fraction[1] + (roundUp ? 1 : 0);
    return inRange(negative ? -cents : cents);
}

} // namespace

std::optional<Money> Money::parse(QStringView text)
{
    return parseDecimal(text);
}

std::optional<Money> Money::parse(QLatin1StringView text)
{
    return parseDecimal(text);
}

std::optional<Money> Money::fromReal(double value)
{
    // The nearest double to a number of cents: its 15-digit spelling is that number, as the
    // double is within 2^-53 of it, far below half a unit of the 15th digit. The common case, and
    // no text needed.
    if (std::fabs(value) < 1e13) {
        const double cents = std::nearbyint(value * 100.0);
        if (cents / 100.0 == value)
            return fromCents(std::int64_t(cents));
    }
    // Else as QString::number(value, 'g', 15), without a QString: this runs for every amount
    // SQLite keeps as a real number.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    if (written.ec != std::errc())
        return std::nullopt;
    return parse(QLatin1StringView(text, written.ptr - text));
}

std::optional<Money> Money::fromUnits(std::int64_t units)
{
    if (units <= -kLimitUnits || units >= kLimitUnits)
        return std::nullopt;
    return fromCents(units * 100);
}

std::optional<Money> Money::read(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return Money{};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromReal(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return fromUnits(value.toLongLong());
    case QMetaType::ULongLong: {
        const quint64 units = value.toULongLong();
        if (units >= quint64(kLimitUnits))
            return std::nullopt;
        return fromCents(std::int64_t(units) * 100);
    }
    default:
        return parse(value.toString());
    }
}

QString Money::toGroupedString() const
{
    QString text = toString();
    const qsizetype digitsStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = text.indexOf(QLatin1Char('.')) - 3; at > digitsStart; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

char* Money::spell(char* end) const
{
    // Hand-formatted: this runs for several cells of every row of a 25,000-row page.
    char* p = end;
    std::uint64_t magnitude = m_cents < 0 ? std::uint64_t(-(m_cents + 1)) + 1 : std::uint64_t(m_cents);
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
    *--p = '.';
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (m_cents < 0)
        *--p = '-';
    return p;
}

QString Money::toString() const
{
    char buffer[32];
    char* end = buffer + sizeof buffer;
    const char* start = spell(end);
    return QString::fromLatin1(start, end - start);
}

void Money::appendTo(QByteArray& out) const
{
    char buffer[32];
    char* end = buffer + sizeof buffer;
    const char* start = spell(end);
    // Made room and copied: QByteArray::append takes the general insert path, slow for a few bytes.
    const qsizetype at = out.size();
    out.resize(at + (end - start));
    std::copy(start, static_cast<const char*>(end), out.data() + at);
}
