// stats, filed and sql: a department-month's classification from the command line, as the
// statistics window (pending) and the filed-report window (filed) compute it.
#include "cli/Commands.h"
#include "cli/StatsOutput.h"
#include "filing/CriteriaSources.h"
#include "filing/FiledQuery.h"
#include "filing/PendingQuery.h"
#include "filing/Statements.h"

namespace {

const QString kDept = QStringLiteral("dept");
const QString kPeriod = QStringLiteral("period");
const QString kType = QStringLiteral("type");
const QString kGroup = QStringLiteral("group");
const QString kFormat = QStringLiteral("format");
const QString kMode = QStringLiteral("mode");
const QString kDialect = QStringLiteral("dialect");

void declareCriteria(QCommandLineParser& parser)
{
    parser.addOption({kDept, QStringLiteral("部门代号（必填，按原样使用）"), QStringLiteral("CODE")});
    parser.addOption({kPeriod, QStringLiteral("报税年月 YYYYMM（必填，1996–2079 年）"), QStringLiteral("YYYYMM")});
    parser.addOption({kType, QStringLiteral("报税票据类型名称，可重复（默认：票据类型报税中的全部类型）"), QStringLiteral("NAME")});
    parser.addOption({kGroup, QStringLiteral("POS机分组名称（部门 210002 必填）"), QStringLiteral("NAME")});
}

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
        throw UsageError(QStringLiteral("--%1 只能是 %2: %3").arg(option, words.join(QLatin1Char('|')), value));
    return value;
}

// The criteria as given on the command line; checked before any connection is made.
struct CriteriaOptions {
    Criteria criteria;
    QString group;
};

CriteriaOptions readCriteria(const QCommandLineParser& parser, QueryMode mode)
{
    CriteriaOptions options;
    Criteria& c = options.criteria;
    c.deptCode = requiredValue(parser, kDept);
    const QString periodText = requiredValue(parser, kPeriod);
    const std::optional<ReportPeriod> period = parsePeriod(periodText);
    if (!period)
        throw UsageError(QStringLiteral("--period 需要 YYYYMM（1996–2079 年，01–12 月）: %1").arg(periodText));
    c.year = period->year;
    c.month = period->month;
    c.typeNames = parser.values(kType);
    if (c.typeNames.contains(QString()))
        throw UsageError(criteriaMessage::noTypeChosen);
    if (usesDeviceFilter(c.deptCode)) {
        options.group = parser.value(kGroup);
        if (!posGroupNames(mode).contains(options.group))
            throw UsageError(criteriaMessage::noGroupChosen);
    }
    return options;
}

// Fills in what the database holds: the configured types when none was given, the group's
// devices for department 210002. Never leaves a filter empty.
Criteria completeCriteria(CliContext& context, CriteriaOptions options)
{
    Criteria& c = options.criteria;
    if (c.typeNames.isEmpty()) {
        c.typeNames = loadReceiptTypeNames(context.db());
        if (c.typeNames.isEmpty())
            throw CommandError(criteriaMessage::noTypeConfigured);
    }
    if (usesDeviceFilter(c.deptCode)) {
        c.deviceSerials = loadGroupDevices(context.db(), c.deptCode, options.group);
        if (c.deviceSerials.isEmpty())
            throw CommandError(QStringLiteral("POS机分组“%1”中没有POS机，请先在“POS机分组设置”中添加！").arg(options.group));
    }
    return c;
}

int printReport(CliContext& context, const QCommandLineParser& parser, StatsReport& report)
{
    if (choice(parser, kFormat, {QStringLiteral("json"), QStringLiteral("table")}) == QLatin1String("json"))
        context.out() << statsJson(report) << '\n';
    else
        printStatsTables(context.out(), report);
    context.out().flush();
    return 0;
}

int runStats(CliContext& context, const QCommandLineParser& parser)
{
    choice(parser, kFormat, {QStringLiteral("json"), QStringLiteral("table")});
    const Criteria criteria = completeCriteria(context, readCriteria(parser, QueryMode::Pending));
    StatsReport report{criteria.deptCode, criteria.period(), QueryMode::Pending, {}};
    for (TicketCategory category : kAllCategories)
        report.categories[std::size_t(category)] = reportFromRows(queryPending(context.db(), criteria, category));
    return printReport(context, parser, report);
}

int runFiled(CliContext& context, const QCommandLineParser& parser)
{
    choice(parser, kFormat, {QStringLiteral("json"), QStringLiteral("table")});
    const Criteria criteria = completeCriteria(context, readCriteria(parser, QueryMode::Filed));
    FiledGrids grids;
    queryFiled(context.db(), criteria, grids);
    StatsReport report{criteria.deptCode, criteria.period(), QueryMode::Filed, {}};
    for (TicketCategory category : kAllCategories)
        report.categories[std::size_t(category)] = reportFromGrid(grids.grid(category), category);
    return printReport(context, parser, report);
}

int runSql(CliContext& context, const QCommandLineParser& parser)
{
    const QueryMode mode = choice(parser, kMode, {QStringLiteral("pending"), QStringLiteral("filed")}) == QLatin1String("pending")
                               ? QueryMode::Pending
                               : QueryMode::Filed;
    const Dialect dialect = choice(parser, kDialect, {QStringLiteral("sqlserver"), QStringLiteral("sqlite")})
                                    == QLatin1String("sqlserver")
                                ? Dialect::SqlServer
                                : Dialect::SQLite;
    const Criteria criteria = completeCriteria(context, readCriteria(parser, mode));
    for (StatementName name : runOrder(mode))
        context.out() << statementLabel(name) << '\t' << buildStatement(name, criteria).display(dialect) << '\n';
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
