/*
 * Implements the per-command context: it keeps the global connection options and the caller's
 * streams, and opens the database on the first db() call, then caches it and ties it to the cancel
 * token. writeOut and endOutput keep raw bytes and buffered text in order and check for a cancel
 * at the end. The free helpers turn parser failures and missing options into usage errors.
 */
#include "cli/CliContext.h"

#include "db/ConnectionString.h"
#include "db/SettingsStore.h"

#include <QFileDevice>

CliContext::CliContext(QString sqliteFile, QString connectionString, QTextStream& out, QTextStream& err,
                       SignalWatch& interrupts)
    : m_sqliteFile(std::move(sqliteFile)), m_connectionString(std::move(connectionString)), m_out(out), m_err(err),
      m_interrupts(interrupts)
{
}

void CliContext::writeOut(const QByteArray& bytes)
{
    // Pending text goes out first, so the raw bytes land after everything already written through
    // out().
    m_out.flush();
    QIODevice* device = m_out.device();
    // A stream without a device (one over a string, for instance) gets the bytes decoded as UTF-8
    // text instead.
    if (!device) {
        m_out << QString::fromUtf8(bytes);
        return;
    }
    device->write(bytes);
    // The stream flushes its file only after writing text of its own.
    if (auto* file = qobject_cast<QFileDevice*>(device))
        file->flush();
}

void CliContext::endOutput()
{
    // Flushing before the check lets every line printed so far reach the reader even when a cancel
    // is reported.
    m_out.flush();
    m_cancel.check();
}

CliContext::~CliContext() = default;

Database& CliContext::db()
{
    // Later calls reuse the first connection, so the options are read only once per context.
    if (m_db)
        return *m_db;
    ConnectOutcome outcome;
    if (!m_sqliteFile.isEmpty()) {
        // Quotes in the path are doubled to stay inside the quoted value: a"b becomes Data
        // Source="a""b".
        outcome = openConnection(QStringLiteral("Provider=SQLite;Data Source=\"%1\"")
                                     .arg(QString(m_sqliteFile).replace(QLatin1Char('"'), QStringLiteral("\"\""))),
                                 QString());
    } else {
        auto store = openSettingsStore();
        // Without --connection, the stored settings choose the whole connection; with it, the
        // store supplies only the driver.
        outcome = m_connectionString.isEmpty()
                      ? connectDatabase(QString(), QString(), *store)
                      : openConnection(m_connectionString, readDbSettings(*store).driver);
    }
    if (!outcome.ok()) {
        QStringList texts;
        for (const Message& message : outcome.messages)
            texts << message.text;
        // With zero or one message, the fixed failure text is added; everything is joined into one
        // command error (exit 1).
        if (texts.size() < 2)
            texts << QStringLiteral("数据库连接失败!");
        throw commandError(texts.join(QLatin1Char(' ')));
    }
    m_db = std::move(outcome.db);
    m_db->watch(&m_cancel);
    return *m_db;
}

void warnOfAPasswordInTheArguments(const QString& connectionString, QTextStream& err)
{
    if (!parseOleDbString(connectionString).value(QStringLiteral("password")).isEmpty())
        err << QStringLiteral("注意：命令行中的密码在本机的进程列表中人人可见，请改用环境变量 %1").arg(kConnectionVariable)
            << Qt::endl;
}

void parseCommandLine(QCommandLineParser& parser, const QStringList& arguments)
{
    if (!parser.parse(arguments))
        throw usageError(parser.errorText());
}

QString requiredValue(const QCommandLineParser& parser, const QString& option)
{
    // An option given with an empty value passes this check; callers such as export test for
    // emptiness themselves.
    if (!parser.isSet(option))
        throw usageError(QStringLiteral("缺少选项 --%1").arg(option));
    return parser.value(option);
}
