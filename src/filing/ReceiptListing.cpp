/*
 * Pure functions that turn facts about one receipt into the listings where its lines would appear.
 * modeAt decides whether a month lists the receipt at all, and the listing functions apply it at
 * the issue month and the exchange month. None of them touches the database.
 */
#include "filing/ReceiptListing.h"

#include "filing/TaxDeduction.h"

namespace {

// Pending statements want the receipt unfiled; filed ones want it filed for their month.
std::optional<QueryMode> modeAt(bool filed, bool filedForThatMonth)
{
    // Unfiled shows in every month's Pending list; filed only in that month's Filed list; filed
    // for another month, nowhere.
    if (!filed)
        return QueryMode::Pending;
    if (filedForThatMonth)
        return QueryMode::Filed;
    return std::nullopt;
}

} // namespace

std::vector<Listing> mainListings(const ReceiptFacts& f)
{
    std::vector<Listing> listings;
    // With no readable issue month nothing is listed, not even a later 补开票.
    if (f.issueMonth.isEmpty())
        return listings;
    // Receipts naming a replaced receipt are listed as replacement rows, not here.
    if (const auto mode = modeAt(f.filed, f.filedForIssueMonth); mode && !f.namesReplaced) {
        // An exchange date the database can't read is neither in the month nor outside it.
        const bool exchangedElsewhere = f.exchanged && !f.exchangeMonth.isEmpty() && f.exchangeMonth != f.issueMonth;
        // For example, issued 202410 and exchanged 202411 gives 未开票 at 202410, plus 补开票 at 202411
        // when it has an exchange number. Exchanged in the same month without a number gives
        // nothing at the issue month.
        if (!f.exchanged || exchangedElsewhere)
            listings.push_back({*mode, TicketCategory::Uninvoiced, f.issueMonth});
        else if (f.exchangeMonth == f.issueMonth && f.hasExchangeNo)
            listings.push_back({*mode, TicketCategory::Invoiced, f.issueMonth});
    }
    // Fixed-width yyyymm texts compare in month order.
    const bool exchangedLater = !f.exchangeMonth.isEmpty() && f.issueMonth < f.exchangeMonth;
    if (const auto mode = modeAt(f.filed, f.filedForExchangeMonth); mode && exchangedLater && f.hasExchangeNo)
        listings.push_back({*mode, TicketCategory::Supplementary, f.exchangeMonth});
    return listings;
}

QString deductionMonth(const ReceiptFacts& f)
{
    const bool exchangedLater = !f.issueMonth.isEmpty() && !f.exchangeMonth.isEmpty() && f.issueMonth < f.exchangeMonth;
    if (exchangedLater && f.hasExchangeNo && f.filed && !f.filedMonthBeforeExchange.isEmpty()
        && filedBefore(f.filedMonthBeforeExchange, f.exchangeMonth))
        return f.exchangeMonth;
    return {};
}

std::vector<Listing> replacementListings(const ReplacementFacts& f)
{
    std::vector<Listing> listings;
    // A receipt with its own exchange date is no replacement row.
    if (!f.namesReplacedBatch || f.exchanged || f.issueMonth.isEmpty())
        return listings;
    const auto mode = modeAt(f.filed, f.filedForIssueMonth);
    if (!mode)
        return listings;
    if (f.replacedSameMonth)
        listings.push_back({*mode, TicketCategory::Invoiced, f.issueMonth});
    // Both may apply, giving two listings of the same month.
    if (f.replacedEarlier)
        listings.push_back({*mode, TicketCategory::Supplementary, f.issueMonth});
    return listings;
}

QString listingText(const Listing& listing)
{
    // Pending reads as 报税统计 and Filed as 报税查询.
    return QStringLiteral("%1 %2 %3")
        .arg(listing.period, listing.mode == QueryMode::Pending ? QStringLiteral("报税统计") : QStringLiteral("报税查询"),
             categoryTerm(listing.category));
}
