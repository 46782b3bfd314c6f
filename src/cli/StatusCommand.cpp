// status: the filing status board, departments by months, as the 报税进度 window shows it.
#include "cli/CliFormat.h"
#include "cli/Commands.h"
#include "cli/CriteriaOptions.h"
#include "cli/RangeOptions.h"
#include "db/ControlCharacters.h"
#include "filing/FilingStatus.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Default length of the month range; the same value goes to declareRange and readRange, so the
// declared option and the parsed range agree.
constexpr int kDefaultMonths = 12;
const QString kDept = QStringLiteral("dept");

// The state goes out as the key from filingStateKey, not the readable text that printBoard shows.
// Both tax amounts go out as strings from toString rather than as JSON numbers.
QJsonObject cellJson(const QString& period, const StatusCell& cell)
{
    return {{QStringLiteral("period"), period},
            {QStringLiteral("state"), filingStateKey(cell.state())},
            {QStringLiteral("receipts"), cell.receipts},
            {QStringLiteral("filed"), cell.filed},
            {QStringLiteral("tax"), cell.tax.toString()},
            {QStringLiteral("filed_tax"), cell.filedTax.toString()},
            {QStringLiteral("last_filer"), cell.lastFiler},
            {QStringLiteral("last_filed_on"), cell.lastFiledOn}};
}

// The result is {"periods":[...],"departments":[{code,name,cells}]}. Cells are paired with periods
// by index, so each row must hold at least board.periods.size() cells.
QJsonObject boardJson(const StatusBoard& board)
{
    QJsonArray departments;
    for (const StatusRow& row : board.rows) {
        QJsonArray cells;
        for (qsizetype i = 0; i < board.periods.size(); ++i)
            cells.append(cellJson(board.periods[i], row.cells[std::size_t(i)]));
        departments.append(QJsonObject{{QStringLiteral("code"), row.deptCode},
                                       {QStringLiteral("name"), row.deptName},
                                       {QStringLiteral("cells"), cells}});
    }
    return {{QStringLiteral("periods"), QJsonArray::fromStringList(board.periods)},
            {QStringLiteral("departments"), departments}};
}

void printBoard(QTextStream& out, const StatusBoard& board)
{
    // A negative field width pads on the right, so the 部门 heading is left-aligned in 10 columns.
    // Each period is then right-aligned in 6 after a blank.
    out << QStringLiteral("%1").arg(QStringLiteral("部门"), -10);
    for (const QString& period : board.periods)
        out << QStringLiteral(" %1").arg(period, 6);
    out << '\n';
    for (const StatusRow& row : board.rows) {
        // Department codes and names are stored texts, so their control characters are escaped
        // before they reach the terminal.
        out << QStringLiteral("%1").arg(escapeControlCharacters(row.deptCode), -10);
        for (const StatusCell& cell : row.cells) {
            // An empty cell prints as a single "-". Being one character long, it is padded to 6
            // like a period heading.
            const QString text = cell.state() == FilingState::Empty ? QStringLiteral("-") : filingStateText(cell.state());
            // Two columns a Chinese character: four blanks around two characters make six.
            out << QStringLiteral(" %1").arg(text, text.size() == 2 ? 4 : 6);
        }
        out << QStringLiteral("  ") << escapeControlCharacters(row.deptName) << '\n';
    }
}

void declare(QCommandLineParser& parser)
{
    declareRange(parser, kDefaultMonths);
    parser.addOption({kDept, QStringLiteral("只看一个部门"), QStringLiteral("CODE")});
    declareFormat(parser);
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const bool json = readFormat(parser) == OutputFormat::Json;
    const StatusRange range = readRange(parser, kDefaultMonths);
    // The department is checked only when --dept has a value. An empty value skips the check and
    // is passed to loadFilingStatus as it is.
    if (!parser.value(kDept).isEmpty())
        requireDepartment(context.db(), parser.value(kDept));
    const StatusBoard board = loadFilingStatus(context.db(), range, parser.value(kDept));
    if (json)
        context.out() << compactJson(boardJson(board)) << '\n';
    else
        printBoard(context.out(), board);
    context.endOutput();
    return 0;
}

} // namespace

CliCommand statusCommand()
{
    return {QStringLiteral("status"), QStringLiteral("报税进度：各部门各月的含税票据是否已报税"), declare, run};
}
