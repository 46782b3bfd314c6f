// trend: a department's tax month by month, filed and pending, as 报税统计 → 报税趋势 draws it.
#include "chart/TrendChart.h"
#include "cli/CliFormat.h"
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "cli/RangeOptions.h"
#include "db/ControlCharacters.h"
#include "filing/CriteriaSources.h"
#include "filing/UnreadableDates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Default length of the month range, used both when declaring and when reading the range.
constexpr int kDefaultMonths = 12;
const QString kDept = QStringLiteral("dept");
const QString kSubtree = QStringLiteral("subtree");
const QString kType = QStringLiteral("type");
const QString kGroup = QStringLiteral("group");
const QString kFormat = QStringLiteral("format");
const QString kOut = QStringLiteral("out");

// Json and Table can go to standard output or a file; Png always needs --out.
enum class TrendFormat { Json, Table, Png };

TrendFormat readTrendFormat(const QCommandLineParser& parser)
{
    // The option defaults to "json". The value must match exactly, so "JSON" or "csv" is a usage
    // error.
    const QString value = parser.value(kFormat);
    if (value == QLatin1String("json"))
        return TrendFormat::Json;
    if (value == QLatin1String("table"))
        return TrendFormat::Table;
    if (value == QLatin1String("png"))
        return TrendFormat::Png;
    throw usageError(QStringLiteral("--format 只能是 json|table|png: %1").arg(value));
}

QJsonObject figuresJson(const TrendFigures& figures)
{
    // Amounts go out as strings. due is computed by TrendFigures::due() rather than stored.
    return {{QStringLiteral("uninvoiced"), figures.uninvoiced.toString()},
            {QStringLiteral("invoiced"), figures.invoiced.toString()},
            {QStringLiteral("supplementary"), figures.supplementary.toString()},
            {QStringLiteral("deduction"), figures.deduction.toString()},
            {QStringLiteral("due"), figures.due().toString()}};
}

QJsonObject reportJson(const TrendReport& report)
{
    QJsonArray departments;
    for (const DeptChoice& dept : report.departments)
        departments.append(dept.code);
    QJsonArray months;
    for (const TrendMonth& month : report.months) {
        // The pending figures get one more field, deduction_taken_earlier, which filed figures do
        // not have.
        QJsonObject pending = figuresJson(month.pending);
        pending.insert(QStringLiteral("deduction_taken_earlier"), month.pending.deductionTakenEarlier);
        months.append(QJsonObject{{QStringLiteral("period"), month.period},
                                  {QStringLiteral("filed"), figuresJson(month.filed)},
                                  {QStringLiteral("pending"), pending},
                                  {QStringLiteral("due"), month.due().toString()}});
    }
    // "departments" lists every department code summed into the report, the node itself included.
    return {{QStringLiteral("dept"), report.node.code},
            {QStringLiteral("name"), report.node.name},
            {QStringLiteral("departments"), departments},
            {QStringLiteral("group"), report.posGroup},
            {QStringLiteral("periods"), QJsonArray::fromStringList(report.periods)},
            {QStringLiteral("unreadable_dates"), report.unreadableDates},
            {QStringLiteral("months"), months}};
}

// Each amount cell is one blank plus the amount right-aligned to 12 columns, so 13 columns a cell.
constexpr int kAmountWidth = 12;
const QStringList kPartHeaders = {QStringLiteral("未开票"), QStringLiteral("已开票"), QStringLiteral("补开票"),
                                  QStringLiteral("换票抵减"), QStringLiteral("应报税额")};

// Terminal columns: two for a Chinese character.
int columns(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

QString rightAligned(const QString& text, int width)
{
    // Padding is counted in terminal columns, not characters. Text wider than the width is printed
    // whole, without padding or cutting.
    return QString(std::max(0, width - columns(text)), QLatin1Char(' ')) + text;
}

QString partCells(const std::vector<QString>& cells)
{
    QString text;
    for (const QString& cell : cells)
        text += QLatin1Char(' ') + rightAligned(cell, kAmountWidth);
    // Five cells make 5 × 13 = 65 columns, then " |" closes the part.
    return text + QStringLiteral(" |");
}

QString amountCells(const TrendFigures& f)
{
    return partCells({f.uninvoiced.toGroupedString(), f.invoiced.toGroupedString(), f.supplementary.toGroupedString(),
                      f.deduction.toGroupedString(), f.due().toGroupedString()});
}

QString tableText(const TrendReport& report)
{
    QString title = QStringLiteral("报税趋势 %1 %2").arg(report.node.code, report.node.name);
    // The title lists the summed codes only when more than one department is in the report.
    if (report.departments.size() > 1) {
        QStringList codes;
        for (const DeptChoice& dept : report.departments)
            codes << dept.code;
        title += QStringLiteral("（合计 %1）").arg(codes.join(QLatin1Char(' ')));
    }
    if (!report.posGroup.isEmpty())
        title += QStringLiteral(" POS机分组 ") + report.posGroup;
    // 5 × (12 + 1) = 65, the width of one part, so 已报税 and 待报税 each end over the last cell of
    // their own part.
    const int partWidth = int(kPartHeaders.size()) * (kAmountWidth + 1);
    QString text = escapeControlCharacters(title) + QLatin1Char('\n');
    // Six blanks match 月份 plus two blanks, which are also 6 columns. The month column thus lines
    // up in both header lines.
    text += QStringLiteral("      |") + rightAligned(QStringLiteral("已报税"), partWidth) + QStringLiteral(" |")
            + rightAligned(QStringLiteral("待报税"), partWidth) + QStringLiteral(" |\n");
    const std::vector<QString> headers(kPartHeaders.begin(), kPartHeaders.end());
    // The total column is 13 columns wide, the same as an amount cell including its leading blank.
    text += QStringLiteral("月份  |") + partCells(headers) + partCells(headers) + rightAligned(QStringLiteral("应报税额合计"), kAmountWidth + 1) + QLatin1Char('\n');
    for (const TrendMonth& month : report.months)
        text += month.period + QLatin1Char('|') + amountCells(month.filed) + amountCells(month.pending)
                + rightAligned(month.due().toGroupedString(), kAmountWidth + 1) + QLatin1Char('\n');
    return text;
}

// QSaveFile writes to a temporary file and replaces the target only on commit. Because of the
// short-circuit, a failed open or write never commits, and the existing file is left as it was.
// Any failure is reported with the file's errorString.
void writeFile(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(file) || !file.commit())
        throw commandError(QStringLiteral("无法写入文件 %1: %2").arg(path, file.errorString()));
}

// The options exactly as given, before completeRequest checks them against the database.
struct TrendOptions {
    QString deptCode;
    bool subtree = false;
    QStringList typeNames;
    QString group;
    StatusRange range;
};

TrendOptions readOptions(const QCommandLineParser& parser)
{
    TrendOptions options{requiredValue(parser, kDept), parser.isSet(kSubtree), parser.values(kType), parser.value(kGroup),
                         readRange(parser, kDefaultMonths)};
    // An explicitly empty value, such as --type "", is rejected rather than dropped.
    if (options.typeNames.contains(QString()))
        throw usageError(criteriaMessage::noTypeChosen);
    return options;
}

// The departments and filters as the statistics run of each department takes them.
TrendRequest completeRequest(CliContext& context, const TrendOptions& options)
{
    Database& db = context.db();
    const DeptTree tree = buildDeptTree(loadDepartments(db));
    TrendRequest request;
    // The first department returned is taken as the report's node. An empty result means the code
    // was not found in the tree.
    request.departments = trendDepartments(tree, options.deptCode, options.subtree);
    if (request.departments.empty())
        throw commandError(QStringLiteral("部门 %1 不在部门树中").arg(options.deptCode));
    request.node = request.departments.front();
    request.range = options.range;
    // Without --type, every stored receipt type name is used. If none are stored either, there is
    // nothing to count, and the command fails.
    request.typeNames = options.typeNames.isEmpty() ? loadReceiptTypeNames(db) : options.typeNames;
    if (request.typeNames.isEmpty())
        throw commandError(criteriaMessage::noTypeConfigured);
    // The group is needed as soon as any summed department uses the device filter, which also
    // covers one reached only through --subtree. An absent --group reads as an empty string and is
    // checked like any other name.
    const bool posDept = std::any_of(request.departments.begin(), request.departments.end(),
                                     [](const DeptChoice& dept) { return posGroups::usesDeviceFilter(dept.code); });
    if (posDept) {
        if (!posGroupNames(QueryMode::Pending).contains(options.group))
            throw usageError(QStringLiteral("部门 %1 需要 --group（%2）")
                                 .arg(posGroups::kDeptCode, posGroupNames(QueryMode::Pending).join(QLatin1Char('|'))));
        request.posGroup = options.group;
        // Devices are loaded for posGroups::kDeptCode and the chosen group. An empty group stops
        // the command instead of giving a report with no devices.
        request.deviceSerials = loadGroupDevices(db, posGroups::kDeptCode, options.group);
        if (request.deviceSerials.isEmpty())
            throw commandError(QStringLiteral("POS机分组“%1”中没有POS机，请先在“POS机分组设置”中添加！").arg(options.group));
    }
    return request;
}

void declare(QCommandLineParser& parser)
{
    parser.addOption({kDept, QStringLiteral("部门代号（必填）"), QStringLiteral("CODE")});
    parser.addOption({kSubtree, QStringLiteral("含下级部门：该节点及其下各部门合计")});
    declareRange(parser, kDefaultMonths);
    parser.addOption({kType, QStringLiteral("报税票据类型名称，可重复（默认：票据类型报税中的全部类型）"), QStringLiteral("NAME")});
    parser.addOption({kGroup, QStringLiteral("POS机分组名称（含部门 210002 时必填）"), QStringLiteral("NAME")});
    parser.addOption({kFormat, QStringLiteral("输出格式 json|table|png（默认 json）"), QStringLiteral("FORMAT"),
                      QStringLiteral("json")});
    parser.addOption({kOut, QStringLiteral("写入的文件（png 必填；json 与 table 默认写到标准输出）"), QStringLiteral("FILE")});
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    // The format and the png/--out check come first, so these usage errors are raised before any
    // database work.
    const TrendFormat format = readTrendFormat(parser);
    const QString out = parser.value(kOut);
    if (format == TrendFormat::Png && out.isEmpty())
        throw usageError(QStringLiteral("--format png 需要 --out FILE"));
    const TrendOptions options = readOptions(parser);
    const TrendRequest request = completeRequest(context, options);
    const TrendReport report = loadTrend(context.db(), request);
    // Notes about unreadable dates or an empty trend go to the error stream, so the output stream
    // holds only the report or the save message.
    if (const QString note = unreadableDatesNote(report.node.code, report.unreadableDates); !note.isEmpty())
        context.err() << escapeControlCharacters(note) << Qt::endl;
    if (const QString note = emptyTrendNote(report); !note.isEmpty())
        context.err() << escapeControlCharacters(note) << Qt::endl;

    if (format == TrendFormat::Png) {
        // The chart is drawn at kTrendImageSize and saved as PNG through writeFile. Only the
        // confirmation goes to standard output.
        const QImage image = renderTrendChart(report, kTrendImageSize);
        writeFile(out, [&image](QIODevice& file) { return image.save(&file, "PNG"); });
        context.out() << QStringLiteral("已保存 %1").arg(escapeControlCharacters(out)) << Qt::endl;
        return 0;
    }
    // JSON gets its closing newline here. The table text already ends every line with '\n'.
    const QString text = format == TrendFormat::Json ? compactJson(reportJson(report)) + QLatin1Char('\n') : tableText(report);
    if (out.isEmpty()) {
        context.out() << text;
        context.out().flush();
    } else {
        // The text is written as UTF-8. Any non-negative byte count from write counts as success.
        writeFile(out, [&text](QIODevice& file) { return file.write(text.toUtf8()) >= 0; });
        context.out() << QStringLiteral("已保存 %1").arg(escapeControlCharacters(out)) << Qt::endl;
    }
    return 0;
}

} // namespace

CliCommand trendCommand()
{
    return {QStringLiteral("trend"), QStringLiteral("报税趋势：部门（或含下级部门）各月已报税与待报税的税额"), declare, run};
}
