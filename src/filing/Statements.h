#pragma once
// The classification statements, built from their fixed pieces with SqlText: values bound,
// and for SQL Server a display text that is the statement exactly as DBAs know it.
#include "db/SqlText.h"
#include "filing/Criteria.h"

#include <vector>

enum class StatementName {
    U, IM, IR, SM, SR,          // Pending: uninvoiced; invoiced main, replacements; supplementary main, replacements
    FU, FIM, FIR, FSM, FSR,     // Filed counterparts
    L,                          // the replaced receipt's taxed line
    D,                          // the amount due's deduction (both modes)
};

QString statementLabel(StatementName name);   // "U", "IM", …
// The statements a run sends, in order (look-ups not included).
std::vector<StatementName> runOrder(QueryMode mode);
// The main and the replacement statement of a category (Uninvoiced has no replacement one).
StatementName mainStatement(TicketCategory category, QueryMode mode);
std::optional<StatementName> replacementStatement(TicketCategory category, QueryMode mode);

// One of the ten category statements, or the deduction. The type filter, and for department 210002 the device
// filter, must not be empty: an empty IN list is refused (std::invalid_argument).
SqlText buildStatement(StatementName name, const Criteria& criteria);

// A replaced receipt's identity.
struct ReplacedKey {
    QString batchNo;     // 被换票入库单编号
    QString receiptNo;   // 被换票票据编号
    bool operator==(const ReplacedKey&) const = default;
};
size_t qHash(const ReplacedKey& key, size_t seed = 0);

// L for one replaced receipt.
SqlText lookupStatement(const ReplacedKey& key);
// Every taxed line of the receipts that a replacement statement (IR, SR, FIR or FSR) names as
// replaced, in one statement: the columns of L, led by the replaced keys exactly as the
// replacement statement selects them (被换票入库单编号, 被换票票据编号).
SqlText replacedLinesStatement(StatementName replacementName, const Criteria& criteria);
