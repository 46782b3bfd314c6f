// export: the workbooks of the two result windows from the command line. The category workbook
// of the pending statistics, or with --filed the monthly workbook of the filed receipts; the
// captions, column widths and messages are the windows' own.
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "db/ControlCharacters.h"
#include "export/ExportJob.h"
#include "export/QuietLibrary.h"
#include "filing/CriteriaSources.h"
#include "filing/CategoryQuery.h"
#include "filing/Paging.h"

#include <QDir>

namespace {

const QString kCategory = QStringLiteral("category");
const QString kFiled = QStringLiteral("filed");
const QString kOut = QStringLiteral("out");
const QString kPageSize = QStringLiteral("page-size");
const QString kDate = QStringLiteral("date");
// Tiny pages make a sheet each: thousands of them exhaust memory and file handles.
constexpr int kMinPageSize = 100;
constexpr int kMaxSheets = 1000;

void declare(QCommandLineParser& parser)
{
    declareCriteria(parser);
    parser.addOption({kCategory, QStringLiteral("导出的类别 uninvoiced|invoiced|supplementary（不带 --filed 时必填）"),
                      QStringLiteral("CATEGORY")});
    parser.addOption({kFiled, QStringLiteral("导出已报税票据的报税月报（三个工作表）")});
    parser.addOption({kOut, QStringLiteral("工作簿文件（扩展名换成 .xlsx）"), QStringLiteral("PATH")});
    parser.addOption({kPageSize, QStringLiteral("每页行数（至少 %1，默认 %2；最多 %3 个工作表）")
                                  .arg(kMinPageSize).arg(kDefaultPageSize).arg(kMaxSheets), QStringLiteral("N")});
    parser.addOption({kDate, QStringLiteral("代替今天的报表日期 YYYY-MM-DD"), QStringLiteral("YYYY-MM-DD")});
}

TicketCategory categoryOption(const QCommandLineParser& parser)
{
    const QString value = requiredValue(parser, kCategory);
    const std::pair<QString, TicketCategory> categories[] = {
        {QStringLiteral("uninvoiced"), TicketCategory::Uninvoiced},
        {QStringLiteral("invoiced"), TicketCategory::Invoiced},
        {QStringLiteral("supplementary"), TicketCategory::Supplementary},
    };
    for (const auto& [name, category] : categories)
        if (value == name)
            return category;
    throw usageError(QStringLiteral("--category 只能是 uninvoiced|invoiced|supplementary: %1").arg(value));
}

int pageSizeOption(const QCommandLineParser& parser)
{
    if (!parser.isSet(kPageSize))
        return kDefaultPageSize;
    bool ok = false;
    const int size = parser.value(kPageSize).toInt(&ok);
    if (!ok || size < kMinPageSize)
        throw usageError(QStringLiteral("--page-size 需要不小于 %1 的整数: %2").arg(kMinPageSize).arg(parser.value(kPageSize)));
    return size;
}

void checkSheetCount(int rowCount, int pageSize)
{
    const int sheets = pageCountFor(rowCount, pageSize);
    if (sheets > kMaxSheets)
        throw usageError(QStringLiteral("--page-size %1 会写出 %2 个工作表（最多 %3 个），请用更大的每页行数")
                             .arg(pageSize).arg(sheets).arg(kMaxSheets));
}

QDate reportDate(const QCommandLineParser& parser)
{
    if (!parser.isSet(kDate))
        return QDate::currentDate();
    const QDate date = QDate::fromString(parser.value(kDate), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw usageError(QStringLiteral("--date 需要 YYYY-MM-DD 形式的日期: %1").arg(parser.value(kDate)));
    return date;
}

// ReportDeptName: the department's name in the tree (the caption adds the group to it).
QString reportDeptName(Database& db, const QString& deptCode)
{
    return requireDepartment(db, deptCode).name;
}

// The writer stops at its next row once Ctrl-C cancelled the command; its file is removed. A
// cancel after the last row still comes before the workbook replaces the target (runExport).
WorkbookProgress stopOnCancel(CliContext& context)
{
    return [&token = context.cancelToken()](int, int) { token.check(); };
}

// Writes the job's workbook at --out and prints its path; a failure is exit 1 with its message.
int finish(CliContext& context, const ExportJob& job, const QString& out)
{
    const ExportOutcome outcome = [&] {
        const QuietLibrary quiet;
        return runExport(job, [&out](const QString&) { return out; }, &context.cancelToken());
    }();
    switch (outcome.status) {
    case ExportStatus::Written:
        context.out() << escapeControlCharacters(QDir::toNativeSeparators(outcome.path)) << Qt::endl;
        return 0;
    case ExportStatus::NothingToExport:
        context.err() << QStringLiteral("没有可导出的行，未写文件") << Qt::endl;
        return 0;
    case ExportStatus::Cancelled:
    case ExportStatus::Failed:
        break;
    }
    throw commandError(outcome.message ? outcome.message->text : kExportCancelledText);
}

int exportCategory(CliContext& context, const QCommandLineParser& parser, const QString& out)
{
    const TicketCategory category = categoryOption(parser);
    const int pageSize = pageSizeOption(parser);
    const QDate today = reportDate(parser);
    const CriteriaOptions options = readCriteria(parser, QueryMode::Pending);
    const Criteria criteria = completeCriteria(context, options);
    Database& db = context.db();
    const QString deptCaption = departmentCaption(db, criteria, options.group);

    const CategoryRows rows = queryCategory(db, criteria, category, QueryMode::Pending);
    checkSheetCount(rows.rowCount(), pageSize);

    CategoryWorkbookInput input;
    input.rows = &rows;
    input.pageSize = pageSize;
    input.titleCaption = categoryCaption(category, {criteria.year, criteria.month}, PeriodPick::None);
    input.departmentCaption = deptCaption;
    input.reportDeptName = reportDeptName(db, criteria.deptCode);
    // The widths of the statistics window's grid after a run: page 1 shown, its columns fitted.
    input.columns = report::categoryGridColumns(rows, pageSize, QueryMode::Pending);
    input.reportDate = today;
    return finish(context, categoryExportJob(input, criteria.period(), stopOnCancel(context)), out);
}

int exportMonthly(CliContext& context, const QCommandLineParser& parser, const QString& out)
{
    if (parser.isSet(kCategory) || parser.isSet(kPageSize))
        throw usageError(QStringLiteral("--filed 不与 --category 或 --page-size 同用"));
    const QDate today = reportDate(parser);
    const CriteriaOptions options = readCriteria(parser, QueryMode::Filed);
    const Criteria criteria = completeCriteria(context, options);
    Database& db = context.db();
    const QString deptCaption = departmentCaption(db, criteria, options.group);

    const CategoryLists lists = queryCategories(db, criteria, QueryMode::Filed);
    MonthlyWorkbookInput input;
    for (TicketCategory category : kAllCategories) {
        const auto i = std::size_t(category);
        input.lists[i] = &lists[category];
        // The widths of the filed-report window's grids after a run: every row shown.
        input.columns[i] = report::categoryGridColumns(lists[category], lists[category].rowCount(), QueryMode::Filed);
        input.titles[i] = categoryCaption(category, {criteria.year, criteria.month}, PeriodPick::None);
    }
    input.departmentCaption = deptCaption;
    input.lastFiledDate = lists.lastFiledDate;
    input.today = today;
    return finish(context, monthlyExportJob(input, criteria.period(), stopOnCancel(context)), out);
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const QString out = requiredValue(parser, kOut);
    if (out.isEmpty())
        throw usageError(QStringLiteral("--out 需要一个文件名"));
    return parser.isSet(kFiled) ? exportMonthly(context, parser, out) : exportCategory(context, parser, out);
}

} // namespace

CliCommand exportCommand()
{
    return {QStringLiteral("export"), QStringLiteral("导出统计类别工作簿，或用 --filed 导出报税月报"), declare, run};
}
