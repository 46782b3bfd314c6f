#pragma once
// An exact amount (or rate) in hundredths, as the filing shows and sums it.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { Money m; m.m_cents = cents; return m; }

    // Decimal text such as "12.345" or "-3" rounded half away from zero to two decimals.
    static std::optional<Money> parse(QStringView text);
    // A database value (read with high precision, so usually decimal text); NULL gives 0.
    static Money fromVariant(const QVariant& value);

    constexpr std::int64_t cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    double toDouble() const { return double(m_cents) / 100.0; }
    QString toString() const;   // "0.00": two decimals, a point, no separators

    constexpr Money operator+(Money other) const { return fromCents(m_cents + other.m_cents); }
    constexpr Money operator-(Money other) const { return fromCents(m_cents - other.m_cents); }
    constexpr Money& operator+=(Money other) { m_cents += other.m_cents; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t m_cents = 0;
};
