#pragma once
// Reads a written workbook back with openpyxl (run by /usr/bin/python3), an independent
// reader, so that tests check values and styles as a spreadsheet program sees them.
//
// A cell is a JSON object: "v" value (dates as "yyyy-mm-dd"), "t" openpyxl's data type
// ("n" number, "s" text, "d" date), "fmt" number format, "font" name, "b" bold, "sz" size,
// "fill" solid fill ARGB ("" for none), "h" horizontal alignment ("" for general), "border"
// the style shared by all four sides ("thin", "" for none, "mixed"). Row styles have the same
// style keys. Only cells with a value or a style of their own are listed.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct ReadBackSheet {
    QString name;
    QStringList merged;      // "A1:N1", sorted
    QJsonObject widths;      // column letters -> width
    QJsonObject rowStyles;   // row number -> style of a row with its own format
    QJsonObject cells;       // "B5" -> cell
    int maxRow = 0;
    int maxColumn = 0;
    QString ignoredNumberAsText;   // ranges whose numbers stored as text are not flagged
    // Page setup: "orientation", "paper" (9 = A4), "fitToPage", "fitToWidth", "fitToHeight"
    // (0 = as many as needed), "titleRows" ("$1:$4"), "footer" (its centre section).
    QJsonObject printing;

    QJsonObject cell(int row, int column) const;        // empty when the sheet has no such cell
    QJsonObject rowStyle(int row) const;                // empty when the row has no format
    double width(int column) const;                     // 0 when not set
    // A cell covered by a merged range other than its first: the reader gives it no style.
    bool isMergeTail(int row, int column) const;
};

struct ReadBackWorkbook {
    QList<ReadBackSheet> sheets;
    int styleCount = 0;   // distinct cell formats in the file

    QStringList sheetNames() const;
    const ReadBackSheet& sheet(const QString& name) const;   // throws std::out_of_range
};

// Throws std::runtime_error with the reader's error text when the file cannot be read.
ReadBackWorkbook readWorkbook(const QString& path);

// The width a spreadsheet file stores for a column set to that many characters: whole pixels
// of 7-pixel digits plus 5 pixels of padding, in 1/256 of a character.
double storedColumnWidth(double characters);

// "A", "B", …, "Z", "AA", …
QString columnLetters(int column);

// One cell as a test expects it; a cell without value has an invalid value (its type is not
// checked then, the cell must still exist with its format).
struct ExpectedCell {
    const char* cell;     // "B5"
    const char* type;     // openpyxl's data type
    QVariant value;
    const char* format;   // number format
    const char* alignment;
};
void expectCells(const ReadBackSheet& sheet, const std::vector<ExpectedCell>& cells);

// A report sheet prints on A4 landscape, one page wide, rows 1 to 4 on every page, with the
// page number and count in the footer's centre.
void expectReportPrinting(const ReadBackSheet& sheet);
