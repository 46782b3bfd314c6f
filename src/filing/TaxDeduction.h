#pragma once
// The deduction of the amount due: "本月换票(本月前已报税)税额". A receipt declared uninvoiced in
// an earlier month's filing and exchanged this month for an invoice is declared again by the
// invoice, so its earlier declaration is reversed now, once. A receipt never filed was never
// declared and reverses nothing.
#include "db/Money.h"

#include <QString>
#include <vector>

struct DeductedReceipt {
    qint64 id = 0;
    QString batchNo;             // 入库单编号
    QString receiptNo;           // 票据编号
    QString issuedOn;            // 开票日期 "yyyy-mm-dd"
    QString exchangedOn;         // 内换日期
    QString exchangeReceiptNo;   // 内换票据编号
    QString filedMonth;          // 报税年月 of its earlier filing
    int lines = 0;               // taxed lines
    Money tax;                   // their 税额, each rounded to two decimals as the grids show it
    bool operator==(const DeductedReceipt&) const = default;
};

struct TaxDeduction {
    std::vector<DeductedReceipt> receipts;   // each once, in issue-date order
    // A later pass of a month already confirmed: the first pass took the deduction (pending only).
    bool takenEarlier = false;

    Money receiptsTax() const;
    // ReportTaxDeduction: nothing when an earlier pass took it.
    Money amount() const { return takenEarlier ? Money() : receiptsTax(); }
    bool operator==(const TaxDeduction&) const = default;
};

// The three figures of "本月应报税额 = 本月未开票税额 - 本月换票(本月前已报税)税额".
struct AmountDue {
    Money reportTaxTotal;
    Money reportTaxDeduction;
    Money due;
    bool deductionTakenEarlier = false;
    bool operator==(const AmountDue&) const = default;
};

// The band's words for a deduction taken by an earlier pass.
inline const QString kDeductionTakenEarlierNote = QStringLiteral("换票抵减已在本月前次报税中计入");

// "yyyymm" of a real month before `period`: an empty, unreadable or later filing month is not a
// filing before the month.
bool filedBefore(const QString& filedMonth, const QString& period);
