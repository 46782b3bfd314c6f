/*
 * Loads and saves scanned images with Qt's image reader and writer, allowing for the machine's
 * memory. load raises Qt's global allocation limit to half the physical memory before each read,
 * importFilter builds a "|"-separated file filter from the formats Qt can read, and save picks the
 * format from the file suffix and writes through QSaveFile, so a failed write keeps any older
 * file.
 */
#include "tools/ScanImage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <limits>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

qint64 physicalMemoryMb()
{
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
        return qint64(status.ullTotalPhys / (1024 * 1024));
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * pageSize / (1024 * 1024);
#endif
    // Used when the memory query fails, which gives a limit of 1024 MB.
    return 2048;
}

} // namespace

namespace scan {

int allocationLimitMb()
{
    // Qt's default (128 MiB) refuses an ordinary 6000 × 6000 scan; a limit keeps a forged
    // header from asking for more than the machine has.
    const qint64 half = physicalMemoryMb() / 2;
    // Half of the memory, but at least 256 MB: 16384 MB gives 8192, and 300 MB gives 256.
    return int(std::clamp<qint64>(half, 256, std::numeric_limits<int>::max()));
}

QImage load(const QString& path, QString* error)
{
    // The limit is process-wide, so after this call it also holds for every other reader.
    QImageReader::setAllocationLimit(allocationLimitMb());
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

QString importFilter()
{
    static const QStringList named = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                      QStringLiteral("png")};
    // *.png is listed first, and the four named kinds are left out of the loop so none appears
    // twice.
    QStringList others{QStringLiteral("*.png")};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString suffix = QString::fromLatin1(format).toLower();
        if (!named.contains(suffix))
            others << QStringLiteral("*.") + suffix;
    }
    // After the two of the original dialog: the common kinds in lower case, which a file system
    // that tells letter case apart otherwise misses (*.Jpg finds no "scan.jpg").
    return QStringLiteral("图片文件|*.Jpg;*.jpeg;*.Bmp|其他图片文件|") + others.join(QLatin1Char(';'))
           + QStringLiteral("|所有图片|*.png;*.jpg;*.jpeg;*.bmp");
}

QByteArray formatForPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "JPEG";
    if (suffix == QLatin1String("png"))
        return "PNG";
    // Any other suffix, or none, is saved as BMP.
    return "BMP";
}

bool save(const QImage& image, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, formatForPath(path));
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        // Discards the partial file so that nothing replaces the existing one.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace scan
