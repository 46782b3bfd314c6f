#pragma once
// The writing library gives each cell one format object. The layouts speak of properties of
// ranges (fonts, fills, borders, alignments, number formats); a cell's properties combine into a
// CellStyle, and every distinct CellStyle gets one format object, made once per workbook.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

struct lxw_workbook;
struct lxw_format;

enum class HorizontalAlignment : std::uint8_t { General, Left, Centre, Right };

// One cell's combined properties, small enough to be a hash key. Font names and number
// formats are ids handed out by the FormatCache (0: the workbook default).
struct CellStyle {
    std::uint8_t fontName = 0;
    std::uint16_t fontSizeTenths = 0;   // 0: default size
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::General;
    std::uint32_t fill = 0;             // 0: none, else 0x1000000 | RGB
    bool thinBorders = false;
    std::uint8_t numberFormat = 0;

    std::uint64_t key() const;
    bool isDefault() const { return key() == 0; }
};

class FormatCache {
public:
    explicit FormatCache(lxw_workbook* workbook) : m_workbook(workbook) {}

    std::uint8_t fontNameId(const QString& name) { return intern(m_fontNames, name); }
    std::uint8_t numberFormatId(const QString& format) { return intern(m_numberFormats, format); }
    // The format object of a style; nullptr for the default style.
    lxw_format* format(const CellStyle& style);

private:
    static std::uint8_t intern(QStringList& names, const QString& name);
    lxw_format* create(const CellStyle& style);

    lxw_workbook* m_workbook;
    QStringList m_fontNames{QString()};
    QStringList m_numberFormats{QString()};
    QHash<std::uint64_t, lxw_format*> m_formats;
};
