// quorant-cli: the filing jobs from the command line, for scripted runs, DBAs and tests.
#include "cli/Application.h"
#include "cli/CliContext.h"
#include "cli/SignalWatch.h"
#include "db/ControlCharacters.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Qt's own warnings (a failed ODBC statement, say) would stand before the tool's one error
// line; only critical and fatal messages, one line each, reach stderr.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    std::fputs(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8().append('\n').constData(), stderr);
}

QString toolUsage()
{
    QString text = QStringLiteral(
        "用法: quorant-cli [--sqlite FILE | --connection STRING] COMMAND [options]\n"
        "\n"
        "全局选项:\n"
        "  --sqlite FILE        使用嵌入式 SQLite 数据库文件\n"
        "  --connection STRING  使用 OLE DB 形式的连接字符串（默认: 环境变量 QUORANT_CONNECTION，\n"
        "                       再默认: 设置存储中的连接）；含密码时请用环境变量，命令行对本机所有用户可见\n"
        "  -h, --help           显示帮助; COMMAND --help 显示该命令的帮助\n"
        "\n"
        "命令:\n");
    for (const CliCommand& command : cliCommands())
        text += QStringLiteral("  %1%2\n").arg(command.name, -22).arg(command.summary);
    return text;
}

struct GlobalOptions {
    QString sqliteFile;
    QString connectionString;
    bool connectionInArguments = false;
    QStringList rest;   // command and its arguments
    bool help = false;
};



GlobalOptions parseGlobalOptions(const QStringList& arguments)
{
    GlobalOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        auto takeValue = [&](const QString& name) {
            if (i + 1 >= arguments.size())
                throw usageError(QStringLiteral("选项 %1 需要一个值").arg(name));
            return arguments[++i];
        };
        if (argument == QStringLiteral("--sqlite"))
            options.sqliteFile = takeValue(argument);
        else if (argument.startsWith(QStringLiteral("--sqlite=")))
            options.sqliteFile = argument.mid(9);
        else if (argument == QStringLiteral("--connection"))
            options.connectionString = takeValue(argument);
        else if (argument.startsWith(QStringLiteral("--connection=")))
            options.connectionString = argument.mid(13);
        else if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
            options.help = true;
        else {
            options.rest = arguments.mid(i);
            break;
        }
    }
    if (!options.sqliteFile.isEmpty() && !options.connectionString.isEmpty())
        throw usageError(QStringLiteral("--sqlite 与 --connection 只能选一个"));
    options.connectionInArguments = !options.connectionString.isEmpty();
    if (options.sqliteFile.isEmpty() && options.connectionString.isEmpty())
        options.connectionString = qEnvironmentVariable(qPrintable(kConnectionVariable));
    return options;
}

// Qt's parser writes its headings in English; the tool speaks Chinese throughout.
QString chineseHelp(QString text)
{
    const std::pair<const char*, const char*> headings[] = {
        {"Usage: ", "用法："}, {"[options]", "[选项]"}, {"Options:", "选项："}, {"Arguments:", "参数："}};
    for (const auto& [english, chinese] : headings)
        text.replace(QLatin1String(english), QString::fromUtf8(chinese));
    return text;
}

int runCommand(const GlobalOptions& options, QTextStream& out, QTextStream& err, SignalWatch& interrupts)
{
    const QString name = options.rest.first();
    for (const CliCommand& command : cliCommands()) {
        if (command.name != name)
            continue;
        QCommandLineParser parser;
        parser.setApplicationDescription(command.summary);
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示帮助"));
        parser.addOption(help);
        command.declare(parser);
        // QCommandLineParser takes the program name first.
        parseCommandLine(parser, QStringList{QStringLiteral("quorant-cli ") + name} + options.rest.mid(1));
        if (parser.isSet(help)) {
            out << chineseHelp(parser.helpText());
            return 0;
        }
        CliContext context(options.sqliteFile, options.connectionString, out, err, interrupts);
        // The whole command is its work: Ctrl-C cancels it wherever it is.
        const SignalWatch::Scope work(interrupts, &context.cancelToken());
        return command.run(context, parser);
    }
    throw usageError(QStringLiteral("未知命令: %1").arg(name));
}

// One line on stderr, whatever the text holds.
int failWith(QTextStream& err, const QString& text, int exitCode)
{
    err << escapeControlCharacters(text) << Qt::endl;
    return exitCode;
}

// How the tool tells each kind of failure: its own text, one line; wrong usage ends with 2,
// everything else with 1.
int failWith(QTextStream& err, const Error& error)
{
    return failWith(err, error.text(), error.kind() == ErrorKind::Usage ? 2 : 1);
}

// The command's exit code; Cancelled ("已取消"), a failure or wrong usage as one line on stderr.
int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err, SignalWatch& interrupts)
{
    try {
        const GlobalOptions options = parseGlobalOptions(arguments);
        if (options.connectionInArguments)
            warnOfAPasswordInTheArguments(options.connectionString, err);
        if (options.rest.isEmpty()) {
            (options.help ? out : err) << toolUsage();
            return options.help ? 0 : 2;
        }
        return runCommand(options, out, err, interrupts);
    } catch (const Error& error) {
        return failWith(err, error);
    } catch (const std::exception& error) {
        return failWith(err, QString::fromUtf8(error.what()), 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    SignalWatch interrupts;   // before any thread starts
    qInstallMessageHandler(quietMessages);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    const int exitCode = runTool(app->arguments(), out, err, interrupts);
    out.flush();
    err.flush();
    interrupts.endIfTerminated();
    return exitCode;
}
