/*
 * Writes the monthly workbook with one sheet per category, in kAllCategories order.
 * MonthlySheetWriter binds a category list to its grid's columns and refuses columns that do not
 * match the category's visible column table. It then declares the styles and writes the title, a
 * department and date row, the header row 4, and the grid rows from row 5. Each cell takes the
 * form its CategoryColumn kind prescribes. writeMonthlyWorkbook checks the inputs, writes the
 * three sheets, saves with the cancel token, and reports success with a note of any cut cells.
 */
#include "export/MonthlyWorkbook.h"

#include "export/ReportStyle.h"
#include "filing/CategoryColumns.h"

#include <stdexcept>

namespace {

// Indexed like kAllCategories and the input arrays: uninvoiced, invoiced, supplementary.
const std::array<QString, 3> kSheetNames = {QStringLiteral("本月未开票"), QStringLiteral("本月已开票"),
                                            QStringLiteral("本月补开票")};

class MonthlySheetWriter {
public:
    // m_gridRows counts the grid's header row 0 as well, so grid row g (from 1) is list row g - 1.
    MonthlySheetWriter(const CategoryRows& rows, const report::GridColumns& columns)
        : m_rows(rows), m_table(categoryColumns(rows.category)), m_columns(columns), m_width(int(columns.headers.size())),
          m_gridRows(rows.rowCount() + 1)
    {
        // Both the header count and the width count must equal the category's visible column
        // count.
        if (m_width != visibleColumnCount(rows.category) || columns.widthsTwips.size() != std::size_t(m_width))
            throw std::invalid_argument("writeMonthlyWorkbook: the columns are not the category grid's");
    }

    // Progress is first reported as 0, then as each grid row before it is written. For example,
    // ten list rows give calls 0 to 10, each with 11 as the total.
    void write(WorkbookSheet& sheet, const QString& title, const QString& departmentCaption, const QString& reportDate,
               const WorkbookProgress& progress) const
    {
        declareLayout(sheet);
        sheet.writeEntered(1, 1, title);
        sheet.writeEntered(3, 1, QLatin1Char(' ') + departmentCaption);
        sheet.writeEntered(3, m_width - 2, QStringLiteral(" 报表日期: %1 ").arg(reportDate));
        for (int column = 1; column <= m_width; ++column) {
            sheet.setColumnWidth(column, report::sheetColumnWidth(m_columns.widthsTwips[std::size_t(column - 1)]));
            sheet.writeEntered(4, column, m_columns.headers[column - 1]);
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
        // For example, ten list rows give m_gridRows 11 and a lastRow of 14, which is sheet row 4
        // plus ten.
        const int lastRow = m_gridRows + 3;   // the last grid row, normally the totals
        sheet.setReportPrinting(1, 4);
        sheet.merge(CellRange::cells(1, 1, 1, m_width));
        sheet.setAlignment(CellRange::cells(1, 1, 1, m_width), HorizontalAlignment::Centre);
        sheet.setFontName(CellRange::cells(1, 1, 1, m_width), report::kFont);
        sheet.setBold(CellRange::cells(1, 1, 1, m_width));
        // Font settings reach one row past the grid.
        sheet.setFontName(CellRange::cells(2, 1, lastRow + 1, m_width), report::kFont);
        sheet.setFontSize(CellRange::cells(2, 1, lastRow + 1, m_width), 9);
        sheet.merge(CellRange::cells(3, 1, 3, 3));
        // The report date is merged over the last three columns, which is where write puts it, at
        // column m_width - 2.
        sheet.merge(CellRange::cells(3, m_width - 2, 3, m_width));
        sheet.setAlignment(CellRange::cells(3, m_width - 2, 3, m_width), HorizontalAlignment::Right);
        sheet.setAlignment(CellRange::rows(4, 4), HorizontalAlignment::Centre);
        sheet.setFill(CellRange::rows(4, 4), report::kHeaderFill);
        sheet.setThinBorders(CellRange::cells(4, 1, lastRow, m_width));
        sheet.setFill(CellRange::cells(lastRow, 1, lastRow, m_width), report::kHeaderFill);
        // lastRow 4 means an empty list: there are no data rows to format.
        if (lastRow < 5)
            return;
        for (int column = 1; column <= m_width; ++column) {
            // Only Amount columns get the money format and right alignment; the table is indexed
            // from its first visible column.
            if (m_table[std::size_t(column - 1)].kind != ColumnKind::Amount)
                continue;
            sheet.setNumberFormat(CellRange::cells(5, column, lastRow, column), report::kMoneyFormat);
            sheet.setAlignment(CellRange::cells(5, column, lastRow, column), HorizontalAlignment::Right);
        }
    }

    // What the filed grid shows, from the row's own values: numbers, dates and receipt numbers
    // as text, people's words as typed in; an empty grid cell an empty one.
    void writeRow(WorkbookSheet& sheet, int gridRow) const
    {
        // Grid row 1 lands on sheet row 5, under the header row 4.
        const ListRow& row = m_rows.rows[std::size_t(gridRow - 1)];
        const bool totals = row.isTotals();
        const int sheetRow = gridRow + 4;
        for (int column = 1; column <= m_width; ++column) {
            const CategoryColumn& how = m_table[std::size_t(column - 1)];
            switch (how.kind) {
            // The sequence number is the grid row; the totals row leaves this cell blank.
            case ColumnKind::Number:
                if (totals)
                    sheet.writeEntered(sheetRow, column, QString());
                else
                    sheet.writeNumber(sheetRow, column, gridRow);
                break;
            case ColumnKind::Text:
            case ColumnKind::Date:
                // Columns flagged as words are written as entered; the others are written as text,
                // so numbers and dates keep their shown form.
                if (how.words)
                    sheet.writeEntered(sheetRow, column, row.*how.text);
                else
                    sheet.writeText(sheetRow, column, row.*how.text);
                break;
            case ColumnKind::Amount:
                // shownAmount in Filed mode decides the figure; no figure gives an empty cell
                // rather than a zero.
                if (const std::optional<Money> shown = shownAmount(how, row, totals, QueryMode::Filed))
                    sheet.writeNumber(sheetRow, column, shown->toDouble());
                else
                    sheet.writeEntered(sheetRow, column, QString());
                break;
            // An Id column leaves its cell unwritten.
            case ColumnKind::Id:
                break;
            }
        }
    }

    // These are held by reference, so the writer is only used as a temporary while the inputs
    // live.
    const CategoryRows& m_rows;
    const std::vector<CategoryColumn>& m_table;
    const report::GridColumns& m_columns;
    int m_width;
    int m_gridRows;
};

} // namespace

Message writeMonthlyWorkbook(const MonthlyWorkbookInput& input, const QString& path, const WorkbookProgress& progress,
                             CancelToken* cancel)
{
    // Every list is checked before the WorkbookWriter is made.
    for (const CategoryRows* list : input.lists)
        if (!list)
            throw std::invalid_argument("writeMonthlyWorkbook: a list is missing");
    WorkbookWriter workbook(path);
    for (std::size_t i = 0; i < kSheetNames.size(); ++i) {
        const TicketCategory category = kAllCategories[i];
        // Sheet 1 is dated by the last filed date, cut to yyyy-MM-dd when it parses; sheets 2 and
        // 3 are dated today.
        const QString reportDate = i == 0 ? report::reportDateText(input.lastFiledDate)
                                          : input.today.toString(QStringLiteral("yyyy-MM-dd"));
        // A list out of order throws after earlier sheets were declared but before save.
        if (input.lists[i]->category != category)
            throw std::invalid_argument("writeMonthlyWorkbook: the lists are not in category order");
        MonthlySheetWriter(*input.lists[i], input.columns[i])
            .write(workbook.addSheet(kSheetNames[i]), input.titles[i], input.departmentCaption, reportDate, progress);
    }
    // Saving happens only after all three sheets are declared, and it takes the cancel token.
    workbook.save(cancel);
    // The success text is followed by the note built from the cells the writer cut.
    return systemMessage(kMonthlySuccessText + cutCellsNote(workbook.cutCells()));
}

Message monthlyFailureMessage(const Error& error)
{
    // The error's code and text fill the two placeholders in order.
    return systemMessage(QStringLiteral("错误码: %1 错误描述: %2").arg(error.code(), error.text()));
}
