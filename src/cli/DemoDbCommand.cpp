// demo-db: creates the demo database file. Needs no connection.
#include "cli/Commands.h"
#include "db/Database.h"
#include "db/DemoDatabase.h"

namespace {

void declare(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("要创建的 SQLite 文件（不得已存在）"));
    parser.addOption({QStringLiteral("receipts"), QStringLiteral("票据数量（默认 20000）"), QStringLiteral("N")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("随机种子（默认 1）"), QStringLiteral("S")});
    parser.addOption({QStringLiteral("end-month"), QStringLiteral("最后一个月 YYYYMM（默认上个月）"), QStringLiteral("YYYYMM")});
    parser.addOption({QStringLiteral("hot"), QStringLiteral("在部门 %1 最后一个月另加的票据数量（默认 0）").arg(demo::hotDept),
                      QStringLiteral("N")});
}

qint64 countOption(const QCommandLineParser& parser, const QString& name, qint64 fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const qint64 value = parser.value(name).toLongLong(&ok);
    if (!ok || value < 0)
        throw UsageError(QStringLiteral("--%1 需要一个非负整数: %2").arg(name, parser.value(name)));
    return value;
}

DemoOptions options(const QCommandLineParser& parser)
{
    DemoOptions result;
    result.receipts = countOption(parser, QStringLiteral("receipts"), result.receipts);
    result.hot = countOption(parser, QStringLiteral("hot"), result.hot);
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        result.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--seed 需要一个非负整数: %1").arg(parser.value(QStringLiteral("seed"))));
    }
    if (parser.isSet(QStringLiteral("end-month"))) {
        result.endMonth = parser.value(QStringLiteral("end-month"));
        if (!parseYearMonth(result.endMonth).isValid())
            throw UsageError(QStringLiteral("--end-month 需要 YYYYMM 形式的年月: %1").arg(result.endMonth));
    }
    return result;
}

int run(CliContext& context, const QCommandLineParser& parser)
{
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        throw UsageError(QStringLiteral("用法: quorant-cli demo-db FILE [--receipts N] [--seed S] [--end-month YYYYMM] [--hot N]"));
    const DemoOptions demoOptions = options(parser);
    const DemoSummary s = createDemoDatabase(files.first(), demoOptions);
    context.out() << QStringLiteral("已创建演示数据库 %1: %2 至 %3, %4 张票据 (其中热点 %5), %6 行开票数据, "
                                    "%7 张换开票据, %8 张已换票, %9 张已报税, %10 个部门, %11 名员工")
                         .arg(files.first(), s.firstMonth, s.endMonth)
                         .arg(s.receipts)
                         .arg(s.hotReceipts)
                         .arg(s.billingLines)
                         .arg(s.replacements)
                         .arg(s.exchanged)
                         .arg(s.filed)
                         .arg(s.departments)
                         .arg(s.employees)
                  << Qt::endl;
    return 0;
}

} // namespace

CliCommand demoDbCommand()
{
    return {QStringLiteral("demo-db"), QStringLiteral("创建演示数据库（SQLite 文件）"), declare, run};
}
