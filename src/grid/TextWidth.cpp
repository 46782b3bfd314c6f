/*
 * Measures text in twips with fixed character widths: 12 pixels for a character in one of the
 * listed wide ranges, 6 for any other, times kTwipsPerPixel.
 */
#include "grid/TextWidth.h"

namespace grid {

static bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int textWidthTwips(QStringView text)
{
    // Walks UTF-16 directly: this runs for every cell of a 25,000-row page.
    int pixels = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair counts as one character; a lone surrogate counts as an ordinary 6-pixel
        // one.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        // Code points below 0x1100 skip the range checks; e.g. "A中" gives 6 + 12 = 18 pixels, 270
        // twips.
        pixels += c < 0x1100 ? 6 : (isWide(c) ? 12 : 6);
    }
    return pixels * kTwipsPerPixel;
}

} // namespace grid
