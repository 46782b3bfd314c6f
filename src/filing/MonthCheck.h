#pragma once
// The month check: every taxed receipt of a department's month accounted for once, as filed,
// listed in a category of the run with the same criteria, or left out for a named reason; and,
// outside the month, the 补开票 main receipts and the unfiled backlog of earlier months.
// Read-only and set-based: two statements for the lines, one per information line, and one
// that finds the values the statistics would refuse.
#include "db/Database.h"
#include "db/Money.h"
#include "filing/Criteria.h"

#include <QList>
#include <array>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// The lines of the check, in report order: each receipt of the month lands on exactly one of
// the lines up to Other. The information lines after it tell about receipts that the statements
// list or leave out by their own rules without a word; they overlap the other lines.
enum class CheckLine {
    FiledThisMonth, FiledOtherMonth,
    Uninvoiced, Invoiced, Supplementary,
    UnreadableDate, BatchOrTypeMissing, TypeNotInFilter, DeviceInOtherGroup, DeviceInNoGroup,
    ReplacedReceiptNotFound, ReplacementExchanged, ExchangedWithoutNumber, Other,
    KeysJoinToAnotherReceipt, TaxedLineWithoutRate, KeysSharedWithOtherDept,
    Count
};

// "filed_this_month", "uninvoiced", "type_not_in_filter", …
QString checkLineKey(CheckLine line);
std::optional<CheckLine> checkLineFromKey(const QString& key);
bool isFiled(CheckLine line);
bool isListed(CheckLine line);
bool isUnlisted(CheckLine line);
bool isInformation(CheckLine line);
// An unlisted reason that is a fault to correct, not a choice the clerk made.
bool isProblem(CheckLine line);
// What the line means, and for an unlisted reason what to do about it, for the 核对 tab.
QString checkLineTitle(CheckLine line);
QString checkLineAdvice(CheckLine line);

struct CheckTally {
    qint64 receipts = 0;
    qint64 lines = 0;   // taxed lines
    Money tax;          // 税额 of those lines
    void add(const CheckTally& other);
    void subtract(const CheckTally& other);
    bool operator==(const CheckTally&) const = default;
};

// The second receipt an information line names: the one whose keys the example's join to, or
// the other department's receipt with the same keys.
struct OtherReceipt {
    qint64 id = 0;
    QString batchNo;
    QString receiptNo;
    QString deptCode;
    bool operator==(const OtherReceipt&) const = default;
};

struct CheckExample {
    qint64 id = 0;
    QString batchNo;     // 入库单编号
    QString receiptNo;   // 票据编号
    std::optional<OtherReceipt> other;
    QString issuedOn;    // 开票日期 "yyyy-mm-dd"
    QString payer;       // 付款人
    QString device;      // 收款设备编号
    Money tax;           // its taxed lines' 税额, each rounded as the run rounds it
    bool operator==(const CheckExample&) const = default;
};

inline constexpr int kCheckExamples = 20;

struct CheckLineResult {
    CheckTally tally;
    std::vector<CheckExample> examples;   // up to kCheckExamples, lowest IDs first
    bool operator==(const CheckLineResult&) const = default;
};

struct Backlog {
    qint64 receipts = 0;
    Money tax;
    QString oldest;   // yyyymm of the oldest, empty when none
    bool operator==(const Backlog&) const = default;
};

// A receipt that 报税确认 of the checked month stamps: one listed on a line of the month, or an
// earlier one exchanged in it (with its example, as that part shows examples).
struct StampableReceipt {
    std::optional<CheckLine> line;   // none: exchanged in the month, issued earlier
    CheckTally tally;
    CheckExample example;            // earlier exchanged only
    bool operator==(const StampableReceipt&) const = default;
};

struct MonthCheckReport {
    QString deptCode;
    QString period;
    bool posGroupDept = false;
    CheckTally scope;
    std::array<CheckLineResult, std::size_t(CheckLine::Count)> lines;
    // Information, not problems: receipts of earlier months exchanged in this one, never filed
    // (listed in 补开票, deducting nothing), and those filed for an earlier month (the deduction).
    CheckLineResult earlierExchanged;
    CheckLineResult deducted;
    Backlog backlog;
    // By receipt ID, for findingsAfterFiling.
    std::unordered_map<qint64, StampableReceipt> stampable;

    const CheckLineResult& at(CheckLine line) const { return lines[std::size_t(line)]; }
    // Receipts under a problem reason.
    qint64 problemReceipts() const;
    Money problemTax() const;
    // Nothing to solve: no problem reason has receipts and the backlog is empty.
    bool clean() const { return problemReceipts() == 0 && backlog.receipts == 0; }
    bool operator==(const MonthCheckReport&) const = default;
};

// Thrown when the lines do not add up to the scope: a bug, never a state of the data.
class CheckImbalance : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The criteria are the run's: department, period, type filter and, for 210002, device filter.
// Every tax is the sum of the lines' tax each rounded to two decimals, as the run adds them.
// A 金额, 税率 or 税额 the statistics refuse stops it with their DbError.
MonthCheckReport checkMonth(Database& db, const Criteria& criteria);

// The findings once exactly the receipts `stamped` were filed for the report's month, as
// checkMonth would read them if nothing else changed since the report: the month need not be
// read again after 报税确认. Stamping moves a listed receipt to 已按本月报税 and takes an earlier
// exchanged one out of its part; nothing else the check reads depends on it. Nothing when a
// stamped receipt is not one the report can move: then only checkMonth can tell.
std::optional<MonthCheckReport> findingsAfterFiling(MonthCheckReport report, const QList<qint64>& stamped);
