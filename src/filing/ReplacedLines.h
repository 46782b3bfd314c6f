#pragma once
// The replaced receipt's taxed line that a replacement row shows (statement L), looked up one
// statement per row or in chunks of keys. Either way each replacement row gets the same line:
// when L finds several, the one that sorts last by (项目, 金额, 税率, 税额), NULL first.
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

// The order that decides which line a replacement row takes (the last): (项目, 金额, 税率, 税额)
// with NULL first, then the remaining fields, so that the choice never depends on the
// database's row order.
bool sortsBefore(const ReplacedLine& a, const ReplacedLine& b);

enum class LookupStrategy {
    PerRow,    // one L per replacement row
    Batched,   // one statement per chunk of at most kLookupChunk distinct keys
};

// The line of each key (nothing when L finds none), in the order of keys. Every statement is
// read to its end before the next one is sent.
std::vector<std::optional<ReplacedLine>> lookupReplacedLines(Database& db, const std::vector<ReplacedKey>& keys,
                                                            LookupStrategy strategy);
