#pragma once
// Small category lists for the export tests: a main row, a replacement row whose replaced
// receipt has no taxed line, and the totals row.
#include "filing/CategoryRows.h"

#include <QString>

inline ListRow sampleRow(const QString& batchNo, const QString& receiptNo, qint64 amountCents, qint64 taxCents,
                         qint64 receiptId)
{
    ListRow row;
    row.batchNo = batchNo;
    row.receiptNo = receiptNo;
    row.issuedOn = QStringLiteral("2020-04-01");
    row.paidOn = QStringLiteral("2020-04-02");
    row.payer = QStringLiteral("张三\r\n物业\r\n公司");
    row.item = QStringLiteral("物业费");
    row.amount = Money::fromCents(amountCents);
    row.rate = Money::fromCents(6);
    row.tax = Money::fromCents(taxCents);
    row.income = Money::fromCents(amountCents - taxCents);
    row.receiptId = receiptId;
    return row;
}

// dataRows data rows (the first two as described above, the rest plain), then the totals row.
inline CategoryRows sampleRows(TicketCategory category, int dataRows = 2)
{
    CategoryRows list;
    list.category = category;
    for (int i = 0; i < dataRows; ++i) {
        ListRow row = sampleRow(QStringLiteral("%1").arg(123 + i, 5, 10, QLatin1Char('0')),
                                QStringLiteral("%1").arg(456 + i, 7, 10, QLatin1Char('0')), 10600 + i, 600, 11 + i);
        if (isExchangeCategory(category)) {
            row.exchangedOn = QStringLiteral("2020-04-15");
            row.exchangeBatchNo = QStringLiteral("00900");
            row.exchangeReceiptNo = QStringLiteral("0000789");
        }
        if (i == 1) {   // the replaced receipt has no taxed line
            row.issuedOn.clear();
            row.paidOn.clear();
            row.payer.clear();
            row.item.clear();
            row.amount = row.rate = row.tax = row.income = Money();
        }
        list.rows.push_back(row);
    }
    closeWithTotals(list.rows);
    return list;
}
