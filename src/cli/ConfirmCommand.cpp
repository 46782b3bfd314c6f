// confirm: the filing confirmation from the command line, for scripted monthly runs. It logs
// the user in on the connection the global options give, runs the pending statistics, asks
// (unless --yes) and stamps every listed receipt in one transaction.
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "db/ControlCharacters.h"
#include "db/SettingsStore.h"
#include "filing/Confirmation.h"
#include "filing/StatisticsRun.h"
#include "session/Login.h"

#include <QDateTime>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

const QString kUser = QStringLiteral("user");
const QString kYes = QStringLiteral("yes");

QString readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return QString();
    return QString::fromUtf8(line).remove(QLatin1Char('\r'));
}

// Reads a line without showing it when standard input is a terminal.
QString readSecretLine()
{
#ifdef Q_OS_WIN
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool console = GetConsoleMode(input, &mode);
    if (console)
        SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
    const QString line = readLine();
    if (console)
        SetConsoleMode(input, mode);
    return line;
#else
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const QString line = readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    return line;
#endif
}

QString password(CliContext& context)
{
    if (qEnvironmentVariableIsSet("QUORANT_PASSWORD"))
        return qEnvironmentVariable("QUORANT_PASSWORD");
    context.err() << QStringLiteral("密码: ");
    context.err().flush();
    const auto atThePrompt = context.interruptsEndTheProgram();
    return readSecretLine();
}

// The employee's main position, or the first when none is main.
SessionInfo logIn(CliContext& context, const QString& user)
{
    const QString secret = password(context);
    if (const auto refusal = checkLoginFields(user, secret))
        throw CommandError(refusal->text);
    auto store = openSettingsStore();
    const LoginOutcome outcome =
        loginOnConnection(context.db(), user, secret, readMaintenanceAccount(*store), QStringLiteral("quorant-cli"));
    switch (outcome.result) {
    case LoginOutcome::Result::LoggedIn:
        return outcome.session;
    case LoginOutcome::Result::ChoosePosition: {
        for (const PositionChoice& choice : outcome.positions) {
            if (choice.isMain)
                return applyPosition(choice);
        }
        return applyPosition(outcome.positions.first());
    }
    default:
        throw CommandError(outcome.messages.isEmpty() ? QStringLiteral("登录失败") : outcome.messages.first().text);
    }
}

bool confirmed(CliContext& context, const QCommandLineParser& parser, const QString& prompt)
{
    context.out() << QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    context.out().flush();
    if (parser.isSet(kYes))
        return true;
    // The question is answered at leisure: Ctrl-C there ends the program, nothing written.
    const auto atTheQuestion = context.interruptsEndTheProgram();
    const QString answer = readLine().trimmed();
    return answer == QStringLiteral("y") || answer == QStringLiteral("Y") || answer == QStringLiteral("是");
}

void declareConfirm(QCommandLineParser& parser)
{
    declareCriteria(parser);
    parser.addOption({kUser, QStringLiteral("报税人的工号（必填）；密码取自环境变量 QUORANT_PASSWORD，否则提示输入"),
                      QStringLiteral("CODE")});
    parser.addOption({kYes, QStringLiteral("不询问，直接确认")});
}

int runConfirm(CliContext& context, const QCommandLineParser& parser)
{
    const CriteriaOptions options = readCriteria(parser, QueryMode::Pending);
    const QString user = requiredValue(parser, kUser);
    // A department the command refuses is refused before the password is asked for.
    const Criteria criteria = completeCriteria(context, options);
    const SessionInfo session = logIn(context, user);
    // The caption stands in the question, its lines the program's own: its name is escaped first.
    const QString caption = escapeControlCharacters(departmentCaption(context.db(), criteria, options.group));

    StatisticsRun run;
    run.run(context.db(), criteria);
    if (!run.hasListedRows()) {
        context.out() << QStringLiteral("%1%2年%3月没有待报税的票据。").arg(caption, criteria.year, criteria.month) << '\n';
        return 0;
    }
    if (!confirmed(context, parser, confirmationPrompt(caption, criteria.year, criteria.month, run.due())))
        throw CommandError(QStringLiteral("已取消报税确认"));

    const FilingStamp stamp{session.filer(), criteria.period(), QDateTime::currentDateTime()};
    const ConfirmationResult result = confirmFiling(context.db(), listedReceiptIds(run.lists()), stamp);
    context.out() << confirmationDoneMessage(caption, criteria.year, criteria.month, result, QStringLiteral("\n")) << '\n';
    return 0;
}

} // namespace

CliCommand confirmCommand()
{
    return {QStringLiteral("confirm"), QStringLiteral("报税确认：登录后统计并给列出的票据盖上报税戳"), declareConfirm, runConfirm};
}
