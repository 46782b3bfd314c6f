/*
 * Runs the command-line tool's watermark and pdf commands on scans made in a temporary folder,
 * then checks the files they write and their exit codes. The exit code is 0 on success, 1 for an
 * input or target the tool cannot use, and 2 when arguments are missing. Refused runs must also
 * leave no output file.
 */
#include "support/CaseName.h"
#include "support/RunCli.h"
#include "tools/Watermark.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ImageCli : public ::testing::Test {
protected:
    // Saves a uniform scan of the given size; the file's extension picks the saved format.
    QString scan(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(240, 250, 230));
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
    QTemporaryDir dir;
};

TEST_F(ImageCli, WatermarkStampsAndSavesInTheNamedFormat)
{
    const QString in = scan("scan.png", {600, 300});
    const QString out = dir.filePath("加水印_scan.bmp");
    const CliResult result = runCli({"watermark", in, out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QImage expected(in);
    watermark::stamp(expected);
    QImage written(out, "BMP");
    // The expected image comes from stamping the same input in-process. Both are compared as RGB32
    // because the BMP may read back in another format.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected);
}

// Files named relative to the test's folder: junk.jpg is a broken JPEG, a.png a readable scan.
struct RefusalCase {
    std::string_view name;
    QStringList files;
    int exitCode;
};
// Exit code 1 is expected when a named file can't be read or written, and 2 when the target is
// missing altogether.
const RefusalCase kRefusalCases[] = {
    {"unreadable_scan", {"junk.jpg", "o.bmp"}, 1},
    {"missing_target_folder", {"a.png", "none/o.bmp"}, 1},
    {"no_target", {"junk.jpg"}, 2},
};

class ImageCliRefusal : public ImageCli, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ImageCliRefusal, WatermarkRefusesWhatItCannotRead)
{
    QFile junk(dir.filePath("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Written so that junk.jpg exists but can't be decoded as a picture.
    junk.write("\xff\xd8 broken");
    junk.close();
    scan("a.png", {10, 10});
    QStringList arguments{"watermark"};
    for (const QString& file : GetParam().files)
        arguments << dir.filePath(file);
    const CliResult result = runCli(arguments);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err.toStdString();
    EXPECT_FALSE(result.err.isEmpty());
    // In every case no o.bmp may appear in the folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("o.bmp")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageCliRefusal, ::testing::ValuesIn(kRefusalCases), CaseNamed());

TEST_F(ImageCli, PdfHasOnePagePerImage)
{
    const QString out = dir.filePath("scans.pdf");
    // Four images of different formats and shapes, including a tall thin one, must still give
    // exactly one page each, as read from pdfinfo's Pages line.
    const CliResult result = runCli({"pdf", out, scan("1.png", {800, 1100}), scan("2.jpg", {1100, 800}),
                                     scan("3.bmp", {50, 50}), scan("4.png", {10, 3000})});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {out});
    pdfinfo.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+4\\n")));
    // An output with no images is a usage error (2). A missing image gives 1 and leaves no x.pdf
    // behind.
    EXPECT_EQ(runCli({"pdf", out}).exitCode, 2);
    EXPECT_EQ(runCli({"pdf", dir.filePath("x.pdf"), dir.filePath("missing.png")}).exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

} // namespace
