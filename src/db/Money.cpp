#include "db/Money.h"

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

std::optional<Money> Money::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
        if (whole >= Money::kLimitUnits)
            return std::nullopt;
        whole = whole * 10 + text[i].digitValue();
    }
    int fraction[3] = {0, 0, 0};
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        int place = 0;
        for (; i < text.size() && text[i].isDigit(); ++i, ++place, ++digits) {
            if (place < 2)
                fraction[place] = text[i].digitValue();
            else if (place == 2)
                roundUp = text[i].digitValue() >= 5;
        }
    }
    // Scientific notation ("1.5E-2") comes from some drivers for small values.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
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

std::optional<Money> Money::read(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return Money{};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Doubles come from engines without a decimal type: go through the shortest text
        // so that 0.125 stays 0.125 and rounds like its decimal spelling.
        const QString text = QString::number(value.toDouble(), 'g', 15);
        return parse(text);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: {
        const qint64 units = value.toLongLong();
        if (units <= -kLimitUnits || units >= kLimitUnits)
            return std::nullopt;
        return fromCents(units * 100);
    }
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

QString Money::toString() const
{
    // Hand-formatted: this runs for several cells of every row of a 25,000-row page.
    char buffer[32];
    char* end = buffer + sizeof buffer;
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
    return QString::fromLatin1(p, end - p);
}
