#pragma once
// The trail of an exchange: a receipt and every receipt linked to it by 内换 (exchanged for) and
// 被换票 (replaces), in either direction, across months and departments, in the order the
// exchanges went. A link to a receipt that is not in 票据 shows as missing; a trail that comes
// back to a receipt already on it ends there with a note.
#include "db/Error.h"
#include "filing/TrailReceipts.h"

// How an entry follows the entry it hangs on.
enum class TrailLink {
    Start,         // the first of its trail
    Exchange,      // the earlier receipt's 内换 names this one, which does not name it back
    Replacement,   // this receipt's 被换票 names the earlier one, which does not name it
    Both,          // both: the usual exchange
};

struct TrailEntry {
    enum class Kind {
        Receipt,         // receipts[receipt]
        Missing,         // a named receipt that is not in 票据
        Loop,            // back to an entry already on this trail: the trail ends here
        AlreadyListed,   // a receipt reached a second way (it is listed above)
    };
    Kind kind = Kind::Receipt;
    int after = -1;            // the entry it hangs on; -1 for a start
    TrailLink link = TrailLink::Start;
    int receipt = -1;          // Receipt: index into receipts
    int refersTo = -1;         // Loop, AlreadyListed: the entry listed before
    ReplacedKey missing;       // Missing: the keys named
    bool missingExchange = false;   // Missing: named by 内换 (else by 被换票)
};

struct ExchangeTrail {
    qint64 startId = 0;
    std::vector<TrailReceipt> receipts;
    std::vector<TrailEntry> entries;
    bool cutShort = false;   // more receipts are linked than a trail shows

    const TrailReceipt* start() const;
};

inline constexpr int kTrailLimit = 200;

// No receipt with the ID.
class TrailNotFound : public Error {
public:
    explicit TrailNotFound(qint64 id);
};

// The receipt whose trail a list row opens: nothing past the data rows or without a numeric ID.
std::optional<qint64> trailReceiptOf(const CategoryRows& rows, int index);

// Throws TrailNotFound and DbError.
ExchangeTrail loadExchangeTrail(Database& db, qint64 receiptId);

// What an entry says besides its receipt: the link, a missing receipt, a loop.
QString trailEntryNote(const ExchangeTrail& trail, const TrailEntry& entry);
// Where the receipt is listed, or why nowhere: "202410 报税统计 未开票；…".
QString trailListingText(const TrailReceipt& receipt);
