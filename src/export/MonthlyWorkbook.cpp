#include "export/MonthlyWorkbook.h"

#include "export/ReportStyle.h"
#include "filing/CategoryGrid.h"
#include "grid/GridModel.h"

#include <stdexcept>

namespace {

const std::array<QString, 3> kSheetNames = {QStringLiteral("本月未开票"), QStringLiteral("本月已开票"),
                                            QStringLiteral("本月补开票")};

enum class ColumnRole { Number, Text, Entered };

// By grid column: the amounts as numbers; receipt numbers, dates and exchange references as
// text; the rest (序, 付款人, 收费项目) as entered.
ColumnRole columnRole(TicketCategory category, int gridColumn)
{
    const AmountColumns amounts = amountColumns(category);
    if (gridColumn >= amounts.amount && gridColumn <= amounts.income)
        return ColumnRole::Number;
    if (gridColumn >= 1 && gridColumn <= 4)
        return ColumnRole::Text;
    if (isExchangeCategory(category) && gridColumn >= 7 && gridColumn <= 9)
        return ColumnRole::Text;
    return ColumnRole::Entered;
}

class MonthlySheetWriter {
public:
    MonthlySheetWriter(TicketCategory category, const GridModel& grid)
        : m_category(category), m_grid(grid), m_width(grid.columnCountInGrid() - 1), m_gridRows(grid.gridRowCount())
    {
        if (m_width < 6)
            throw std::invalid_argument("writeMonthlyWorkbook: not a category grid");
    }

    void write(WorkbookSheet& sheet, const QString& title, const QString& departmentCaption, const QString& reportDate,
               const WorkbookProgress& progress) const
    {
        declareLayout(sheet);
        sheet.writeEntered(1, 1, title);
        sheet.writeEntered(3, 1, QLatin1Char(' ') + departmentCaption);
        sheet.writeEntered(3, m_width - 2, QStringLiteral(" 报表日期: %1 ").arg(reportDate));
        for (int column = 1; column <= m_width; ++column) {
            sheet.setColumnWidth(column, report::sheetColumnWidth(m_grid.columnWidth(column - 1)));
            sheet.writeEntered(4, column, m_grid.text(0, column - 1));
        }
        if (progress)
            progress(0, m_gridRows);
        for (int gridRow = 1; gridRow < m_gridRows; ++gridRow) {
            if (progress)
                progress(gridRow, m_gridRows);
            writeRow(sheet, gridRow);
        }
    }

private:
    void declareLayout(WorkbookSheet& sheet) const
    {
        const int lastRow = m_gridRows + 3;   // the last grid row, normally the totals
        sheet.setReportPrinting(1, 4);
        sheet.merge(CellRange::cells(1, 1, 1, m_width));
        sheet.setAlignment(CellRange::cells(1, 1, 1, m_width), HorizontalAlignment::Centre);
        sheet.setFontName(CellRange::cells(1, 1, 1, m_width), report::kFont);
        sheet.setBold(CellRange::cells(1, 1, 1, m_width));
        sheet.setFontName(CellRange::cells(2, 1, lastRow + 1, m_width), report::kFont);
        sheet.setFontSize(CellRange::cells(2, 1, lastRow + 1, m_width), 9);
        sheet.merge(CellRange::cells(3, 1, 3, 3));
        sheet.merge(CellRange::cells(3, m_width - 2, 3, m_width));
        sheet.setAlignment(CellRange::cells(3, m_width - 2, 3, m_width), HorizontalAlignment::Right);
        sheet.setAlignment(CellRange::rows(4, 4), HorizontalAlignment::Centre);
        sheet.setFill(CellRange::rows(4, 4), report::kHeaderFill);
        sheet.setThinBorders(CellRange::cells(4, 1, lastRow, m_width));
        sheet.setFill(CellRange::cells(lastRow, 1, lastRow, m_width), report::kHeaderFill);
        if (lastRow < 5)
            return;
        for (int column = 1; column <= m_width; ++column) {
            if (columnRole(m_category, column - 1) != ColumnRole::Number)
                continue;
            sheet.setNumberFormat(CellRange::cells(5, column, lastRow, column), report::kMoneyFormat);
            sheet.setAlignment(CellRange::cells(5, column, lastRow, column), HorizontalAlignment::Right);
        }
    }

    void writeRow(WorkbookSheet& sheet, int gridRow) const
    {
        const int sheetRow = gridRow + 4;
        for (int column = 1; column <= m_width; ++column) {
            const QString text = m_grid.text(gridRow, column - 1);
            switch (columnRole(m_category, column - 1)) {
            case ColumnRole::Number:
                // The text as "#0.00" formats it: a number with two decimals.
                if (const auto amount = Money::parse(text))
                    sheet.writeNumber(sheetRow, column, amount->toDouble());
                else
                    sheet.writeEntered(sheetRow, column, text);
                break;
            case ColumnRole::Text:
                sheet.writeText(sheetRow, column, text);
                break;
            case ColumnRole::Entered:
                sheet.writeEntered(sheetRow, column, text);
                break;
            }
        }
    }

    TicketCategory m_category;
    const GridModel& m_grid;
    int m_width;
    int m_gridRows;
};

} // namespace

Message writeMonthlyWorkbook(const MonthlyWorkbookInput& input, const QString& path, const WorkbookProgress& progress)
{
    for (const GridModel* grid : input.grids)
        if (!grid)
            throw std::invalid_argument("writeMonthlyWorkbook: a grid is missing");
    WorkbookWriter workbook(path);
    for (std::size_t i = 0; i < kSheetNames.size(); ++i) {
        const TicketCategory category = kAllCategories[i];
        const QString reportDate = i == 0 ? report::reportDateText(input.lastFiledDate)
                                          : input.today.toString(QStringLiteral("yyyy-MM-dd"));
        MonthlySheetWriter(category, *input.grids[i])
            .write(workbook.addSheet(kSheetNames[i]), input.titles[i], input.departmentCaption, reportDate, progress);
    }
    workbook.save();
    return systemMessage(kMonthlySuccessText);
}

Message monthlyFailureMessage(const WorkbookError& error)
{
    return systemMessage(QStringLiteral("错误码: %1 错误描述: %2").arg(error.code()).arg(error.description()));
}
