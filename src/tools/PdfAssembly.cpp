/*
 * Writes images into a PDF through a QPainter on a QPdfWriter that targets a QSaveFile, so the
 * file on disk changes only at commit. Each image is read just before its page, and any failure
 * throws PdfError, which leaves the save file uncommitted.
 */
#include "tools/PdfAssembly.h"

#include "tools/ScanImage.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
constexpr int kResolution = 300;   // dots per inch of the page's coordinates

QRect fitted(QSize image, const QRect& page)
{
    // Scales to fit while keeping the shape, then centres: 600×400 on a 2000×3000 area gives
    // 2000×1333, placed 833 down.
    const QSize size = image.scaled(page.size(), Qt::KeepAspectRatio);
    return QRect(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                 size.width(), size.height());
}

QImage readImage(const QString& path)
{
    QString reason;
    QImage image = scan::load(path, &reason);
    if (image.isNull())
        throw pdf::PdfError(QStringLiteral("无法读取图片 %1: %2").arg(QFileInfo(path).fileName(), reason));
    return image;
}
} // namespace

namespace pdf {

void assemble(const QStringList& imagePaths, const QString& pdfPath)
{
    if (imagePaths.isEmpty())
        throw PdfError(QStringLiteral("没有要制作PDF的图片"));
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly))
        throw PdfError(QStringLiteral("无法写入 %1: %2").arg(pdfPath, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setCreator(QStringLiteral("Quorant"));
        QPainter painter;
        for (qsizetype i = 0; i < imagePaths.size(); ++i) {
            const QImage image = readImage(imagePaths[i]);
            // The painter starts only after the first image was read, and each later image opens a
            // new page first, so no blank page comes before or after the images.
            if (i == 0) {
                if (!painter.begin(&writer))
                    throw PdfError(QStringLiteral("无法写入 %1").arg(pdfPath));
            } else {
                writer.newPage();
            }
            // Measured at the writer's 300 dpi and moved to start at (0,0), because the painter's
            // coordinates already start at the margins.
            const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
            painter.drawImage(fitted(image.size(), page.translated(-page.topLeft())), image);
        }
        painter.end();
    }
    // The writer's scope has ended, so the PDF is complete before the file is committed.
    if (!file.commit())
        throw PdfError(QStringLiteral("无法写入 %1: %2").arg(pdfPath, file.errorString()));
}

} // namespace pdf
