#include "filing/ReplacedLines.h"

#include "filing/RowValues.h"

#include <QHash>
#include <tuple>

namespace {

ReplacedLine readLine(ResultRows& rows)
{
    ReplacedLine line;
    line.issuedOn = rows.date(ResultColumn::IssuedOn);
    line.paidOn = rows.date(ResultColumn::PaidOn);
    line.payer = rows.text(ResultColumn::Payer);
    const QVariant item = rows.value(ResultColumn::Item);
    if (!item.isNull())
        line.item = item.toString();
    line.amount = rows.optionalAmount(ResultColumn::Amount);
    line.rate = rows.optionalAmount(ResultColumn::Rate);
    line.tax = rows.optionalAmount(ResultColumn::Tax);
    line.income = rows.optionalAmount(ResultColumn::Income);
    return line;
}

void keepLast(std::optional<ReplacedLine>& chosen, ReplacedLine&& line)
{
    if (!chosen || !sortsBefore(line, *chosen))
        chosen = std::move(line);
}

std::vector<std::optional<ReplacedLine>> lookupPerRow(Database& db, const std::vector<ReplacedKey>& keys)
{
    std::vector<std::optional<ReplacedLine>> lines(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ResultRows rows(db.select(lookupStatement(keys[i])));
        while (rows.next())
            keepLast(lines[i], readLine(rows));
    }
    return lines;
}

// SQL Server compares keys ignoring trailing blanks (and, in the usual collations, letter case),
// so a line may come back under a spelling of its key other than the one asked for.
ReplacedKey looseKey(const ReplacedKey& key)
{
    auto loose = [](const QString& text) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        return text.left(end).toCaseFolded();
    };
    return {loose(key.batchNo), loose(key.receiptNo)};
}

class BatchedLookup {
public:
    explicit BatchedLookup(const std::vector<ReplacedKey>& keys)
    {
        for (const ReplacedKey& key : keys) {
            if (m_found.contains(key))
                continue;
            m_found.insert(key, std::nullopt);
            m_distinct.push_back(key);
            m_byLooseKey[looseKey(key)].push_back(key);
        }
    }

    void run(Database& db)
    {
        for (std::size_t begin = 0; begin < m_distinct.size(); begin += kLookupChunk) {
            const std::size_t end = std::min(m_distinct.size(), begin + std::size_t(kLookupChunk));
            const std::vector<ReplacedKey> chunk(m_distinct.begin() + qsizetype(begin),
                                                 m_distinct.begin() + qsizetype(end));
            ResultRows rows(db.select(lookupBatchStatement(chunk)));
            while (rows.next())
                take(ReplacedKey{rows.text(ResultColumn::BatchNo), rows.text(ResultColumn::ReceiptNo)}, readLine(rows));
        }
    }

    std::optional<ReplacedLine> line(const ReplacedKey& key) const { return m_found.value(key); }

private:
    void take(const ReplacedKey& key, ReplacedLine&& line)
    {
        auto exact = m_found.find(key);
        if (exact != m_found.end()) {
            keepLast(*exact, std::move(line));
            return;
        }
        for (const ReplacedKey& asked : m_byLooseKey.value(looseKey(key)))
            keepLast(m_found[asked], ReplacedLine(line));
    }

    QHash<ReplacedKey, std::optional<ReplacedLine>> m_found;
    std::vector<ReplacedKey> m_distinct;
    QHash<ReplacedKey, std::vector<ReplacedKey>> m_byLooseKey;
};

std::vector<std::optional<ReplacedLine>> lookupBatched(Database& db, const std::vector<ReplacedKey>& keys)
{
    BatchedLookup lookup(keys);
    lookup.run(db);
    std::vector<std::optional<ReplacedLine>> lines;
    lines.reserve(keys.size());
    for (const ReplacedKey& key : keys)
        lines.push_back(lookup.line(key));
    return lines;
}

} // namespace

bool sortsBefore(const ReplacedLine& a, const ReplacedLine& b)
{
    return std::tie(a.item, a.amount, a.rate, a.tax, a.income, a.issuedOn, a.paidOn, a.payer)
         < std::tie(b.item, b.amount, b.rate, b.tax, b.income, b.issuedOn, b.paidOn, b.payer);
}

std::vector<std::optional<ReplacedLine>> lookupReplacedLines(Database& db, const std::vector<ReplacedKey>& keys,
                                                            LookupStrategy strategy)
{
    if (strategy == LookupStrategy::PerRow)
        return lookupPerRow(db, keys);
    return lookupBatched(db, keys);
}
