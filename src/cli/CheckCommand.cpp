// check: the month check of a department's month, as the 核对 tab shows it. Exit code 3 when a
// problem reason has receipts or the backlog is not empty, so that a script can stop a filing.
#include "cli/CliFormat.h"
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "db/ControlCharacters.h"
#include "filing/MonthCheck.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Returned when a problem line has receipts or the backlog is not empty; a clean month returns 0.
constexpr int kNotClean = 3;

// Tax is written as Money's string rather than as a JSON number.
QJsonObject tallyJson(const CheckTally& tally)
{
    return {{QStringLiteral("receipts"), tally.receipts},
            {QStringLiteral("lines"), tally.lines},
            {QStringLiteral("tax"), tally.tax.toString()}};
}

// Keys are the Chinese column names. 收款设备编号 is added only when a device is set, and the other
// receipt is nested only when example.other holds one.
QJsonObject exampleJson(const CheckExample& example)
{
    QJsonObject object{{QStringLiteral("ID"), example.id},
                       {QStringLiteral("入库单编号"), example.batchNo},
                       {QStringLiteral("票据编号"), example.receiptNo},
                       {QStringLiteral("开票日期"), example.issuedOn},
                       {QStringLiteral("付款人"), example.payer},
                       {QStringLiteral("税额"), example.tax.toString()}};
    if (!example.device.isEmpty())
        object.insert(QStringLiteral("收款设备编号"), example.device);
    if (const auto& other = example.other) {
        object.insert(QStringLiteral("另一张票据"), QJsonObject{{QStringLiteral("ID"), other->id},
                                                            {QStringLiteral("入库单编号"), other->batchNo},
                                                            {QStringLiteral("票据编号"), other->receiptNo},
                                                            {QStringLiteral("开票部门编号"), other->deptCode}});
    }
    return object;
}

// A line with its examples.
QJsonObject unlistedJson(const CheckLineResult& result)
{
    // The tally's three fields and the examples array share one object.
    QJsonObject object = tallyJson(result.tally);
    QJsonArray examples;
    for (const CheckExample& example : result.examples)
        examples.append(exampleJson(example));
    object.insert(QStringLiteral("examples"), examples);
    return object;
}

QJsonObject checkJson(const MonthCheckReport& report)
{
    QJsonObject listed;
    QJsonObject unlisted;
    QJsonObject information;
    // Each CheckLine up to Count goes into the first group that claims it, tried in the order
    // listed, unlisted, information. A line claimed by none appears in no group. Listed lines keep
    // only their tally, while the other two groups also carry examples.
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        const CheckLine line = CheckLine(i);
        if (isListed(line))
            listed.insert(checkLineKey(line), tallyJson(report.at(line).tally));
        else if (isUnlisted(line))
            unlisted.insert(checkLineKey(line), unlistedJson(report.at(line)));
        else if (isInformation(line))
            information.insert(checkLineKey(line), unlistedJson(report.at(line)));
    }
    // The two filed lines get their own top-level keys in addition to the grouping loop above.
    return {{QStringLiteral("dept"), report.deptCode},
            {QStringLiteral("period"), report.period},
            {QStringLiteral("scope"), tallyJson(report.scope)},
            {QStringLiteral("filed_this_month"), tallyJson(report.at(CheckLine::FiledThisMonth).tally)},
            {QStringLiteral("filed_other_month"), tallyJson(report.at(CheckLine::FiledOtherMonth).tally)},
            {QStringLiteral("listed"), listed},
            {QStringLiteral("unlisted"), unlisted},
            {QStringLiteral("information"), information},
            {QStringLiteral("earlier_exchanged"), unlistedJson(report.earlierExchanged)},
            {QStringLiteral("deducted"), unlistedJson(report.deducted)},
            {QStringLiteral("backlog"), QJsonObject{{QStringLiteral("receipts"), report.backlog.receipts},
                                                    {QStringLiteral("tax"), report.backlog.tax.toString()},
                                                    {QStringLiteral("oldest"), report.backlog.oldest}}}};
}

// A negative width pads on the right, so the key is left-aligned in 28 columns and the numbers are
// right-aligned. For example, "scope" is followed by 23 spaces, then the receipts in 10 columns,
// the lines in 10 and the tax in 16, with the mark after that.
void printLine(QTextStream& out, const QString& key, const CheckTally& tally, const QString& mark = QString())
{
    out << QStringLiteral("%1%2%3%4%5\n")
               .arg(key, -28)
               .arg(tally.receipts, 10)
               .arg(tally.lines, 10)
               .arg(tally.tax.toGroupedString(), 16)
               .arg(mark);
}

void printExamples(QTextStream& out, const CheckLineResult& result)
{
    for (const CheckExample& example : result.examples) {
        // Text from the database is escaped for control characters so it cannot break the table's
        // layout. Payer and tax are not printed here, unlike in the JSON output.
        out << QStringLiteral("    ID %1  %2 %3")
                   .arg(example.id)
                   .arg(escapeControlCharacters(example.batchNo), escapeControlCharacters(example.receiptNo));
        if (const auto& other = example.other) {
            out << QStringLiteral("  另一张 ID %1  %2 %3  部门 %4")
                       .arg(other->id)
                       .arg(escapeControlCharacters(other->batchNo), escapeControlCharacters(other->receiptNo),
                            escapeControlCharacters(other->deptCode));
        }
        out << '\n';
    }
}

void printCheckTable(QTextStream& out, const MonthCheckReport& report)
{
    // Only the department code is escaped; the period is printed as it stands.
    out << QStringLiteral("部门 %1  报税年月 %2\n").arg(escapeControlCharacters(report.deptCode), report.period);
    out << QStringLiteral("%1%2%3%4\n").arg(QStringLiteral("line"), -28).arg(QStringLiteral("receipts"), 10)
               .arg(QStringLiteral("lines"), 10).arg(QStringLiteral("tax"), 16);
    printLine(out, QStringLiteral("scope"), report.scope);
    for (int i = 0; i < int(CheckLine::Count); ++i) {
        const CheckLine line = CheckLine(i);
        const CheckLineResult& result = report.at(line);
        // "!" marks a problem line that has receipts and "i" marks an information line that has
        // receipts; problem takes precedence. A line with zero receipts gets no mark.
        const bool problem = isProblem(line) && result.tally.receipts > 0;
        const bool told = isInformation(line) && result.tally.receipts > 0;
        printLine(out, checkLineKey(line), result.tally, problem ? QStringLiteral("  !") : told ? QStringLiteral("  i") : QString());
        // Examples are printed under every line that has any, listed lines included.
        printExamples(out, result);
    }
    printLine(out, QStringLiteral("earlier_exchanged"), report.earlierExchanged.tally);
    printExamples(out, report.earlierExchanged);
    printLine(out, QStringLiteral("deducted"), report.deducted.tally);
    printExamples(out, report.deducted);
    // The backlog row leaves the lines column blank by padding an empty string to 10. It adds the
    // oldest value and marks "!" whenever any receipt is waiting.
    out << QStringLiteral("%1%2%3%4  oldest %5%6\n")
               .arg(QStringLiteral("backlog"), -28)
               .arg(report.backlog.receipts, 10)
               .arg(QString(), 10)
               .arg(report.backlog.tax.toGroupedString(), 16)
               .arg(report.backlog.oldest)
               .arg(report.backlog.receipts > 0 ? QStringLiteral("  !") : QString());
}

void declare(QCommandLineParser& parser)
{
    declareCriteria(parser);
    declareFormat(parser);
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const bool json = readFormat(parser) == OutputFormat::Json;
    // readCriteria gets QueryMode::Pending, and the result is completed through the context before
    // the month is checked.
    const Criteria criteria = completeCriteria(context, readCriteria(parser, QueryMode::Pending));
    const MonthCheckReport report = checkMonth(context.db(), criteria);
    if (json)
        context.out() << compactJson(checkJson(report)) << '\n';
    else
        printCheckTable(context.out(), report);
    // Output is ended the same way for both formats before the exit code is chosen.
    context.endOutput();
    // The exit code depends only on report.clean(), whichever format was printed.
    return report.clean() ? 0 : kNotClean;
}

} // namespace

CliCommand checkCommand()
{
    // The command's name, its help text shown to users, and the declare and run functions the
    // command table calls.
    return {QStringLiteral("check"), QStringLiteral("核对部门某月的含税票据：已报、列入统计或未列入的原因（有问题时退出码 3）"),
            declare, run};
}
