// stats, filed and sql: a department-month's classification from the command line, as the
// statistics window (pending) and the filed-report window (filed) compute it.
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "cli/StatsOutput.h"
#include "db/ControlCharacters.h"
#include "filing/CriteriaSources.h"
#include "filing/CategoryQuery.h"
#include "filing/Statements.h"

namespace {

// Option names shared between the declare functions and the run functions.
const QString kFormat = QStringLiteral("format");
const QString kMode = QStringLiteral("mode");
const QString kDialect = QStringLiteral("dialect");

void declareReport(QCommandLineParser& parser)
{
    declareCriteria(parser);
    parser.addOption({kFormat, QStringLiteral("输出格式 json|table（默认 json）"), QStringLiteral("FORMAT"),
                      QStringLiteral("json")});
}

void declareSql(QCommandLineParser& parser)
{
    declareCriteria(parser);
    parser.addOption({kMode, QStringLiteral("pending|filed（默认 pending）"), QStringLiteral("MODE"), QStringLiteral("pending")});
    parser.addOption({kDialect, QStringLiteral("sqlserver|sqlite（默认 sqlserver）"), QStringLiteral("DIALECT"),
                      QStringLiteral("sqlserver")});
}

// One of the given words; anything else is wrong usage.
QString choice(const QCommandLineParser& parser, const QString& option, const QStringList& words)
{
    const QString value = parser.value(option);
    if (!words.contains(value))
        throw usageError(QStringLiteral("--%1 只能是 %2: %3").arg(option, words.join(QLatin1Char('|')), value));
    return value;
}

// The format is checked before the criteria are completed or any query runs, so wrong usage costs
// no database work. The report is built from the queried lists and written either as one JSON
// document or as tables.
int runReport(CliContext& context, const QCommandLineParser& parser, QueryMode mode)
{
    const bool json = choice(parser, kFormat, {QStringLiteral("json"), QStringLiteral("table")}) == QLatin1String("json");
    const Criteria criteria = completeCriteria(context, readCriteria(parser, mode));
    const CategoryLists lists = queryCategories(context.db(), criteria, mode);
    const StatsReport report{criteria.deptCode, criteria.period(), mode, lists};
    // A Ctrl-C from here on waits for the end of the output: the document is whole or absent.
    context.cancelToken().check();
    if (json)
        context.writeOut(statsJson(report));
    else
        printStatsTables(context.out(), report);
    // endOutput follows both the JSON and the table forms.
    context.endOutput();
    return 0;
}

int runStats(CliContext& context, const QCommandLineParser& parser)
{
    return runReport(context, parser, QueryMode::Pending);
}

int runFiled(CliContext& context, const QCommandLineParser& parser)
{
    return runReport(context, parser, QueryMode::Filed);
}

int runSql(CliContext& context, const QCommandLineParser& parser)
{
    // Each choice defaults to its first word (pending, sqlserver) when its option is not given.
    const QueryMode mode = choice(parser, kMode, {QStringLiteral("pending"), QStringLiteral("filed")}) == QLatin1String("pending")
                               ? QueryMode::Pending
                               : QueryMode::Filed;
    const Dialect dialect = choice(parser, kDialect, {QStringLiteral("sqlserver"), QStringLiteral("sqlite")})
                                    == QLatin1String("sqlserver")
                                ? Dialect::SqlServer
                                : Dialect::SQLite;
    // Criteria are completed only as far as building statements needs, since no query is run here.
    const Criteria criteria = completeCriteria(context, readCriteria(parser, mode), CriteriaUse::StatementsOnly);
    // The statements are listed in the mode's run order, with D appended last. Each is printed as
    // label, tab, statement text, with control characters escaped.
    std::vector<StatementName> names = runOrder(mode);
    names.push_back(StatementName::D);
    for (StatementName name : names)
        context.out() << statementLabel(name) << '\t' << escapeControlCharacters(buildStatement(name, criteria).display(dialect))
                      << '\n';
    // This command does not call endOutput, so the stream is flushed here.
    context.out().flush();
    return 0;
}

} // namespace

CliCommand statsCommand()
{
    return {QStringLiteral("stats"), QStringLiteral("部门某月未报税票据的分类统计（未开票/已开票/补开票）"), declareReport, runStats};
}

CliCommand filedCommand()
{
    return {QStringLiteral("filed"), QStringLiteral("部门某月已报税票据的分类查询"), declareReport, runFiled};
}

CliCommand sqlCommand()
{
    return {QStringLiteral("sql"), QStringLiteral("打印统计或查询将发送的语句（每行 名称<TAB>语句）"), declareSql, runSql};
}
