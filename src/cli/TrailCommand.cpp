// trail: a receipt and every receipt linked to it by 内换 and 被换票, as the trail dialog shows it.
#include "cli/CliFormat.h"
#include "cli/Commands.h"
#include "db/ControlCharacters.h"
#include "filing/ExchangeTrail.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Name of the option holding the starting receipt ID; run reads it through requiredValue.
const QString kReceipt = QStringLiteral("receipt");

// Picks the key by the enumerator's integer value. TrailLink must therefore keep the order start,
// exchange, replacement, both, and hold no value outside these four.
QString linkKey(TrailLink link)
{
    static const char* const keys[] = {"start", "exchange", "replacement", "both"};
    return QString::fromLatin1(keys[int(link)]);
}

// Same scheme as linkKey: TrailEntry::Kind must keep the order receipt, missing, loop,
// already_listed.
QString kindKey(TrailEntry::Kind kind)
{
    static const char* const keys[] = {"receipt", "missing", "loop", "already_listed"};
    return QString::fromLatin1(keys[int(kind)]);
}

// Most keys are the stored column names; English keys carry derived values. Each listing's mode is
// "pending" for QueryMode::Pending and "filed" for any other mode.
QJsonObject receiptJson(const TrailReceipt& r)
{
    QJsonArray listed;
    for (const Listing& listing : r.listings) {
        listed.append(QJsonObject{{QStringLiteral("period"), listing.period},
                                  {QStringLiteral("mode"), listing.mode == QueryMode::Pending ? QStringLiteral("pending")
                                                                                              : QStringLiteral("filed")},
                                  {QStringLiteral("category"), categoryTerm(listing.category)}});
    }
    // ID is null when the receipt has no stored ID (kNoReceiptId). 税额 is null when r.tax holds no
    // value, the case printTrail shows as 无法读取.
    return {{QStringLiteral("ID"), r.id == kNoReceiptId ? QJsonValue() : QJsonValue(r.id)},
            {QStringLiteral("开票部门编号"), r.deptCode},
            {QStringLiteral("部门名称"), r.deptName},
            {QStringLiteral("入库单编号"), r.batchNo},
            {QStringLiteral("票据编号"), r.receiptNo},
            {QStringLiteral("票据类型"), r.typeName},
            {QStringLiteral("开票日期"), r.issuedOn},
            {QStringLiteral("内换日期"), r.exchangedOn},
            {QStringLiteral("对应调换票据入库单"), r.exchangedFor.batchNo},
            {QStringLiteral("内换票据编号"), r.exchangedFor.receiptNo},
            {QStringLiteral("被换票入库单编号"), r.replaces.batchNo},
            {QStringLiteral("被换票票据编号"), r.replaces.receiptNo},
            {QStringLiteral("taxed_lines"), r.taxedLines},
            {QStringLiteral("税额"), r.tax ? QJsonValue(r.tax->toString()) : QJsonValue()},
            {QStringLiteral("报税年月"), r.filedMonth},
            {QStringLiteral("报税人"), r.filer},
            {QStringLiteral("报税日期"), r.filedOn},
            {QStringLiteral("listed"), listed},
            {QStringLiteral("pos_groups"), QJsonArray::fromStringList(r.listingGroups)},
            {QStringLiteral("deducted_in"), r.deductedIn},
            {QStringLiteral("not_listed_because"), r.notListedBecause}};
}

// after and refers_to are shifted to 1-based numbers, so they match the "#n" labels of the table
// output. For example, after == 0 becomes "after": 1, which is entry #1. A negative after becomes
// null, and refers_to is left out when refersTo is negative.
QJsonObject trailJson(const ExchangeTrail& trail)
{
    QJsonArray entries;
    for (const TrailEntry& entry : trail.entries) {
        QJsonObject object{{QStringLiteral("kind"), kindKey(entry.kind)},
                           {QStringLiteral("after"), entry.after < 0 ? QJsonValue() : QJsonValue(entry.after + 1)},
                           {QStringLiteral("link"), linkKey(entry.link)},
                           {QStringLiteral("note"), trailEntryNote(trail, entry)}};
        // Only receipt entries carry a receipt body, looked up by index in trail.receipts. Missing
        // entries carry just the batch and receipt numbers that could not be found. Loop and
        // already_listed entries have only the note and refers_to.
        if (entry.kind == TrailEntry::Kind::Receipt)
            object.insert(QStringLiteral("receipt"), receiptJson(trail.receipts[std::size_t(entry.receipt)]));
        if (entry.kind == TrailEntry::Kind::Missing) {
            object.insert(QStringLiteral("入库单编号"), entry.missing.batchNo);
            object.insert(QStringLiteral("票据编号"), entry.missing.receiptNo);
        }
        if (entry.refersTo >= 0)
            object.insert(QStringLiteral("refers_to"), entry.refersTo + 1);
        entries.append(object);
    }
    return {{QStringLiteral("receipt"), trail.startId}, {QStringLiteral("cut_short"), trail.cutShort},
            {QStringLiteral("entries"), entries}};
}

void printTrail(QTextStream& out, const ExchangeTrail& trail)
{
    // The count is every receipt loaded for the trail, including ones that several entries refer
    // to.
    out << QStringLiteral("票据 ID %1 的换票链条（%2 张票据）\n").arg(trail.startId).arg(trail.receipts.size());
    for (int i = 0; i < int(trail.entries.size()); ++i) {
        const TrailEntry& entry = trail.entries[std::size_t(i)];
        QString line = QStringLiteral("#%1 %2").arg(i + 1).arg(trailEntryNote(trail, entry));
        if (entry.kind == TrailEntry::Kind::Receipt) {
            const TrailReceipt& r = trail.receipts[std::size_t(entry.receipt)];
            // Qt's multi-argument arg fills the lowest-numbered placeholders first, so the order
            // of the calls matters. The first call fills %1 with the ID, the seven strings fill
            // %2–%8, taxedLines fills %9, and the last four fill %10–%13. An empty exchange date
            // prints "-", unreadable tax prints 无法读取, and an empty filed month prints 未报.
            line += QStringLiteral("\n   ID %1  %2 %3  %4/%5  开票 %6  内换 %7  税额 %8（%9 行）  报税 %10 %11 %12\n   列入：%13")
                        .arg(r.id)
                        .arg(r.deptCode, r.deptName, r.batchNo, r.receiptNo, r.issuedOn,
                             r.exchangedOn.isEmpty() ? QStringLiteral("-") : r.exchangedOn,
                             r.tax ? r.tax->toGroupedString() : QStringLiteral("无法读取"))
                        .arg(r.taxedLines)
                        .arg(r.filedMonth.isEmpty() ? QStringLiteral("未报") : r.filedMonth, r.filer, r.filedOn,
                             trailListingText(r));
        }
        // Stored texts can't break the lines or steer the terminal.
        QStringList parts = line.split(QLatin1Char('\n'));
        // Each piece is escaped on its own, after splitting on the layout's own breaks. Escaping
        // the whole line would also escape those breaks and collapse the two-line receipt block.
        for (QString& part : parts)
            part = escapeControlCharacters(part);
        out << parts.join(QLatin1Char('\n')) << '\n';
    }
    // When cutShort is set, the trail was stopped at kTrailLimit receipts, and this is said after
    // the last entry.
    if (trail.cutShort)
        out << QStringLiteral("链条过长：只列出前 %1 张票据\n").arg(kTrailLimit);
}

void declare(QCommandLineParser& parser)
{
    parser.addOption({kReceipt, QStringLiteral("票据 ID（必填）"), QStringLiteral("ID")});
    declareFormat(parser);
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const bool json = readFormat(parser) == OutputFormat::Json;
    const QString text = requiredValue(parser, kReceipt);
    bool numeric = false;
    // Surrounding blanks are allowed, so " 42 " reads as 42. Text like "42a" or an empty value
    // fails toLongLong and gives a usage error quoting the text as given.
    const qint64 id = text.trimmed().toLongLong(&numeric);
    if (!numeric)
        throw usageError(QStringLiteral("--receipt 需要票据 ID（整数）: %1").arg(text));
    const ExchangeTrail trail = loadExchangeTrail(context.db(), id);
    if (json)
        context.out() << compactJson(trailJson(trail)) << '\n';
    else
        printTrail(context.out(), trail);
    context.out().flush();
    return 0;
}

} // namespace

CliCommand trailCommand()
{
    return {QStringLiteral("trail"), QStringLiteral("换票链条：票据及与其内换、被换票相连的全部票据"), declare, run};
}
