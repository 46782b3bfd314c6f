#pragma once
// Month-end for several departments at once: for each, the statistics run, its month check and
// the three category workbooks the statistics window would write, into one folder; then an
// index workbook of them all. The runs' listed receipts are kept, so that a batch confirmation
// stamps what the index shows, never a silent re-run.
#include "db/Database.h"
#include "filing/CategoryRows.h"
#include "filing/Confirmation.h"
#include "filing/Criteria.h"
#include "filing/Paging.h"

#include <QDate>
#include <functional>
#include <vector>

// A department, or for department 210002 one of its POS groups.
struct MonthEndUnit {
    QString deptCode;
    QString deptName;
    QString posGroup;
    QString refusal;   // why it can't run (not in the department tree); empty when it can
    // "部门：" + name (+ " " + group): the statistics window's department caption.
    QString caption() const;
};

struct MonthEndRequest {
    QString period;           // yyyymm
    QString folder;           // where the workbooks go
    QDate reportDate;         // today
    int pageSize = kDefaultPageSize;
};

enum class MonthEndStatus { Written, NothingPending, Failed };

struct MonthEndProblem {
    QString title;     // the month check's words
    qint64 receipts = 0;
    bool operator==(const MonthEndProblem&) const = default;
};

struct MonthEndResult {
    MonthEndUnit unit;
    Criteria criteria;                     // what the run listed, for the confirmation
    MonthEndStatus status = MonthEndStatus::NothingPending;
    QString failure;                       // Failed: the reason
    std::array<CategorySums, 3> sums;      // data rows and tax of each category
    AmountDue due;
    std::vector<MonthEndProblem> problems; // the month check's problem reasons and backlog
    QStringList files;                     // the workbooks written (file names)
    QList<qint64> listedIds;               // the receipts the run listed, each once
    QString confirmRefusal;                // why the listed receipts can't be stamped, if so

    bool hasProblems() const { return !problems.empty(); }
    bool confirmable() const { return status == MonthEndStatus::Written && confirmRefusal.isEmpty() && !listedIds.isEmpty(); }
};

struct MonthEndHooks {
    std::function<void(const QString& step)> step;   // what is being done now
    std::function<void()> checkCancelled;            // throws Cancelled once cancelled
};

// The units of the chosen departments, every department of the tree when none is chosen, in the
// tree's order. A department outside the tree is a unit that can't run, with the reason.
std::vector<MonthEndUnit> monthEndUnits(Database& db, const QStringList& deptCodes);

// One unit: the run with the types configured for filing, its month check, and the workbooks of
// the categories that list rows, under the names the statistics window proposes. A failure is
// the result's (Failed, with its reason); a cancel throws Cancelled, leaving no partial file.
MonthEndResult runMonthEndUnit(Database& db, const MonthEndRequest& request, const MonthEndUnit& unit,
                               const MonthEndHooks& hooks = {});

// "报税汇总_202610"
QString monthEndIndexName(const QString& period);

// The batch confirmation of the units ticked: each stamps the receipts its run listed, in a
// transaction of its own, all with one stamp (filer, the unit's period, one timestamp). A unit
// that fails is told and the others go on; a cancel stops before the next unit (the running
// one rolls back) and throws Cancelled.
struct MonthEndConfirmation {
    MonthEndUnit unit;
    bool done = false;
    ConfirmationResult result;   // when done
    QString failure;             // when not
};
std::vector<MonthEndConfirmation> confirmMonthEnd(Database& db, const std::vector<const MonthEndResult*>& ticked,
                                                  const QString& filer, const QDateTime& at,
                                                  const MonthEndHooks& hooks = {});
// The one question before a batch confirmation: each unit with its amount due.
QString monthEndConfirmQuestion(const std::vector<const MonthEndResult*>& ticked, const QString& period);
