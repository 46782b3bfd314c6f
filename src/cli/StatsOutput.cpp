#include "cli/StatsOutput.h"

#include "db/ControlCharacters.h"
#include "db/JsonText.h"
#include "grid/TextWidth.h"


namespace {

QString jsonString(const QString& text)
{
    return jsonStringLiteral(text);
}

QString jsonMoney(const std::optional<Money>& value)
{
    return value ? value->toString() : QStringLiteral("null");
}

// Members "key": value in order, as one object, written into one text (this runs for every
// listed row).
class JsonObject {
public:
    JsonObject() { m_text.reserve(512); }
    JsonObject& raw(const QString& key, const QString& json)
    {
        member(key);
        m_text += json;
        return *this;
    }
    JsonObject& text(const QString& key, const QString& value)
    {
        member(key);
        appendJsonStringLiteral(m_text, value);
        return *this;
    }
    JsonObject& money(const QString& key, const std::optional<Money>& value) { return raw(key, jsonMoney(value)); }
    JsonObject& integer(const QString& key, qint64 value) { return raw(key, QString::number(value)); }
    QString toString() const { return m_text.isEmpty() ? QStringLiteral("{}") : m_text + QLatin1Char('}'); }

private:
    void member(const QString& key)
    {
        m_text += m_text.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        appendJsonStringLiteral(m_text, key);
        m_text += QLatin1Char(':');
    }

    QString m_text;
};

// A receipt ID as digits; `none` for a receipt without a numeric ID.
QString idText(qint64 receiptId, const QString& none)
{
    return receiptId == kNoReceiptId ? none : QString::number(receiptId);
}

QString rowJson(const ListRow& row, int number, TicketCategory category)
{
    JsonObject object;
    object.integer(QStringLiteral("序"), number)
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
        .raw(QStringLiteral("ReceiptId"), idText(row.receiptId, QStringLiteral("null")));
    return object.toString();
}

QString deductedReceiptJson(const DeductedReceipt& receipt)
{
    return JsonObject()
        .raw(QStringLiteral("ID"), idText(receipt.id, QStringLiteral("null")))
        .text(QStringLiteral("入库单编号"), receipt.batchNo)
        .text(QStringLiteral("票据编号"), receipt.receiptNo)
        .text(QStringLiteral("开票日期"), receipt.issuedOn)
        .text(QStringLiteral("内换日期"), receipt.exchangedOn)
        .text(QStringLiteral("内换票据编号"), receipt.exchangeReceiptNo)
        .text(QStringLiteral("报税年月"), receipt.filedMonth)
        .money(QStringLiteral("税额"), receipt.tax)
        .toString();
}

QString summaryJson(const CategoryLists& lists)
{
    QStringList receipts;
    for (const DeductedReceipt& receipt : lists.deduction.receipts)
        receipts << deductedReceiptJson(receipt);
    return JsonObject()
        .money(QStringLiteral("ReportTaxTotal"), lists.reportTaxTotal())
        .money(QStringLiteral("ReportTaxDeduction"), lists.reportTaxDeduction())
        .money(QStringLiteral("due"), lists.due())
        .raw(QStringLiteral("deduction_taken_earlier"),
             lists.deduction.takenEarlier ? QStringLiteral("true") : QStringLiteral("false"))
        .raw(QStringLiteral("deduction_receipts"), QLatin1Char('[') + receipts.join(QLatin1Char(',')) + QLatin1Char(']'))
        .toString();
}

void printDeduction(QTextStream& out, const TaxDeduction& deduction)
{
    if (deduction.takenEarlier)
        out << kDeductionTakenEarlierNote << '\n';
    for (const DeductedReceipt& receipt : deduction.receipts) {
        out << QStringLiteral("  抵减 %1 %2  开票 %3  内换 %4 %5  报税年月 %6  税额 %7\n")
                   .arg(escapeControlCharacters(receipt.batchNo), escapeControlCharacters(receipt.receiptNo),
                        receipt.issuedOn, receipt.exchangedOn, escapeControlCharacters(receipt.exchangeReceiptNo),
                        escapeControlCharacters(receipt.filedMonth), receipt.tax.toGroupedString());
    }
}

void writeCategoryJson(QTextStream& out, const CategoryRows& list)
{
    out << QStringLiteral("{\"rows\":[");
    for (int i = 0; i < list.dataRowCount(); ++i) {
        if (i > 0)
            out << ',';
        out << rowJson(list.rows[std::size_t(i)], i + 1, list.category);
    }
    out << QStringLiteral("],\"total\":");
    if (const ListRow* totals = list.totals()) {
        out << JsonObject()
                   .money(QStringLiteral("金额"), totals->amount)
                   .money(QStringLiteral("税额"), totals->tax)
                   .money(QStringLiteral("收入"), totals->income)
                   .toString();
    } else {
        out << QStringLiteral("null");
    }
    out << '}';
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

void printTable(QTextStream& out, const CategoryRows& list)
{
    const bool exchange = isExchangeCategory(list.category);
    QStringList headers = {QStringLiteral("序"), QStringLiteral("入库单编号"), QStringLiteral("票据编号"),
                           QStringLiteral("开票日期"), QStringLiteral("收款日期"), QStringLiteral("付款人"),
                           QStringLiteral("项目")};
    if (exchange)
        headers << QStringLiteral("内换日期") << QStringLiteral("对应调换票据入库单") << QStringLiteral("内换票据编号");
    const int firstAmount = int(headers.size());
    headers << QStringLiteral("金额") << QStringLiteral("税率") << QStringLiteral("税额") << QStringLiteral("收入")
            << QStringLiteral("ReceiptId");

    std::vector<QStringList> lines = {headers};
    for (int i = 0; i < list.dataRowCount(); ++i) {
        const ListRow& row = list.rows[std::size_t(i)];
        // A payer written over two lines would break the table's rows.
        const QString payer = QString(row.payer).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        QStringList cells = {QString::number(i + 1), row.batchNo, row.receiptNo, row.issuedOn, row.paidOn,
                             payer, row.item};
        if (exchange)
            cells << row.exchangedOn << row.exchangeBatchNo << row.exchangeReceiptNo;
        cells << moneyText(row.amount) << moneyText(row.rate) << moneyText(row.tax) << moneyText(row.income)
              << idText(row.receiptId, QString());
        for (QString& cell : cells)
            cell = escapeControlCharacters(cell);
        lines.push_back(cells);
    }
    if (const ListRow* totals = list.totals()) {
        QStringList cells(headers.size());
        cells[1] = QStringLiteral("合计");
        cells[firstAmount] = moneyText(totals->amount);
        cells[firstAmount + 2] = moneyText(totals->tax);
        cells[firstAmount + 3] = moneyText(totals->income);
        lines.push_back(cells);
    }

    std::vector<int> widths(std::size_t(headers.size()), 0);
    for (const QStringList& cells : lines) {
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], displayWidth(cells[c]));
    }
    out << QStringLiteral("== %1（%2 行）==\n").arg(categoryTerm(list.category)).arg(list.dataRowCount());
    for (const QStringList& cells : lines) {
        QStringList texts;
        for (qsizetype c = 0; c < cells.size(); ++c)
            texts << padded(cells[c], widths[std::size_t(c)], c >= firstAmount);
        out << texts.join(QStringLiteral("  ")).trimmed() << '\n';
    }
    out << '\n';
}

} // namespace

void writeStatsJson(QTextStream& out, const StatsReport& report)
{
    const bool pending = report.mode == QueryMode::Pending;
    out << '{' << jsonString(QStringLiteral("dept")) << ':' << jsonString(report.dept) << ','
        << jsonString(QStringLiteral("period")) << ':' << jsonString(report.period) << ','
        << jsonString(QStringLiteral("mode")) << ':' << jsonString(pending ? QStringLiteral("pending") : QStringLiteral("filed"))
        << ',' << jsonString(QStringLiteral("categories")) << ":{";
    for (TicketCategory category : kAllCategories) {
        if (category != TicketCategory::Uninvoiced)
            out << ',';
        out << jsonString(categoryKey(category)) << ':';
        writeCategoryJson(out, report.lists[category]);
    }
    out << '}';
    if (pending) {
        out << ',' << jsonString(QStringLiteral("summary")) << ':' << summaryJson(report.lists);
    }
    out << "}\n";
}

void printStatsTables(QTextStream& out, const StatsReport& report)
{
    out << QStringLiteral("部门 %1  报税年月 %2  %3\n\n")
               .arg(escapeControlCharacters(report.dept), report.period,
                    report.mode == QueryMode::Pending ? QStringLiteral("未报税") : QStringLiteral("已报税"));
    for (const CategoryRows& list : report.lists.lists)
        printTable(out, list);
    if (report.mode == QueryMode::Pending) {
        out << QStringLiteral("本月未开票税额 %1  本月换票(本月前已报税)税额 %2  本月应报税额 %3\n")
                   .arg(report.lists.reportTaxTotal().toGroupedString(), report.lists.reportTaxDeduction().toGroupedString(),
                        report.lists.due().toGroupedString());
        printDeduction(out, report.lists.deduction);
    }
}
