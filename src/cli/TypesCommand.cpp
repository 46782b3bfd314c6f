// types: the receipt types that count for the filing, listed and set as the type dialog does.
#include "cli/Commands.h"
#include "db/ControlCharacters.h"
#include "settings/ReceiptTypes.h"
#include "settings/ReceiptTypesGrid.h"

namespace {

// Also the message for every misuse of list or set.
const QString kUsage = QStringLiteral("用法: quorant-cli types list | types set CODE... | types set --none");

void declare(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("ACTION"), QStringLiteral("list: 列出票据类型; set: 只保存所列代号为报税类型"));
    parser.addPositionalArgument(QStringLiteral("CODE"), QStringLiteral("票据类型代号（set）"), QStringLiteral("[CODE...]"));
    parser.addOption({QStringLiteral("none"), QStringLiteral("set: 不选任何类型（清空报税票据类型）")});
}

// The grid as the dialog shows it: header and rows, the visible columns tab-separated. The
// header's padding blanks would only get in the way of scripts reading the columns.
void printGrid(QTextStream& out, const GridModel& model)
{
    // Row 0 is the header, and only it is trimmed, dropping its padding blanks. Columns from
    // ReceiptTypesGrid::Hidden on are not printed.
    for (int row = 0; row < model.gridRowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ReceiptTypesGrid::Hidden; ++column)
            cells << escapeControlCharacters(row == 0 ? model.text(row, column).trimmed() : model.text(row, column));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

int set(CliContext& context, ReceiptTypesGrid& grid, const QStringList& codes, bool none)
{
    // Exactly one of codes or --none must be given. "set A --none" and a bare "set" are both usage
    // errors.
    if (codes.isEmpty() == !none)
        throw usageError(kUsage);
    // tickExactly returns the codes it did not know. Any unknown code stops the command before
    // save, so nothing is changed.
    const QStringList unknown = grid.tickExactly(codes);
    if (!unknown.isEmpty())
        throw commandError(QStringLiteral("未知的票据类型代号: %1").arg(unknown.join(QStringLiteral(", "))));
    // What is saved is the grid's ticked types, not the codes as typed.
    const std::vector<ReceiptType> chosen = grid.tickedTypes();
    receiptTypes::save(context.db(), chosen);
    context.out() << QStringLiteral("设置已保存! 报税票据类型 %1 行").arg(chosen.size()) << Qt::endl;
    return 0;
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const QStringList arguments = parser.positionalArguments();
    const QString action = arguments.value(0);
    if (action != QLatin1String("list") && action != QLatin1String("set"))
        throw usageError(kUsage);
    // list takes no codes and no --none.
    if (action == QLatin1String("list") && (arguments.size() > 1 || parser.isSet(QStringLiteral("none"))))
        throw usageError(kUsage);

    // Both actions first load the stored types into the grid. set then ticks codes against those
    // rows.
    ReceiptTypesGrid grid;
    grid.show(receiptTypes::load(context.db()));
    if (action == QLatin1String("set"))
        return set(context, grid, arguments.mid(1), parser.isSet(QStringLiteral("none")));
    printGrid(context.out(), grid.model());
    return 0;
}

} // namespace

CliCommand typesCommand()
{
    return {QStringLiteral("types"), QStringLiteral("报税票据类型: list 列出, set 保存所选代号"), declare, run};
}
