/*
 * Reads the category lists from the database. For each category, the main statement's rows come
 * first, then, when the category has one, the rows of its replacement statement, and finally a
 * totals row. The replaced receipts' lines are looked up in one batch after the replacement
 * statement has been read to its end. CategoryReader carries the connection, criteria, mode and
 * look-up strategy across categories, and it may also carry a place for the last filed date and a
 * progress sink. queryCategories builds every statement before reading anything, reads the
 * categories in kAllCategories order, then reads the tax deduction.
 */
#include "filing/CategoryQuery.h"

#include "filing/RowValues.h"
#include "filing/Statements.h"
#include "filing/TaxDeductionQuery.h"
#include "filing/WorkProgress.h"

#include <QSet>

namespace {

class CategoryReader {
public:
    // db and criteria are held by reference and must outlive the reader; lastFiledDate and
    // progress may be null.
    CategoryReader(Database& db, const Criteria& criteria, QueryMode mode, LookupStrategy strategy,
                   QString* lastFiledDate, WorkProgress* progress)
        : m_db(db), m_criteria(criteria), m_mode(mode), m_strategy(strategy), m_lastFiledDate(lastFiledDate),
          m_progress(progress)
    {
    }

    CategoryRows read(TicketCategory category)
    {
        // One progress step per category, with a different message in pending and filed mode.
        if (m_progress)
            m_progress->step((m_mode == QueryMode::Pending ? QStringLiteral("正在统计 %1…") : QStringLiteral("正在查询 %1…"))
                                 .arg(categoryTerm(category)));
        CategoryRows result;
        result.category = category;
        readMainRows(category, result.rows);
        // Replacement rows are appended after the main rows, and closeWithTotals comes last so
        // that it sees them all.
        if (const auto replacements = replacementStatement(category, m_mode))
            readReplacementRows(*replacements, result.rows);
        closeWithTotals(result.rows);
        return result;
    }

private:
    // A replacement receipt as its statement lists it (once per taxed line of its own).
    struct Replacement {
        // The keys of the receipt being replaced; the other fields belong to the replacement
        // receipt itself.
        ReplacedKey replaced;
        QString issuedOn;
        QString batchNo;
        QString receiptNo;
        qint64 id = 0;
        // The defaulted equality compares all five fields and drives the duplicate checks in
        // readReplacements.
        bool operator==(const Replacement&) const = default;
    };

    // Pending mode reads NULL as 0; filed mode keeps it apart, as an empty cell.
    std::optional<Money> amount(const std::optional<Money>& value) const
    {
        if (m_mode == QueryMode::Pending)
            return valueOf(value);
        return value;
    }

    void rowRead()
    {
        if (m_progress)
            m_progress->advance();
    }

    void noteFiledDate(ResultRows& rows)
    {
        // Each row read overwrites it. Since one reader serves all categories, it ends as the
        // FiledOn date of the last row read from any statement.
        if (m_mode == QueryMode::Filed && m_lastFiledDate)
            *m_lastFiledDate = rows.date(ResultColumn::FiledOn);
    }

    void readMainRows(TicketCategory category, std::vector<ListRow>& list)
    {
        ResultRows rows(m_db.selectDirect(buildStatement(mainStatement(category, m_mode), m_criteria)));
        while (rows.next()) {
            ListRow row;
            row.batchNo = rows.text(ResultColumn::BatchNo);
            row.receiptNo = rows.text(ResultColumn::ReceiptNo);
            row.issuedOn = rows.date(ResultColumn::IssuedOn);
            row.paidOn = rows.date(ResultColumn::PaidOn);
            row.payer = rows.text(ResultColumn::Payer);
            row.item = rows.text(ResultColumn::Item);
            // Non-exchange categories leave the three exchange fields empty.
            if (isExchangeCategory(category)) {
                row.exchangedOn = rows.date(ResultColumn::ExchangedOn);
                row.exchangeBatchNo = rows.text(ResultColumn::ExchangeBatchNo);
                row.exchangeReceiptNo = rows.text(ResultColumn::ExchangeReceiptNo);
            }
            row.amount = amount(rows.optionalAmount(ResultColumn::Amount));
            row.rate = amount(rows.optionalAmount(ResultColumn::Rate));
            row.tax = amount(rows.optionalAmount(ResultColumn::Tax));
            row.income = amount(rows.optionalAmount(ResultColumn::Income));
            row.receiptId = rows.receiptId();
            list.push_back(std::move(row));
            noteFiledDate(rows);
            rowRead();
        }
    }

    // Each replacement receipt once, in the statement's order, however many taxed lines it has.
    std::vector<Replacement> readReplacements(StatementName statement)
    {
        std::vector<Replacement> replacements;
        QSet<qint64> seenIds;
        ResultRows rows(m_db.selectDirect(buildStatement(statement, m_criteria)));
        while (rows.next()) {
            // The replaced receipt's keys, then the replacement's issue date, keys and ID.
            Replacement r{{rows.text(ResultColumn::ReplacedBatchNo), rows.text(ResultColumn::ReplacedReceiptNo)},
                          rows.date(ResultColumn::IssuedOn), rows.text(ResultColumn::BatchNo),
                          rows.text(ResultColumn::ReceiptNo), rows.receiptId()};
            noteFiledDate(rows);
            rowRead();
            // The rows of one receipt's lines come together (the order ends on its keys).
            if (!replacements.empty() && replacements.back() == r)
                continue;
            // seenIds confines the linear search to IDs met before, and a repeated ID with other
            // keys is still kept. A receipt whose three lines are split apart is therefore listed
            // only once.
            if (seenIds.contains(r.id) && alreadyListed(replacements, r))
                continue;
            seenIds.insert(r.id);
            replacements.push_back(std::move(r));
        }
        return replacements;
    }

    static bool alreadyListed(const std::vector<Replacement>& replacements, const Replacement& r)
    {
        return std::find(replacements.begin(), replacements.end(), r) != replacements.end();
    }

    void readReplacementRows(StatementName statement, std::vector<ListRow>& list)
    {
        // Read to the end before any look-up: one active result per connection.
        const std::vector<Replacement> replacements = readReplacements(statement);
        std::vector<ReplacedKey> keys;
        keys.reserve(replacements.size());
        for (const Replacement& r : replacements)
            keys.push_back(r.replaced);
        // The result is indexed in step with keys, and so with replacements.
        const auto lines = lookupReplacedLines(m_db, statement, m_criteria, keys, m_strategy);
        for (std::size_t i = 0; i < replacements.size(); ++i) {
            // A replaced receipt without a taxed line still gets one row, with empty line cells.
            if (lines[i].empty()) {
                list.push_back(replacementRow(replacements[i], nullptr));
                continue;
            }
            for (const ReplacedLine& line : lines[i])
                list.push_back(replacementRow(replacements[i], &line));
        }
    }

    // The replaced receipt's keys and line (empty cells when it has no taxed line), with the
    // replacement receipt's own date, keys and ID.
    ListRow replacementRow(const Replacement& r, const ReplacedLine* line) const
    {
        ListRow row;
        row.batchNo = r.replaced.batchNo;
        row.receiptNo = r.replaced.receiptNo;
        row.exchangedOn = r.issuedOn;
        row.exchangeBatchNo = r.batchNo;
        row.exchangeReceiptNo = r.receiptNo;
        row.receiptId = r.id;
        if (!line) {
            // amount(nullopt) gives 0 in pending mode and no value in filed mode.
            row.amount = row.rate = row.tax = row.income = amount(std::nullopt);
            return row;
        }
        row.issuedOn = line->issuedOn;
        row.paidOn = line->paidOn;
        row.payer = line->payer;
        // A missing item becomes empty text.
        row.item = line->item.value_or(QString());
        row.amount = amount(line->amount);
        row.rate = amount(line->rate);
        row.tax = amount(line->tax);
        row.income = amount(line->income);
        return row;
    }

    Database& m_db;
    const Criteria& m_criteria;
    QueryMode m_mode;
    LookupStrategy m_strategy;
    QString* m_lastFiledDate;
    WorkProgress* m_progress;
};

} // namespace

CategoryRows queryCategory(Database& db, const Criteria& criteria, TicketCategory category, QueryMode mode,
                           LookupStrategy strategy, QString* lastFiledDate)
{
    // A single-category read reports no progress.
    return CategoryReader(db, criteria, mode, strategy, lastFiledDate, nullptr).read(category);
}

CategoryLists queryCategories(Database& db, const Criteria& criteria, QueryMode mode, LookupStrategy strategy,
                              WorkProgress* progress)
{
    for (StatementName name : runOrder(mode))
        buildStatement(name, criteria);   // refuses empty filters before anything is read
    CategoryLists result;
    CategoryReader reader(db, criteria, mode, strategy, &result.lastFiledDate, progress);
    for (TicketCategory category : kAllCategories)
        result[category] = reader.read(category);
    // The deduction is read after the three lists, on the same connection.
    result.deduction = queryTaxDeduction(db, criteria, mode);
    return result;
}
