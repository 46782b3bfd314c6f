#include "tools/PdfAssembly.h"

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
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

class PdfAssembly : public ::testing::Test {
protected:
    QString image(const QString& name, QSize size, QColor colour)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString file = m_dir.filePath(name);
        EXPECT_TRUE(picture.save(file));
        return file;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(PdfAssembly, OnePageOfA4PerImage)
{
    const QStringList images = {image("1.jpg", {1240, 1754}, Qt::gray), image("2.png", {3000, 1000}, Qt::red),
                                image("3.bmp", {40, 30}, Qt::blue)};
    for (int count : {1, 3}) {
        const QString out = path(QStringLiteral("out%1.pdf").arg(count));
        pdf::assemble(images.mid(0, count), out);
        const QMap<QString, QString> info = pdfInfo(out);
        EXPECT_EQ(info.value("Pages"), QString::number(count));
        EXPECT_TRUE(info.value("Page size").contains("(A4)")) << info.value("Page size").toStdString();
    }
}

TEST_F(PdfAssembly, AnUnreadableImageLeavesNoFile)
{
    QFile junk(path("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    const QString out = path("out.pdf");
    const QStringList cases[] = {{image("1.png", {10, 10}, Qt::gray), path("junk.png")}, {path("missing.jpg")}, {}};
    for (const QStringList& images : cases) {
        EXPECT_THROW(pdf::assemble(images, out), pdf::PdfError);
        EXPECT_FALSE(QFile::exists(out));
    }
    try {
        pdf::assemble({path("junk.png")}, out);
    } catch (const pdf::PdfError& error) {
        EXPECT_TRUE(error.text().contains("junk.png"));
    }
}

} // namespace
