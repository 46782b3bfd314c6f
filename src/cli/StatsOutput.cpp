/*
 * Turns a StatsReport into either a UTF-8 JSON document or aligned text tables. The JSON is
 * appended straight into one QByteArray through JsonObject, which opens its object at the first
 * member and puts commas between members. Nested objects and arrays are written into that same
 * buffer right after their parent's member key. Each category's column keys are encoded once and
 * reused for every row. The tables are built whole first, so each column can be padded to the
 * widest display width of its cells.
 */
#include "cli/StatsOutput.h"

#include "db/ControlCharacters.h"
#include "db/JsonText.h"
#include "filing/CategoryColumns.h"
#include "grid/TextWidth.h"

#include <algorithm>
#include <charconv>

namespace {

// Bytes copied into room made for them: QByteArray::append takes its general insert path, slow
// for the few bytes of a number.
void appendBytes(QByteArray& out, QByteArrayView bytes)
{
    // Grows the buffer by the view's size and copies the bytes into the new tail.
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), out.data() + at);
}

// A member's key as written, "key": (the rows' keys are written once, not for every row).
QByteArray memberKey(QStringView key)
{
    QByteArray bytes;
    appendJsonStringLiteral(bytes, key);
    bytes += ':';
    return bytes;
}

// Members "key": value in order, appended as one object to a UTF-8 document (this runs for
// every listed row). A key is a text, or a memberKey written beforehand.
class JsonObject {
public:
    // Writes nothing until its first member or close. m_open records whether '{' is out, so later
    // members get ',' first. Several JsonObjects may write into one buffer, each one nested where
    // its parent's member left off.
    explicit JsonObject(QByteArray& out) : m_out(out) {}
    template <typename Key>
    JsonObject& raw(const Key& key, QByteArrayView json)
    {
        appendBytes(member(key), json);
        return *this;
    }
    template <typename Key>
    JsonObject& text(const Key& key, QStringView value)
    {
        appendJsonStringLiteral(member(key), value);
        return *this;
    }
    template <typename Key>
    JsonObject& money(const Key& key, const std::optional<Money>& value)
    {
        // A missing amount is written as null.
        if (!value)
            return raw(key, "null");
        value->appendTo(member(key));
        return *this;
    }
    template <typename Key>
    JsonObject& integer(const Key& key, qint64 value)
    {
        // 24 characters hold any qint64 in decimal, sign included.
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return raw(key, QByteArrayView(digits, end - digits));
    }
    // A receipt ID; null for a receipt without a numeric ID.
    template <typename Key>
    JsonObject& id(const Key& key, qint64 receiptId)
    {
        // kNoReceiptId marks a receipt without a numeric ID, which is written as null.
        return receiptId == kNoReceiptId ? raw(key, "null") : integer(key, receiptId);
    }
    // The member's key; its value is appended next to the document returned.
    QByteArray& member(QByteArrayView writtenKey)
    {
        // The first member opens the object; each later one is separated by a comma.
        m_out += m_open ? ',' : '{';
        m_open = true;
        appendBytes(m_out, writtenKey);
        return m_out;
    }
    // A text key is encoded on every call. Rows use the precomputed keys instead.
    QByteArray& member(QStringView key) { return member(memberKey(key)); }
    // An object closed with no members is written as {}.
    void close() { m_out.append(m_open ? "}" : "{}"); }

private:
    QByteArray& m_out;
    bool m_open = false;
};

// A receipt ID as digits; `none` for a receipt without a numeric ID.
QString idText(qint64 receiptId, const QString& none)
{
    return receiptId == kNoReceiptId ? none : QString::number(receiptId);
}

// keys: the columns' memberKey.
void writeRowJson(QByteArray& out, const ListRow& row, int number, const std::vector<CategoryColumn>& columns,
                  const std::vector<QByteArray>& keys)
{
    // One member per column, in column order. A Number column gets the row's 1-based position
    // rather than a field. Text, Date and Amount values are read through the column's member
    // pointers, and an Id column writes the row's receiptId.
    JsonObject object(out);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const CategoryColumn& column = columns[c];
        switch (column.kind) {
        case ColumnKind::Number:
            object.integer(keys[c], number);
            break;
        case ColumnKind::Text:
        case ColumnKind::Date:
            object.text(keys[c], row.*column.text);
            break;
        case ColumnKind::Amount:
            object.money(keys[c], row.*column.amount);
            break;
        case ColumnKind::Id:
            object.id(keys[c], row.receiptId);
            break;
        }
    }
    object.close();
}

void writeDeductedReceiptJson(QByteArray& out, const DeductedReceipt& receipt)
{
    // Members are written in this fixed order.
    JsonObject(out)
        .id(u"ID", receipt.id)
        .text(u"入库单编号", receipt.batchNo)
        .text(u"票据编号", receipt.receiptNo)
        .text(u"开票日期", receipt.issuedOn)
        .text(u"内换日期", receipt.exchangedOn)
        .text(u"内换票据编号", receipt.exchangeReceiptNo)
        .text(u"报税年月", receipt.filedMonth)
        .money(u"税额", receipt.tax)
        .close();
}

void writeSummaryJson(QByteArray& out, const CategoryLists& lists)
{
    JsonObject summary(out);
    // member(u"deduction_receipts") returns the shared buffer, so '[' and the receipts follow the
    // key directly. ']' and the closing brace come after the loop.
    summary.money(u"ReportTaxTotal", lists.reportTaxTotal())
        .money(u"ReportTaxDeduction", lists.reportTaxDeduction())
        .money(u"due", lists.due())
        .raw(u"deduction_taken_earlier", lists.deduction.takenEarlier ? "true" : "false")
        .member(u"deduction_receipts") += '[';
    // Commas go only between receipts, so an empty list gives [].
    for (std::size_t i = 0; i < lists.deduction.receipts.size(); ++i) {
        if (i > 0)
            out += ',';
        writeDeductedReceiptJson(out, lists.deduction.receipts[i]);
    }
    out += ']';
    summary.close();
}

void printDeduction(QTextStream& out, const TaxDeduction& deduction)
{
    // The taken-earlier note comes before the deducted receipts, if there are any.
    if (deduction.takenEarlier)
        out << kDeductionTakenEarlierNote << '\n';
    for (const DeductedReceipt& receipt : deduction.receipts) {
        out << QStringLiteral("  抵减 %1 %2  开票 %3  内换 %4 %5  报税年月 %6  税额 %7\n")
                   .arg(escapeControlCharacters(receipt.batchNo), escapeControlCharacters(receipt.receiptNo),
                        receipt.issuedOn, receipt.exchangedOn, escapeControlCharacters(receipt.exchangeReceiptNo),
                        escapeControlCharacters(receipt.filedMonth), receipt.tax.toGroupedString());
    }
}

void writeCategoryJson(QByteArray& out, const CategoryRows& list)
{
    // The keys are encoded once per category, not once per row.
    const std::vector<CategoryColumn>& columns = categoryColumns(list.category);
    std::vector<QByteArray> keys;
    for (const CategoryColumn& column : columns)
        keys.push_back(memberKey(column.key));
    JsonObject category(out);
    category.member(u"rows") += '[';
    // Only the first dataRowCount rows are data rows, numbered from 1. The totals row is written
    // separately under "total".
    for (int i = 0; i < list.dataRowCount(); ++i) {
        if (i > 0)
            out += ',';
        writeRowJson(out, list.rows[std::size_t(i)], i + 1, columns, keys);
    }
    out += ']';
    // The key is written here; the value that follows is either an object or null.
    category.member(u"total");
    if (const ListRow* totals = list.totals()) {
        JsonObject total(out);
        // Only totalled columns appear in the total object.
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].totalled)
                total.money(keys[c], totals->*columns[c].amount);
        total.close();
    } else {
        out += "null";
    }
    category.close();
}

// Supplementary leaves the switch to the shared return, so every path returns a key.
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
    // The text's width in twips divided by six pixels' worth of twips, in whole character cells
    // (integer division).
    return grid::textWidthTwips(text) / (6 * grid::kTwipsPerPixel);
}

QString padded(const QString& text, int width, bool right)
{
    // A text already as wide as the column, or wider, gets no fill.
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
        // In the totals row only totalled amounts are shown; the other amount cells are empty.
        return totals && !column.totalled ? QString() : moneyText(row.*column.amount);
    case ColumnKind::Id:
        return totals ? QString() : idText(row.receiptId, QString());
    }
    // Reached only for a kind outside the switch.
    return {};
}

QStringList tableLine(const std::vector<CategoryColumn>& columns, const ListRow& row, int number, bool totals)
{
    QStringList cells;
    for (const CategoryColumn& column : columns)
        cells << escapeControlCharacters(tableCell(column, row, number, totals));
    return cells;
}

// Builds the header, the data lines and the totals line before printing, because each column's
// width is the widest display width among all of its cells. Cells are padded left or right and
// joined with two spaces. Each line is then trimmed, which drops trailing padding and also any
// leading padding of a right-aligned first column.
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
    // The heading counts data rows only, not the totals row.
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

QByteArray statsJson(const StatsReport& report)
{
    // The summary is written only in pending mode. Every category in kAllCategories gets a member
    // under "categories", keyed uninvoiced, invoiced or supplementary. The document ends with a
    // newline.
    const bool pending = report.mode == QueryMode::Pending;
    QByteArray out;
    JsonObject document(out);
    document.text(u"dept", report.dept)
        .text(u"period", report.period)
        .text(u"mode", pending ? u"pending" : u"filed");
    // This object writes into the same buffer, right after the "categories": key.
    JsonObject categories(document.member(u"categories"));
    for (TicketCategory category : kAllCategories)
        writeCategoryJson(categories.member(categoryKey(category)), report.lists[category]);
    categories.close();
    if (pending)
        writeSummaryJson(document.member(u"summary"), report.lists);
    document.close();
    out += '\n';
    return out;
}

void printStatsTables(QTextStream& out, const StatsReport& report)
{
    // A header line, one table per category list, and in pending mode the month's tax totals
    // followed by the deductions.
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
