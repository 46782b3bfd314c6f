#pragma once
// Assembles images into a PDF without a word processor: one A4 page per image, the image
// fitted to the page and centred, in the order given.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace pdf {

class PdfError : public std::runtime_error {
public:
    explicit PdfError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// Writes the PDF; the file appears only when every image was read and written. Throws
// PdfError naming what failed.
void assemble(const QStringList& imagePaths, const QString& pdfPath);

} // namespace pdf
