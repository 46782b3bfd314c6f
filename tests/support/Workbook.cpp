/*
 * Reads a written workbook back through an independent reader. readWorkbook runs the embedded
 * openpyxl script with python3, which prints one JSON document, and turns that document into a
 * ReadBackWorkbook of ReadBackSheet values. The sheet methods look cells, row styles and widths up
 * by the same "B5"-style keys the script wrote, and columnLetters builds those keys. expectCells
 * and expectReportPrinting are gtest checks over one read-back sheet, so they must run inside a
 * test.
 */
#include "support/Workbook.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

namespace {

// The file argument arrives as sys.argv[1] because the script is run with -c. A datetime at
// midnight becomes "yyyy-mm-dd", so date cells compare as plain dates. A border is reported as one
// style only when all four sides agree, and as "mixed" otherwise. An unset fit-to-width or
// fit-to-height reads as 1. The ignored-error ranges come from the raw XML part named after the
// sheet's position, and only the first element whose sqref comes just before
// numberStoredAsText="1" is read.
const char* const kReader = R"PY(
import datetime, json, re, sys, zipfile
import openpyxl

def plain(value):
    if isinstance(value, datetime.datetime):
        if value.time() == datetime.time(0):
            return value.strftime('%Y-%m-%d')
        return value.isoformat(sep=' ')
    if isinstance(value, datetime.date):
        return value.isoformat()
    return value

def style(item):
    border = item.border
    sides = {side.style or '' for side in (border.left, border.right, border.top, border.bottom)}
    return {
        'font': item.font.name, 'b': bool(item.font.b), 'sz': item.font.sz,
        'fill': item.fill.fgColor.rgb if item.fill.fill_type == 'solid' else '',
        'h': item.alignment.horizontal or '',
        'border': sides.pop() if len(sides) == 1 else 'mixed',
        'fmt': item.number_format,
    }

def printing(sheet):
    setup = sheet.page_setup
    fit = sheet.sheet_properties.pageSetUpPr
    return {
        'orientation': setup.orientation or '', 'paper': int(setup.paperSize or 0),
        'fitToPage': bool(fit and fit.fitToPage),
        'fitToWidth': int(setup.fitToWidth if setup.fitToWidth is not None else 1),
        'fitToHeight': int(setup.fitToHeight if setup.fitToHeight is not None else 1),
        'titleRows': sheet.print_title_rows or '',
        'footer': sheet.oddFooter.center.text or '',
    }

book = openpyxl.load_workbook(sys.argv[1])
archive = zipfile.ZipFile(sys.argv[1])
sheets = []
for index, sheet in enumerate(book.worksheets):
    xml = archive.read('xl/worksheets/sheet%d.xml' % (index + 1)).decode('utf-8')
    ignored = re.search(r'<ignoredError sqref="([^"]*)" numberStoredAsText="1"', xml)
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.has_style or cell.value is not None:
                entry = style(cell)
                entry['v'] = plain(cell.value)
                entry['t'] = cell.data_type
                cells[cell.coordinate] = entry
    sheets.append({
        'name': sheet.title,
        'merged': sorted(str(r) for r in sheet.merged_cells.ranges),
        'widths': {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth},
        'rows': {str(k): style(d) for k, d in sheet.row_dimensions.items() if d.customFormat},
        'cells': cells,
        'maxRow': sheet.max_row,
        'maxColumn': sheet.max_column,
        'ignoredNumberAsText': ignored.group(1) if ignored else '',
        'print': printing(sheet),
    })
sys.stdout.write(json.dumps({'sheets': sheets, 'styleCount': len(book._cell_styles)}, ensure_ascii=False))
)PY";

} // namespace

// Rounds the characters to whole 7-pixel digits, adds 5 pixels of padding, then truncates to 1/256
// of a character. For 10 characters: 70 + 5 = 75 pixels, and 75 / 7 * 256 = 2742.86, floored to
// 2742, which gives 2742 / 256 = 10.7109375.
double storedColumnWidth(double characters)
{
    const double pixels = std::floor(characters * 7 + 0.5) + 5;
    return std::floor(pixels / 7 * 256) / 256;
}

// Counts in base 26 with no zero digit, building the letters from the last one forwards. For 28:
// (27 % 26) = 1 gives "B", then column = 27 / 26 = 1 gives "A", so the result is "AB". For 26 the
// result is "Z" alone. Zero or a negative column gives an empty string.
QString columnLetters(int column)
{
    QString letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return letters;
}

// A cell the reader did not list, such as one hidden under a merge, comes back as an empty object.
QJsonObject ReadBackSheet::cell(int row, int column) const
{
    return cells.value(columnLetters(column) + QString::number(row)).toObject();
}

QJsonObject ReadBackSheet::rowStyle(int row) const
{
    return rowStyles.value(QString::number(row)).toObject();
}

// Only columns with a custom width are listed, so any other column reads 0.
double ReadBackSheet::width(int column) const
{
    return widths.value(columnLetters(column)).toDouble();
}

// Parses each "A1:N1" range into column and row bounds and skips any range that doesn't match the
// pattern. The first cell of a range gives false: for "A1:N1", (1, 1) is false and (1, 2) is true.
bool ReadBackSheet::isMergeTail(int row, int column) const
{
    static const QRegularExpression range(QStringLiteral("^([A-Z]+)(\\d+):([A-Z]+)(\\d+)$"));
    // Inverse of columnLetters: "AB" gives 1 * 26 + 2 = 28.
    auto columnNumber = [](const QString& letters) {
        int number = 0;
        for (QChar letter : letters)
            number = number * 26 + (letter.unicode() - u'A' + 1);
        return number;
    };
    for (const QString& merge : merged) {
        const QRegularExpressionMatch match = range.match(merge);
        if (!match.hasMatch())
            continue;
        const int firstColumn = columnNumber(match.captured(1));
        const int firstRow = match.captured(2).toInt();
        const int lastColumn = columnNumber(match.captured(3));
        const int lastRow = match.captured(4).toInt();
        const bool inside = row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
        if (inside && !(row == firstRow && column == firstColumn))
            return true;
    }
    return false;
}

QStringList ReadBackWorkbook::sheetNames() const
{
    QStringList names;
    for (const ReadBackSheet& sheet : sheets)
        names << sheet.name;
    return names;
}

// Returns a reference into sheets, so it stays valid only as long as the workbook does.
const ReadBackSheet& ReadBackWorkbook::sheet(const QString& name) const
{
    for (const ReadBackSheet& sheet : sheets)
        if (sheet.name == name)
            return sheet;
    throw std::out_of_range(("no sheet " + name).toStdString());
}

// Blocks until the reader finishes. A timeout after 120 seconds, a crash or a non-zero exit each
// throw with the script's standard error.
ReadBackWorkbook readWorkbook(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error("openpyxl could not read " + path.toStdString() + ": "
                                 + python.readAllStandardError().toStdString());
    QJsonParseError error;
    // The script writes JSON with ensure_ascii off, so Chinese arrives as UTF-8, which fromJson
    // reads directly; output that isn't JSON throws below.
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("unreadable reader output: " + error.errorString().toStdString());
    ReadBackWorkbook workbook;
    workbook.styleCount = document.object().value(QStringLiteral("styleCount")).toInt();
    // Sheets keep the workbook's order, so sheetNames lists them as the file does.
    for (const QJsonValue& value : document.object().value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject object = value.toObject();
        ReadBackSheet sheet;
        sheet.name = object.value(QStringLiteral("name")).toString();
        for (const QJsonValue& range : object.value(QStringLiteral("merged")).toArray())
            sheet.merged << range.toString();
        sheet.widths = object.value(QStringLiteral("widths")).toObject();
        sheet.rowStyles = object.value(QStringLiteral("rows")).toObject();
        sheet.cells = object.value(QStringLiteral("cells")).toObject();
        sheet.maxRow = object.value(QStringLiteral("maxRow")).toInt();
        sheet.maxColumn = object.value(QStringLiteral("maxColumn")).toInt();
        sheet.ignoredNumberAsText = object.value(QStringLiteral("ignoredNumberAsText")).toString();
        sheet.printing = object.value(QStringLiteral("print")).toObject();
        workbook.sheets << sheet;
    }
    return workbook;
}

void expectCells(const ReadBackSheet& sheet, const std::vector<ExpectedCell>& cells)
{
    for (const ExpectedCell& e : cells) {
        // SCOPED_TRACE puts the sheet name and cell key into any failure message raised for this
        // cell.
        SCOPED_TRACE(sheet.name.toStdString() + " " + e.cell);
        const QJsonObject cell = sheet.cells.value(QString::fromLatin1(e.cell)).toObject();
        // ASSERT returns from expectCells at the first missing cell, so the expected cells after
        // it are not checked.
        ASSERT_FALSE(cell.isEmpty());
        // An invalid expected value means the cell must hold nothing. Its type is then not
        // compared, but its format and alignment still are.
        if (e.value.isValid()) {
            EXPECT_EQ(cell.value(QStringLiteral("t")).toString(), QString::fromLatin1(e.type));
            EXPECT_EQ(cell.value(QStringLiteral("v")).toVariant(), e.value);
        } else {
            EXPECT_TRUE(cell.value(QStringLiteral("v")).isNull());
        }
        EXPECT_EQ(cell.value(QStringLiteral("fmt")).toString(), QString::fromLatin1(e.format));
        EXPECT_EQ(cell.value(QStringLiteral("h")).toString(), QString::fromLatin1(e.alignment));
    }
}

// Applies fixed expectations to every report sheet. Paper 9 is A4 and fitToHeight 0 means as many
// pages down as needed. In the footer, &P and &N are the page number and page count.
void expectReportPrinting(const ReadBackSheet& sheet)
{
    SCOPED_TRACE(sheet.name.toStdString());
    const QJsonObject& print = sheet.printing;
    EXPECT_EQ(print.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
    EXPECT_EQ(print.value(QStringLiteral("paper")).toInt(), 9);
    EXPECT_TRUE(print.value(QStringLiteral("fitToPage")).toBool());
    EXPECT_EQ(print.value(QStringLiteral("fitToWidth")).toInt(), 1);
    EXPECT_EQ(print.value(QStringLiteral("fitToHeight")).toInt(), 0);
    EXPECT_EQ(print.value(QStringLiteral("titleRows")).toString(), QStringLiteral("$1:$4"));
    EXPECT_EQ(print.value(QStringLiteral("footer")).toString(), QStringLiteral("打印页 &P / &N"));
}
