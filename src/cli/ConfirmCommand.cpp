// confirm: the filing confirmation from the command line, for scripted monthly runs. It logs
// the user in on the connection the global options give, runs the pending statistics, asks
// (unless --yes) and stamps every listed receipt in one transaction.
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "cli/Interrupt.h"
#include "cli/UserQuestions.h"
#include "filing/Confirmation.h"
#include "filing/StatisticsRun.h"

#include <QDateTime>
#include <optional>

namespace {

void declareConfirm(QCommandLineParser& parser)
{
    declareCriteria(parser);
    declareUserOptions(parser, QStringLiteral("报税人的工号（必填）；密码取自环境变量 QUORANT_PASSWORD，否则提示输入"));
}

int runConfirm(CliContext& context, const QCommandLineParser& parser)
{
    const CriteriaOptions options = readCriteria(parser, QueryMode::Pending);
    const QString user = requiredValue(parser, kUserOption);
    const SessionInfo session = logIn(context, user);
    const Criteria criteria = completeCriteria(context, options);
    const QString caption = departmentCaption(context.db(), criteria, options.group);

    StatisticsRun run;
    std::optional<CancelOnInterrupt> interrupts(std::in_place, context.cancelToken());
    run.run(context.db(), criteria);
    // The question is answered at leisure: Ctrl-C there ends the program, nothing written.
    interrupts.reset();
    if (!run.hasListedRows()) {
        context.out() << QStringLiteral("%1%2年%3月没有待报税的票据。").arg(caption, criteria.year, criteria.month) << '\n';
        return 0;
    }
    if (!confirmed(context, parser, confirmationPrompt(caption, criteria.year, criteria.month, run.due())))
        throw CommandError(QStringLiteral("已取消报税确认"));

    const FilingStamp stamp{session.filer(), criteria.period(), QDateTime::currentDateTime()};
    interrupts.emplace(context.cancelToken());
    const ConfirmationResult result = confirmFiling(context.db(), listedReceiptIds(run.lists()), stamp);
    interrupts.reset();
    context.out() << confirmationDoneMessage(caption, criteria.year, criteria.month, result, QStringLiteral("\n")) << '\n';
    return 0;
}

} // namespace

CliCommand confirmCommand()
{
    return {QStringLiteral("confirm"), QStringLiteral("报税确认：登录后统计并给列出的票据盖上报税戳"), declareConfirm, runConfirm};
}
