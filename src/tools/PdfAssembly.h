#pragma once
// Assembles images into a PDF without a word processor: one A4 page per image, the image
// fitted to the page and centred, in the order given.
#include "db/Error.h"

#include <QStringList>

namespace pdf {

class PdfError : public Error {
public:
    explicit PdfError(const QString& text) : Error(ErrorKind::Pdf, text) {}
};

// Writes the PDF; the file appears only when every image was read and written. Throws
// PdfError naming what failed.
void assemble(const QStringList& imagePaths, const QString& pdfPath);

} // namespace pdf
