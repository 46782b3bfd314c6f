#pragma once
// 报税趋势: a department's tax month by month, or a company node's (its departments together).
// Each month in two parts: what was filed for it (as the filed report lists it) and what is still
// pending (as the statistics run lists it), each with the tax of the three categories, the
// deduction and the amount due by the statistics window's formula. Three grouped statements over
// the whole range, never a run per month.
#include "db/Database.h"
#include "filing/CategoryRows.h"
#include "filing/Criteria.h"
#include "filing/CriteriaDeptTree.h"
#include "filing/FilingStatus.h"

#include <vector>

class WorkProgress;

struct TrendFigures {
    Money uninvoiced;      // 未开票 tax
    Money invoiced;        // 已开票 tax
    Money supplementary;   // 补开票 tax
    Money deduction;       // 换票抵减: taken by the month's filing, else still pending
    // Pending part: a filing for the month took the deduction already (0 left).
    bool deductionTakenEarlier = false;

    Money& tax(TicketCategory category);
    Money tax(TicketCategory category) const;
    Money categoriesTax() const { return uninvoiced + invoiced + supplementary; }
    // 应报税额 = 未开票税额 - 换票抵减.
    Money due() const { return uninvoiced - deduction; }
    bool isZero() const;
    void add(const TrendFigures& other);
    bool operator==(const TrendFigures&) const = default;
};

struct TrendMonth {
    QString period;   // yyyymm
    TrendFigures filed;
    TrendFigures pending;

    TrendFigures& part(QueryMode mode) { return mode == QueryMode::Filed ? filed : pending; }
    const TrendFigures& part(QueryMode mode) const { return mode == QueryMode::Filed ? filed : pending; }
    Money due() const { return filed.due() + pending.due(); }
};

struct TrendRequest {
    DeptChoice node;                       // the department or company node chosen
    std::vector<DeptChoice> departments;   // counted together: the node, or it and those under it
    StatusRange range;
    QStringList typeNames;                 // the statistics run's type filter
    QString posGroup;                      // for the POS-group department among them
    QStringList deviceSerials;             // that group's devices
};

struct TrendReport {
    DeptChoice node;
    std::vector<DeptChoice> departments;
    QString posGroup;
    QStringList periods;                              // oldest first
    std::vector<TrendMonth> months;                   // one per period
    std::vector<std::vector<TrendMonth>> byDepartment;   // the same per department, in departments' order
    int unreadableDates = 0;   // receipts of the departments with dates no month holds

    bool hasFigures() const;
    // The largest height of a month's bars or line, for the chart's axis.
    Money largestMonth() const;
};

// The node, and with `withDepartmentsUnder` every department under it, in the tree's order;
// nothing when the code is not in the tree.
std::vector<DeptChoice> trendDepartments(const DeptTree& tree, const QString& code, bool withDepartmentsUnder);
// Whether the tree has departments under the node.
bool hasDepartmentsUnder(const DeptTree& tree, const QString& code);

// Throws DbError; std::invalid_argument for empty filters (no type, a POS group without devices).
TrendReport loadTrend(Database& db, const TrendRequest& request, WorkProgress* progress = nullptr);

// The note shown when the months hold nothing to file.
QString emptyTrendNote(const TrendReport& report);
