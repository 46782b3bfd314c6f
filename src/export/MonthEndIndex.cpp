/*
 * Writes the month-end index sheet from one table of columns, each giving a header, a kind, a
 * width and a function that reads its value from a MonthEndResult. declareLayout styles the title,
 * date, header and totals rows before any value is written. writeMonthEndIndex then writes one row
 * per result below the header row and sums every non-text column into a final row. Money travels
 * as integer cents through QVariant, so the totals add exact integers and only writeValue turns
 * them back into amounts.
 */
#include "export/MonthEndIndex.h"

#include "export/ReportStyle.h"

namespace {

// The kind decides how a value is written, whether the totals row sums it, and whether its cells
// get the money format or right alignment.
enum class Kind { Text, Count, Money };

struct IndexColumn {
    const char* header;
    Kind kind;
    double width;
    std::function<QVariant(const MonthEndResult&)> value;   // a text, a count or a Money in cents
};

// Failed leaves the switch and reaches the last line, so its text is "失败：" followed by the
// result's failure reason.
QString statusText(const MonthEndResult& result)
{
    switch (result.status) {
    case MonthEndStatus::Written:
        return QStringLiteral("已导出");
    case MonthEndStatus::NothingPending:
        return QStringLiteral("无待报票据");
    case MonthEndStatus::Failed:
        break;
    }
    return QStringLiteral("失败：") + result.failure;
}

// Each problem becomes "title N 张", and the parts are joined by full-width semicolons; a result
// without problems gives an empty cell.
QString problemsText(const MonthEndResult& result)
{
    QStringList parts;
    for (const MonthEndProblem& problem : result.problems)
        parts << QStringLiteral("%1 %2 张").arg(problem.title).arg(problem.receipts);
    return parts.join(QStringLiteral("；"));
}

// Cents are kept as an integer so that the totals row sums exactly.
QVariant cents(const Money& money)
{
    return QVariant::fromValue(money.cents());
}

const std::vector<IndexColumn>& columns()
{
    using R = const MonthEndResult&;
    // The table's order is the sheet's column order and also the header list. It is built once, on
    // the first call. Column 1 must stay text, because the totals row writes "合计" there. The name
    // column drops the caption's first three characters, which are "部门：". sums[0], [1] and [2] are
    // the three categories in header order.
    static const std::vector<IndexColumn> table = {
        {"部门代码", Kind::Text, 10, [](R r) { return QVariant(r.unit.deptCode); }},
        {"部门名称", Kind::Text, 24, [](R r) { return QVariant(r.unit.caption().mid(3)); }},
        {"未开票行数", Kind::Count, 10, [](R r) { return QVariant(r.sums[0].dataRows); }},
        {"未开票税额", Kind::Money, 14, [](R r) { return cents(r.sums[0].tax); }},
        {"已开票行数", Kind::Count, 10, [](R r) { return QVariant(r.sums[1].dataRows); }},
        {"已开票税额", Kind::Money, 14, [](R r) { return cents(r.sums[1].tax); }},
        {"补开票行数", Kind::Count, 10, [](R r) { return QVariant(r.sums[2].dataRows); }},
        {"补开票税额", Kind::Money, 14, [](R r) { return cents(r.sums[2].tax); }},
        {"换票抵减", Kind::Money, 12, [](R r) { return cents(r.due.reportTaxDeduction); }},
        {"应报税额", Kind::Money, 14, [](R r) { return cents(r.due.due); }},
        {"核对问题", Kind::Text, 30, [](R r) { return QVariant(problemsText(r)); }},
        {"状态", Kind::Text, 14, [](R r) { return QVariant(statusText(r)); }},
        {"文件", Kind::Text, 50, [](R r) { return QVariant(r.files.join(QLatin1Char('\n'))); }},
    };
    return table;
}

// Row 1 holds the title, row 2 the report date and row 3 the headers, so data start at row 4.
constexpr int kHeaderRow = 3;

// lastRow is the totals row; every range below reaches down to it.
void declareLayout(WorkbookSheet& sheet, int width, int lastRow)
{
    sheet.setReportPrinting(1, kHeaderRow);
    sheet.setFontName(CellRange::cells(1, 1, lastRow, width), report::kFont);
    sheet.merge(CellRange::cells(1, 1, 1, width));
    sheet.setAlignment(CellRange::cells(1, 1, 1, width), HorizontalAlignment::Centre);
    sheet.setBold(CellRange::cells(1, 1, 1, width));
    // Size 9 applies from row 2 down, so only the bold title keeps the default size.
    sheet.setFontSize(CellRange::cells(2, 1, lastRow, width), 9);
    sheet.merge(CellRange::cells(2, 1, 2, width));
    sheet.setAlignment(CellRange::cells(2, 1, 2, width), HorizontalAlignment::Right);
    sheet.setAlignment(CellRange::rows(kHeaderRow, kHeaderRow), HorizontalAlignment::Centre);
    sheet.setFill(CellRange::rows(kHeaderRow, kHeaderRow), report::kHeaderFill);
    sheet.setThinBorders(CellRange::cells(kHeaderRow, 1, lastRow, width));
    sheet.setFill(CellRange::cells(lastRow, 1, lastRow, width), report::kHeaderFill);
    for (int column = 1; column <= width; ++column) {
        const IndexColumn& c = columns()[std::size_t(column - 1)];
        sheet.setColumnWidth(column, c.width);
        // Formats start at the first data row. With no results that row is the totals row itself,
        // so only the totals get formatted.
        if (c.kind == Kind::Money)
            sheet.setNumberFormat(CellRange::cells(kHeaderRow + 1, column, lastRow, column), report::kMoneyFormat);
        if (c.kind != Kind::Text)
            sheet.setAlignment(CellRange::cells(kHeaderRow + 1, column, lastRow, column), HorizontalAlignment::Right);
    }
}

// Count and Money values arrive as integers; a Money value is cents and is turned back into an
// amount before it is written.
void writeValue(WorkbookSheet& sheet, int row, int column, Kind kind, const QVariant& value)
{
    switch (kind) {
    case Kind::Text:
        sheet.writeText(row, column, value.toString());
        break;
    case Kind::Count:
        sheet.writeNumber(row, column, double(value.toLongLong()));
        break;
    case Kind::Money:
        sheet.writeNumber(row, column, Money::fromCents(value.toLongLong()).toDouble());
        break;
    }
}

} // namespace

// Read from the same table, so the headers always match the written sheet.
QStringList monthEndIndexHeaders()
{
    QStringList headers;
    for (const IndexColumn& column : columns())
        headers << QString::fromUtf8(column.header);
    return headers;
}

void writeMonthEndIndex(const std::vector<MonthEndResult>& results, const QString& period, const QDate& reportDate,
                        const QString& path)
{
    const int width = int(columns().size());
    // For example, five results give data in rows 4 to 8 and totals in row 9; no results put the
    // totals in row 4.
    const int totalsRow = kHeaderRow + int(results.size()) + 1;
    WorkbookWriter workbook(path);
    WorkbookSheet& sheet = workbook.addSheet(QStringLiteral("报税汇总"));
    declareLayout(sheet, width, totalsRow);
    // A period yyyymm becomes "yyyy年mm月 报税汇总".
    sheet.writeText(1, 1, QStringLiteral("%1年%2月 报税汇总").arg(period.left(4), period.mid(4)));
    sheet.writeText(2, 1, QStringLiteral("报表日期: %1").arg(reportDate.toString(QStringLiteral("yyyy-MM-dd"))));
    for (int column = 1; column <= width; ++column)
        sheet.writeText(kHeaderRow, column, QString::fromUtf8(columns()[std::size_t(column - 1)].header));
    // Indexed by column minus one; the entries for text columns stay zero and are never written.
    std::vector<qint64> totals(std::size_t(width), 0);
    for (std::size_t i = 0; i < results.size(); ++i) {
        for (int column = 1; column <= width; ++column) {
            const IndexColumn& c = columns()[std::size_t(column - 1)];
            const QVariant value = c.value(results[i]);
            writeValue(sheet, kHeaderRow + 1 + int(i), column, c.kind, value);
            if (c.kind != Kind::Text)
                totals[std::size_t(column - 1)] += value.toLongLong();
        }
    }
    sheet.writeText(totalsRow, 1, QStringLiteral("合计"));
    // Starts at column 2 because column 1 holds the "合计" label.
    for (int column = 2; column <= width; ++column) {
        const IndexColumn& c = columns()[std::size_t(column - 1)];
        if (c.kind != Kind::Text)
            writeValue(sheet, totalsRow, column, c.kind, QVariant::fromValue(totals[std::size_t(column - 1)]));
    }
    workbook.save();
}
