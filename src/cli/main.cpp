// quorant-cli: the filing jobs from the command line, for scripted runs, DBAs and tests.
#include "cli/Application.h"
#include "cli/CliContext.h"
#include "cli/Interrupts.h"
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
        "  --connection STRING  使用 OLE DB 形式的连接字符串（默认: 设置存储中的连接）\n"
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
                throw UsageError(QStringLiteral("选项 %1 需要一个值").arg(name));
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
        throw UsageError(QStringLiteral("--sqlite 与 --connection 只能选一个"));
    return options;
}

int runCommand(const GlobalOptions& options, QTextStream& out, QTextStream& err)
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
            out << parser.helpText();
            return 0;
        }
        CliContext context(options.sqliteFile, options.connectionString, out, err);
        return command.run(context, parser);
    }
    throw UsageError(QStringLiteral("未知命令: %1").arg(name));
}

// One line on stderr, whatever the text holds.
int failWith(QTextStream& err, const QString& text, int exitCode)
{
    err << escapeControlCharacters(text) << Qt::endl;
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    removeTemporaryFilesOnInterrupt();
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    try {
        const GlobalOptions options = parseGlobalOptions(app->arguments());
        if (options.rest.isEmpty()) {
            (options.help ? out : err) << toolUsage();
            return options.help ? 0 : 2;
        }
        return runCommand(options, out, err);
    } catch (const Cancelled&) {
        err << QStringLiteral("已取消") << Qt::endl;
        return 1;
    } catch (const UsageError& error) {
        return failWith(err, error.text(), 2);
    } catch (const CommandError& error) {
        return failWith(err, error.text(), 1);
    } catch (const DbError& error) {
        return failWith(err, error.text(), 1);
    } catch (const std::exception& error) {
        return failWith(err, QString::fromUtf8(error.what()), 1);
    }
}
