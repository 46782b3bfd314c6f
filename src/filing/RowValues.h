#pragma once
// How the classification reads a result's values: columns by name (each name looked up once
// per statement), dates as "yyyy-mm-dd" whether they come as ISO text (SQLite) or as dates
// (SQL Server), amounts exact (Money). The rows are read straight from the engine (DirectRows).
#include "db/Database.h"
#include "db/Money.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// "yyyy-mm-dd", empty for NULL; a text that is not a date stays as it is.
QString dateText(const QVariant& value);
// Nothing for NULL, else the value rounded to hundredths (0 for what is not an amount).
std::optional<Money> optionalMoney(const QVariant& value);
// A receipt ID: the whole number the database holds, kNoReceiptId for NULL or anything else.
qint64 receiptIdValue(const QVariant& value);
// The same from DirectRows::integer(): nothing for NULL or what is no whole number.
qint64 receiptIdValue(std::optional<qint64> id);
// "0.00", empty for nothing.
QString moneyCell(const std::optional<Money>& value);

// The result columns the classification reads.
enum class ResultColumn {
    Id, BatchNo, ReceiptNo, IssuedOn, PaidOn, Payer, Item,
    ExchangedOn, ExchangeBatchNo, ExchangeReceiptNo, ReplacedBatchNo, ReplacedReceiptNo,
    Amount, Rate, Tax, Income, FiledOn,
    Count
};

// The rows of one statement, read by column name.
class ResultRows {
public:
    explicit ResultRows(DirectRows&& rows) : m_rows(std::move(rows)) { m_positions.fill(-1); }

    bool next() { return m_rows.next(); }
    QString text(ResultColumn column) { return m_rows.text(position(column)); }   // empty for NULL
    std::optional<QString> optionalText(ResultColumn column);                     // nothing for NULL
    QString date(ResultColumn column) { return m_rows.date(position(column)); }
    // 0 for NULL; a value that is not an amount, or out of range for exact money, throws DbError
    // naming the receipt.
    Money amount(ResultColumn column);
    std::optional<Money> optionalAmount(ResultColumn column);
    // As receiptIdValue().
    qint64 receiptId();

private:
    int position(ResultColumn column);

    DirectRows m_rows;
    std::array<int, std::size_t(ResultColumn::Count)> m_positions;
};
