#pragma once
// The filing status board: for each department and month of a range, whether its taxed
// receipts (of the types configured for filing) are filed: all, some or none. One grouped
// statement over the whole range.
#include "db/Database.h"
#include "db/Money.h"
#include "filing/CriteriaDeptTree.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class FilingState { Empty, Filed, Partly, Unfiled };   // 空, 已报, 部分, 待报

QString filingStateKey(FilingState state);    // "empty", "filed", "partly", "unfiled"
QString filingStateText(FilingState state);   // "", "已报", "部分", "待报"

struct StatusCell {
    qint64 receipts = 0;   // taxed receipts issued in the month
    qint64 filed = 0;      // of them filed
    Money tax;             // 税额 of their taxed lines
    Money filedTax;
    QString lastFiler;     // 报税人 of the latest filing
    QString lastFiledOn;   // "yyyy-mm-dd hh:mm:ss" of the latest filing
    FilingState state() const;
};

struct StatusRange {
    QString endMonth;   // yyyymm
    int months = 12;
    QStringList periods() const;   // oldest first
};
// The range ending with `endMonth` ("yyyymm", 1996–2079), 1 to 120 months; nothing otherwise.
std::optional<StatusRange> statusRange(const QString& endMonth, int months);
// The last 12 months up to the month before today.
StatusRange defaultStatusRange(const QDate& today);

struct StatusRow {
    QString deptCode;
    QString deptName;
    std::vector<StatusCell> cells;   // one per period of the range
};

struct StatusBoard {
    QStringList periods;
    std::vector<StatusRow> rows;   // the departments in the tree's order
};

// The board loads in two steps: each cell's state and counts (receipts alone), then the tax of
// the cells (their taxed lines, each rounded to two decimals as the run adds them). Empty
// deptCode: every department.
SqlText filingStatesStatement(const StatusRange& range, const QString& deptCode = QString());
// The whole-cent taxes, summed by the database, with the count of the lines whose tax is not
// whole cents (零头行); and those lines, one by one.
SqlText filingTaxStatement(const StatusRange& range, const QString& deptCode = QString());
SqlText filingOddTaxStatement(const StatusRange& range, const QString& deptCode = QString());

// The departments of the tree (all, or the one given), in the tree's order.
std::vector<DeptTreeEntry> statusDepartments(Database& db, const QString& deptCode = QString());
// A board of those departments by the months of the range, every cell empty.
StatusBoard emptyStatusBoard(const std::vector<DeptTreeEntry>& departments, const StatusRange& range);
// Adds the states statement's rows, and the tax statements' rows; rows of a department outside
// the board are left out. A tax the run refuses throws DbError.
void addFilingStates(StatusBoard& board, Rows& rows);
// Returns the lines that a whole-cent sum left to the odd statement.
qint64 addFilingTax(StatusBoard& board, Rows& rows);

// The two steps, each one read (throws DbError).
StatusBoard loadFilingStates(Database& db, const StatusRange& range, const QString& deptCode = QString());
void loadFilingTax(Database& db, StatusBoard& board, const StatusRange& range, const QString& deptCode = QString());
// Both.
StatusBoard loadFilingStatus(Database& db, const StatusRange& range, const QString& deptCode = QString());
