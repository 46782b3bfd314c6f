#pragma once
// An exact amount (or rate) in hundredths, as the filing shows and sums it.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <stdexcept>

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { Money m; m.m_cents = cents; return m; }

    // Exact money stays below this many units either way; beyond it a double loses the cents.
    static constexpr std::int64_t kLimitUnits = 9'000'000'000'000'000;

    // Decimal text such as "12.345" or "-3" rounded half away from zero to two decimals;
    // nothing for a text that is not a number or is out of range.
    static std::optional<Money> parse(QStringView text);
    // The same for text of single-byte characters (a driver's decimal text).
    static std::optional<Money> parse(QLatin1StringView text);
    // Whole units; nothing beyond the range of exact money.
    static std::optional<Money> fromUnits(std::int64_t units);
    // A floating number from an engine without a decimal type, through its shortest decimal
    // spelling (15 digits), so that 0.125 stays 0.125 and rounds like its decimal text.
    static std::optional<Money> fromReal(double value);
    // A database value (read with high precision, so usually decimal text); NULL gives 0,
    // nothing for a value that is not a number or is out of range.
    static std::optional<Money> read(const QVariant& value);
    // As read(), with 0 for what it can't read.
    static Money fromVariant(const QVariant& value) { return read(value).value_or(Money{}); }

    constexpr std::int64_t cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    double toDouble() const { return double(m_cents) / 100.0; }
    QString toString() const;   // "0.00": two decimals, a point, no separators
    void appendTo(QByteArray& out) const;   // the same text, appended as bytes
    // "1,234,567.89": thousands separated, for the figures a person reads beside the grids.
    QString toGroupedString() const;

    // Sums beyond 64 bits throw std::overflow_error rather than wrap.
    constexpr Money operator+(Money other) const { return fromCents(sum(m_cents, other.m_cents)); }
    constexpr Money operator-(Money other) const
    {
        if (other.m_cents == INT64_MIN)
            throw std::overflow_error(kOverflow);
        return fromCents(sum(m_cents, -other.m_cents));
    }
    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    constexpr auto operator<=>(const Money&) const = default;

    // What a sum out of range says.
    static constexpr const char* kOverflow = "金额合计超出范围";

private:
    static constexpr std::int64_t sum(std::int64_t a, std::int64_t b)
    {
        if ((b > 0 && a > INT64_MAX - b) || (b < 0 && a < INT64_MIN - b))
            throw std::overflow_error(kOverflow);
        return a + b;
    }

    // Writes the text of toString backwards from end (32 bytes are enough); its first character.
    char* spell(char* end) const;

    std::int64_t m_cents = 0;
};
