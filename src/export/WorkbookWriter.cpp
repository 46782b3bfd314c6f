/*
 * Streams sheets into an xlsx file through libxlsxwriter in constant-memory mode, where a row can
 * no longer change once a later row is begun. Each WorkbookSheet first records its range
 * properties. As writes move forward, startRow gathers the properties covering the current row,
 * and styleAt turns them into per-column styles that FormatCache maps to library formats.
 * finishRow then writes the merges and the formatted blank cells nobody filled. finish completes
 * the remaining covered rows and marks the text ranges. WorkbookWriter writes to a staged
 * temporary path, closes the workbook, checks the zip and commits the file only if the save was
 * not cancelled.
 */
#include "export/WorkbookWriter.h"

#include "export/EnteredText.h"
#include "export/ZipCheck.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <xlsxwriter.h>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-mm-dd");

void check(lxw_error error)
{
    // Every library call that reports an error goes through here, so any failure surfaces as a
    // WorkbookError carrying the library's own message.
    if (error != LXW_NO_ERROR)
        throw WorkbookError(int(error), QStringLiteral("写入工作簿失败（%1）").arg(QString::fromUtf8(lxw_strerror(error))));
}

void checkRange(const CellRange& range)
{
    // Rows and columns are 1-based here; the library's limits are counts, so a 1-based index may
    // equal them and still map to the last 0-based index.
    if (range.firstRow < 1 || range.firstColumn < 1 || range.lastRow < range.firstRow
        || range.lastColumn < range.firstColumn || range.lastRow > LXW_ROW_MAX || range.lastColumn > LXW_COL_MAX)
        throw std::logic_error("WorkbookSheet: invalid range");
}

// What a cell can hold of a text: no NUL (the library's strings end there), at most
// kMaxCellCharacters characters, a longer text cut with "…" at the end and counted.
QString cellText(const QString& text, int& cutCells)
{
    // Copies only when a NUL is present; otherwise the text is used as it is.
    QString cell = text.contains(QChar(0)) ? QString(text).remove(QChar(0)) : text;
    // size() counts UTF-16 units, never fewer than characters, so a text within the limit in units
    // surely fits. Only a longer one is counted in code points: 20000 surrogate pairs give 40000
    // units but only 20000 characters, and are kept whole.
    if (cell.size() <= kMaxCellCharacters)
        return cell;
    const QList<uint> characters = cell.toUcs4();
    if (characters.size() <= kMaxCellCharacters)
        return cell;
    // 32766 characters plus "…" make exactly kMaxCellCharacters, and the cut is made on whole code
    // points, so no surrogate pair is split.
    ++cutCells;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kMaxCellCharacters - 1)
         + QStringLiteral("…");
}

QString rangeName(int firstRow, int column, int lastRow)
{
    char name[LXW_MAX_CELL_RANGE_LENGTH];
    // Converts a 1-based single-column span to A1 notation, e.g. (5, 2, 9) becomes "B5:B9".
    lxw_rowcol_to_range(name, lxw_row_t(firstRow - 1), lxw_col_t(column - 1), lxw_row_t(lastRow - 1),
                        lxw_col_t(column - 1));
    return QString::fromLatin1(name);
}

// The library takes its strings as UTF-8, file names on Windows included; elsewhere a file
// name is the system's bytes.
QByteArray libraryFileName(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

} // namespace

QString cutCellsNote(int cutCells)
{
    // Zero cut cells adds nothing to the message.
    if (cutCells == 0)
        return {};
    return QStringLiteral("（%1 个单元格的文字超过 %2 个字符，已截断）").arg(cutCells).arg(kMaxCellCharacters);
}

// --- WorkbookSheet ---

WorkbookSheet::WorkbookSheet(lxw_worksheet* sheet, QString name, FormatCache& formats)
    : m_sheet(sheet), m_name(std::move(name)), m_formats(formats)
{
}

WorkbookSheet::~WorkbookSheet() = default;

void WorkbookSheet::addProperty(const CellRange& range, PropertyKind kind, std::uint32_t value)
{
    checkRange(range);
    // Once a row is started, its active properties are fixed, so a property reaching that row or
    // an earlier one would be lost. After finish, m_row lies past every row, so any later property
    // throws.
    if (range.firstRow <= m_row)
        throw std::logic_error("WorkbookSheet: a property for a row already written");
    m_properties.push_back({range, kind, value});
}

void WorkbookSheet::setFontName(const CellRange& range, const QString& name)
{
    addProperty(range, PropertyKind::FontName, m_formats.fontNameId(name));
}

void WorkbookSheet::setFontSize(const CellRange& range, double points)
{
    // The size is kept in tenths of a point, clamped to 1–409: 10.5 points becomes 105.
    addProperty(range, PropertyKind::FontSize, std::uint32_t(std::clamp(points, 1.0, 409.0) * 10 + 0.5));
}

void WorkbookSheet::setBold(const CellRange& range)
{
    addProperty(range, PropertyKind::Bold, 1);
}

void WorkbookSheet::setAlignment(const CellRange& range, HorizontalAlignment alignment)
{
    addProperty(range, PropertyKind::Alignment, std::uint32_t(alignment));
}

void WorkbookSheet::setFill(const CellRange& range, QRgb colour)
{
    // Bit 24 is set so that even black (0x000000) gives a non-zero value.
    addProperty(range, PropertyKind::Fill, 0x1000000u | (colour & 0xFFFFFFu));
}

void WorkbookSheet::setThinBorders(const CellRange& range)
{
    addProperty(range, PropertyKind::Borders, 1);
}

void WorkbookSheet::setNumberFormat(const CellRange& range, const QString& format)
{
    addProperty(range, PropertyKind::NumberFormat, m_formats.numberFormatId(format));
}

void WorkbookSheet::merge(const CellRange& range)
{
    // Only single-row ranges that do not span whole rows may be merged, so finishRow and beginCell
    // can treat each merge within the row being written.
    if (range.lastRow != range.firstRow || range.isWholeRows())
        throw std::logic_error("WorkbookSheet: merges lie within one row");
    addProperty(range, PropertyKind::Merge, 0);
}

void WorkbookSheet::setReportPrinting(int firstRepeatedRow, int lastRepeatedRow)
{
    constexpr std::uint8_t kA4 = 9;
    worksheet_set_landscape(m_sheet);
    worksheet_set_paper(m_sheet, kA4);
    // Pages run down as far as the rows need; across, the columns are shrunk to one page.
    worksheet_fit_to_pages(m_sheet, 1, 0);
    // The repeated rows are converted to the library's 0-based rows.
    check(worksheet_repeat_rows(m_sheet, lxw_row_t(firstRepeatedRow - 1), lxw_row_t(lastRepeatedRow - 1)));
    check(worksheet_set_footer(m_sheet, "&C打印页 &P / &N"));   // the printed page, not the sheet's page of rows
}

void WorkbookSheet::setColumnWidth(int column, double width)
{
    // The column is checked through a one-cell range on row 1, so the same 1-based limits apply.
    checkRange(CellRange::cell(1, column));
    check(worksheet_set_column(m_sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr));
}

void WorkbookSheet::apply(CellStyle& style, const Property& property)
{
    // Properties are applied in declaration order, so a later property overrides an earlier one
    // for the same field; a merge changes no style.
    switch (property.kind) {
    case PropertyKind::FontName:
        style.fontName = std::uint8_t(property.value);
        break;
    case PropertyKind::FontSize:
        style.fontSizeTenths = std::uint16_t(property.value);
        break;
    case PropertyKind::Bold:
        style.bold = true;
        break;
    case PropertyKind::Alignment:
        style.alignment = HorizontalAlignment(property.value);
        break;
    case PropertyKind::Fill:
        style.fill = property.value;
        break;
    case PropertyKind::Borders:
        style.thinBorders = true;
        break;
    case PropertyKind::NumberFormat:
        style.numberFormat = std::uint8_t(property.value);
        break;
    case PropertyKind::Merge:
        break;
    }
}

bool WorkbookSheet::covers(int row) const
{
    return std::any_of(m_properties.begin(), m_properties.end(),
                       [row](const Property& property) { return property.range.containsRow(row); });
}

void WorkbookSheet::moveTo(int row)
{
    // The library streams rows, so going back is refused.
    if (row < m_row)
        throw std::logic_error("WorkbookSheet: rows are written in order");
    if (row == m_row)
        return;
    // No row is open while m_row is 0, so there is nothing to finish yet.
    if (m_row > 0)
        finishRow();
    // Skipped rows are started and finished only when some property covers them, so their formats
    // and merges are still written; uncovered rows stay empty. At row 2 with a write to row 5 and
    // a property on rows 3–4, rows 3 and 4 are completed first.
    for (int passed = m_row + 1; passed < row; ++passed) {
        if (covers(passed)) {
            startRow(passed);
            finishRow();
        }
    }
    startRow(row);
}

void WorkbookSheet::startRow(int row)
{
    m_row = row;
    std::vector<std::size_t> active;
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (m_properties[i].range.containsRow(row))
            active.push_back(i);
    // Consecutive rows under the same properties share their per-column styles.
    if (active != m_active) {
        m_active = std::move(active);
        std::fill(m_rowStyles.begin(), m_rowStyles.end(), std::nullopt);
    }
    std::fill(m_written.begin(), m_written.end(), false);

    CellStyle rowStyle;
    bool wholeRow = false;
    // Whole-row properties go into the row's own format through worksheet_set_row; this happens
    // only when FormatCache returns a format for that style.
    for (std::size_t i : m_active) {
        if (m_properties[i].range.isWholeRows()) {
            apply(rowStyle, m_properties[i]);
            wholeRow = true;
        }
    }
    if (wholeRow) {
        if (lxw_format* format = m_formats.format(rowStyle))
            check(worksheet_set_row(m_sheet, lxw_row_t(row - 1), LXW_DEF_ROW_HEIGHT, format));
    }
}

// Completes the current row: merges nobody wrote into, and a format-only cell wherever a
// property of the row's cells reaches a cell without value.
void WorkbookSheet::finishRow()
{
    // Merges run before the blanks: mergeRange marks its columns written, so the second loop
    // writes no blank over a merged span. A merge whose first cell was written has already been
    // placed by beginCell.
    for (std::size_t i : m_active) {
        const Property& property = m_properties[i];
        if (property.kind == PropertyKind::Merge && !isWritten(property.range.firstColumn))
            mergeRange(property.range);
    }
    for (std::size_t i : m_active) {
        const CellRange& range = m_properties[i].range;
        // Whole-row properties are covered by the row format, and merges were handled above.
        if (range.isWholeRows() || m_properties[i].kind == PropertyKind::Merge)
            continue;
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            if (!isWritten(column))
                writeBlank(column);
    }
}

void WorkbookSheet::finish()
{
    if (m_row > 0)
        finishRow();
    // The last row any property reaches bounds the rows still to complete.
    int lastRow = 0;
    for (const Property& property : m_properties)
        lastRow = std::max(lastRow, property.range.lastRow);
    for (int row = m_row + 1; row <= lastRow; ++row) {
        if (covers(row)) {
            startRow(row);
            finishRow();
        }
    }
    QStringList textRanges;
    // Slot 0 is unused because columns start at 1. Each column gets one span from its first to its
    // last text row, so "B5:B9" may include rows holding numbers.
    for (std::size_t column = 1; column < m_textRows.size(); ++column)
        if (m_textRows[column].first > 0)
            textRanges << rangeName(m_textRows[column].first, int(column), m_textRows[column].second);
    if (!textRanges.isEmpty())
        check(worksheet_ignore_errors(m_sheet, LXW_IGNORE_NUMBER_STORED_AS_TEXT,
                                      textRanges.join(QLatin1Char(' ')).toLatin1().constData()));
    // Past the last row the library allows, so moveTo and addProperty refuse any later write or
    // property.
    m_row = LXW_ROW_MAX + 1;   // nothing more can be written
}

CellStyle WorkbookSheet::styleAt(int column)
{
    const auto index = std::size_t(column);
    // Slot 0 is unused because columns start at 1.
    if (index >= m_rowStyles.size())
        m_rowStyles.resize(index + 1);
    // Computed once per column while the active set stays the same; startRow clears the cache when
    // the set changes.
    if (!m_rowStyles[index]) {
        CellStyle style;
        for (std::size_t i : m_active)
            if (m_properties[i].range.containsColumn(column))
                apply(style, m_properties[i]);
        m_rowStyles[index] = style;
    }
    return *m_rowStyles[index];
}

void WorkbookSheet::beginCell(int row, int column)
{
    checkRange(CellRange::cell(row, column));
    moveTo(row);
    // A column already covered, for instance by a merge, gets no second merge.
    if (isWritten(column))
        return;
    for (std::size_t i : m_active) {
        const Property& property = m_properties[i];
        // A merge is placed when its first cell is written, with that column's format, before the
        // caller writes the value into the merge's first cell.
        if (property.kind == PropertyKind::Merge && property.range.firstColumn == column) {
            mergeRange(property.range);
            return;
        }
    }
}

void WorkbookSheet::mergeRange(const CellRange& range)
{
    check(worksheet_merge_range(m_sheet, lxw_row_t(range.firstRow - 1), lxw_col_t(range.firstColumn - 1),
                                lxw_row_t(range.lastRow - 1), lxw_col_t(range.lastColumn - 1), "",
                                formatAt(range.firstColumn)));
    // All merged columns count as written, so finishRow adds no blank cells inside the span.
    for (int column = range.firstColumn; column <= range.lastColumn; ++column)
        markWritten(column);
}

void WorkbookSheet::writeBlank(int column)
{
    // A cell with no style is not written at all but is still marked, so finishRow skips it.
    if (lxw_format* format = formatAt(column))
        check(worksheet_write_blank(m_sheet, lxw_row_t(m_row - 1), lxw_col_t(column - 1), format));
    markWritten(column);
}

void WorkbookSheet::writeString(int column, const QString& text)
{
    const QString cell = cellText(text, m_cutCells);
    check(worksheet_write_string(m_sheet, lxw_row_t(m_row - 1), lxw_col_t(column - 1), cell.toUtf8().constData(),
                                 formatAt(column)));
    markWritten(column);
}

void WorkbookSheet::writeDateValue(int column, int year, int month, int day)
{
    CellStyle style = styleAt(column);
    // A number format of 0 is taken as none, and dates then get kDateFormat; an explicit number
    // format on the cell wins.
    if (style.numberFormat == 0)
        style.numberFormat = m_formats.numberFormatId(kDateFormat);
    lxw_datetime date{year, month, day, 0, 0, 0.0};
    check(worksheet_write_datetime(m_sheet, lxw_row_t(m_row - 1), lxw_col_t(column - 1), &date,
                                   m_formats.format(style)));
    markWritten(column);
}

bool WorkbookSheet::isWritten(int column) const
{
    // Columns beyond the vector have not been written in this row.
    return std::size_t(column) < m_written.size() && m_written[std::size_t(column)];
}

void WorkbookSheet::markWritten(int column)
{
    if (std::size_t(column) >= m_written.size())
        m_written.resize(std::size_t(column) + 1, false);
    m_written[std::size_t(column)] = true;
}

void WorkbookSheet::noteText(int row, int column)
{
    if (std::size_t(column) >= m_textRows.size())
        m_textRows.resize(std::size_t(column) + 1, {0, 0});
    auto& rows = m_textRows[std::size_t(column)];
    // Rows start at 1, so a first row of 0 means the column holds no text yet.
    if (rows.first == 0)
        rows.first = row;
    rows.second = row;
}

void WorkbookSheet::writeNumber(int row, int column, double value)
{
    beginCell(row, column);
    check(worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, formatAt(column)));
    markWritten(column);
}

void WorkbookSheet::writeText(int row, int column, const QString& text)
{
    beginCell(row, column);
    // An empty text becomes a blank cell that keeps its format and is not noted as text.
    if (text.isEmpty()) {
        writeBlank(column);
        return;
    }
    writeString(column, text);
    // Recorded so that finish can suppress the number-stored-as-text warning over this column's
    // text rows.
    noteText(row, column);
}

void WorkbookSheet::writeDate(int row, int column, const QString& text)
{
    beginCell(row, column);
    if (text.isEmpty())
        writeBlank(column);
    else if (const auto date = enteredText::isoDate(text))
        writeDateValue(column, date->year(), date->month(), date->day());
    else
        writeString(column, text);
}

void WorkbookSheet::writeEntered(int row, int column, const QString& text)
{
    beginCell(row, column);
    if (text.isEmpty())
        writeBlank(column);
    else if (const auto number = enteredText::enteredNumber(text))
        check(worksheet_write_number(m_sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), *number, formatAt(column)));
    else if (const auto date = enteredText::isoDate(text))
        writeDateValue(column, date->year(), date->month(), date->day());
    else
        writeString(column, text);
    markWritten(column);
}

// --- WorkbookWriter ---

WorkbookWriter::WorkbookWriter(const QString& path) : m_file(path)
{
    lxw_workbook_options options{};
    // Constant-memory mode streams each row to disk, which is why WorkbookSheet demands rows in
    // order.
    options.constant_memory = LXW_TRUE;
    // The library's own temporary files go beside the target, so that a full disk there shows.
    m_temporaryFolder = libraryFileName(m_file.folder());
    // tmpdir points into the member m_temporaryFolder, so these bytes stay valid as long as the
    // workbook exists.
    options.tmpdir = m_temporaryFolder.data();
    const QByteArray target = libraryFileName(m_file.temporaryPath());
    // The workbook is written to the staged file's temporary path; save moves it onto the real
    // path only after the file checks out.
    m_workbook = workbook_new_opt(target.constData(), &options);
    if (!m_workbook)
        throw WorkbookError(int(LXW_ERROR_MEMORY_MALLOC_FAILED), QStringLiteral("无法创建工作簿"));
    m_formats = std::make_unique<FormatCache>(m_workbook);
}

WorkbookWriter::~WorkbookWriter()
{
    // Never saved: drop it without writing; the staged file removes its temporary file.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

WorkbookSheet& WorkbookWriter::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    // The name is validated first, so a bad or duplicate name gives its own message instead of a
    // plain failure.
    const lxw_error invalid = workbook_validate_sheet_name(m_workbook, utf8.constData());
    if (invalid != LXW_NO_ERROR)
        throw WorkbookError(int(invalid), QStringLiteral("工作表名称“%1”不可用（%2）")
                                              .arg(name, QString::fromUtf8(lxw_strerror(invalid))));
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    if (!sheet)
        throw WorkbookError(int(LXW_ERROR_MEMORY_MALLOC_FAILED), QStringLiteral("无法添加工作表“%1”").arg(name));
    // new is used because the WorkbookSheet constructor is private and open only to this friend
    // class.
    m_sheets.push_back(std::unique_ptr<WorkbookSheet>(new WorkbookSheet(sheet, name, *m_formats)));
    return *m_sheets.back();
}

int WorkbookWriter::cutCells() const
{
    int cut = 0;
    // Sums the cut-cell counts across every sheet.
    for (const auto& sheet : m_sheets)
        cut += sheet->m_cutCells;
    return cut;
}

WorkbookSheet& WorkbookWriter::sheet(int index)
{
    if (index < 1 || index > sheetCount())
        throw std::out_of_range("WorkbookWriter: no such sheet");
    return *m_sheets[std::size_t(index - 1)];
}

WorkbookSheet& WorkbookWriter::sheet(const QString& name)
{
    for (auto& sheet : m_sheets)
        if (sheet->name() == name)
            return *sheet;
    throw WorkbookError(int(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE), QStringLiteral("没有工作表“%1”").arg(name));
}

void WorkbookWriter::save(CancelToken* cancel)
{
    // save sets m_workbook to null, so a second save reaches this check.
    if (!m_workbook)
        throw std::logic_error("WorkbookWriter: saved twice");
    // The cancellation is checked before any sheet is finished.
    if (cancel)
        cancel->check();
    // Finishing writes each sheet's trailing covered rows and its text ranges, and must happen
    // before workbook_close.
    for (auto& sheet : m_sheets)
        sheet->finish();
    // workbook_close frees the workbook whatever it returns.
    const lxw_error error = workbook_close(m_workbook);
    // The pointer is cleared before check can throw, so the destructor never frees the closed
    // workbook a second time.
    m_workbook = nullptr;
    check(error);
    // The temporary file is read back as a zip; a problem means an incomplete file, and nothing is
    // committed.
    if (const auto problem = zipProblem(m_file.temporaryPath()))
        throw WorkbookError(int(LXW_ERROR_CREATING_TMPFILE),
                            QStringLiteral("写出的工作簿不完整（%1），可能是磁盘空间不足").arg(*problem));
    // A cancel that came while the workbook was zipped and read back still wins: the earlier
    // file stays and the temporary one goes.
    if (cancel)
        cancel->unlessCancelled([this] { m_file.commit(); });
    else
        m_file.commit();
}
