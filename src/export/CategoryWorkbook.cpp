/*
 * Writes one category's list into a workbook with one sheet per page of pageSize rows.
 * writeCategoryWorkbook checks the input and builds a single PageSheetWriter that every page
 * shares. It adds a sheet for each page and passes it to that writer, then saves with the cancel
 * token and appends the cut-cells note to the success message. On each sheet the writer works in a
 * fixed order: first every range property (merges, alignments, fonts, borders, per-column
 * formats), then the head and column headers in rows 1–4, then the page's rows from sheet row 5
 * down.
 */
#include "export/CategoryWorkbook.h"

#include "filing/CategoryColumns.h"
#include "filing/Paging.h"

#include <stdexcept>

namespace {

// Keeps references to the input and to the category's column descriptions, not copies. m_width is
// the visible column count, which writeCategoryWorkbook has already matched against the grid's
// headers and widths before building this writer.
class PageSheetWriter {
public:
    explicit PageSheetWriter(const CategoryWorkbookInput& input)
        : m_input(input), m_columns(categoryColumns(input.rows->category)),
          m_width(visibleColumnCount(input.rows->category))
    {
    }

    void write(WorkbookSheet& sheet, int page, int pageCount, const WorkbookProgress& progress) const
    {
        // Pages count from 1. With pageSize 25000 and 60000 rows, page 3 starts at index 50000 and
        // holds min(60000 − 50000, 25000) = 10000 rows.
        const int first = (page - 1) * m_input.pageSize;   // index of the page's first row
        const int rowsOnPage = std::min(m_input.rows->rowCount() - first, m_input.pageSize);
        declareLayout(sheet, rowsOnPage);
        writeHead(sheet, page, pageCount);
        for (int k = 0; k < rowsOnPage; ++k) {
            // number is the row's 1-based position in the whole list, so numbering and progress
            // carry on across sheets: the first row of page 2 with pageSize 25000 is number 25001.
            const int number = first + k + 1;
            if (progress)
                progress(number, m_input.rows->rowCount());
            // Data starts at sheet row 5, below the title (row 1), the report date (row 2), the
            // department (row 3) and the headers (row 4).
            writeRow(sheet, 5 + k, number, m_input.rows->rows[std::size_t(first + k)]);
        }
    }

private:
    // Every range property of the page, before its first row is written.
    void declareLayout(WorkbookSheet& sheet, int rowsOnPage) const
    {
        // Rows 1–4 are the head, so with 3 rows on the page the ranges run down to row 7.
        const int lastRow = rowsOnPage + 4;
        sheet.setReportPrinting(1, 4);
        // The title spans every visible column, while the report date and department rows merge
        // only columns 1–4.
        sheet.merge(CellRange::cells(1, 1, 1, m_width));
        sheet.setAlignment(CellRange::cells(1, 1, 1, m_width), HorizontalAlignment::Centre);
        for (int row : {2, 3}) {
            sheet.merge(CellRange::cells(row, 1, row, 4));
            sheet.setAlignment(CellRange::cells(row, 1, row, 4), HorizontalAlignment::Left);
        }
        sheet.setAlignment(CellRange::rows(4, 4), HorizontalAlignment::Centre);
        sheet.setFill(CellRange::rows(4, 4), report::kHeaderFill);
        // Row 1 gets the report font and bold but keeps the default size; rows 2 to lastRow get
        // the font at size 10.
        sheet.setFontName(CellRange::rows(1, 1), report::kFont);
        sheet.setBold(CellRange::rows(1, 1));
        sheet.setFontName(CellRange::rows(2, lastRow), report::kFont);
        sheet.setFontSize(CellRange::rows(2, lastRow), 10);
        // Borders frame only the header row and the data rows, across the visible width.
        sheet.setThinBorders(CellRange::cells(4, 1, lastRow, m_width));
        // Column formats cover data rows 5 to lastRow only. Text and Id columns keep the general
        // format.
        for (int column = 1; column <= m_width; ++column) {
            const CellRange data = CellRange::cells(5, column, lastRow, column);
            switch (m_columns[std::size_t(column - 1)].kind) {
            case ColumnKind::Number:
                sheet.setAlignment(data, HorizontalAlignment::Centre);
                break;
            case ColumnKind::Date:
                sheet.setNumberFormat(data, report::kDateFormat);
                sheet.setAlignment(data, HorizontalAlignment::Centre);
                break;
            case ColumnKind::Amount:
                sheet.setNumberFormat(data, report::kMoneyFormat);
                sheet.setAlignment(data, HorizontalAlignment::Right);
                break;
            case ColumnKind::Text:
            case ColumnKind::Id:
                break;
            }
        }
    }

    void writeHead(WorkbookSheet& sheet, int page, int pageCount) const
    {
        // Page numbers are padded to two digits, so page 3 of 12 shows as 03 and 12.
        sheet.writeEntered(1, 1, QStringLiteral("%1 (第%2页 共%3页)")
                                  .arg(m_input.titleCaption)
                                  .arg(page, 2, 10, QLatin1Char('0'))
                                  .arg(pageCount, 2, 10, QLatin1Char('0')));
        sheet.writeEntered(2, 1, QStringLiteral(" 报表日期：%1 ").arg(m_input.reportDate.toString(QStringLiteral("yyyy-MM-dd"))));
        sheet.writeEntered(3, 1, QStringLiteral(" 开票") + m_input.departmentCaption);
        for (int column = 1; column <= m_width; ++column) {
            // Widths come from the grid in twips and go through report::sheetColumnWidth. Headers
            // and widths are both indexed by visible column, which is why their sizes must equal
            // m_width.
            sheet.setColumnWidth(column, report::sheetColumnWidth(m_input.columns.widthsTwips[std::size_t(column - 1)]));
            sheet.writeEntered(4, column, m_input.columns.headers[column - 1]);
        }
    }

    void writeRow(WorkbookSheet& sheet, int sheetRow, int number, const ListRow& row) const
    {
        for (int column = 1; column <= m_width; ++column) {
            const CategoryColumn& how = m_columns[std::size_t(column - 1)];
            // Number columns take the running number rather than a field of the row. Text, Date
            // and Amount columns read their field through the member pointer in the column
            // description. Id columns stay empty.
            switch (how.kind) {
            case ColumnKind::Number:
                sheet.writeNumber(sheetRow, column, number);
                break;
            case ColumnKind::Text:
                writeText(sheet, sheetRow, column, how, row.*how.text);
                break;
            case ColumnKind::Date:
                sheet.writeDate(sheetRow, column, row.*how.text);
                break;
            case ColumnKind::Amount:
                sheet.writeNumber(sheetRow, column, valueOf(row.*how.amount).toDouble());
                break;
            case ColumnKind::Id:
                break;
            }
        }
    }

    // Receipt and batch numbers stay text; people's words are written as typed in, a payer on one line.
    static void writeText(WorkbookSheet& sheet, int sheetRow, int column, const CategoryColumn& how, const QString& text)
    {
        // With oneLine set, each CRLF pair is removed, so a payer typed over two lines ends up on
        // one line; a lone CR or LF is left in place.
        if (!how.words)
            sheet.writeText(sheetRow, column, text);
        else if (how.oneLine)
            sheet.writeEntered(sheetRow, column, QString(text).remove(QStringLiteral("\r\n")));
        else
            sheet.writeEntered(sheetRow, column, text);
    }

    // Both references must stay valid for as long as the writer is used; writeCategoryWorkbook
    // keeps the writer only during its own call.
    const CategoryWorkbookInput& m_input;
    const std::vector<CategoryColumn>& m_columns;
    int m_width;
};

} // namespace

QString categoryPageSheetName(TicketCategory category, int page)
{
    return QStringLiteral("%1 第%2页").arg(categoryTerm(category)).arg(page);
}

Message writeCategoryWorkbook(const CategoryWorkbookInput& input, const QString& path, const WorkbookProgress& progress,
                              CancelToken* cancel)
{
    // This is the same test categoryExportJob uses for hasRows, so a category job without rows
    // stops in beginExport before this is reached.
    if (!input.rows || !input.rows->found())
        throw std::invalid_argument("writeCategoryWorkbook: a list without rows");
    if (input.pageSize < 1)
        throw std::invalid_argument("writeCategoryWorkbook: page size below 1");
    const TicketCategory category = input.rows->category;
    const int width = visibleColumnCount(category);
    // Exactly one header and one width are required per visible column, because writeHead indexes
    // both by column number.
    if (input.columns.headers.size() != width || input.columns.widthsTwips.size() != std::size_t(width))
        throw std::invalid_argument("writeCategoryWorkbook: the grid columns do not fit the category");

    const PageSheetWriter pageWriter(input);
    const int pageCount = pageCountFor(input.rows->rowCount(), input.pageSize);
    WorkbookWriter workbook(path);
    // Progress first reports 0 of the row count, before any sheet exists. After that each row's
    // number is reported from inside the page writer.
    if (progress)
        progress(0, input.rows->rowCount());
    for (int page = 1; page <= pageCount; ++page)
        pageWriter.write(workbook.addSheet(categoryPageSheetName(category, page)), page, pageCount, progress);
    workbook.save(cancel);
    return systemMessage(input.reportDeptName + QStringLiteral("本月") + categoryTerm(category)
                         + QStringLiteral("税额报表导出成功！") + cutCellsNote(workbook.cutCells()));
}
