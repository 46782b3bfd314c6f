#pragma once
// The criteria options shared by the commands that run the statistics (stats, filed, sql,
// export, confirm): --dept, --period, --type (repeatable), --group.
#include "cli/CliContext.h"
#include "filing/Criteria.h"
#include "filing/CriteriaSources.h"

// The criteria as given on the command line; checked before any connection is made.
struct CriteriaOptions {
    Criteria criteria;
    QString group;   // department 210002 only
};

void declareCriteria(QCommandLineParser& parser);
// The department's entry in the tree; a code that is not there (a missing or ended parent, a
// loop of parents) is an error (exit 1).
DeptTreeEntry requireDepartment(Database& db, const QString& deptCode);
// Wrong usage (exit 2) for a missing or malformed --dept/--period, an empty --type, or a group
// the window would not offer for department 210002.
CriteriaOptions readCriteria(const QCommandLineParser& parser, QueryMode mode);
// Fills in what the database holds: the configured types when none was given, the group's
// devices for department 210002. Never leaves a filter empty, and refuses a department that
// is not in the tree (exit 1 instead). Receipts of the department with unreadable dates are
// reported in one line on stderr.
// StatementsOnly (sql): with the types given, no group and no connection option, nothing is
// read and the statements can be printed without a database.
enum class CriteriaUse { ReadsReceipts, StatementsOnly };
Criteria completeCriteria(CliContext& context, CriteriaOptions options, CriteriaUse use = CriteriaUse::ReadsReceipts);

// "部门：" + the department's name from the tree (CR LF removed), + " " + the group for
// department 210002. A code that is not in the tree is an error (exit 1).
QString departmentCaption(Database& db, const Criteria& criteria, const QString& group);
