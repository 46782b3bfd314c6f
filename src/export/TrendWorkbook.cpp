/*
 * Builds the tax-filing trend workbook from a TrendReport. The first sheet, 报税趋势, has one row per
 * month and then a 合计 row; a second sheet, 各部门, lists each department's months and is added only
 * when the report has more than one department. MonthsSheet holds the column layout both sheets
 * share. Its writeHeader must run before any writeMonth, because it declares range properties down
 * to the last data row and WorkbookSheet rejects properties for rows already written.
 * writeTrendWorkbook streams the rows in order, sums the totals as it goes, then saves;
 * trendExportJob wraps it together with a proposed file name.
 */
#include "export/TrendWorkbook.h"

#include "export/ReportStyle.h"
#include "export/WorkbookWriter.h"

namespace {

const QString kAmountFormat = QStringLiteral("#,##0.00");
const QStringList kPartHeaders = {QStringLiteral("未开票"), QStringLiteral("已开票"), QStringLiteral("补开票"),
                                  QStringLiteral("换票抵减"), QStringLiteral("应报税额")};
constexpr int kHeaderRows = 4;

QString monthText(const QString& period)
{
    // Splits after the fourth character, so "202410" becomes "2024-10".
    return period.left(4) + QLatin1Char('-') + period.mid(4);
}

std::vector<Money> partAmounts(const TrendFigures& figures)
{
    // The order matches kPartHeaders, so the nth amount lands under the nth header; the fifth
    // amount is computed by due() rather than stored.
    return {figures.uninvoiced, figures.invoiced, figures.supplementary, figures.deduction, figures.due()};
}

// A sheet of months: leading text columns (月份, or 部门 and 月份), then 已报税 and 待报税 with
// their five figures each, and the month's 应报税额合计.
class MonthsSheet {
public:
    // rows counts the data rows below the four header rows, so m_lastRow is the last row any
    // declared property reaches; on the month sheet it includes the 合计 row.
    MonthsSheet(WorkbookSheet& sheet, QStringList leading, int rows)
        : m_sheet(sheet), m_leading(std::move(leading)), m_lastRow(kHeaderRows + rows)
    {
    }

    // Leading text columns, then five filed and five pending figures, then one total: 1 + 10 + 1 =
    // 12 columns with one leading column, 14 with three.
    int width() const { return int(m_leading.size()) + 2 * int(kPartHeaders.size()) + 1; }

    void writeHeader(const QString& title, const QString& subtitle)
    {
        const int w = width();
        // The first amount column is 2 on the month sheet, so the merges below span columns 2–6
        // for 已报税 and 7–11 for 待报税; on the department sheet they start at 4.
        const int firstAmount = int(m_leading.size()) + 1;
        m_sheet.setFontName(CellRange::cells(1, 1, m_lastRow, w), report::kFont);
        m_sheet.setBold(CellRange::cells(1, 1, 1, w));
        m_sheet.merge(CellRange::cells(1, 1, 1, w));
        m_sheet.merge(CellRange::cells(2, 1, 2, w));
        m_sheet.setAlignment(CellRange::cells(1, 1, 1, w), HorizontalAlignment::Centre);
        m_sheet.setAlignment(CellRange::cells(3, 1, 4, w), HorizontalAlignment::Centre);
        m_sheet.setFill(CellRange::cells(3, 1, 4, w), report::kHeaderFill);
        m_sheet.setThinBorders(CellRange::cells(3, 1, m_lastRow, w));
        m_sheet.merge(CellRange::cells(3, firstAmount, 3, firstAmount + 4));
        m_sheet.merge(CellRange::cells(3, firstAmount + 5, 3, firstAmount + 9));
        // With no data rows m_lastRow is 4, and a range from row 5 to row 4 would fail checkRange,
        // so the amount format and alignment are declared only when there are rows.
        if (m_lastRow > kHeaderRows) {
            m_sheet.setNumberFormat(CellRange::cells(kHeaderRows + 1, firstAmount, m_lastRow, w), kAmountFormat);
            m_sheet.setAlignment(CellRange::cells(kHeaderRows + 1, firstAmount, m_lastRow, w), HorizontalAlignment::Right);
        }
        for (int column = 1; column <= w; ++column)
            m_sheet.setColumnWidth(column, column < firstAmount ? 12 : 14);

        m_sheet.writeText(1, 1, title);
        m_sheet.writeText(2, 1, subtitle);
        m_sheet.writeText(3, firstAmount, QStringLiteral("已报税"));
        m_sheet.writeText(3, firstAmount + 5, QStringLiteral("待报税"));
        m_sheet.writeText(3, w, QStringLiteral("应报税额合计"));
        for (int i = 0; i < int(m_leading.size()); ++i)
            m_sheet.writeText(4, i + 1, m_leading[i]);
        for (int i = 0; i < int(kPartHeaders.size()); ++i) {
            m_sheet.writeText(4, firstAmount + i, kPartHeaders[i]);
            m_sheet.writeText(4, firstAmount + 5 + i, kPartHeaders[i]);
        }
        m_sheet.writeText(4, w, QStringLiteral("应报税额"));
    }

    void writeMonth(const QStringList& leading, const TrendFigures& filed, const TrendFigures& pending)
    {
        // Rows follow the header in call order: the first call writes row 5, the next row 6. A row
        // past m_lastRow lies outside every range declared in writeHeader.
        const int row = kHeaderRows + ++m_written;
        int column = 1;
        for (const QString& text : leading)
            m_sheet.writeText(row, column++, text);
        // The filed figures come first and the pending figures next, matching the header's 已报税 and
        // 待报税 blocks; the last column gets the sum of both dues.
        for (const TrendFigures* part : {&filed, &pending}) {
            for (Money amount : partAmounts(*part))
                m_sheet.writeNumber(row, column++, amount.toDouble());
        }
        m_sheet.writeNumber(row, column, (filed.due() + pending.due()).toDouble());
    }

private:
    WorkbookSheet& m_sheet;
    QStringList m_leading;
    int m_lastRow;
    int m_written = 0;
};

QString titleOf(const TrendReport& report)
{
    QString title = QStringLiteral("报税趋势 %1 %2").arg(report.node.code, report.node.name);
    if (!report.periods.isEmpty())
        title += QStringLiteral("  %1 至 %2").arg(monthText(report.periods.first()), monthText(report.periods.last()));
    return title;
}

QString subtitleOf(const TrendReport& report)
{
    QStringList parts;
    if (report.departments.size() > 1) {
        QStringList codes;
        for (const DeptChoice& dept : report.departments)
            codes << dept.code;
        parts << QStringLiteral("含下级部门：") + codes.join(QStringLiteral("、"));
    }
    if (!report.posGroup.isEmpty())
        parts << QStringLiteral("POS机分组：") + report.posGroup;
    parts << QStringLiteral("已报税：按报税年月查询到的票据；待报税：尚未报税、按月统计的票据");
    return parts.join(QStringLiteral("  "));
}

} // namespace

Message writeTrendWorkbook(const TrendReport& report, const QString& path, CancelToken* cancel)
{
    WorkbookWriter workbook(path);
    TrendFigures filedTotal;
    TrendFigures pendingTotal;
    // One row per month plus one for the 合计 row written after the loop.
    MonthsSheet months(workbook.addSheet(QStringLiteral("报税趋势")), {QStringLiteral("月份")}, int(report.months.size()) + 1);
    months.writeHeader(titleOf(report), subtitleOf(report));
    for (const TrendMonth& month : report.months) {
        months.writeMonth({monthText(month.period)}, month.filed, month.pending);
        filedTotal.add(month.filed);
        pendingTotal.add(month.pending);
    }
    months.writeMonth({QStringLiteral("合计")}, filedTotal, pendingTotal);

    // The row count assumes every department has a row for every period in report.periods;
    // byDepartment is indexed in the same order as departments.
    if (report.departments.size() > 1) {
        MonthsSheet departments(workbook.addSheet(QStringLiteral("各部门")),
                                {QStringLiteral("部门编号"), QStringLiteral("部门名称"), QStringLiteral("月份")},
                                int(report.departments.size() * report.periods.size()));
        departments.writeHeader(titleOf(report), subtitleOf(report));
        for (std::size_t d = 0; d < report.departments.size(); ++d) {
            for (const TrendMonth& month : report.byDepartment[d]) {
                departments.writeMonth({report.departments[d].code, report.departments[d].name, monthText(month.period)},
                                       month.filed, month.pending);
            }
        }
    }
    // save finishes every sheet, checks the written file and only then moves it onto path; a
    // failure or cancel throws, so no success message is returned.
    workbook.save(cancel);
    // cutCellsNote adds nothing when no cell was cut.
    return systemMessage(QStringLiteral("报税趋势导出成功！") + cutCellsNote(workbook.cutCells()));
}

QString trendExportName(const TrendReport& report)
{
    QString name = QStringLiteral("报税趋势_") + report.node.code;
    // Uses the raw periods, e.g. "报税趋势_220001_202211-202410".
    if (!report.periods.isEmpty())
        name += QStringLiteral("_%1-%2").arg(report.periods.first(), report.periods.last());
    return name;
}

ExportJob trendExportJob(const TrendReport& report)
{
    ExportJob job;
    job.hasRows = !report.months.empty();
    job.proposedName = trendExportName(report);
    // The lambda holds a reference to report, so the report must outlive the job and every call to
    // write.
    job.write = [&report](const QString& path, CancelToken* cancel) { return writeTrendWorkbook(report, path, cancel); };
    return job;
}
