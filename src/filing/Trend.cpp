/*
 * Builds a month-by-month trend of filed and pending tax for a set of departments over a range of
 * periods. Three statements fill a department-by-month grid of sums. The first reads taxed lines,
 * which give the main listings and each month's deduction. The second reads replacements, which
 * give the replacement listings. The third reads filed counts, which show the months that already
 * have a filing. months() places each deduction by those counts, and loadTrend then adds the
 * departments together per month.
 */
#include "filing/Trend.h"

#include "filing/TrendStatements.h"
#include "filing/UnreadableDates.h"
#include "filing/WorkProgress.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// What the statements give for one department and month before the deduction is placed.
struct MonthSums {
    TrendFigures filed;
    TrendFigures pending;
    Money deduction;           // D of the month
    qint64 filedReceipts = 0;  // receipts already filed for the month
};

class TrendSums {
public:
    TrendSums(const std::vector<DeptChoice>& departments, const QStringList& periods) : m_periods(periods)
    {
        // Departments and periods are indexed by their text, so at() finds a cell by hash lookup.
        // A repeated code or period keeps its last index. The grid has one row per department, in
        // request order.
        for (int i = 0; i < int(departments.size()); ++i)
            m_deptIndex.insert(departments[std::size_t(i)].code, i);
        for (int i = 0; i < int(periods.size()); ++i)
            m_periodIndex.insert(periods[i], i);
        m_sums.assign(departments.size(), std::vector<MonthSums>(std::size_t(periods.size())));
    }

    // The department's month, or nothing for a month outside the range.
    MonthSums* at(const QString& dept, const QString& period)
    {
        const auto d = m_deptIndex.constFind(dept);
        const auto p = m_periodIndex.constFind(period);
        if (d == m_deptIndex.cend() || p == m_periodIndex.cend())
            return nullptr;
        return &m_sums[std::size_t(*d)][std::size_t(*p)];
    }

    void addListings(const QString& dept, const std::vector<Listing>& listings, Money tax)
    {
        for (const Listing& listing : listings) {
            // A listing for a month or department outside the grid is dropped. Each listing adds
            // the whole tax to its mode and category, so a receipt listed twice counts twice.
            if (MonthSums* sums = at(dept, listing.period))
                (listing.mode == QueryMode::Filed ? sums->filed : sums->pending).tax(listing.category) += tax;
        }
    }

    // Each department's months with the deduction where the amount-due rule puts it: taken by
    // the month's filing when there is one, else still pending.
    std::vector<std::vector<TrendMonth>> months() const
    {
        std::vector<std::vector<TrendMonth>> result;
        for (const std::vector<MonthSums>& department : m_sums) {
            std::vector<TrendMonth>& months = result.emplace_back();
            for (int i = 0; i < int(department.size()); ++i) {
                const MonthSums& sums = department[std::size_t(i)];
                TrendMonth month{m_periods[i], sums.filed, sums.pending};
                // For example, a month with 3 filed receipts and a deduction of 120.00 puts 120.00
                // on filed.deduction and marks pending as taken earlier. With 0 filed receipts,
                // the 120.00 stays on pending.
                const bool taken = sums.filedReceipts > 0;
                (taken ? month.filed : month.pending).deduction = sums.deduction;
                month.pending.deductionTakenEarlier = taken;
                months.push_back(month);
            }
        }
        return result;
    }

private:
    QStringList m_periods;
    QHash<QString, int> m_deptIndex;
    QHash<QString, int> m_periodIndex;
    std::vector<std::vector<MonthSums>> m_sums;
};

void readLines(Database& db, const TrendScope& scope, const QStringList& periods, TrendSums& sums)
{
    Rows rows = db.select(trendLinesStatement(scope, periods));
    while (rows.next()) {
        const QString dept = rows.text(QStringLiteral("部门"));
        const ReceiptFacts facts = readReceiptFacts(rows);
        const Money tax = groupTax(rows);
        sums.addListings(dept, mainListings(facts), tax);
        if (const QString month = deductionMonth(facts); !month.isEmpty()) {
            // The deduction goes to the month deductionMonth gives, which may differ from the
            // months of the line's listings. A month outside the range drops it.
            if (MonthSums* at = sums.at(dept, month))
                at->deduction += tax;
        }
    }
}

void readReplacements(Database& db, const TrendScope& scope, const QStringList& periods, TrendSums& sums)
{
    Rows rows = db.select(trendReplacementsStatement(scope, periods));
    while (rows.next()) {
        auto flag = [&rows](const QString& column) { return rows.value(column).toInt() != 0; };
        ReplacementFacts facts;
        facts.namesReplacedBatch = true;   // what the statement selects
        facts.issueMonth = rows.text(QStringLiteral("月份"));
        facts.filed = flag(QStringLiteral("已报"));
        facts.filedForIssueMonth = flag(QStringLiteral("报本月"));
        facts.replacedSameMonth = flag(QStringLiteral("同月"));
        facts.replacedEarlier = flag(QStringLiteral("前月"));
        sums.addListings(rows.text(QStringLiteral("部门")), replacementListings(facts), groupTax(rows));
    }
}

void readFiledCounts(Database& db, const TrendScope& scope, const QStringList& periods, TrendSums& sums)
{
    Rows rows = db.select(trendFiledCountsStatement(scope, periods));
    while (rows.next()) {
        if (MonthSums* at = sums.at(rows.text(QStringLiteral("部门")), rows.text(QStringLiteral("月份"))))
            at->filedReceipts += rows.value(QStringLiteral("张数")).toLongLong();
    }
}

void step(WorkProgress* progress, const QString& text)
{
    if (progress)
        progress->step(text);
}

// The tree's nodes under `key`, in the tree's order: a parent always comes before its children.
void collectUnder(const DeptTree& tree, const QString& key, std::vector<DeptChoice>& result)
{
    // A node is taken only when its parent is already in `under`. That is why one pass reaches
    // every descendant. The start node itself is skipped because the caller has already added it.
    QSet<QString> under{key};
    for (const DeptTreeNode& node : tree.nodes) {
        if (node.key == key || !under.contains(node.parentKey))
            continue;
        under.insert(node.key);
        result.push_back(chooseDepartment(node.text));
    }
}

} // namespace

namespace {

template <typename Figures>
auto& taxOf(Figures& figures, TicketCategory category)
{
    // Supplementary breaks out to the return after the switch, so every path returns a reference.
    // Any value outside the enum also lands on supplementary.
    switch (category) {
    case TicketCategory::Uninvoiced:
        return figures.uninvoiced;
    case TicketCategory::Invoiced:
        return figures.invoiced;
    case TicketCategory::Supplementary:
        break;
    }
    return figures.supplementary;
}

} // namespace

Money& TrendFigures::tax(TicketCategory category)
{
    return taxOf(*this, category);
}

Money TrendFigures::tax(TicketCategory category) const
{
    return taxOf(*this, category);
}

bool TrendFigures::isZero() const
{
    return uninvoiced.isZero() && invoiced.isZero() && supplementary.isZero() && deduction.isZero();
}

void TrendFigures::add(const TrendFigures& other)
{
    uninvoiced += other.uninvoiced;
    invoiced += other.invoiced;
    supplementary += other.supplementary;
    deduction += other.deduction;
    // The taken-earlier flag is ORed, so a month's total is marked when any department's month is.
    deductionTakenEarlier = deductionTakenEarlier || other.deductionTakenEarlier;
}

bool TrendReport::hasFigures() const
{
    for (const TrendMonth& month : months) {
        if (!month.filed.isZero() || !month.pending.isZero())
            return true;
    }
    return false;
}

Money TrendReport::largestMonth() const
{
    Money largest;
    for (const TrendMonth& month : months) {
        // The largest, over all months, of both sides' category tax together and the amount due.
        // It starts from zero Money, so a report with no positive figure gives zero.
        largest = std::max({largest, month.filed.categoriesTax() + month.pending.categoriesTax(), month.due()});
    }
    return largest;
}

std::vector<DeptChoice> trendDepartments(const DeptTree& tree, const QString& code, bool withDepartmentsUnder)
{
    // Tree keys are the code prefixed with '$'; for example, code 210002 is found under key
    // "$210002". An unknown code gives an empty list.
    const QString key = QLatin1Char('$') + code;
    for (const DeptTreeNode& node : tree.nodes) {
        if (node.key != key)
            continue;
        std::vector<DeptChoice> result{chooseDepartment(node.text)};
        if (withDepartmentsUnder)
            collectUnder(tree, key, result);
        return result;
    }
    return {};
}

bool hasDepartmentsUnder(const DeptTree& tree, const QString& code)
{
    const QString key = QLatin1Char('$') + code;
    return std::any_of(tree.nodes.begin(), tree.nodes.end(), [&key](const DeptTreeNode& node) { return node.parentKey == key; });
}

TrendReport loadTrend(Database& db, const TrendRequest& request, WorkProgress* progress)
{
    TrendScope scope;
    for (const DeptChoice& dept : request.departments)
        scope.deptCodes << dept.code;
    scope.typeNames = request.typeNames;
    scope.deviceSerials = request.deviceSerials;
    const QStringList periods = request.range.periods();

    TrendSums sums(request.departments, periods);
    step(progress, QStringLiteral("正在统计 各月票据…"));
    readLines(db, scope, periods, sums);
    step(progress, QStringLiteral("正在统计 换开票据…"));
    readReplacements(db, scope, periods, sums);
    step(progress, QStringLiteral("正在统计 各月报税…"));
    readFiledCounts(db, scope, periods, sums);

    // report.months starts empty and gets one zero month per period. Then month i of each
    // department is added into it. This relies on every department row having exactly
    // periods.size() months, which TrendSums builds.
    TrendReport report{request.node, request.departments, request.posGroup, periods, {}, sums.months(), 0};
    for (const QString& period : periods)
        report.months.push_back({period, {}, {}});
    for (const std::vector<TrendMonth>& department : report.byDepartment) {
        for (std::size_t i = 0; i < department.size(); ++i) {
            report.months[i].filed.add(department[i].filed);
            report.months[i].pending.add(department[i].pending);
        }
    }
    for (const DeptChoice& dept : request.departments)
        report.unreadableDates += countUnreadableDates(db, dept.code);
    return report;
}

QString emptyTrendNote(const TrendReport& report)
{
    // There is no note when any month has a figure, or when the range has no periods to name.
    if (report.hasFigures() || report.periods.isEmpty())
        return {};
    return QStringLiteral("%1 %2 在 %3 至 %4 没有要报税的票据（已报税的和待报税的都没有）。")
        .arg(report.node.code, report.node.name, report.periods.first(), report.periods.last());
}
