// unfile: takes back one confirmation of a department's month. Without --at it lists the
// confirmations (and the reversals already made); with --at it reverses the one of that
// timestamp, after the login of its filer or the maintenance account and a question (unless
// --yes), and writes the reversal to the log.
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "cli/UserQuestions.h"
#include "db/ControlCharacters.h"
#include "db/SettingsStore.h"
#include "filing/FilingReversal.h"

#include <QDateTime>

namespace {

const QString kDept = QStringLiteral("dept");
const QString kPeriod = QStringLiteral("period");
const QString kAt = QStringLiteral("at");
const QString kFiler = QStringLiteral("filer");

// The user options come from declareUserOptions, which adds --user and --yes alongside these.
void declare(QCommandLineParser& parser)
{
    parser.addOption({kDept, QStringLiteral("部门代码（必填）"), QStringLiteral("CODE")});
    parser.addOption({kPeriod, QStringLiteral("报税年月 YYYYMM（必填）"), QStringLiteral("YYYYMM")});
    parser.addOption({kAt, QStringLiteral("要撤销的那次报税的报税日期 \"yyyy-mm-dd hh:mm:ss\"；不给时列出本月各次报税"),
                      QStringLiteral("TIME")});
    parser.addOption({kFiler, QStringLiteral("同一时刻有几位报税人时，指明报税人"), QStringLiteral("FILER")});
    declareUserOptions(parser, QStringLiteral("撤销人的工号（撤销时必填）；密码取自环境变量 QUORANT_PASSWORD，否则提示输入"));
}

QString periodOption(const QCommandLineParser& parser)
{
    // A malformed period is a usage error, which the tool ends with exit code 2.
    const QString period = requiredValue(parser, kPeriod);
    if (!parsePeriod(period))
        throw usageError(QStringLiteral("--period 需要 YYYYMM: %1").arg(period));
    return period;
}

// A negative width in arg pads on the right, so the text columns are left-aligned; the counts and
// sums are right-aligned. The width of 19 fits "yyyy-MM-dd HH:mm:ss" exactly. Control characters
// are escaped so a stored name cannot break the table.
void printConfirmations(QTextStream& out, const std::vector<FiledConfirmation>& confirmations,
                        const std::vector<ReversalRecord>& reversals)
{
    out << QStringLiteral("报税日期             报税人                张数          税额\n");
    for (const FiledConfirmation& c : confirmations) {
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(escapeControlCharacters(c.filedAt), -19)
                   .arg(escapeControlCharacters(c.filer), -20)
                   .arg(c.receipts, 6)
                   .arg(c.tax.toGroupedString(), 12);
    }
    for (const ReversalRecord& r : reversals) {
        // The four-string arg fills %1 to %4 in one pass; the next two calls then fill %5 and %6.
        out << QStringLiteral("已撤销：%1 由 %2 撤销 %3 于 %4 的报税 %5 张，税额 %6\n")
                   .arg(escapeControlCharacters(r.at), escapeControlCharacters(r.by),
                        escapeControlCharacters(r.reversed.filer), escapeControlCharacters(r.reversed.filedAt))
                   .arg(r.reversed.receipts)
                   .arg(r.reversed.tax.toGroupedString());
    }
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const QString deptCode = requiredValue(parser, kDept);
    const QString period = periodOption(parser);
    // Listing needs no login; the department code is still passed through requireDepartment before
    // anything is printed.
    if (!parser.isSet(kAt)) {
        requireDepartment(context.db(), deptCode);
        printConfirmations(context.out(), listConfirmations(context.db(), deptCode, period),
                           readReversalLog(reversalLogPath(), deptCode, period));
        return 0;
    }
    // On the reversal path the user code is required, and the login (with its password prompt)
    // happens before the department or the confirmation is looked up.
    const QString user = requiredValue(parser, kUserOption);
    const SessionInfo session = logIn(context, user);
    const DeptTreeEntry dept = requireDepartment(context.db(), deptCode);
    const std::optional<FiledConfirmation> confirmation =
        findConfirmation(listConfirmations(context.db(), deptCode, period), parser.value(kAt), parser.value(kFiler));
    if (!confirmation) {
        throw commandError(QStringLiteral("部门 %1 %2 没有报税日期为 %3 的报税%4")
                               .arg(deptCode, period, parser.value(kAt),
                                    parser.isSet(kFiler) ? QString() : QStringLiteral("（或同一时刻有几位报税人：请用 --filer 指明）")));
    }
    // A refusal from the rights check ends the command before any question is asked.
    if (const std::optional<Message> refusal = checkReversalRight(*confirmation, session))
        throw commandError(refusal->text);
    if (!confirmed(context, parser, reversalQuestion(QStringLiteral("部门：") + dept.name, period, *confirmation)))
        throw commandError(QStringLiteral("已取消撤销报税"));
    // The database is changed first; a failed log write afterwards only prints a warning and still
    // returns 0.
    const qint64 cleared = reverseConfirmation(context.db(), deptCode, period, *confirmation);
    // The reversal time uses the same layout as --at and the listing, in local time.
    const ReversalRecord record{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                session.filer(), deptCode, period, *confirmation};
    context.out() << QStringLiteral("已撤销 %1 张票据的报税。").arg(cleared) << '\n';
    if (!appendReversalLog(reversalLogPath(), record))
        context.err() << QStringLiteral("撤销记录未能写入 %1").arg(reversalLogPath()) << '\n';
    return 0;
}

} // namespace

CliCommand unfileCommand()
{
    // Registers the command's name, its summary and the declare and run functions above.
    return {QStringLiteral("unfile"), QStringLiteral("撤销一次报税（不给 --at 时列出本月各次报税）"), declare, run};
}
