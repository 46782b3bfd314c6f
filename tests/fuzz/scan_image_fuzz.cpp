// Image import: any bytes in a scan's file give an image within the reader's limit, or a
// null image with a reason.
#include "FuzzSupport.h"
#include "tools/ScanImage.h"

#include <QFile>
#include <QTemporaryDir>

// The image readers warn about every broken file; the fuzzer's own output is what counts.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    // No extension: the reader goes by the content, as it does for a misnamed scan.
    const QString path = dir.filePath(QStringLiteral("scan"));
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size), "the scratch file is written");
    file.close();

    QString error;
    const QImage image = scan::load(path, &error);
    if (image.isNull()) {
        require(!error.isEmpty(), "a refused file says why");
    } else {
        require(image.width() > 0 && image.height() > 0, "a loaded image has pixels");
        require(image.sizeInBytes() <= qsizetype(scan::allocationLimitMb()) * 1024 * 1024,
                "a loaded image stays within the allocation limit");
    }
    return 0;
}
