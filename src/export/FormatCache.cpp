/*
 * Turns a CellStyle into a libxlsxwriter format object. Each object is made once per distinct
 * packed key and found in a hash after that. Font names and number formats are interned into lists
 * whose index 0 is an empty entry, so an id of 0 means "not set" and create skips it.
 */
#include "export/FormatCache.h"

#include "export/WorkbookError.h"

#include <stdexcept>
#include <xlsxwriter.h>

std::uint64_t CellStyle::key() const
{
    // The fields pack into separate bit ranges: font id in bits 0–7, size in tenths in 8–23, bold
    // at 24, alignment at 25–26, borders at 27, number format at 28–35, and fill from 36 up. For
    // example, font id 1, size 10 pt (100) and bold give 1 | 100<<8 | 1<<24 = 0x1006401.
    return std::uint64_t(fontName) | std::uint64_t(fontSizeTenths) << 8 | std::uint64_t(bold) << 24
         | std::uint64_t(alignment) << 25 | std::uint64_t(thinBorders) << 27 | std::uint64_t(numberFormat) << 28
         | std::uint64_t(fill) << 36;
}

std::uint8_t FormatCache::intern(QStringList& names, const QString& name)
{
    qsizetype id = names.indexOf(name);
    if (id < 0) {
        // Ids must fit a uint8_t. Index 0 is already taken by the default entry, so at most 255
        // names can be added, with ids 1–255.
        if (names.size() > 255)
            throw std::logic_error("FormatCache: too many font names or number formats");
        names.append(name);
        id = names.size() - 1;
    }
    return std::uint8_t(id);
}

lxw_format* FormatCache::format(const CellStyle& style)
{
    const std::uint64_t key = style.key();
    // A style with every field at its default gets no format object, so the hash never holds an
    // entry for it.
    if (key == 0)
        return nullptr;
    auto found = m_formats.constFind(key);
    if (found != m_formats.constEnd())
        return found.value();
    lxw_format* created = create(style);
    m_formats.insert(key, created);
    return created;
}

lxw_format* FormatCache::create(const CellStyle& style)
{
    lxw_format* format = workbook_add_format(m_workbook);
    // A null result from workbook_add_format is reported as a memory-allocation WorkbookError.
    if (!format)
        throw WorkbookError(LXW_ERROR_MEMORY_MALLOC_FAILED, QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    if (style.fontName != 0)
        format_set_font_name(format, m_fontNames.at(style.fontName).toUtf8().constData());
    if (style.fontSizeTenths != 0)
        format_set_font_size(format, style.fontSizeTenths / 10.0);
    if (style.bold)
        format_set_bold(format);
    switch (style.alignment) {
    case HorizontalAlignment::General:
        break;
    case HorizontalAlignment::Left:
        format_set_align(format, LXW_ALIGN_LEFT);
        break;
    case HorizontalAlignment::Centre:
        format_set_align(format, LXW_ALIGN_CENTER);
        break;
    case HorizontalAlignment::Right:
        format_set_align(format, LXW_ALIGN_RIGHT);
        break;
    }
    if (style.fill != 0) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        // The 0x1000000 flag that marks a fill as set is masked off, leaving the RGB value the
        // library expects. The flag is also what lets black (RGB 0) be a fill distinct from no
        // fill.
        format_set_bg_color(format, style.fill & 0xFFFFFF);
    }
    if (style.thinBorders)
        format_set_border(format, LXW_BORDER_THIN);
    if (style.numberFormat != 0)
        format_set_num_format(format, m_numberFormats.at(style.numberFormat).toUtf8().constData());
    return format;
}
