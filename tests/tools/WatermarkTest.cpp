/*
 * Tests the watermark module and StampedScan. watermark::bitmap supplies the mark,
 * watermark::positions lays marks out over an image size, and watermark::stamp ANDs the mark into
 * a scan at those positions. The tests recompute each expected pixel independently. StampedScan is
 * driven through import, stamp, saveCheck and save: a save is refused until the current import is
 * stamped, a failed import leaves the previous scan untouched, and the saved format follows the
 * file extension.
 */
#include "support/CaseName.h"
#include "tools/ScanImage.h"
#include "tools/StampedScan.h"
#include "tools/Watermark.h"

#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A scan with every pixel different, so that a changed pixel cannot hide.
QImage noiseScan(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run, so a failure reproduces. Alpha is forced
    // opaque so that only the colour bits vary.
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// What SRCAND gives at one pixel: the scan's colour ANDed with every mark over it.
QRgb expectedPixel(const QImage& scan, const QImage& mark, const QList<QPoint>& positions, int x, int y)
{
    QRgb value = scan.pixel(x, y);
    // Marks may overlap, so each position whose mark rectangle covers the pixel ANDs in its own
    // mark pixel in turn. When no mark covers the pixel, the scan's colour is returned unchanged.
    for (const QPoint& at : positions) {
        const QPoint inside(x - at.x(), y - at.y());
        if (mark.rect().contains(inside))
            value &= mark.pixel(inside);
    }
    return value;
}

TEST(WatermarkBitmap, IsThePaleRisingMarkOnWhite)
{
    const QImage& mark = watermark::bitmap();
    ASSERT_EQ(mark.size(), QSize(254, 81));
    // Checks the resource file itself, not just the decoded image, so the stored file must stay at
    // 24 bits per pixel.
    QFile file(QStringLiteral(":/tools/WatermarkBitmap.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    EXPECT_TRUE(header.startsWith("BM"));
    // Reads bytes 28 and 29 of the header as one little-endian number.
    EXPECT_EQ(quint8(header[28]) | quint8(header[29]) << 8, 24) << "bits per pixel";

    int darkest = 3 * 255;
    QRgb darkestPixel = qRgb(255, 255, 255);
    QSet<QRgb> colours;
    // Least-squares sums over the clearly inked pixels, used below to find the mark's slope.
    double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0, count = 0;
    for (int y = 0; y < mark.height(); ++y) {
        for (int x = 0; x < mark.width(); ++x) {
            const QRgb pixel = mark.pixel(x, y);
            colours.insert(pixel);
            const int weight = qRed(pixel) + qGreen(pixel) + qBlue(pixel);
            if (weight < darkest) {
                darkest = weight;
                darkestPixel = pixel;
            }
            // The weight is the sum of the three channels, so a weight below 705 counts as ink.
            // Paler anti-aliased edge pixels are left out of the fit.
            if (weight < 3 * 255 - 60) {   // clearly inked
                sumX += x; sumY += y; sumXY += double(x) * y; sumXX += double(x) * x; ++count;
            }
        }
    }
    // White corners show that the mark sits on a white ground, which the AND leaves invisible.
    for (const QPoint corner : {QPoint(0, 0), QPoint(253, 0), QPoint(0, 80), QPoint(253, 80)})
        EXPECT_EQ(mark.pixel(corner), qRgb(255, 255, 255));
    EXPECT_NEAR(qRed(darkestPixel), 207, 6);
    EXPECT_NEAR(qGreen(darkestPixel), 187, 6);
    EXPECT_NEAR(qBlue(darkestPixel), 186, 6);
    EXPECT_GT(colours.size(), 20) << "anti-aliased edges give intermediate shades";
    // Image y grows downwards: a line rising to the right has a negative slope.
    const double slope = (count * sumXY - sumX * sumY) / (count * sumXX - sumX * sumX);
    EXPECT_NEAR(std::atan(-slope) * 180 / M_PI, 12.0, 3.0);
}

struct PositionsCase {
    std::string_view name;
    QSize image;
    QList<int> xs, ys;
};
// These cases show the layout. Columns start at x = 33 and repeat every 508 pixels, twice the
// mark's width; rows start at y = 33 and repeat every 200 pixels, which is 3000 twips. There is
// one column per started 254-pixel width and one row per started 200 pixels. So 1000 × 450 gives 4
// columns, the last starting past the image, and 3 rows, and an empty image gives none.
const PositionsCase kPositionsCases[] = {
    {"smaller_than_the_mark", {100, 100}, {33}, {33}},    // narrower than the mark, lower than 3000 twips
    {"one_mark_wide", {254, 200}, {33}, {33}},            // exactly one mark wide, exactly 3000 twips high
    {"one_pixel_more", {255, 201}, {33, 541}, {33, 233}}, // one pixel more starts the next column and row
    {"four_columns_three_rows", {1000, 450}, {33, 541, 1049, 1557}, {33, 233, 433}},
    {"empty", {0, 0}, {}, {}},
};

class WatermarkPositions : public ::testing::TestWithParam<PositionsCase> {};

TEST_P(WatermarkPositions, FollowTheTwipGrid)
{
    // The mark size is given here rather than read from the bitmap, so positions is tested on its
    // own.
    const QSize mark(254, 81);
    const PositionsCase& c = GetParam();
    QList<QPoint> expected;
    // Expected points are column-major: all rows of the first column come first, then those of the
    // next column.
    for (int x : c.xs)
        for (int y : c.ys)
            expected << QPoint(x, y);
    EXPECT_EQ(watermark::positions(c.image, mark), expected) << c.image.width() << "x" << c.image.height();
}

INSTANTIATE_TEST_SUITE_P(Cases, WatermarkPositions, ::testing::ValuesIn(kPositionsCases), CaseNamed());

TEST(Watermark, StampingAndsTheMarkIntoTheScanAtItsPositions)
{
    // By the rule of the position cases, 700 × 450 gives columns at 33, 541 and 1049 and rows at
    // 33, 233 and 433.
    const QImage scan = noiseScan(700, 450);
    const QImage& mark = watermark::bitmap();
    const QList<QPoint> positions = watermark::positions(scan.size(), mark.size());
    QImage stamped = scan;
    watermark::stamp(stamped);

    int changed = 0;
    for (int y = 0; y < scan.height(); ++y) {
        for (int x = 0; x < scan.width(); ++x) {
            const QRgb expected = expectedPixel(scan, mark, positions, x, y);
            // ASSERT stops at the first wrong pixel instead of reporting thousands of them.
            ASSERT_EQ(stamped.pixel(x, y), expected) << x << "," << y;
            changed += expected != scan.pixel(x, y);
        }
    }
    // Enough pixels must actually change to show that marks were stamped at all.
    EXPECT_GT(changed, 1000);
    // Outside the marks, and under their white ground, the scan is untouched.
    EXPECT_EQ(stamped.pixel(0, 0), scan.pixel(0, 0));
    EXPECT_EQ(stamped.pixel(33, 33), scan.pixel(33, 33));   // the mark's white corner
    // No mark starts above y = 33, so the top 33 rows must stay identical.
    EXPECT_EQ(stamped.copy(0, 0, 700, 33), scan.copy(0, 0, 700, 33));

    QImage twice = stamped;
    watermark::stamp(twice);
    // AND is idempotent, so stamping an already stamped image must change nothing.
    EXPECT_EQ(twice, stamped);
}

TEST(Watermark, StampingConvertsOtherFormatsAndLeavesWhiteGroundAlone)
{
    // A white grayscale image is used here. Stamping must convert it to RGB32, and white ANDed
    // with the mark yields the mark's own pixel at offset (33, 33).
    QImage grey(300, 120, QImage::Format_Grayscale8);
    grey.fill(255);
    watermark::stamp(grey);
    EXPECT_EQ(grey.format(), QImage::Format_RGB32);
    // Alpha is masked off, so only the colour is compared.
    EXPECT_EQ(grey.pixel(33 + 20, 33 + 40) & 0xffffff, watermark::bitmap().pixel(20, 40) & 0xffffff);
    EXPECT_EQ(grey.pixel(10, 10), qRgb(255, 255, 255));
}

class ScanFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString writeScan(const QString& name, const QImage& image)
    {
        const QString file = path(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
    QTemporaryDir m_dir;
};

struct SaveFormatCase {
    std::string_view name;
    const char* file;
    QByteArray format;
    bool exact;
};
// The extension picks the format regardless of case, and an unknown or missing extension saves as
// BMP. Only the JPEG cases are inexact.
const SaveFormatCase kSaveFormatCases[] = {
    {"bmp", "out.bmp", "bmp", true},       {"bmp_upper_case", "out.BMP", "bmp", true},
    {"jpg", "out.jpg", "jpeg", false},     {"jpeg", "out.jpeg", "jpeg", false},
    {"png", "out.png", "png", true},       {"unknown_extension", "out.dat", "bmp", true},
    {"no_extension", "noextension", "bmp", true},
};

class ScanFilesSaving : public ScanFiles, public ::testing::WithParamInterface<SaveFormatCase> {};

TEST_P(ScanFilesSaving, InTheFormatTheExtensionNames)
{
    const SaveFormatCase& c = GetParam();
    StampedScan scan;
    ASSERT_TRUE(scan.import(writeScan("scan01.png", noiseScan(320, 240))));
    scan.stamp();
    ASSERT_TRUE(scan.save(path(c.file)));
    QImageReader reader(path(c.file));
    // Deciding from content checks the format of the bytes actually written, not the file name.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), c.format);
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), QSize(320, 240));
    if (c.exact) {
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), scan.image());
    } else {
        // JPEG is lossy: compare the mean difference of one channel.
        double difference = 0;
        // Samples every third pixel: 107 columns (0 to 318) by 80 rows (0 to 237), hence the 107 ×
        // 80 divisor of the mean.
        for (int y = 0; y < 240; y += 3)
            for (int x = 0; x < 320; x += 3)
                difference += std::abs(qGreen(back.pixel(x, y)) - qGreen(scan.image().pixel(x, y)));
        EXPECT_LT(difference / (107 * 80), 40.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanFilesSaving, ::testing::ValuesIn(kSaveFormatCases), CaseNamed());

TEST_F(ScanFiles, ImportProposesTheStampedNameAndNeedsAStampBeforeSaving)
{
    StampedScan scan;
    // Before any import nothing can be saved, and stamping must not mark an empty scan as
    // watermarked.
    EXPECT_EQ(scan.saveCheck(), StampedScan::SaveCheck::NothingToSave);
    scan.stamp();
    EXPECT_FALSE(scan.isWatermarked());

    const QString file = writeScan("scan01.bmp", noiseScan(50, 40));
    ASSERT_TRUE(scan.import(file));
    EXPECT_EQ(scan.importedFileName(), "scan01.bmp");
    // The proposed path keeps the imported file's folder and prefixes its name.
    EXPECT_EQ(scan.proposedSavePath(), path("加水印_scan01.bmp"));
    EXPECT_EQ(scan.saveCheck(), StampedScan::SaveCheck::NotWatermarked);
    Message failure;
    // Saving before stamping must fail and write no file.
    EXPECT_FALSE(scan.save(path("early.bmp"), &failure));
    EXPECT_FALSE(QFile::exists(path("early.bmp")));
    EXPECT_EQ(stampedScan::kNotWatermarked, QStringLiteral("图片未加水印,不能保存!"));

    scan.stamp();
    EXPECT_EQ(scan.saveCheck(), StampedScan::SaveCheck::Ready);
    // Re-importing even the same file must drop the stamp.
    ASSERT_TRUE(scan.import(file));
    EXPECT_FALSE(scan.isWatermarked()) << "a new import starts unstamped";
}

struct BadImportCase {
    std::string_view name;
    const char* file;   // in the test's folder; nullptr: no name at all
};
const BadImportCase kBadImports[] = {{"corrupt_jpeg", "broken.jpg"}, {"missing_file", "missing.bmp"}, {"no_file_name", nullptr}};

class ScanFilesBadImport : public ScanFiles, public ::testing::WithParamInterface<BadImportCase> {};

TEST_P(ScanFilesBadImport, IsRefusedAndChangesNothing)
{
    StampedScan scan;
    const QString good = writeScan("good.jpg", noiseScan(64, 48));
    ASSERT_TRUE(scan.import(good));
    scan.stamp();
    const QImage before = scan.image();

    QFile corrupt(path("broken.jpg"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Writes 22 bytes of text and then filler, so the file exists but cannot be decoded.
    corrupt.write(QByteArray("\xff\xd8\xff\xe0 not really a jpeg", 22) + QByteArray(300, '\x07'));
    corrupt.close();
    const QString bad = GetParam().file ? path(GetParam().file) : QString();
    Message failure;
    // All three cases (undecodable, missing, no name) must give the same cancelled-import message
    // and keep the earlier scan, its path and its stamp.
    EXPECT_FALSE(scan.import(bad, &failure));
    EXPECT_EQ(failure, systemMessage(QStringLiteral("您取消了图片导入！")));
    EXPECT_EQ(scan.importedPath(), good);
    EXPECT_TRUE(scan.isWatermarked());
    EXPECT_EQ(scan.image(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanFilesBadImport, ::testing::ValuesIn(kBadImports), CaseNamed());

TEST_F(ScanFiles, SavingToAnUnwritablePlaceFailsWithTheSaveMessage)
{
    StampedScan scan;
    ASSERT_TRUE(scan.import(writeScan("a.png", noiseScan(20, 20))));
    scan.stamp();
    Message failure;
    // The folder doesn't exist, so the write must fail.
    EXPECT_FALSE(scan.save(path("no/such/folder/a.bmp"), &failure));
    EXPECT_EQ(failure, systemMessage(QStringLiteral("您取消了图片保存！")));
}

TEST_F(ScanFiles, ASixThousandPixelScanImportsStampsAndSaves)
{
    QImage big(6000, 6000, QImage::Format_RGB32);
    big.fill(qRgb(250, 250, 250));
    const QString file = writeScan("big.jpg", big);
    // Frees the test's own copy of the large image before the scan loads its own.
    big = QImage();

    StampedScan scan;
    Message failure;
    ASSERT_TRUE(scan.import(file, &failure)) << failure.text.toStdString();
    EXPECT_EQ(scan.image().size(), QSize(6000, 6000));
    scan.stamp();
    // 6000 px = 90000 twips: 24 columns and 30 rows of marks.
    EXPECT_EQ(watermark::positions(scan.image().size(), watermark::bitmap().size()).size(), 24 * 30);
    ASSERT_TRUE(scan.save(path("加水印_big.jpg")));
    // QImageReader::size reads only the header, so this confirms the saved JPEG kept its full
    // dimensions without decoding it again.
    EXPECT_EQ(QImageReader(path("加水印_big.jpg")).size(), QSize(6000, 6000));
}

} // namespace
