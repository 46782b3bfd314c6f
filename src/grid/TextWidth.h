#pragma once
// The one width-measuring function of the grids, in twips, for a fixed 9-point font in which
// a full-width (CJK) character is 12 pixels and any other character 6 pixels at 96 dpi.
// Fixed so that column widths (and the workbooks' column widths taken from them) are the
// same on every machine, with or without a display.
#include <QStringView>

namespace grid {
inline constexpr int kTwipsPerPixel = 15;
int textWidthTwips(QStringView text);
// The width a grid column needs to show the text: its width and a margin.
inline int fittingWidthTwips(QStringView text)
{
    return textWidthTwips(text) + 90;
}
// A column's first width, before any row: its header's, none for a column without header.
inline int headerWidthTwips(QStringView header)
{
    return header.isEmpty() ? 0 : fittingWidthTwips(header);
}
}
