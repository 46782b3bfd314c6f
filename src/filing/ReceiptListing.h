#pragma once
// Which category of which month lists a receipt's taxed lines, decided from what the
// classification statements test, so that the trend (over grouped rows) and the exchange trail
// (over one receipt) follow the statements' rules without running them month by month. The type
// filter, the device filter and the taxed lines are tested by whoever supplies the facts.
#include "filing/CategoryRows.h"

#include <QString>
#include <vector>

// A receipt as the main statements (U, IM, SM and their filed counterparts) and the amount
// due's deduction (D) test it. Months are "yyyymm" as the database computes them from the
// dates; empty when there is no date or the database can't read it as one.
struct ReceiptFacts {
    QString issueMonth;                  // 开票日期
    QString exchangeMonth;               // 内换日期
    bool exchanged = false;              // 内换日期 not null
    bool hasExchangeNo = false;          // 内换票据编号 not null
    bool namesReplaced = false;          // 被换票票据编号 not null
    bool filed = false;                  // 报税日期 not null
    bool filedForIssueMonth = false;     // 报税年月 = issueMonth, as the database compares
    bool filedForExchangeMonth = false;  // 报税年月 = exchangeMonth
    // 报税年月 when the database finds it before exchangeMonth, else empty; the deduction also
    // wants it to be a real month (filedBefore).
    QString filedMonthBeforeExchange;
};

// A replacement receipt as the replacement statements (IR, SR, FIR, FSR) test it; they list the
// lines of the receipt it replaced.
struct ReplacementFacts {
    bool namesReplacedBatch = false;  // 被换票入库单编号 not null
    bool exchanged = false;           // 内换日期 not null: then it is no replacement row
    QString issueMonth;
    bool filed = false;
    bool filedForIssueMonth = false;
    // A taxed receipt of its department with the replaced keys was issued in issueMonth, or before.
    bool replacedSameMonth = false;
    bool replacedEarlier = false;
};

struct Listing {
    QueryMode mode = QueryMode::Pending;   // 报税统计 (not filed) or 报税查询 (filed for the month)
    TicketCategory category = TicketCategory::Uninvoiced;
    QString period;
    bool operator==(const Listing&) const = default;
};

// The main rows' listings: at its issue month (未开票 or 已开票) and, exchanged in a later
// month, at that month (补开票); at most two, in month order.
std::vector<Listing> mainListings(const ReceiptFacts& facts);
// The month whose amount due deducts the receipt's tax (exchanged then after a filing for an
// earlier month); empty when none.
QString deductionMonth(const ReceiptFacts& facts);
// A replacement row's listing: 已开票 or 补开票 of its own month (both when the replaced keys
// were issued in that month and before it).
std::vector<Listing> replacementListings(const ReplacementFacts& facts);

// "202410 报税统计 未开票", for people.
QString listingText(const Listing& listing);
