#pragma once
// The watermark of the scan tool and how it is stamped: the mark is combined with the scan by a
// bitwise AND of the colour values (white leaves the scan as it is), in a fixed grid of
// positions laid out in twips.
#include <QImage>
#include <QList>
#include <QPoint>

namespace watermark {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kFirstX = 500;     // twips
inline constexpr int kFirstY = 500;     // twips
inline constexpr int kRowStep = 3000;   // twips; columns step by twice the mark's width

// The mark: 254 × 81 px, 24-bit, white ground.
const QImage& bitmap();

// Top-left corners, in pixels, of the marks on an image of the given pixel size.
QList<QPoint> positions(QSize imageSize, QSize markSize);

// Stamps the mark at every position (marks reaching beyond the image are cut off). The image
// becomes 32-bit RGB.
void stamp(QImage& image, const QImage& mark = bitmap());

} // namespace watermark
