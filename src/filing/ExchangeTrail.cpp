/*
 * Gathers every receipt linked to a start receipt by 内换 or 被换票 and lays them out as a trail.
 * TrailGraph first explores breadth-first through TrailReader, adding each receipt once by its ID,
 * batch and number. It records an edge from the earlier receipt to its replacement, and the edge
 * notes which side names the link. Then order completes the receipts and walks depth-first from
 * the nodes nothing leads into, in date-then-ID order, turning second visits into AlreadyListed or
 * Loop entries. Named receipts that are not found become Missing nodes, and past kTrailLimit
 * receipts the trail is cut short.
 */
#include "filing/ExchangeTrail.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// A node of the trail: a receipt of 票据, or keys some receipt names that 票据 does not hold.
struct Node {
    // receipt indexes m_receipts. A value of -1 marks a missing node, and the next two fields hold
    // its keys and the link that named it.
    int receipt = -1;
    ReplacedKey missing;
    bool missingExchange = false;
};

// An edge from the earlier receipt to the one that replaced it, with what says so.
struct Edge {
    int to = -1;
    bool exchange = false;      // the earlier one's 内换
    bool replacement = false;   // the later one's 被换票
};

QString identity(const TrailReceipt& r)
{
    return QString::number(r.id) + QChar(0x1f) + r.batchNo + QChar(0x1f) + r.receiptNo;
}

class TrailGraph {
public:
    explicit TrailGraph(TrailReader& reader) : m_reader(reader) {}

    void explore(TrailReceipt start)
    {
        // The queue is both the work list and the record of what was expanded. A node is pushed
        // only when it is first added, so each receipt is expanded once even when several links
        // reach it.
        std::vector<int> queue{addReceipt(std::move(start))};
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int x = queue[next];
            // This is a copy: addReceipt grows m_receipts during this pass, which could move the
            // stored receipts.
            const TrailReceipt receipt = m_receipts[std::size_t(m_nodes[std::size_t(x)].receipt)];
            auto follow = [&](std::vector<TrailReceipt> found, auto linkTo) {
                for (TrailReceipt& r : found) {
                    // This is checked before addReceipt, which returns the existing node for a
                    // known receipt. Without the check, a known receipt would be queued and
                    // expanded again.
                    const bool isNew = !m_nodeOf.contains(identity(r));
                    const int node = addReceipt(std::move(r));
                    // A value of -1 means the limit was reached: the receipt is dropped and
                    // cutShort is already set.
                    if (node < 0)
                        continue;
                    linkTo(node);
                    if (isNew)
                        queue.push_back(node);
                }
            };
            if (receipt.hasExchange()) {
                std::vector<TrailReceipt> found = m_reader.byKey(receipt.exchangedFor);
                // No receipt holds the named keys, so the link ends at a missing node, which is
                // never queued and therefore never expanded.
                if (found.empty())
                    link(x, addMissing(receipt.exchangedFor, true), true, false);
                follow(std::move(found), [&](int y) { link(x, y, true, false); });
            }
            if (receipt.hasReplaced()) {
                std::vector<TrailReceipt> found = m_reader.byKey(receipt.replaces);
                if (found.empty())
                    link(addMissing(receipt.replaces, false), x, false, true);
                follow(std::move(found), [&](int y) { link(y, x, false, true); });
            }
            // These are the reverse directions. Receipts whose 被换票 names this one come after it,
            // and receipts whose 内换 names it come before it, so exploring reaches both backward
            // and forward from the start.
            follow(m_reader.replacing(receipt.key()), [&](int z) { link(x, z, false, true); });
            follow(m_reader.exchangedInto(receipt.key()), [&](int w) { link(w, x, true, false); });
        }
    }

    ExchangeTrail order(qint64 startId)
    {
        ExchangeTrail trail;
        trail.startId = startId;
        trail.cutShort = m_cutShort;
        m_reader.complete(m_receipts);
        std::vector<int> starts;
        for (int n = 0; n < int(m_nodes.size()); ++n) {
            // A node that nothing leads into starts a trail. For A exchanged into B exchanged into
            // C, only A has no incoming edge, so the listing starts at A even when C was the
            // receipt asked for.
            if (m_incoming[std::size_t(n)] == 0)
                starts.push_back(n);
        }
        std::stable_sort(starts.begin(), starts.end(), [this](int a, int b) { return sortsBefore(a, b); });
        m_placed.assign(m_nodes.size(), -1);
        m_onPath.assign(m_nodes.size(), false);
        for (int n : starts)
            visit(n, -1, TrailLink::Start, trail);
        // Receipts on a loop that nothing leads into: the loop starts with its earliest receipt.
        for (;;) {
            // Each round picks the earliest unplaced node. Visiting it places everything reachable
            // from it, so the loop ends once every node has an entry.
            int first = -1;
            for (int n = 0; n < int(m_nodes.size()); ++n) {
                if (m_placed[std::size_t(n)] < 0 && (first < 0 || sortsBefore(n, first)))
                    first = n;
            }
            if (first < 0)
                break;
            visit(first, -1, TrailLink::Start, trail);
        }
        trail.receipts = std::move(m_receipts);
        return trail;
    }

private:
    int addReceipt(TrailReceipt receipt)
    {
        const QString key = identity(receipt);
        if (const auto found = m_nodeOf.constFind(key); found != m_nodeOf.cend())
            return *found;
        // The limit counts receipts only; missing nodes do not count toward it.
        if (int(m_receipts.size()) >= kTrailLimit) {
            m_cutShort = true;
            return -1;
        }
        m_receipts.push_back(std::move(receipt));
        return addNode({int(m_receipts.size()) - 1, {}, false}, key);
    }

    int addMissing(const ReplacedKey& key, bool byExchange)
    {
        // The key is "x" or "r" followed by the keys, so every receipt naming the same absent
        // receipt in the same way shares one missing node.
        const QString id = (byExchange ? QStringLiteral("x") : QStringLiteral("r")) + key.batchNo + QChar(0x1f) + key.receiptNo;
        if (const auto found = m_nodeOf.constFind(id); found != m_nodeOf.cend())
            return *found;
        return addNode({-1, key, byExchange}, id);
    }

    int addNode(Node node, const QString& key)
    {
        m_nodes.push_back(std::move(node));
        m_edges.emplace_back();
        m_incoming.push_back(0);
        m_nodeOf.insert(key, int(m_nodes.size()) - 1);
        return int(m_nodes.size()) - 1;
    }

    void link(int from, int to, bool exchange, bool replacement)
    {
        std::vector<Edge>& edges = m_edges[std::size_t(from)];
        auto edge = std::find_if(edges.begin(), edges.end(), [to](const Edge& e) { return e.to == to; });
        if (edge == edges.end()) {
            edges.push_back({to, false, false});
            edge = edges.end() - 1;
            m_incoming[std::size_t(to)] += 1;
        }
        edge->exchange = edge->exchange || exchange;
        edge->replacement = edge->replacement || replacement;
    }

    // Issue date, then ID; a missing receipt goes where what names it goes.
    std::pair<QString, qint64> sortKey(int n) const
    {
        const Node& node = m_nodes[std::size_t(n)];
        if (node.receipt >= 0) {
            const TrailReceipt& r = m_receipts[std::size_t(node.receipt)];
            return {r.issuedOn, r.id};
        }
        // A missing node takes the sort key of the first node its edges lead to. One named by 被换票
        // has such an edge. One named by 内换 has none, so it gets an empty date and ID 0 and sorts
        // before every receipt.
        for (const Edge& edge : m_edges[std::size_t(n)])
            return sortKey(edge.to);
        return {QString(), 0};
    }

    bool sortsBefore(int a, int b) const { return sortKey(a) < sortKey(b); }

    static TrailLink linkOf(const Edge& edge)
    {
        if (edge.exchange && edge.replacement)
            return TrailLink::Both;
        return edge.exchange ? TrailLink::Exchange : TrailLink::Replacement;
    }

    void visit(int n, int after, TrailLink link, ExchangeTrail& trail)
    {
        const Node& node = m_nodes[std::size_t(n)];
        // A second visit becomes a reference to the first entry. It is Loop when the node is still
        // on the current path, and AlreadyListed when the node was placed on another branch.
        if (m_placed[std::size_t(n)] >= 0) {
            const TrailEntry::Kind kind = m_onPath[std::size_t(n)] ? TrailEntry::Kind::Loop : TrailEntry::Kind::AlreadyListed;
            trail.entries.push_back({kind, after, link, -1, m_placed[std::size_t(n)], {}, false});
            return;
        }
        // The node is placed before its children are visited, so a link that leads back to it
        // finds it already placed.
        m_placed[std::size_t(n)] = int(trail.entries.size());
        if (node.receipt >= 0)
            trail.entries.push_back({TrailEntry::Kind::Receipt, after, link, node.receipt, -1, {}, false});
        else
            trail.entries.push_back({TrailEntry::Kind::Missing, after, link, -1, -1, node.missing, node.missingExchange});
        const int entry = m_placed[std::size_t(n)];
        // The edges are copied so that the sort leaves the stored order alone; children are listed
        // by issue date, then by ID.
        std::vector<Edge> edges = m_edges[std::size_t(n)];
        std::stable_sort(edges.begin(), edges.end(), [this](const Edge& a, const Edge& b) { return sortsBefore(a.to, b.to); });
        m_onPath[std::size_t(n)] = true;
        for (const Edge& edge : edges)
            visit(edge.to, entry, linkOf(edge), trail);
        m_onPath[std::size_t(n)] = false;
    }

    TrailReader& m_reader;
    std::vector<TrailReceipt> m_receipts;
    std::vector<Node> m_nodes;
    std::vector<std::vector<Edge>> m_edges;
    std::vector<int> m_incoming;
    QHash<QString, int> m_nodeOf;
    std::vector<int> m_placed;     // entry index of a placed node
    std::vector<bool> m_onPath;    // on the way from the trail's start to the node being visited
    bool m_cutShort = false;
};

QString keyText(const ReplacedKey& key)
{
    return key.batchNo + QLatin1Char('/') + key.receiptNo;
}

QString entryNumber(int index)
{
    return QStringLiteral("#%1").arg(index + 1);
}

} // namespace

TrailNotFound::TrailNotFound(qint64 id)
    : Error(ErrorKind::MissingReceipt, QStringLiteral("票据 ID %1 不存在").arg(id))
{
}

const TrailReceipt* ExchangeTrail::start() const
{
    for (const TrailReceipt& receipt : receipts) {
        if (receipt.id == startId)
            return &receipt;
    }
    return nullptr;
}

std::optional<qint64> trailReceiptOf(const CategoryRows& rows, int index)
{
    if (index < 0 || index >= rows.dataRowCount())
        return std::nullopt;
    const qint64 id = rows.rows[std::size_t(index)].receiptId;
    if (id == kNoReceiptId)
        return std::nullopt;
    return id;
}

ExchangeTrail loadExchangeTrail(Database& db, qint64 receiptId)
{
    TrailReader reader(db);
    std::vector<TrailReceipt> start = reader.byId(receiptId);
    if (start.empty())
        throw TrailNotFound(receiptId);
    TrailGraph graph(reader);
    graph.explore(std::move(start.front()));
    return graph.order(receiptId);
}

QString trailEntryNote(const ExchangeTrail& trail, const TrailEntry& entry)
{
    const QString before = entryNumber(entry.after);
    switch (entry.kind) {
    // Only the 内换 note names an entry number. A node named by 被换票 has no incoming edge, so it
    // starts its own trail and has no entry before it.
    case TrailEntry::Kind::Missing:
        if (entry.missingExchange)
            return QStringLiteral("%1 内换为 %2：票据表中没有这张票据（发票或缺失的票据）").arg(before, keyText(entry.missing));
        return QStringLiteral("被换票据 %1 不在票据表中：缺失的链接").arg(keyText(entry.missing));
    case TrailEntry::Kind::Loop:
        return QStringLiteral("%1 的换票又回到 %2：换票链条成环，到此为止").arg(before, entryNumber(entry.refersTo));
    case TrailEntry::Kind::AlreadyListed:
        return QStringLiteral("%1 也链接到 %2（见上）").arg(before, entryNumber(entry.refersTo));
    case TrailEntry::Kind::Receipt:
        break;
    }
    switch (entry.link) {
    case TrailLink::Start:
        return trail.receipts[std::size_t(entry.receipt)].id == trail.startId ? QStringLiteral("起点（所查票据）")
                                                                              : QStringLiteral("起点");
    case TrailLink::Exchange:
        return QStringLiteral("%1 内换为本票（本票未写被换票）").arg(before);
    case TrailLink::Replacement:
        return QStringLiteral("本票换开自 %1（%1 未写内换）").arg(before);
    case TrailLink::Both:
        break;
    }
    return QStringLiteral("由 %1 换开").arg(before);
}

QString trailListingText(const TrailReceipt& receipt)
{
    QStringList parts;
    for (const Listing& listing : receipt.listings)
        parts << listingText(listing);
    // Two listings are joined with "；". The POS groups follow in brackets, then the month whose
    // tax was reduced. With none of these, the reason for not listing is shown.
    QString text = parts.join(QStringLiteral("；"));
    if (!text.isEmpty() && !receipt.listingGroups.isEmpty())
        text += QStringLiteral("（POS机分组 %1）").arg(receipt.listingGroups.join(QStringLiteral("、")));
    if (!receipt.deductedIn.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("；")) + QStringLiteral("%1 应报税额中抵减").arg(receipt.deductedIn);
    return text.isEmpty() ? receipt.notListedBecause : text;
}
