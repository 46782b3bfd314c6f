#pragma once
// The taxed lines of the receipts that replacement receipts replaced: every line of each, in a
// fixed order, looked up by one statement per replacement statement or one per replaced receipt.
#include "db/Database.h"
#include "filing/Statements.h"

#include <optional>
#include <vector>

struct ReplacedLine {
    QString issuedOn;             // 开票日期 "yyyy-mm-dd" or empty
    QString paidOn;               // 收款日期
    QString payer;                // 付款人, empty for NULL
    std::optional<QString> item;  // 项目
    std::optional<Money> amount;  // 金额
    std::optional<Money> rate;    // 税率
    std::optional<Money> tax;     // 税额
    std::optional<Money> income;  // 收入
};

// The order of a replaced receipt's lines: (项目, 金额, 税率, 税额) with NULL first, then the
// remaining fields, so that it never depends on the database's row order.
bool sortsBefore(const ReplacedLine& a, const ReplacedLine& b);

enum class LookupStrategy {
    PerRow,     // statement L once per replaced receipt
    SetBased,   // one statement for all receipts a replacement statement names
};

// The lines of each key, in the order of keys, each list sorted by sortsBefore (empty when the
// receipt has no taxed line). The keys are those the replacement statement selected for the
// criteria. Every statement is read to its end before the next one is sent.
std::vector<std::vector<ReplacedLine>> lookupReplacedLines(Database& db, StatementName replacementName,
                                                           const Criteria& criteria,
                                                           const std::vector<ReplacedKey>& keys,
                                                           LookupStrategy strategy);
