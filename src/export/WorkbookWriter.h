#pragma once
// Writes .xlsx workbooks in the terms of the report layouts: sheets by index and name, cells
// addressed (row, column) from 1, range properties (merges, alignment, fill, fonts, thin
// borders, number formats) and column widths.
//
// Sheets are streamed row by row to keep memory flat however long they are. Hence two rules:
// every range property of a row is declared before the first cell of that row is written, and
// the cells of a sheet are written in row order. Breaking either is a programming error
// (std::logic_error). Everything that can fail at run time throws WorkbookError.
#include "db/Cancel.h"
#include "export/FormatCache.h"
#include "export/StagedFile.h"
#include "export/WorkbookError.h"

#include <QRgb>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

// The most characters a spreadsheet cell holds.
inline constexpr int kMaxCellCharacters = 32767;

// What a success message adds when cells were cut: empty when none was.
QString cutCellsNote(int cutCells);

// Progress of a writer, one call per written row: value of maximum.
using WorkbookProgress = std::function<void(int value, int maximum)>;

struct CellRange {
    static constexpr int kLastColumn = 16384;

    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;

    static CellRange cell(int row, int column) { return {row, column, row, column}; }
    static CellRange cells(int firstRow, int firstColumn, int lastRow, int lastColumn)
    {
        return {firstRow, firstColumn, lastRow, lastColumn};
    }
    // Whole sheet rows, as a row's own format (cells beyond the written ones included).
    static CellRange rows(int firstRow, int lastRow) { return {firstRow, 1, lastRow, kLastColumn}; }

    bool isWholeRows() const { return firstColumn == 1 && lastColumn == kLastColumn; }
    bool containsRow(int row) const { return row >= firstRow && row <= lastRow; }
    bool containsColumn(int column) const { return column >= firstColumn && column <= lastColumn; }
};

class WorkbookSheet {
public:
    ~WorkbookSheet();
    const QString& name() const { return m_name; }

    // --- range properties; a later one overrides an earlier one where both set the same thing ---
    void setFontName(const CellRange& range, const QString& name);
    void setFontSize(const CellRange& range, double points);
    void setBold(const CellRange& range);
    void setAlignment(const CellRange& range, HorizontalAlignment alignment);
    void setFill(const CellRange& range, QRgb colour);
    void setThinBorders(const CellRange& range);
    void setNumberFormat(const CellRange& range, const QString& format);
    // Merges the cells of a range within one row; the first cell's value and format fill it.
    void merge(const CellRange& range);
    // Width in the spreadsheet's character units.
    void setColumnWidth(int column, double width);
    // Prints as a report: A4 landscape, every column on one page width, rows firstRow to
    // lastRow (title and header) repeated on every page, "第 N 页 共 M 页" in the footer.
    void setReportPrinting(int firstRepeatedRow, int lastRepeatedRow);

    // --- cells, in row order; an empty text leaves the cell without value (its format stays).
    // Texts lose their NULs; one over kMaxCellCharacters is cut to that length, ending "…". ---
    void writeNumber(int row, int column, double value);
    // Kept as text whatever it looks like (leading zeros, dates), as a leading apostrophe would.
    void writeText(int row, int column, const QString& text);
    // A "yyyy-mm-dd" text as a date (shown "yyyy-mm-dd" unless the cell has a number format);
    // any other text is written as text.
    void writeDate(int row, int column, const QString& text);
    // As typed into a spreadsheet: a number stays a number, a "yyyy-mm-dd" date becomes a date,
    // anything else is text.
    void writeEntered(int row, int column, const QString& text);

private:
    friend class WorkbookWriter;
    enum class PropertyKind { FontName, FontSize, Bold, Alignment, Fill, Borders, NumberFormat, Merge };
    struct Property {
        CellRange range;
        PropertyKind kind;
        std::uint32_t value;
    };

    WorkbookSheet(lxw_worksheet* sheet, QString name, FormatCache& formats);
    void addProperty(const CellRange& range, PropertyKind kind, std::uint32_t value);
    static void apply(CellStyle& style, const Property& property);
    bool covers(int row) const;
    // Moves the write position to a row, completing the rows passed over.
    void moveTo(int row);
    void startRow(int row);
    void finishRow();
    void finish();
    CellStyle styleAt(int column);
    lxw_format* formatAt(int column) { return m_formats.format(styleAt(column)); }
    void beginCell(int row, int column);
    void mergeRange(const CellRange& range);
    void writeBlank(int column);
    void writeString(int column, const QString& text);
    void writeDateValue(int column, int year, int month, int day);
    bool isWritten(int column) const;
    void markWritten(int column);
    void noteText(int row, int column);

    lxw_worksheet* m_sheet;
    QString m_name;
    FormatCache& m_formats;
    std::vector<Property> m_properties;
    int m_row = 0;                          // the row being written; 0 before the first
    std::vector<std::size_t> m_active;      // the properties covering m_row, in declaration order
    std::vector<std::optional<CellStyle>> m_rowStyles;   // per column of m_row, computed on demand
    std::vector<bool> m_written;            // per column of m_row
    std::vector<std::pair<int, int>> m_textRows;         // per column: rows holding text, for ignore_errors
    int m_cutCells = 0;
};

class WorkbookWriter {
public:
    // Starts a workbook that save() puts at path (replacing a file there). Throws WorkbookError
    // when the path's folder cannot take it.
    explicit WorkbookWriter(const QString& path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Appends a sheet; the name must be a valid, unused sheet name (at most 31 characters).
    WorkbookSheet& addSheet(const QString& name);
    int sheetCount() const { return int(m_sheets.size()); }
    WorkbookSheet& sheet(int index);               // from 1
    WorkbookSheet& sheet(const QString& name);     // throws WorkbookError when absent

    // Writes the workbook, reads it back (a readable zip whose parts all hold data) and only
    // then moves it onto the path, unless the token was cancelled before (Cancelled). Nothing
    // is left behind on failure or cancel.
    void save(CancelToken* cancel = nullptr);
    // Cells whose text was cut to kMaxCellCharacters.
    int cutCells() const;

private:
    StagedFile m_file;
    QByteArray m_temporaryFolder;
    lxw_workbook* m_workbook = nullptr;
    std::unique_ptr<FormatCache> m_formats;
    std::vector<std::unique_ptr<WorkbookSheet>> m_sheets;
};
