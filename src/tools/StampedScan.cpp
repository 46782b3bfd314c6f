/*
 * Holds one scan's image, its source path and a watermark flag. A successful import replaces all
 * three, stamp marks the image and sets the flag, and save writes only once saveCheck reports
 * Ready. A failed import or save leaves the state as it was and reports a fixed message.
 */
#include "tools/StampedScan.h"

#include "tools/ScanImage.h"
#include "tools/Watermark.h"

#include <QDir>
#include <QFileInfo>

bool StampedScan::import(const QString& path, Message* failure)
{
    // An empty path is never loaded; it yields a null image and fails just like an unreadable
    // file.
    QImage image = path.isEmpty() ? QImage() : scan::load(path);
    if (image.isNull()) {
        if (failure)
            *failure = systemMessage(stampedScan::kImportCancelled);
        return false;
    }
    m_image = std::move(image);
    m_path = path;
    // A newly imported image carries no mark, so saving is refused until stamp runs again.
    m_watermarked = false;
    return true;
}

QString StampedScan::importedFileName() const
{
    return QFileInfo(m_path).fileName();
}

QString StampedScan::proposedSavePath() const
{
    // The extension is kept, so the copy is saved in the same format; for example "D:/scans/a.jpg"
    // gives "D:/scans/加水印_a.jpg".
    return QFileInfo(m_path).dir().filePath(stampedScan::kSavePrefix + importedFileName());
}

void StampedScan::stamp()
{
    if (!hasImage())
        return;
    watermark::stamp(m_image);
    m_watermarked = true;
}

StampedScan::SaveCheck StampedScan::saveCheck() const
{
    if (!hasImage())
        return SaveCheck::NothingToSave;
    return m_watermarked ? SaveCheck::Ready : SaveCheck::NotWatermarked;
}

bool StampedScan::save(const QString& path, Message* failure) const
{
    // Every refusal (not Ready, an empty path or a failed write) ends with the same save-cancelled
    // message.
    if (saveCheck() == SaveCheck::Ready && !path.isEmpty() && scan::save(m_image, path))
        return true;
    if (failure)
        *failure = systemMessage(stampedScan::kSaveCancelled);
    return false;
}
