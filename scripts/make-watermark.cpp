// Draws the watermark that the scan tool stamps: 254 × 81 px, 24-bit, white ground, the words
// "仅供查阅，复印无效" in a light sans-serif, pale red-grey, anti-aliased, rising about 12°.
// Usage: make-watermark OUT.bmp
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cstdio>

namespace {
const QSize kSize(254, 81);
const QColor kInk(207, 187, 186);
const qreal kAngle = -12.0;   // Qt turns clockwise; the line rises to the right
const int kMargin = 2;
const QString kWords = QStringLiteral("仅供查阅，复印无效");

QFont markFont(qreal pixelSize)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setWeight(QFont::Light);
    font.setPixelSize(int(pixelSize));
    return font;
}

// The text's box turned by the angle, around its centre.
QRectF turnedBounds(const QFont& font)
{
    const QRectF box = QFontMetricsF(font).tightBoundingRect(kWords);
    QTransform turn;
    turn.rotate(kAngle);
    return turn.mapRect(box.translated(-box.center()));
}

// The largest size whose turned text still fits inside the margins.
QFont fittingFont()
{
    const QSizeF room(kSize.width() - 2 * kMargin, kSize.height() - 2 * kMargin);
    qreal size = 10;
    while (true) {
        const QRectF next = turnedBounds(markFont(size + 1));
        if (next.width() > room.width() || next.height() > room.height())
            return markFont(size);
        ++size;
    }
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-watermark OUT.bmp\n");
        return 2;
    }
    const QFont font = fittingFont();
    const QRectF box = QFontMetricsF(font).tightBoundingRect(kWords);

    QImage image(kSize, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.translate(kSize.width() / 2.0, kSize.height() / 2.0);
    painter.rotate(kAngle);
    painter.drawText(-box.center(), kWords);
    painter.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "make-watermark: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("font %d px: %s\n", font.pixelSize(), qPrintable(QFontInfo(font).family()));
    return 0;
}
