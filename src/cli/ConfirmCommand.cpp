// confirm: the filing confirmation from the command line, for scripted monthly runs. It logs
// the user in on the connection the global options give, runs the pending statistics, asks
// (unless --yes) and stamps every listed receipt in one transaction.
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "cli/UserQuestions.h"
#include "db/ControlCharacters.h"
#include "filing/Confirmation.h"
#include "filing/CategoryQuery.h"

#include <QDateTime>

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
    // A department the command refuses is refused before the password is asked for.
    const Criteria criteria = completeCriteria(context, options);
    const SessionInfo session = logIn(context, user);
    // The caption stands in the question, its lines the program's own: its name is escaped first.
    const QString caption = escapeControlCharacters(departmentCaption(context.db(), criteria, options.group));

    const CategoryLists lists = queryCategories(context.db(), criteria, QueryMode::Pending);
    if (!lists.hasDataRows()) {
        context.out() << QStringLiteral("%1%2年%3月没有待报税的票据。").arg(caption, criteria.year, criteria.month) << '\n';
        return 0;
    }
    if (!confirmed(context, parser, confirmationPrompt(caption, criteria.year, criteria.month, lists.due())))
        throw commandError(QStringLiteral("已取消报税确认"));

    const FilingStamp stamp{session.filer(), criteria.period(), QDateTime::currentDateTime()};
    const ConfirmationResult result = confirmFiling(context.db(), listedReceiptIds(lists), stamp);
    context.out() << confirmationDoneMessage(caption, criteria.year, criteria.month, result, QStringLiteral("\n")) << '\n';
    return 0;
}

} // namespace

CliCommand confirmCommand()
{
    return {QStringLiteral("confirm"), QStringLiteral("报税确认：登录后统计并给列出的票据盖上报税戳"), declareConfirm, runConfirm};
}
