#include "cli/StatsOutput.h"

#include "db/ControlCharacters.h"
#include "filing/CategoryGrid.h"
#include "grid/TextWidth.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A JSON string literal, escaped by Qt's own writer.
QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString jsonMoney(const std::optional<Money>& value)
{
    return value ? value->toString() : QStringLiteral("null");
}

// Members "key": value in order, as one object.
class JsonObject {
public:
    JsonObject& raw(const QString& key, const QString& json)
    {
        m_members << jsonString(key) + QLatin1Char(':') + json;
        return *this;
    }
    JsonObject& text(const QString& key, const QString& value) { return raw(key, jsonString(value)); }
    JsonObject& money(const QString& key, const std::optional<Money>& value) { return raw(key, jsonMoney(value)); }
    JsonObject& integer(const QString& key, qint64 value) { return raw(key, QString::number(value)); }
    QString toString() const { return QLatin1Char('{') + m_members.join(QLatin1Char(',')) + QLatin1Char('}'); }

private:
    QStringList m_members;
};

QString rowJson(const ReportRow& row, TicketCategory category)
{
    JsonObject object;
    object.integer(QStringLiteral("序"), row.number)
        .text(QStringLiteral("入库单编号"), row.batchNo)
        .text(QStringLiteral("票据编号"), row.receiptNo)
        .text(QStringLiteral("开票日期"), row.issuedOn)
        .text(QStringLiteral("收款日期"), row.paidOn)
        .text(QStringLiteral("付款人"), row.payer)
        .text(QStringLiteral("项目"), row.item);
    if (isExchangeCategory(category)) {
        object.text(QStringLiteral("内换日期"), row.exchangedOn)
            .text(QStringLiteral("对应调换票据入库单"), row.exchangeBatchNo)
            .text(QStringLiteral("内换票据编号"), row.exchangeReceiptNo);
    }
    object.money(QStringLiteral("金额"), row.amount)
        .money(QStringLiteral("税率"), row.rate)
        .money(QStringLiteral("税额"), row.tax)
        .money(QStringLiteral("收入"), row.income)
        .integer(QStringLiteral("ReceiptId"), row.receiptId);
    return object.toString();
}

QString categoryJson(const CategoryReport& report)
{
    QStringList rows;
    for (const ReportRow& row : report.rows)
        rows << rowJson(row, report.category);
    QString total = QStringLiteral("null");
    if (report.total) {
        total = JsonObject()
                    .money(QStringLiteral("金额"), report.total->amount)
                    .money(QStringLiteral("税额"), report.total->tax)
                    .money(QStringLiteral("收入"), report.total->income)
                    .toString();
    }
    return JsonObject()
        .raw(QStringLiteral("rows"), QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']'))
        .raw(QStringLiteral("total"), total)
        .toString();
}

Money taxTotal(const CategoryReport& report)
{
    return report.total ? report.total->tax : Money();
}

QString categoryKey(TicketCategory category)
{
    switch (category) {
    case TicketCategory::Uninvoiced:
        return QStringLiteral("uninvoiced");
    case TicketCategory::Invoiced:
        return QStringLiteral("invoiced");
    case TicketCategory::Supplementary:
        break;
    }
    return QStringLiteral("supplementary");
}

// --- tables ---

int displayWidth(const QString& text)
{
    return grid::textWidthTwips(text) / (6 * grid::kTwipsPerPixel);
}

QString padded(const QString& text, int width, bool right)
{
    const QString fill(std::max(0, width - displayWidth(text)), QLatin1Char(' '));
    return right ? fill + text : text + fill;
}

QString moneyText(const std::optional<Money>& value)
{
    return value ? value->toString() : QString();
}

void printTable(QTextStream& out, const CategoryReport& report)
{
    const bool exchange = isExchangeCategory(report.category);
    QStringList headers = {QStringLiteral("序"), QStringLiteral("入库单编号"), QStringLiteral("票据编号"),
                           QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("付款人"),
                           QStringLiteral("项目")};
    if (exchange)
        headers << QStringLiteral("内换日期") << QStringLiteral("对应调换票据入库单") << QStringLiteral("内换票据编号");
    const int firstAmount = int(headers.size());
    headers << QStringLiteral("金额") << QStringLiteral("税率") << QStringLiteral("税额") << QStringLiteral("收入")
            << QStringLiteral("ReceiptId");

    std::vector<QStringList> lines = {headers};
    for (const ReportRow& row : report.rows) {
        // A payer written over two lines would break the table's rows.
        const QString payer = QString(row.payer).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        QStringList cells = {QString::number(row.number), row.batchNo, row.receiptNo, row.issuedOn, row.paidOn,
                             payer, row.item};
        if (exchange)
            cells << row.exchangedOn << row.exchangeBatchNo << row.exchangeReceiptNo;
        cells << moneyText(row.amount) << moneyText(row.rate) << moneyText(row.tax) << moneyText(row.income)
              << QString::number(row.receiptId);
        for (QString& cell : cells)
            cell = escapeControlCharacters(cell);
        lines.push_back(cells);
    }
    if (report.total) {
        QStringList cells(headers.size());
        cells[1] = QStringLiteral("合计");
        cells[firstAmount] = report.total->amount.toString();
        cells[firstAmount + 2] = report.total->tax.toString();
        cells[firstAmount + 3] = report.total->income.toString();
        lines.push_back(cells);
    }

    std::vector<int> widths(std::size_t(headers.size()), 0);
    for (const QStringList& cells : lines) {
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], displayWidth(cells[c]));
    }
    out << QStringLiteral("== %1（%2 行）==\n").arg(categoryTerm(report.category)).arg(report.rows.size());
    for (const QStringList& cells : lines) {
        QStringList texts;
        for (qsizetype c = 0; c < cells.size(); ++c)
            texts << padded(cells[c], widths[std::size_t(c)], c >= firstAmount);
        out << texts.join(QStringLiteral("  ")).trimmed() << '\n';
    }
    out << '\n';
}

} // namespace

CategoryReport reportFromRows(const CategoryRows& list)
{
    CategoryReport report;
    report.category = list.category;
    for (int i = 0; i < list.dataRowCount(); ++i) {
        const ListRow& row = list.rows[std::size_t(i)];
        report.rows.push_back({i + 1, row.batchNo, row.receiptNo, row.issuedOn, row.paidOn, row.payer, row.item,
                               row.exchangedOn, row.exchangeBatchNo, row.exchangeReceiptNo, row.amount, row.rate,
                               row.tax, row.income, row.receiptId});
    }
    if (const ListRow* totals = list.totals())
        report.total = ReportTotal{totals->amount, totals->tax, totals->income};
    return report;
}

CategoryReport reportFromGrid(const GridModel& grid, TicketCategory category)
{
    CategoryReport report;
    report.category = category;
    const int dataRows = grid.gridRowCount() - 2;   // the last row is the totals row
    if (dataRows <= 0)
        return report;
    const AmountColumns columns = amountColumns(category);
    auto money = [&grid](int row, int column) { return Money::parse(grid.text(row, column)); };
    for (int row = 1; row <= dataRows; ++row) {
        ReportRow r;
        r.number = grid.text(row, 0).toInt();
        r.batchNo = grid.text(row, 1);
        r.receiptNo = grid.text(row, 2);
        r.issuedOn = grid.text(row, 3);
        r.paidOn = grid.text(row, 4);
        r.payer = grid.text(row, 5);
        r.item = grid.text(row, 6);
        if (isExchangeCategory(category)) {
            r.exchangedOn = grid.text(row, 7);
            r.exchangeBatchNo = grid.text(row, 8);
            r.exchangeReceiptNo = grid.text(row, 9);
        }
        r.amount = money(row, columns.amount);
        r.rate = money(row, columns.rate);
        r.tax = money(row, columns.tax);
        r.income = money(row, columns.income);
        r.receiptId = grid.text(row, columns.id).toLongLong();
        report.rows.push_back(r);
    }
    const int totalsRow = dataRows + 1;
    report.total = ReportTotal{money(totalsRow, columns.amount).value_or(Money()),
                               money(totalsRow, columns.tax).value_or(Money()),
                               money(totalsRow, columns.income).value_or(Money())};
    return report;
}

QString statsJson(const StatsReport& report)
{
    JsonObject categories;
    for (const CategoryReport& category : report.categories)
        categories.raw(categoryKey(category.category), categoryJson(category));
    JsonObject object;
    object.text(QStringLiteral("dept"), report.dept)
        .text(QStringLiteral("period"), report.period)
        .text(QStringLiteral("mode"), report.mode == QueryMode::Pending ? QStringLiteral("pending") : QStringLiteral("filed"))
        .raw(QStringLiteral("categories"), categories.toString());
    if (report.mode == QueryMode::Pending) {
        const Money total = taxTotal(report.categories[0]);
        const Money deduction = taxTotal(report.categories[2]);
        object.raw(QStringLiteral("summary"), JsonObject()
                                                  .money(QStringLiteral("ReportTaxTotal"), total)
                                                  .money(QStringLiteral("ReportTaxDeduction"), deduction)
                                                  .money(QStringLiteral("due"), total - deduction)
                                                  .toString());
    }
    return object.toString();
}

void printStatsTables(QTextStream& out, const StatsReport& report)
{
    out << QStringLiteral("部门 %1  报税年月 %2  %3\n\n")
               .arg(report.dept, report.period,
                    report.mode == QueryMode::Pending ? QStringLiteral("未报税") : QStringLiteral("已报税"));
    for (const CategoryReport& category : report.categories)
        printTable(out, category);
    if (report.mode == QueryMode::Pending) {
        const Money total = taxTotal(report.categories[0]);
        const Money deduction = taxTotal(report.categories[2]);
        out << QStringLiteral("未开票税额 %1  补开票税额 %2  应缴税额 %3\n")
                   .arg(total.toString(), deduction.toString(), (total - deduction).toString());
    }
}
