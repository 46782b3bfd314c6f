// watermark and pdf: the two scan tools without a window. They need no connection.
#include "cli/Commands.h"
#include "db/ControlCharacters.h"
#include "tools/PdfAssembly.h"
#include "tools/ScanImage.h"
#include "tools/Watermark.h"

namespace {

void declareWatermark(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("扫描件图片（JPEG, BMP, PNG）"));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("加水印后的图片; 格式由扩展名决定（.jpg/.jpeg, .png, 其余为 BMP）"));
}

// Loads IN, stamps the watermark into the image in memory, then saves it to OUT. When loading or
// saving fails, the reason that scan::load or scan::save filled in goes into the command error.
// Nothing is written when loading fails.
int runWatermark(CliContext& context, const QCommandLineParser& parser)
{
    // The image tools watch no cancel: Ctrl-C ends the program as usual.
    const auto interrupts = context.interruptsEndTheProgram();
    const QStringList files = parser.positionalArguments();
    // Exactly IN and OUT are needed. One file or three files is wrong usage.
    if (files.size() != 2)
        throw usageError(QStringLiteral("用法: quorant-cli watermark IN OUT"));
    QString reason;
    QImage image = scan::load(files[0], &reason);
    // A null image is how loading reports failure, and `reason` says why.
    if (image.isNull())
        throw commandError(QStringLiteral("无法读取图片 %1: %2").arg(files[0], reason));
    watermark::stamp(image);
    if (!scan::save(image, files[1], &reason))
        throw commandError(QStringLiteral("无法保存图片 %1: %2").arg(files[1], reason));
    // The reported format is the one scan::formatForPath derives from OUT's extension, the same
    // one the save used.
    context.out() << QStringLiteral("已保存 %1 (%2)").arg(escapeControlCharacters(files[1]), QString::fromLatin1(scan::formatForPath(files[1])))
                  << Qt::endl;
    return 0;
}

void declarePdf(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("要生成的 PDF 文件"));
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("图片, 每张一页 (A4)"), QStringLiteral("IMAGE..."));
}

// The first positional is the PDF to write and the rest are its pages, in the given order. For
// `pdf out.pdf a.jpg b.png` the message reports 2 pages (files.size() - 1).
int runPdf(CliContext& context, const QCommandLineParser& parser)
{
    const auto interrupts = context.interruptsEndTheProgram();
    const QStringList files = parser.positionalArguments();
    // At least OUT and one image are needed.
    if (files.size() < 2)
        throw usageError(QStringLiteral("用法: quorant-cli pdf OUT IMAGE..."));
    pdf::assemble(files.mid(1), files[0]);
    context.out() << QStringLiteral("已生成 %1, %2 页").arg(escapeControlCharacters(files[0])).arg(files.size() - 1) << Qt::endl;
    return 0;
}

} // namespace

CliCommand watermarkCommand()
{
    return {QStringLiteral("watermark"), QStringLiteral("给扫描件图片加水印"), declareWatermark, runWatermark};
}

CliCommand pdfCommand()
{
    return {QStringLiteral("pdf"), QStringLiteral("把图片合成 PDF（每张一页 A4）"), declarePdf, runPdf};
}
