/*
 * Tests pdf::assemble on images written to a temporary folder and reads the results back with the
 * pdfinfo tool. Each image must become one A4 page, whatever its size. An unreadable image, a
 * missing image or an empty list must throw pdf::PdfError and leave no output file, and the error
 * text must name the offending file.
 */
#include "tools/PdfAssembly.h"

#include "support/CaseName.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// pdfinfo's "Key: value" lines.
QMap<QString, QString> pdfInfo(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    process.waitForFinished();
    QMap<QString, QString> info;
    // Splits each line at its first colon, so a value that contains colons stays whole. Lines with
    // no key before a colon are skipped.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

class PdfAssembly : public ::testing::Test {
protected:
    // Saves an image filled with one colour; the name's extension picks the format.
    QString image(const QString& name, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString file = m_dir.filePath(name);
        EXPECT_TRUE(picture.save(file));
        return file;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A file of that name that is not a picture.
    QString junk(const QString& name)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        // The QFile closes when it goes out of scope, so the bytes are on disk before the caller
        // uses the returned path.
        return file.fileName();
    }
    QTemporaryDir m_dir;
};

TEST_F(PdfAssembly, OnePageOfA4PerImage)
{
    const QStringList images = {image("1.jpg", {1240, 1754}, Qt::gray), image("2.png", {3000, 1000}, Qt::red),
                                image("3.bmp", {40, 30}, Qt::blue)};
    // Builds a one-page PDF from the first image only, then a three-page one from all three. Each
    // must report A4, including for the wide 3000×1000 image and the tiny 40×30 one.
    for (int count : {1, 3}) {
        const QString out = path(QStringLiteral("out%1.pdf").arg(count));
        pdf::assemble(images.mid(0, count), out);
        const QMap<QString, QString> info = pdfInfo(out);
        EXPECT_EQ(info.value("Pages"), QString::number(count));
        EXPECT_TRUE(info.value("Page size").contains("(A4)")) << info.value("Page size").toStdString();
    }
}

// Images named relative to the test's folder: 1.png is readable, junk.png is not a picture.
struct UnreadableCase {
    std::string_view name;
    QStringList images;
};
// A bad image after a good one must still abort the whole file, and an empty list is refused too.
const UnreadableCase kUnreadableCases[] = {
    {"junk_after_a_good_image", {"1.png", "junk.png"}},
    {"missing_image", {"missing.jpg"}},
    {"no_image", {}},
};

class PdfAssemblyRefusal : public PdfAssembly, public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // Every case gets both files, so only the listed names decide the outcome.
    void SetUp() override
    {
        junk("junk.png");
        image("1.png", {10, 10}, Qt::gray);
    }
};

TEST_P(PdfAssemblyRefusal, AnUnreadableImageLeavesNoFile)
{
    QStringList images;
    for (const QString& name : GetParam().images)
        images << path(name);
    const QString out = path("out.pdf");
    EXPECT_THROW(pdf::assemble(images, out), pdf::PdfError);
    // No partial PDF may remain, even when a good image came first.
    EXPECT_FALSE(QFile::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfAssemblyRefusal, ::testing::ValuesIn(kUnreadableCases), CaseNamed());

TEST_F(PdfAssembly, TheErrorNamesTheUnreadableImage)
{
    try {
        pdf::assemble({junk("junk.png")}, path("out.pdf"));
        // Reached only when assemble returns normally, which counts as a failure.
        FAIL() << "no error";
    } catch (const pdf::PdfError& error) {
        EXPECT_TRUE(error.text().contains("junk.png"));
    }
}

} // namespace
