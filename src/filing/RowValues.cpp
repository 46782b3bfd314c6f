#include "filing/RowValues.h"

#include <QDateTime>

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
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : text;
}

std::optional<Money> optionalMoney(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromVariant(value);
}

QString moneyCell(const std::optional<Money>& value)
{
    return value ? value->toString() : QString();
}
