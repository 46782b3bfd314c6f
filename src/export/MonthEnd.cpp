/*
 * Runs the month-end filing for department units without a window. monthEndUnits takes units from
 * the department tree, one per POS group for departments with a device filter. It also adds a
 * refused unit for each requested code not found in the tree. runMonthEndUnit queries the pending
 * category lists, checks the month, sums each category and writes one workbook per category with
 * rows into the request's folder; any failure other than Cancelled becomes a Failed result.
 * monthEndConfirmQuestion and confirmMonthEnd then ask about and confirm the ticked results one by
 * one, using the receipt ids each run listed.
 */
#include "export/MonthEnd.h"

#include "export/CategoryWorkbook.h"
#include "export/ExportJob.h"
#include "export/ExportNaming.h"
#include "filing/CategoryQuery.h"
#include "filing/Confirmation.h"
#include "filing/CriteriaSources.h"
#include "filing/MonthCheck.h"
#include "filing/RunChecks.h"

#include <QDir>
#include <algorithm>
#include <memory>

namespace {

void step(const MonthEndHooks& hooks, const QString& text)
{
    if (hooks.step)
        hooks.step(text);
}

std::vector<MonthEndProblem> problemsOf(const MonthCheckReport& report)
{
    // Only check lines that count as problems and have at least one receipt are kept, in CheckLine
    // order. Backlog from earlier months is appended last under its own title.
    std::vector<MonthEndProblem> problems;
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        const CheckLine line = CheckLine(i);
        if (isProblem(line) && report.at(line).tally.receipts > 0)
            problems.push_back({checkLineTitle(line), report.at(line).tally.receipts});
    }
    if (report.backlog.receipts > 0)
        problems.push_back({QStringLiteral("以前月份未报税"), report.backlog.receipts});
    return problems;
}

Criteria unitCriteria(Database& db, const MonthEndRequest& request, const MonthEndUnit& unit)
{
    // The period is split into year and month: its first four characters and the rest, so "202004"
    // gives "2020" and "04".
    Criteria criteria{request.period.left(4), request.period.mid(4), unit.deptCode, unit.deptName,
                      loadReceiptTypeNames(db), {}, {}};
    // Device serials and the POS group are filled only for departments with a device filter; other
    // units leave them empty.
    if (posGroups::usesDeviceFilter(unit.deptCode)) {
        criteria.deviceSerials = loadGroupDevices(db, unit.deptCode, unit.posGroup);
        criteria.posGroup = unit.posGroup;
    }
    return criteria;
}

// The category's workbook as the statistics window writes it after a run: its grid's columns
// fitted to page 1, every page a sheet.
QString writeCategory(const MonthEndRequest& request, const MonthEndUnit& unit, const CategoryRows& rows,
                      const MonthEndHooks& hooks)
{
    const TicketCategory category = rows.category;
    CategoryWorkbookInput input;
    input.rows = &rows;
    input.pageSize = request.pageSize;
    input.titleCaption = categoryCaption(category, {request.period.left(4), request.period.mid(4)}, PeriodPick::None);
    input.departmentCaption = unit.caption();
    input.reportDeptName = unit.deptName;
    // Columns are fitted to page 1 the way the statistics window does it, using the request's page
    // size and the pending query mode.
    input.columns = report::categoryGridColumns(rows, request.pageSize, QueryMode::Pending);
    input.reportDate = request.reportDate;
    // The file name is fixed here with .xlsx added, so no dialog and no workbookPathFor are
    // involved, and a same-named file in the folder is replaced.
    const QString name = categoryExportName(departmentNameFromCaption(unit.caption()), category, request.period)
                         + QStringLiteral(".xlsx");
    step(hooks, QStringLiteral("%1：正在写入 %2…").arg(unit.caption(), categoryTerm(category)));
    // The progress callback ignores its counts and only calls checkCancelled, once before the
    // first sheet and once before each row.
    writeCategoryWorkbook(input, QDir(request.folder).filePath(name), [&hooks](int, int) {
        if (hooks.checkCancelled)
            hooks.checkCancelled();
    });
    return name;
}

// A department's failure as the summary gives it: the failing part's own text, a workbook's as
// an export's failure.
QString failureText(const std::exception& error)
{
    // An exception not derived from Error gives its what() text. An Error of kind Workbook is
    // worded through exportFailureMessage; other Errors give their own text.
    const auto* own = dynamic_cast<const Error*>(&error);
    if (!own)
        return QString::fromStdString(error.what());
    return own->kind() == ErrorKind::Workbook ? exportFailureMessage(*own).text : own->text();
}

void listReceipts(MonthEndResult& result, const CategoryLists& lists)
{
    try {
        // A database error while listing ids does not fail the unit. Its workbooks are still
        // written, and the error text is kept as confirmRefusal while listedIds is left as it was.
        result.listedIds = listedReceiptIds(lists);
    } catch (const DbError& error) {
        result.confirmRefusal = error.text();
    }
}

void runUnit(Database& db, const MonthEndRequest& request, MonthEndResult& result, const MonthEndHooks& hooks)
{
    const MonthEndUnit& unit = result.unit;
    result.criteria = unitCriteria(db, request, unit);
    // A filter refusal is thrown as std::invalid_argument, so runMonthEndUnit records its text as
    // the unit's failure.
    if (const std::optional<Message> refusal = checkFilters(result.criteria))
        throw std::invalid_argument(refusal->text.toStdString());
    step(hooks, QStringLiteral("%1：正在统计…").arg(unit.caption()));
    CategoryLists lists = queryCategories(db, result.criteria, QueryMode::Pending);
    step(hooks, QStringLiteral("%1：正在核对…").arg(unit.caption()));
    // The month check, the amount due and the sums are filled in even for a unit that goes on to
    // write nothing.
    result.problems = problemsOf(checkMonth(db, result.criteria));
    result.due = lists.amountDue();
    for (TicketCategory category : kAllCategories)
        result.sums[std::size_t(category)] = sumRows(lists[category]);
    if (!lists.hasDataRows())
        return;
    listReceipts(result, lists);
    // Status becomes Written before any file is written. If a write then throws, runMonthEndUnit
    // turns the result into Failed and clears listedIds.
    result.status = MonthEndStatus::Written;
    for (TicketCategory category : kAllCategories) {
        // Only categories with rows get a workbook; found() is also the precondition of
        // writeCategoryWorkbook.
        if (lists[category].found())
            result.files << writeCategory(request, unit, lists[category], hooks);
    }
}

} // namespace

QString MonthEndUnit::caption() const
{
    return deptLabelText(deptName, posGroup);
}

std::vector<MonthEndUnit> monthEndUnits(Database& db, const QStringList& deptCodes)
{
    std::vector<MonthEndUnit> inTree;
    for (const DeptTreeNode& node : buildDeptTree(loadDepartments(db)).nodes) {
        const DeptChoice dept = chooseDepartment(node.text);
        // An empty deptCodes list selects every department in the tree.
        if (!deptCodes.isEmpty() && !deptCodes.contains(dept.code))
            continue;
        if (!posGroups::usesDeviceFilter(dept.code)) {
            inTree.push_back({dept.code, dept.name, QString(), QString()});
            continue;
        }
        // Departments with a device filter yield one unit per POS group name, in the order
        // groupNames gives them.
        for (const QString& group : posGroups::groupNames())
            inTree.push_back({dept.code, dept.name, group, QString()});
    }
    std::vector<MonthEndUnit> units = inTree;
    // A requested code missing from the tree still gets a unit, which carries a refusal text. A
    // missing code listed twice gets two such units.
    for (const QString& code : deptCodes) {
        const bool found = std::any_of(inTree.begin(), inTree.end(), [&code](const MonthEndUnit& u) { return u.deptCode == code; });
        if (!found)
            units.push_back({code, QString(), QString(), QStringLiteral("部门 %1 不在部门树中").arg(code)});
    }
    return units;
}

MonthEndResult runMonthEndUnit(Database& db, const MonthEndRequest& request, const MonthEndUnit& unit,
                               const MonthEndHooks& hooks)
{
    MonthEndResult result;
    result.unit = unit;
    // A refused unit fails at once, without touching the database.
    if (!unit.refusal.isEmpty()) {
        result.status = MonthEndStatus::Failed;
        result.failure = unit.refusal;
        return result;
    }
    try {
        runUnit(db, request, result, hooks);
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        result.status = MonthEndStatus::Failed;
        result.failure = failureText(error);
    }
    if (result.status == MonthEndStatus::Failed)
        result.listedIds.clear();   // nothing of a failed unit is offered for confirmation
    return result;
}

QString monthEndIndexName(const QString& period)
{
    return QStringLiteral("报税汇总_") + period;
}

std::vector<MonthEndConfirmation> confirmMonthEnd(Database& db, const std::vector<const MonthEndResult*>& ticked,
                                                  const QString& filer, const QDateTime& at, const MonthEndHooks& hooks)
{
    std::vector<MonthEndConfirmation> confirmations;
    for (const MonthEndResult* result : ticked) {
        // checkCancelled runs before each ticked unit, so a cancel is noticed between units.
        if (hooks.checkCancelled)
            hooks.checkCancelled();
        MonthEndConfirmation confirmation{result->unit, false, {}, {}};
        // A unit that cannot be confirmed makes no database call. It gets its recorded refusal, or
        // a default text when none was recorded.
        if (!result->confirmable()) {
            confirmation.failure = result->confirmRefusal.isEmpty() ? QStringLiteral("没有可报税的票据") : result->confirmRefusal;
            confirmations.push_back(confirmation);
            continue;
        }
        step(hooks, QStringLiteral("%1：正在报税确认…").arg(result->unit.caption()));
        try {
            // Each unit confirms its own listed ids for its criteria's period; the filer and the
            // time are the same for every unit.
            confirmation.result = confirmFiling(db, result->listedIds, {filer, result->criteria.period(), at});
            confirmation.done = true;
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception& error) {
            confirmation.failure = failureText(error);
        }
        confirmations.push_back(confirmation);
    }
    return confirmations;
}

QString monthEndConfirmQuestion(const std::vector<const MonthEndResult*>& ticked, const QString& period)
{
    // The first line gives the year and month from the period, and the number of ticked units.
    QStringList lines{QStringLiteral("%1年%2月，以下 %3 个部门将报税确认：").arg(period.left(4), period.mid(4)).arg(ticked.size())};
    for (const MonthEndResult* result : ticked) {
        // mid(3) drops the caption's first three characters before it is shown beside the
        // department code. A note is appended when the unit's check found problems.
        lines << QStringLiteral("%1 %2：应报税额 %3元%4")
                     .arg(result->unit.deptCode, result->unit.caption().mid(3), result->due.due.toString(),
                          result->hasProblems() ? QStringLiteral("（核对有问题）") : QString());
    }
    lines << QStringLiteral("您确定要完成这些部门的报税操作吗？");
    return lines.join(QLatin1Char('\n'));
}
