#pragma once
// What every command of quorant-cli gets: its arguments, the connection the global options
// name (opened on first use), and the output streams.
#include "cli/SignalWatch.h"
#include "db/Connection.h"
#include "db/Error.h"

#include <QCommandLineParser>
#include <QTextStream>

// Wrong usage: exit code 2, the text on stderr.
inline Error usageError(const QString& text)
{
    return Error(ErrorKind::Usage, text);
}

// The command could not do its job (a database or file error): exit code 1, the text on stderr.
inline Error commandError(const QString& text)
{
    return Error(ErrorKind::Command, text);
}

class CliContext {
public:
    CliContext(QString sqliteFile, QString connectionString, QTextStream& out, QTextStream& err, SignalWatch& interrupts);
    ~CliContext();

    // The connection: --sqlite, else --connection, else the settings store. Throws a command error.
    Database& db();
    // Cancelled by Ctrl-C (SIGINT, SIGTERM, SIGHUP) while the command runs; the connection
    // watches it.
    CancelToken& cancelToken() { return m_cancel; }
    // While the returned scope lives, Ctrl-C ends the program at once instead: for a question
    // that waits for its answer.
    SignalWatch::Scope interruptsEndTheProgram() { return SignalWatch::Scope(m_interrupts, nullptr); }
    // For a command that only prints: the output flushed, then "已取消" (Cancelled) when Ctrl-C
    // came while it ran, so that a reader can tell a whole answer from an interrupted run.
    void endOutput();
    bool hasConnectionOption() const { return !m_sqliteFile.isEmpty() || !m_connectionString.isEmpty(); }
    QTextStream& out() { return m_out; }
    // Bytes already in the output's encoding (UTF-8), after what out() holds.
    void writeOut(const QByteArray& bytes);
    QTextStream& err() { return m_err; }

private:
    QString m_sqliteFile;
    QString m_connectionString;
    QTextStream& m_out;
    QTextStream& m_err;
    SignalWatch& m_interrupts;
    CancelToken m_cancel;
    std::unique_ptr<Database> m_db;
};

struct CliCommand {
    QString name;
    QString summary;
    // Declares the command's options on the parser (help included by the caller).
    void (*declare)(QCommandLineParser& parser);
    // Runs it with the parsed options; returns the exit code.
    int (*run)(CliContext& context, const QCommandLineParser& parser);
};

// Every command, in the order --help lists them.
const std::vector<CliCommand>& cliCommands();

// The environment variable that may hold the connection string instead of --connection.
inline const QString kConnectionVariable = QStringLiteral("QUORANT_CONNECTION");
// One line on stderr when a connection string given as an argument holds a password: the
// arguments of a process are there for every user of the machine to read.
void warnOfAPasswordInTheArguments(const QString& connectionString, QTextStream& err);

// Parses the command's arguments; throws a usage error with the parser's text.
void parseCommandLine(QCommandLineParser& parser, const QStringList& arguments);
// The value of an option that must be given; throws a usage error.
QString requiredValue(const QCommandLineParser& parser, const QString& option);
