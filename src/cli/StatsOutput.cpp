#include "cli/StatsOutput.h"

#include "db/ControlCharacters.h"
#include "db/JsonText.h"
#include "filing/CategoryColumns.h"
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
    for (const CategoryColumn& column : categoryColumns(category)) {
        switch (column.kind) {
        case ColumnKind::Number:
            object.integer(column.key, number);
            break;
        case ColumnKind::Text:
        case ColumnKind::Date:
            object.text(column.key, row.*column.text);
            break;
        case ColumnKind::Amount:
            object.money(column.key, row.*column.amount);
            break;
        case ColumnKind::Id:
            object.raw(column.key, idText(row.receiptId, QStringLiteral("null")));
            break;
        }
    }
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
        JsonObject total;
        for (const CategoryColumn& column : categoryColumns(list.category))
            if (column.totalled)
                total.money(column.key, totals->*column.amount);
        out << total.toString();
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

// Amounts and IDs line up on the right.
bool rightAligned(const CategoryColumn& column)
{
    return column.kind == ColumnKind::Amount || column.kind == ColumnKind::Id;
}

QString moneyText(const std::optional<Money>& value)
{
    return value ? value->toString() : QString();
}

// A table cell: the data rows' amounts as read; the totals row only with its caption and totals.
QString tableCell(const CategoryColumn& column, const ListRow& row, int number, bool totals)
{
    switch (column.kind) {
    case ColumnKind::Number:
        return totals ? QString() : QString::number(number);
    case ColumnKind::Text:
    case ColumnKind::Date:
        // A payer written over two lines would break the table's rows.
        return column.oneLine ? QString(row.*column.text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                              : row.*column.text;
    case ColumnKind::Amount:
        return totals && !column.totalled ? QString() : moneyText(row.*column.amount);
    case ColumnKind::Id:
        return totals ? QString() : idText(row.receiptId, QString());
    }
    return {};
}

QStringList tableLine(const std::vector<CategoryColumn>& columns, const ListRow& row, int number, bool totals)
{
    QStringList cells;
    for (const CategoryColumn& column : columns)
        cells << escapeControlCharacters(tableCell(column, row, number, totals));
    return cells;
}

void printTable(QTextStream& out, const CategoryRows& list)
{
    const std::vector<CategoryColumn>& columns = categoryColumns(list.category);
    QStringList headers;
    for (const CategoryColumn& column : columns)
        headers << column.key;

    std::vector<QStringList> lines = {headers};
    for (int i = 0; i < list.dataRowCount(); ++i)
        lines.push_back(tableLine(columns, list.rows[std::size_t(i)], i + 1, false));
    if (const ListRow* totals = list.totals())
        lines.push_back(tableLine(columns, *totals, 0, true));

    std::vector<int> widths(std::size_t(headers.size()), 0);
    for (const QStringList& cells : lines) {
        for (qsizetype c = 0; c < cells.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], displayWidth(cells[c]));
    }
    out << QStringLiteral("== %1（%2 行）==\n").arg(categoryTerm(list.category)).arg(list.dataRowCount());
    for (const QStringList& cells : lines) {
        QStringList texts;
        for (qsizetype c = 0; c < cells.size(); ++c)
            texts << padded(cells[c], widths[std::size_t(c)], rightAligned(columns[std::size_t(c)]));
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
