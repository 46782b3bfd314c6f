/*
 * Collects the taxed lines of each replaced receipt the caller's keys name. They are read either
 * by one look-up statement per distinct key or by one set-based statement that joins the lines to
 * the keys the replacement statement selects; both fill a hash from key to lines. Every list is
 * then stably sorted by sortsBefore and also filed under a trimmed, case-folded key, so a key
 * spelled otherwise than in the database still finds its lines. The result holds one list per
 * caller key, in the caller's order.
 */
#include "filing/ReplacedLines.h"

#include "filing/RowValues.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace {

ReplacedLine readLine(ResultRows& rows)
{
    ReplacedLine line;
    line.issuedOn = rows.date(ResultColumn::IssuedOn);
    line.paidOn = rows.date(ResultColumn::PaidOn);
    line.payer = rows.text(ResultColumn::Payer);
    line.item = rows.optionalText(ResultColumn::Item);
    line.amount = rows.optionalAmount(ResultColumn::Amount);
    line.rate = rows.optionalAmount(ResultColumn::Rate);
    line.tax = rows.optionalAmount(ResultColumn::Tax);
    line.income = rows.optionalAmount(ResultColumn::Income);
    return line;
}

// SQL Server compares keys ignoring trailing blanks (and, in the usual collations, letter case),
// so a key may come back in a spelling other than the one a replacement receipt holds.
ReplacedKey looseKey(const ReplacedKey& key)
{
    // Only trailing spaces are cut before the case is folded: "ab01  " and "AB01" both become
    // "ab01", while a leading space stays.
    auto loose = [](const QString& text) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        return text.left(end).toCaseFolded();
    };
    return {loose(key.batchNo), loose(key.receiptNo)};
}

using LinesByKey = QHash<ReplacedKey, std::vector<ReplacedLine>>;

LinesByKey readSetBased(Database& db, StatementName replacementName, const Criteria& criteria)
{
    // A receipt without a taxed line gets no entry here, since the statement keeps only
    // nonzero-rate lines; linesOf then answers it with an empty list.
    LinesByKey found;
    ResultRows rows(db.selectDirect(replacedLinesStatement(replacementName, criteria)));
    while (rows.next()) {
        const ReplacedKey key{rows.text(ResultColumn::ReplacedBatchNo), rows.text(ResultColumn::ReplacedReceiptNo)};
        found[key].push_back(readLine(rows));
    }
    return found;
}

LinesByKey readPerKey(Database& db, const std::vector<ReplacedKey>& keys)
{
    LinesByKey found;
    for (const ReplacedKey& key : keys) {
        // A key repeated in keys is queried once, and the entry made by found[key] stays even when
        // the statement returns no row.
        if (found.contains(key))
            continue;
        std::vector<ReplacedLine>& lines = found[key];
        ResultRows rows(db.selectDirect(lookupStatement(key)));
        while (rows.next())
            lines.push_back(readLine(rows));
    }
    return found;
}

// The lines of a key: under its own spelling, else under a spelling the database took as equal.
std::vector<ReplacedLine> linesOf(const ReplacedKey& key, const LinesByKey& found, const LinesByKey& byLooseKey)
{
    const auto exact = found.constFind(key);
    if (exact != found.constEnd())
        return *exact;
    return byLooseKey.value(looseKey(key));
}

} // namespace

bool sortsBefore(const ReplacedLine& a, const ReplacedLine& b)
{
    return std::tie(a.item, a.amount, a.rate, a.tax, a.income, a.issuedOn, a.paidOn, a.payer)
         < std::tie(b.item, b.amount, b.rate, b.tax, b.income, b.issuedOn, b.paidOn, b.payer);
}

std::vector<std::vector<ReplacedLine>> lookupReplacedLines(Database& db, StatementName replacementName,
                                                           const Criteria& criteria,
                                                           const std::vector<ReplacedKey>& keys,
                                                           LookupStrategy strategy)
{
    std::vector<std::vector<ReplacedLine>> result;
    // With no keys no statement is sent, whichever strategy is asked for.
    if (keys.empty())
        return result;
    LinesByKey found = strategy == LookupStrategy::PerRow ? readPerKey(db, keys)
                                                           : readSetBased(db, replacementName, criteria);
    LinesByKey byLooseKey;
    // When two database spellings fold to the same loose key, the first list met in the hash's
    // iteration order keeps it, except that an empty list is replaced by the next non-empty one,
    // so an empty per-key entry never hides lines.
    for (auto it = found.begin(); it != found.end(); ++it) {
        // Sorted before the copy into byLooseKey, so both hashes hold the same order.
        std::stable_sort(it->begin(), it->end(), sortsBefore);
        std::vector<ReplacedLine>& lines = byLooseKey[looseKey(it.key())];
        if (lines.empty())
            lines = it.value();
    }
    result.reserve(keys.size());
    for (const ReplacedKey& key : keys)
        result.push_back(linesOf(key, found, byLooseKey));
    return result;
}
