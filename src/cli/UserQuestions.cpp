/*
 * Handles what a writing command asks of the user: a password, a login and a yes/no answer. The
 * password comes from QUORANT_PASSWORD, or else it is read from standard input with echo turned
 * off. logIn hands the password and the maintenance account from the settings store to
 * loginOnConnection, and picks one position when the login offers several. confirmed prints the
 * question and reads a single line unless --yes is set. During both reads the context's interrupt
 * scope is held, so Ctrl-C ends the program instead of leaving a half-answered prompt.
 */
#include "cli/UserQuestions.h"

#include "db/SettingsStore.h"
#include "session/Login.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

const QString kUserOption = QStringLiteral("user");
const QString kYesOption = QStringLiteral("yes");

namespace {

// Returns an empty string at end of input, so a closed stdin reads as no answer; every CR is
// removed, so piped CR LF input compares equal to typed input.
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
    // Echo is cleared only when the handle is a console, and the saved mode is put back after the
    // read.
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
    // Only a terminal whose settings could be read has echo turned off; for piped input the line
    // is read as it stands.
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also drops any input typed before the prompt, so it cannot become part of the
        // password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const QString line = readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the newline is written to stderr to end the prompt
        // line.
        std::fputs("\n", stderr);
    }
    return line;
#endif
}

QString password(CliContext& context)
{
    // The variable counts when it is set at all, even when empty; the prompt goes to stderr so
    // stdout carries only the command's output.
    if (qEnvironmentVariableIsSet("QUORANT_PASSWORD"))
        return qEnvironmentVariable("QUORANT_PASSWORD");
    context.err() << QStringLiteral("密码: ");
    context.err().flush();
    // The guard lives until the function returns, covering the whole silent read.
    const auto atThePrompt = context.interruptsEndTheProgram();
    return readSecretLine();
}

} // namespace

void declareUserOptions(QCommandLineParser& parser, const QString& userHelp)
{
    parser.addOption({kUserOption, userHelp, QStringLiteral("CODE")});
    parser.addOption({kYesOption, QStringLiteral("不询问，直接确认")});
}

// The employee's main position, or the first when none is main.
SessionInfo logIn(CliContext& context, const QString& user)
{
    // The password is read before the fields are checked, so a missing user code is still reported
    // only after the prompt.
    const QString secret = password(context);
    if (const auto refusal = checkLoginFields(user, secret))
        throw commandError(refusal->text);
    auto store = openSettingsStore();
    const LoginOutcome outcome =
        loginOnConnection(context.db(), user, secret, readMaintenanceAccount(*store), QStringLiteral("quorant-cli"));
    switch (outcome.result) {
    case LoginOutcome::Result::LoggedIn:
        return outcome.session;
    // With several positions, the first one marked main wins; otherwise the first in the list is
    // used.
    case LoginOutcome::Result::ChoosePosition: {
        for (const PositionChoice& choice : outcome.positions) {
            if (choice.isMain)
                return applyPosition(choice);
        }
        return applyPosition(outcome.positions.first());
    }
    default:
        // Every other result becomes a command error, carrying the first login message or a
        // generic failure text when there is none.
        throw commandError(outcome.messages.isEmpty() ? QStringLiteral("登录失败") : outcome.messages.first().text);
    }
}

bool confirmed(CliContext& context, const QCommandLineParser& parser, const QString& prompt)
{
    // CR LF in the question is printed as plain line breaks.
    context.out() << QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    context.out().flush();
    if (parser.isSet(kYesOption))
        return true;
    // The question is answered at leisure: Ctrl-C there ends the program, nothing written.
    const auto atTheQuestion = context.interruptsEndTheProgram();
    const QString answer = readLine().trimmed();
    // Only y, Y or 是 accept; an empty line, end of input or any other text declines.
    return answer == QStringLiteral("y") || answer == QStringLiteral("Y") || answer == QStringLiteral("是");
}

