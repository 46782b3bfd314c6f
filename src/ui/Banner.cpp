/*
 * Lays out and paints the banner strip in twips. bannerPieces decides which part of the picture
 * goes where. paintEvent converts the widget's size to twips, asks for the pieces and draws each
 * one. Targets are mapped to widget pixels, and sources to the pixmap's own pixels.
 */
#include "ui/Banner.h"

#include "ui/UiImages.h"

#include <QPainter>

namespace {
constexpr qreal kSliceLeft = 8850;
constexpr qreal kSliceWidth = 300;
constexpr qreal kEndWidth = 4000;
// Caps the slice loop, so a very wide strip cannot add pieces without limit.
constexpr int kMaxSlices = 10000;
}

QList<BannerPiece> bannerPieces(qreal stripWidth, qreal stripHeight, const QSizeF& pictureSize)
{
    QList<BannerPiece> pieces;
    const QRectF picture(QPointF(0, 0), pictureSize);
    pieces << BannerPiece{picture, picture};
    const QRectF slice(kSliceLeft, 0, kSliceWidth, pictureSize.height());
    // Slices are added while their left edge lies left of the end piece. For a 15000-twip strip
    // the end starts at 11000, and i runs 1 to 7: 8850 + 2100 = 10950 passes, while 8850 + 2400 =
    // 11250 does not.
    for (int i = 1; i <= kMaxSlices && kSliceLeft + kSliceWidth * i < stripWidth - kEndWidth; ++i)
        pieces << BannerPiece{slice, QRectF(kSliceLeft + kSliceWidth * i, 0, kSliceWidth, stripHeight)};
    // The end piece is the picture from kSliceLeft on, fitted into the last 4000 twips. Being
    // drawn last, it covers any overlap left by the final slice.
    pieces << BannerPiece{QRectF(kSliceLeft, 0, pictureSize.width() - kSliceLeft, pictureSize.height()),
                          QRectF(stripWidth - kEndWidth, 0, kEndWidth, stripHeight)};
    return pieces;
}

qreal twipsPerPixel(const QWidget& widget)
{
    // For example 1440 / 96 gives 15 twips per pixel, and 144 dpi gives 10.
    return 1440.0 / widget.logicalDpiX();
}

BannerStrip::BannerStrip(QWidget* parent)
    : QWidget(parent), m_picture(uiPicture(QStringLiteral("banner"), devicePixelRatioF()))
{
    setObjectName(QStringLiteral("Picture1"));
    // The strip is exactly as tall as the picture in logical pixels and only stretches in width.
    setFixedHeight(qRound(m_picture.deviceIndependentSize().height()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BannerStrip::sizeHint() const
{
    return m_picture.deviceIndependentSize().toSize();
}

void BannerStrip::paintEvent(QPaintEvent*)
{
    const qreal perPixel = twipsPerPixel(*this);
    const auto toPixels = [perPixel](const QRectF& twips) {
        return QRectF(twips.topLeft() / perPixel, twips.size() / perPixel);
    };
    // Picture twips to the pixmap's own pixels (two per twip-pixel on a high-density screen).
    const qreal density = m_picture.devicePixelRatioF();
    const auto toPicture = [&](const QRectF& twips) {
        const QRectF logical = toPixels(twips);
        return QRectF(logical.topLeft() * density, logical.size() * density);
    };

    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF pictureTwips = m_picture.deviceIndependentSize() * perPixel;
    // The strip's pixel size becomes twips, so the pieces and the picture use the same units.
    for (const BannerPiece& piece : bannerPieces(width() * perPixel, height() * perPixel, pictureTwips))
        painter.drawPixmap(toPixels(piece.target), m_picture, toPicture(piece.source));
}
