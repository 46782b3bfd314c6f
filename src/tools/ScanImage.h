#pragma once
// Reading and writing scanned images: any size the machine can hold, and saved in the format
// the file name's extension names.
#include <QImage>
#include <QString>

namespace scan {

// The largest decoded image the readers accept, in MiB: half the machine's memory.
int allocationLimitMb();

// The image in the file, or a null image when it can't be read; error says why.
QImage load(const QString& path, QString* error = nullptr);

// The import dialog's filter in the classic form: "图片文件|*.Jpg;*.jpeg;*.Bmp" first, as users
// know it, then "其他图片文件|" with PNG and every other format the readers take.
QString importFilter();

// "JPEG" for .jpg/.jpeg, "PNG" for .png, "BMP" for .bmp and any other or no extension.
QByteArray formatForPath(const QString& path);

// Writes the image in the format of formatForPath, replacing the file only when the whole
// image was written. False with the reason in error otherwise.
bool save(const QImage& image, const QString& path, QString* error = nullptr);

} // namespace scan
