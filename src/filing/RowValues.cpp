/*
 * Turns database values into what the classification uses: dates as text, amounts as optional
 * Money, receipt IDs as whole numbers with kNoReceiptId standing for none. ResultRows finds each
 * column's position by name on first use and caches it for the statement. It refuses an amount it
 * cannot read by throwing a DbError that names the receipt.
 */
#include "filing/RowValues.h"

#include "db/Schema.h"
#include "filing/CategoryRows.h"

#include <QDateTime>

QString dateText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Date and date-time values are formatted directly; any other type, such as text, goes through
    // isoDateText.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        break;
    }
    return isoDateText(value.toString());
}

std::optional<Money> optionalMoney(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromVariant(value);
}

qint64 receiptIdValue(const QVariant& value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    // NULL and a failed conversion both reach the optional overload as nothing, so one rule
    // decides the fallback.
    return receiptIdValue(!value.isNull() && ok ? std::optional<qint64>(id) : std::nullopt);
}

qint64 receiptIdValue(std::optional<qint64> id)
{
    return id && *id != kNoReceiptId ? *id : kNoReceiptId;
}

QString moneyCell(const std::optional<Money>& value)
{
    return value ? value->toString() : QString();
}

namespace {

const QString& columnName(ResultColumn column)
{
    using namespace schema;
    // Indexed by the ResultColumn value, so these names follow the enumerators' order one for one.
    static const std::array<QString, std::size_t(ResultColumn::Count)> names = {
        receipt::id, receipt::batchNo, receipt::receiptNo, receipt::issuedOn, receipt::paidOn, receipt::payer,
        billingLine::item, receipt::exchangedOn, receipt::exchangeBatchNo, receipt::exchangeReceiptNo,
        receipt::replacedBatchNo, receipt::replacedReceiptNo, billingLine::amount, billingLine::rate,
        billingLine::tax, billingLine::income, receipt::filedOn,
    };
    return names[std::size_t(column)];
}

} // namespace

int ResultRows::position(ResultColumn column)
{
    int& position = m_positions[std::size_t(column)];
    // -1, set by the constructor, marks a column not yet looked up.
    if (position < 0)
        position = m_rows.column(columnName(column));
    return position;
}

std::optional<QString> ResultRows::optionalText(ResultColumn column)
{
    const int at = position(column);
    if (m_rows.isNull(at))
        return std::nullopt;
    return m_rows.text(at);
}

qint64 ResultRows::receiptId()
{
    return receiptIdValue(m_rows.integer(position(ResultColumn::Id)));
}

Money ResultRows::amount(ResultColumn column)
{
    return optionalAmount(column).value_or(Money{});
}

std::optional<Money> ResultRows::optionalAmount(ResultColumn column)
{
    const int at = position(column);
    if (m_rows.isNull(at))
        return std::nullopt;
    // NULL returned nothing above, so only a non-NULL value that money() can't read reaches the
    // throw.
    if (const auto money = m_rows.money(at))
        return money;
    throw DbError(QStringLiteral("票据 %1/%2 的%3“%4”不是可用的金额（须为数字，绝对值小于 9e15），统计已停止")
                      .arg(text(ResultColumn::BatchNo), text(ResultColumn::ReceiptNo), columnName(column),
                           m_rows.text(at)));
}
