#include "tools/Watermark.h"

#include <QPainter>

namespace {
int twipsToPixels(qint64 twips)
{
    return int((twips + watermark::kTwipsPerPixel / 2) / watermark::kTwipsPerPixel);
}

// The loop counters run from 1 to the image's extent in steps of one mark (columns) or one row
// step (rows): so many marks fit, whatever part of the last one shows.
int markCount(qint64 extentTwips, qint64 stepTwips)
{
    return extentTwips < 1 ? 0 : int((extentTwips - 1) / stepTwips + 1);
}

QImage loadBitmap()
{
    QImage mark(QStringLiteral(":/tools/WatermarkBitmap.bmp"));
    return mark.convertToFormat(QImage::Format_RGB32);
}
} // namespace

static void initResources()
{
    // The resource sits in a static library: reference it so that the linker keeps it.
    Q_INIT_RESOURCE(tools);
}

namespace watermark {

const QImage& bitmap()
{
    static const QImage mark = [] {
        initResources();
        return loadBitmap();
    }();
    return mark;
}

QList<QPoint> positions(QSize imageSize, QSize markSize)
{
    const qint64 markWidth = qint64(markSize.width()) * kTwipsPerPixel;
    const int columns = markCount(qint64(imageSize.width()) * kTwipsPerPixel, markWidth);
    const int rows = markCount(qint64(imageSize.height()) * kTwipsPerPixel, kRowStep);
    QList<QPoint> result;
    result.reserve(qsizetype(columns) * rows);
    for (int column = 0; column < columns; ++column) {
        const int x = twipsToPixels(kFirstX + 2 * markWidth * column);
        for (int row = 0; row < rows; ++row)
            result << QPoint(x, twipsToPixels(kFirstY + qint64(kRowStep) * row));
    }
    return result;
}

void stamp(QImage& image, const QImage& mark)
{
    if (image.isNull())
        return;
    // Only the raster formats without alpha combine like the classic SRCAND operation.
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    const QImage source = mark.format() == QImage::Format_RGB32 ? mark : mark.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    for (const QPoint& at : positions(image.size(), source.size()))
        painter.drawImage(at, source);
}

} // namespace watermark
