#include "filing/RowValues.h"

#include "db/Schema.h"
#include "filing/CategoryRows.h"

#include <QDateTime>

namespace {

// "yyyy-mm-dd" at the start, as SQLite keeps dates; checked by hand because this runs for
// every date of every listed row.
bool startsWithIsoDate(const QString& text)
{
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return text.size() == 10 || text[10] == QLatin1Char(' ') || text[10] == QLatin1Char('T');
}

} // namespace

QString dateText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    return startsWithIsoDate(text) ? text.left(10) : text;
}

std::optional<Money> optionalMoney(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromVariant(value);
}

qint64 receiptIdValue(const QVariant& value)
{
    if (value.isNull())
        return kNoReceiptId;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok && id != kNoReceiptId ? id : kNoReceiptId;
}

QString moneyCell(const std::optional<Money>& value)
{
    return value ? value->toString() : QString();
}

namespace {

const QString& columnName(ResultColumn column)
{
    using namespace schema;
    static const std::array<QString, std::size_t(ResultColumn::Count)> names = {
        receipt::id, receipt::batchNo, receipt::receiptNo, receipt::issuedOn, receipt::paidOn, receipt::payer,
        billingLine::item, receipt::exchangedOn, receipt::exchangeBatchNo, receipt::exchangeReceiptNo,
        receipt::replacedBatchNo, receipt::replacedReceiptNo, billingLine::amount, billingLine::rate,
        billingLine::tax, billingLine::income, receipt::filedOn,
    };
    return names[std::size_t(column)];
}

} // namespace

QVariant ResultRows::value(ResultColumn column)
{
    int& position = m_positions[std::size_t(column)];
    if (position < 0)
        position = m_rows.columnIndex(columnName(column));
    return m_rows.value(position);
}

Money ResultRows::amount(ResultColumn column)
{
    return optionalAmount(column).value_or(Money{});
}

std::optional<Money> ResultRows::optionalAmount(ResultColumn column)
{
    const QVariant amount = value(column);
    if (amount.isNull())
        return std::nullopt;
    if (const auto money = Money::read(amount))
        return money;
    throw DbError(QStringLiteral("票据 %1/%2 的%3“%4”不是可用的金额（须为数字，绝对值小于 9e15），统计已停止")
                      .arg(text(ResultColumn::BatchNo), text(ResultColumn::ReceiptNo), columnName(column),
                           amount.toString()));
}
