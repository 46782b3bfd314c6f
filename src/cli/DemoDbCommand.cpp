// demo-db: creates the demo database file, or the demo tables in a T-SQL database.
#include "cli/Commands.h"
#include "db/ControlCharacters.h"
#include "db/Database.h"
#include "demo/DemoDatabase.h"

namespace {

void declare(QCommandLineParser& parser)
{
    // Required without --connection and forbidden with it (checked in run).
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("要创建的 SQLite 文件（不得已存在）"));
    parser.addOption({QStringLiteral("connection"), QStringLiteral("改为写入此 T-SQL 数据库（OLE DB 连接字符串；库中不得已有这些表）"),
                      QStringLiteral("STRING")});
    parser.addOption({QStringLiteral("text"), QStringLiteral("T-SQL 表的文本列类型: varchar 或 nvarchar（默认 nvarchar）"),
                      QStringLiteral("TYPE")});
    parser.addOption({QStringLiteral("receipts"), QStringLiteral("票据数量（默认 20000）"), QStringLiteral("N")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("随机种子（默认 1）"), QStringLiteral("S")});
    parser.addOption({QStringLiteral("end-month"), QStringLiteral("最后一个月 YYYYMM（默认上个月）"), QStringLiteral("YYYYMM")});
    parser.addOption({QStringLiteral("hot"), QStringLiteral("在部门 %1 最后一个月另加的票据数量（默认 0）").arg(demo::hotDept),
                      QStringLiteral("N")});
}

// Returns the fallback when the option is absent. Non-numeric or negative text is wrong usage:
// --receipts -5 fails, --receipts 0 is accepted.
qint64 countOption(const QCommandLineParser& parser, const QString& name, qint64 fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < 0)
        throw usageError(QStringLiteral("--%1 需要一个非负整数: %2").arg(name, parser.value(name)));
    return value;
}

DemoOptions options(const QCommandLineParser& parser)
{
    // Starts from the DemoOptions defaults, so each option overrides its field only when it is
    // set.
    DemoOptions result;
    result.receipts = countOption(parser, QStringLiteral("receipts"), result.receipts);
    result.hot = countOption(parser, QStringLiteral("hot"), result.hot);
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        // Text that does not parse as an unsigned 64-bit number is wrong usage (exit 2).
        result.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            throw usageError(QStringLiteral("--seed 需要一个非负整数: %1").arg(parser.value(QStringLiteral("seed"))));
    }
    if (parser.isSet(QStringLiteral("end-month"))) {
        result.endMonth = parser.value(QStringLiteral("end-month"));
        // The month stays text in the options; only its form is checked here.
        if (!parseYearMonth(result.endMonth).isValid())
            throw usageError(QStringLiteral("--end-month 需要 YYYYMM 形式的年月: %1").arg(result.endMonth));
    }
    return result;
}

QString textType(const QCommandLineParser& parser)
{
    // Defaults to nvarchar; the comparison is exact, so only the two lower-case spellings pass.
    const QString type = parser.isSet(QStringLiteral("text")) ? parser.value(QStringLiteral("text")) : QStringLiteral("nvarchar");
    if (type != QStringLiteral("varchar") && type != QStringLiteral("nvarchar"))
        throw usageError(QStringLiteral("--text 只能是 varchar 或 nvarchar: %1").arg(type));
    return type;
}

DemoSummary createOnServer(CliContext& context, const QString& connectionString, const DemoOptions& demoOptions,
                           const QString& type)
{
    // The warning comes before connecting, so it appears even when the connection then fails.
    warnOfAPasswordInTheArguments(connectionString, context.err());
    ConnectOutcome outcome = openConnection(connectionString, QString());
    if (!outcome.ok())
        throw commandError(outcome.messages.value(0).text);
    // Checked after connecting: a string that opens SQLite is wrong usage (exit 2), and the user
    // is pointed to the file form.
    if (outcome.db->dialect() != Dialect::SqlServer)
        throw usageError(QStringLiteral("--connection 须指向 T-SQL 数据库；SQLite 请给出文件名"));
    return createDemoTables(*outcome.db, demoOptions, type);
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    // The generator watches no cancel: Ctrl-C ends the program as usual.
    const auto interrupts = context.interruptsEndTheProgram();
    const QStringList files = parser.positionalArguments();
    const bool toServer = parser.isSet(QStringLiteral("connection"));
    // Exactly one FILE without --connection, none with it. For example, a FILE together with
    // --connection prints the usage line.
    if (files.size() != (toServer ? 0 : 1))
        throw usageError(QStringLiteral("用法: quorant-cli demo-db (FILE | --connection STRING [--text TYPE]) "
                                        "[--receipts N] [--seed S] [--end-month YYYYMM] [--hot N]"));
    // Numeric options are validated only after the argument count is known to be right.
    const DemoOptions demoOptions = options(parser);
    // textType is evaluated only on the server branch, so --text given with a FILE is neither
    // checked nor used.
    const DemoSummary s = toServer ? createOnServer(context, parser.value(QStringLiteral("connection")), demoOptions, textType(parser))
                                   : createDemoDatabase(files.first(), demoOptions);
    // The first arg() fills %1 to %3 with strings, and each following arg() fills the next lowest
    // marker with one count. The file name is escaped before it is printed.
    context.out() << QStringLiteral("已创建演示数据库 %1: %2 至 %3, %4 张票据 (其中热点 %5), %6 行开票数据, "
                                    "%7 张换开票据, %8 张已换票, %9 张已报税, %10 个部门, %11 名员工")
                         .arg(toServer ? QStringLiteral("(T-SQL)") : escapeControlCharacters(files.first()), s.firstMonth,
                              s.endMonth)
                         .arg(s.receipts)
                         .arg(s.hotReceipts)
                         .arg(s.billingLines)
                         .arg(s.replacements)
                         .arg(s.exchanged)
                         .arg(s.filed)
                         .arg(s.departments)
                         .arg(s.employees)
                  << Qt::endl;
    // A statistics failure only warns on stderr. The tables are already created and the exit code
    // stays 0.
    if (!s.statisticsFailure.isEmpty())
        context.err() << escapeControlCharacters(QStringLiteral("注意：未能更新数据库的统计信息（%1），首次统计可能很慢；"
                                                                "请由数据库管理员执行 sp_updatestats")
                                                     .arg(s.statisticsFailure))
                      << Qt::endl;
    return 0;
}

} // namespace

CliCommand demoDbCommand()
{
    // The shared run and declare names resolve to this file's own functions in the anonymous
    // namespace.
    return {QStringLiteral("demo-db"), QStringLiteral("创建演示数据库（SQLite 文件，或写入 T-SQL 数据库）"), declare, run};
}
