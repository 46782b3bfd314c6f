// month-end: a month for several departments at once. For each chosen department (every one of
// the tree when none is given; department 210002 once per POS group) the statistics run, its
// month check and the three category workbooks into --out, then the index workbook
// 报税汇总_YYYYMM.xlsx. With --confirm the departments without check problems (all with
// --include-problems) are confirmed, each in its own transaction, with what their run listed.
// Exit 3 when a department has check problems.
#include "cli/Commands.h"
#include "cli/UserQuestions.h"
#include "db/ControlCharacters.h"
#include "export/MonthEndIndex.h"
#include "export/QuietLibrary.h"

#include <QDateTime>
#include <QDir>

namespace {

// Exit code returned by run when any department's run listed check problems. Wrong usage and
// command failures leave through thrown errors instead.
constexpr int kProblems = 3;
const QString kPeriod = QStringLiteral("period");
const QString kDept = QStringLiteral("dept");
const QString kOut = QStringLiteral("out");
const QString kConfirm = QStringLiteral("confirm");
const QString kIncludeProblems = QStringLiteral("include-problems");
const QString kDate = QStringLiteral("date");

void declare(QCommandLineParser& parser)
{
    parser.addOption({kPeriod, QStringLiteral("报税年月 YYYYMM（必填）"), QStringLiteral("YYYYMM")});
    parser.addOption({kDept, QStringLiteral("部门代码，可重复；不给时为部门树中的全部部门"), QStringLiteral("CODE")});
    parser.addOption({kOut, QStringLiteral("写入工作簿的文件夹（必填）"), QStringLiteral("DIR")});
    parser.addOption({kConfirm, QStringLiteral("导出后报税确认没有核对问题的部门")});
    parser.addOption({kIncludeProblems, QStringLiteral("与 --confirm 同用：有核对问题的部门也报税确认")});
    parser.addOption({kDate, QStringLiteral("代替今天的报表日期 YYYY-MM-DD"), QStringLiteral("YYYY-MM-DD")});
    declareUserOptions(parser, QStringLiteral("与 --confirm 同用：报税人的工号；密码取自环境变量 QUORANT_PASSWORD，否则提示输入"));
}

// Checks everything before any work starts. The period must parse as YYYYMM and --out is required.
// The report date is --date or today. --include-problems needs --confirm, and --confirm needs
// --user.
MonthEndRequest readRequest(const QCommandLineParser& parser)
{
    MonthEndRequest request;
    request.period = requiredValue(parser, kPeriod);
    if (!parsePeriod(request.period))
        throw usageError(QStringLiteral("--period 需要 YYYYMM: %1").arg(request.period));
    request.folder = requiredValue(parser, kOut);
    // A malformed --date gives an invalid QDate, which the next check turns into wrong usage.
    // QDate::currentDate() is taken only when --date is absent.
    request.reportDate = parser.isSet(kDate) ? QDate::fromString(parser.value(kDate), QStringLiteral("yyyy-MM-dd"))
                                             : QDate::currentDate();
    if (!request.reportDate.isValid())
        throw usageError(QStringLiteral("--date 需要 YYYY-MM-DD 形式的日期: %1").arg(parser.value(kDate)));
    if (parser.isSet(kIncludeProblems) && !parser.isSet(kConfirm))
        throw usageError(QStringLiteral("--include-problems 只与 --confirm 同用"));
    if (parser.isSet(kConfirm) && !parser.isSet(kUserOption))
        throw usageError(QStringLiteral("--confirm 需要 --user"));
    return request;
}

QString resultLine(const MonthEndResult& result)
{
    // The caption is shown with its first three characters dropped by mid(3).
    QString line = QStringLiteral("%1 %2：").arg(escapeControlCharacters(result.unit.deptCode),
                                                escapeControlCharacters(result.unit.caption().mid(3)));
    switch (result.status) {
    case MonthEndStatus::Written:
        line += QStringLiteral("应报税额 %1，写入 %2 个工作簿").arg(result.due.due.toGroupedString()).arg(result.files.size());
        break;
    case MonthEndStatus::NothingPending:
        line += QStringLiteral("没有待报税的票据");
        break;
    case MonthEndStatus::Failed:
        line += QStringLiteral("失败：") + escapeControlCharacters(result.failure);
        break;
    }
    // Every check problem is appended to the status, whatever the status is, with its title and
    // receipt count.
    for (const MonthEndProblem& problem : result.problems)
        line += QStringLiteral("；核对：%1 %2 张").arg(problem.title).arg(problem.receipts);
    return line;
}

// Runs each unit in turn and prints its line as soon as it finishes. It then writes the index
// workbook from every result, failed ones included. A cancel is checked between units and, through
// the hooks, within a unit.
std::vector<MonthEndResult> exportAll(CliContext& context, const MonthEndRequest& request, const QStringList& depts)
{
    const QuietLibrary quiet;
    // The first hook is left empty. The second calls token.check(), so a cancel can end a unit's
    // run partway.
    const MonthEndHooks hooks{{}, [&token = context.cancelToken()] { token.check(); }};
    std::vector<MonthEndResult> results;
    for (const MonthEndUnit& unit : monthEndUnits(context.db(), depts)) {
        context.cancelToken().check();
        results.push_back(runMonthEndUnit(context.db(), request, unit, hooks));
        context.out() << resultLine(results.back()) << Qt::endl;
    }
    // The index is named after the period and placed in --out, which run has already created.
    const QString index = QDir(request.folder).filePath(monthEndIndexName(request.period) + QStringLiteral(".xlsx"));
    writeMonthEndIndex(results, request.period, request.reportDate, index);
    context.out() << escapeControlCharacters(QDir::toNativeSeparators(index)) << Qt::endl;
    return results;
}

// Logs in before choosing anything. It ticks units that are confirmable and either have no
// problems or have --include-problems set. With none ticked it only says so, without asking. A
// refused question is a command error. Each confirmation is printed with its stamped and
// already-filed counts, or with its failure.
void confirmAll(CliContext& context, const QCommandLineParser& parser, const std::vector<MonthEndResult>& results,
                const QString& period)
{
    const SessionInfo session = logIn(context, parser.value(kUserOption));
    std::vector<const MonthEndResult*> ticked;
    for (const MonthEndResult& result : results) {
        if (result.confirmable() && (!result.hasProblems() || parser.isSet(kIncludeProblems)))
            ticked.push_back(&result);
    }
    if (ticked.empty()) {
        context.out() << QStringLiteral("没有要报税确认的部门。") << Qt::endl;
        return;
    }
    if (!confirmed(context, parser, monthEndConfirmQuestion(ticked, period)))
        throw commandError(QStringLiteral("已取消报税确认"));
    // The confirmation time is taken once, here, for all ticked units.
    for (const MonthEndConfirmation& c : confirmMonthEnd(context.db(), ticked, session.filer(), QDateTime::currentDateTime())) {
        context.out() << QStringLiteral("%1 %2：").arg(escapeControlCharacters(c.unit.deptCode),
                                                     escapeControlCharacters(c.unit.caption().mid(3)))
                      << (c.done ? QStringLiteral("本次报税 %1 张，已被他人报税 %2 张").arg(c.result.stamped).arg(c.result.alreadyFiled)
                                 : QStringLiteral("未报税：") + escapeControlCharacters(c.failure))
                      << Qt::endl;
    }
}

// The folder is created first; mkpath also succeeds when it already exists. Confirmation runs only
// after every export and the index are written. The exit code depends on check problems alone,
// confirmed or not.
int run(CliContext& context, const QCommandLineParser& parser)
{
    const MonthEndRequest request = readRequest(parser);
    if (!QDir().mkpath(request.folder))
        throw commandError(QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(request.folder)));
    const std::vector<MonthEndResult> results = exportAll(context, request, parser.values(kDept));
    if (parser.isSet(kConfirm))
        confirmAll(context, parser, results, request.period);
    const bool problems = std::any_of(results.begin(), results.end(), [](const MonthEndResult& r) { return r.hasProblems(); });
    return problems ? kProblems : 0;
}

} // namespace

CliCommand monthEndCommand()
{
    return {QStringLiteral("month-end"), QStringLiteral("多个部门的月末：统计、核对、导出三类工作簿和报税汇总（可选 --confirm 报税确认）"),
            declare, run};
}
