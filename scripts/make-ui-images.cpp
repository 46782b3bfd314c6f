// Draws the pictures of the login dialog and the main window into src/ui/images:
//   banner.png        1028 × 54, the main window's banner strip
//   login.png         500 × 320, the login dialog's background
//   logo.png          64 × 64, the program's mark (window icon, about box)
//   ok.png, cancel.png 16 × 16, the login buttons' pictures
//   MDI.BMP           960 × 600, the main window's background (shipped next to the program)
// Each PNG also gets an @2x twin for high-density screens.
// Usage: make-ui-images OUT_DIR
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>

namespace {

const QColor kNavyTop(0x1d, 0x4f, 0x80);
const QColor kNavyBottom(0x12, 0x36, 0x5c);
const QColor kAccent(0xe8, 0xa8, 0x38);
const QColor kPale(0xf5, 0xf8, 0xfc);
const QColor kPaleBottom(0xe4, 0xec, 0xf5);

// Where the banner strip repeats its slice and where its right end starts (8850 twips).
constexpr qreal kBannerSlice = 590;
// The right end is squeezed from 1028 − 590 pixels into 4000 twips.
constexpr qreal kBannerEndSqueeze = (1028 - kBannerSlice) / (4000.0 / 15.0);

QFont uiFont(qreal pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    return font;
}

using Drawing = std::function<void(QPainter&)>;

QImage render(QSize size, qreal scale, const Drawing& draw, bool opaque)
{
    QImage image(size * scale, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    draw(painter);
    return image;
}

bool savePair(const QDir& dir, const QString& name, QSize size, const Drawing& draw, bool opaque)
{
    const QString base = name.chopped(4);
    return render(size, 1, draw, opaque).save(dir.filePath(name))
        && render(size, 2, draw, opaque).save(dir.filePath(base + QStringLiteral("@2x.png")));
}

void navyBand(QPainter& p, const QRectF& rect)
{
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, kNavyTop);
    fill.setColorAt(1, kNavyBottom);
    p.fillRect(rect, fill);
}

// The mark: a rounded square with a ledger sheet and a tick.
void drawMark(QPainter& p, const QRectF& box)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 64.0, box.height() / 64.0);
    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, QColor(0x3a, 0x8d, 0xd8));
    fill.setColorAt(1, QColor(0x1a, 0x5c, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);

    p.setBrush(QColor(255, 255, 255, 245));
    QPainterPath sheet;
    sheet.moveTo(17, 12);
    sheet.lineTo(40, 12);
    sheet.lineTo(48, 20);
    sheet.lineTo(48, 52);
    sheet.lineTo(17, 52);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setBrush(QColor(0xc9, 0xdc, 0xf0));
    QPainterPath fold;
    fold.moveTo(40, 12);
    fold.lineTo(40, 20);
    fold.lineTo(48, 20);
    fold.closeSubpath();
    p.drawPath(fold);

    p.setPen(QPen(QColor(0x9d, 0xb7, 0xd4), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {24.0, 30.5, 37.0})
        p.drawLine(QPointF(22, y), QPointF(42, y));

    p.setPen(QPen(kAccent, 4.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(26, 44);
    tick.lineTo(32, 49.5);
    tick.lineTo(45, 36);
    p.drawPath(tick);
    p.restore();
}

// Soft translucent rings, the decoration of the banner's right end and the login header.
void drawRings(QPainter& p, const QPointF& centre, qreal radius, int alpha)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, alpha - 10 * i), 1.4));
        p.drawEllipse(centre, radius + 13 * i, radius + 13 * i);
    }
    QRadialGradient glow(centre, radius * 1.8);
    glow.setColorAt(0, QColor(0x5d, 0xa9, 0xe9, 90));
    glow.setColorAt(1, QColor(0x5d, 0xa9, 0xe9, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 1.8, radius * 1.8);
}

void drawBanner(QPainter& p)
{
    const QRectF all(0, 0, 1028, 54);
    navyBand(p, all);
    // A thin accent line along the bottom, the same at every x so that the slice repeats cleanly.
    p.fillRect(QRectF(0, 51, 1028, 3), kAccent);

    drawMark(p, QRectF(14, 8, 36, 36));
    p.setPen(Qt::white);
    p.setFont(uiFont(21, QFont::Bold));
    p.drawText(QRectF(60, 4, 400, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorant系统"));
    p.setPen(QColor(0xb8, 0xd4, 0xf0));
    p.setFont(uiFont(12));
    p.drawText(QRectF(61, 30, 400, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("月度报税统计 · 报税确认 · 报表导出"));

    // The right end is drawn squeezed into 4000 twips: paint it widened by the same factor.
    p.save();
    p.setClipRect(QRectF(kBannerSlice + 30, 0, 1028, 51));
    p.translate(kBannerSlice, 0);
    p.scale(kBannerEndSqueeze, 1);
    drawRings(p, QPointF(215, 10), 22, 70);
    drawRings(p, QPointF(150, 60), 16, 50);
    p.restore();
}

void drawLoginBackground(QPainter& p)
{
    const QRectF all(0, 0, 500, 320);
    QLinearGradient body(0, 96, 0, 320);
    body.setColorAt(0, kPale);
    body.setColorAt(1, kPaleBottom);
    p.fillRect(all, body);

    const QRectF header(0, 0, 500, 96);
    navyBand(p, header);
    p.save();
    p.setClipRect(header);
    drawRings(p, QPointF(450, 20), 30, 70);
    drawRings(p, QPointF(370, 100), 20, 45);
    p.restore();
    p.fillRect(QRectF(0, 93, 500, 3), kAccent);

    drawMark(p, QRectF(26, 20, 56, 56));
    p.setPen(Qt::white);
    p.setFont(uiFont(27, QFont::Bold));
    p.drawText(QRectF(96, 16, 360, 38), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorant系统"));
    p.setPen(QColor(0xb8, 0xd4, 0xf0));
    p.setFont(uiFont(13));
    p.drawText(QRectF(98, 54, 360, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("月度报税管理 · 请登录"));

    // A faint wave along the bottom of the body.
    QPainterPath wave;
    wave.moveTo(0, 290);
    wave.cubicTo(140, 250, 300, 330, 500, 268);
    wave.lineTo(500, 320);
    wave.lineTo(0, 320);
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xd8, 0xea, 110));
    p.drawPath(wave);
}

void drawRoundButtonPicture(QPainter& p, const QColor& fill, const std::function<void(QPainter&)>& glyph)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p);
}

void drawOk(QPainter& p)
{
    drawRoundButtonPicture(p, QColor(0x2e, 0x8b, 0x57), [](QPainter& q) {
        QPainterPath tick;
        tick.moveTo(4.5, 8.3);
        tick.lineTo(7, 10.8);
        tick.lineTo(11.6, 5.6);
        q.drawPath(tick);
    });
}

void drawCancel(QPainter& p)
{
    drawRoundButtonPicture(p, QColor(0xb2, 0x3b, 0x3b), [](QPainter& q) {
        q.drawLine(QPointF(5.4, 5.4), QPointF(10.6, 10.6));
        q.drawLine(QPointF(10.6, 5.4), QPointF(5.4, 10.6));
    });
}

// The background: a calm diagonal wash with two broad translucent sweeps; it is stretched to
// any window size, so it carries no text and no fine detail.
QImage backgroundPicture()
{
    const QSize size(960, 600);
    return render(size, 1, [size](QPainter& p) {
        QLinearGradient wash(0, 0, size.width(), size.height());
        wash.setColorAt(0, QColor(0xe9, 0xef, 0xf5));
        wash.setColorAt(1, QColor(0xc3, 0xd2, 0xe1));
        p.fillRect(QRect(QPoint(), size), wash);
        p.setPen(Qt::NoPen);
        const qreal w = size.width(), h = size.height();
        QPainterPath sweep;
        sweep.moveTo(0, h * 0.70);
        sweep.cubicTo(w * 0.30, h * 0.52, w * 0.60, h * 0.92, w, h * 0.62);
        sweep.lineTo(w, h);
        sweep.lineTo(0, h);
        sweep.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(sweep);
        QPainterPath second;
        second.moveTo(0, h * 0.84);
        second.cubicTo(w * 0.35, h * 0.74, w * 0.65, h * 1.02, w, h * 0.80);
        second.lineTo(w, h);
        second.lineTo(0, h);
        second.closeSubpath();
        p.setBrush(QColor(0x8f, 0xaa, 0xc6, 60));
        p.drawPath(second);
        QRadialGradient light(w * 0.78, h * 0.18, w * 0.45);
        light.setColorAt(0, QColor(255, 255, 255, 110));
        light.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(light);
        p.drawRect(QRectF(0, 0, w, h));
    }, true).convertToFormat(QImage::Format_RGB888);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-ui-images OUT_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const bool ok = savePair(dir, QStringLiteral("banner.png"), {1028, 54}, drawBanner, true)
        && savePair(dir, QStringLiteral("login.png"), {500, 320}, drawLoginBackground, true)
        && savePair(dir, QStringLiteral("logo.png"), {64, 64}, [](QPainter& p) { drawMark(p, QRectF(0, 0, 64, 64)); }, false)
        && savePair(dir, QStringLiteral("ok.png"), {16, 16}, drawOk, false)
        && savePair(dir, QStringLiteral("cancel.png"), {16, 16}, drawCancel, false)
        && backgroundPicture().save(dir.filePath(QStringLiteral("MDI.BMP")), "BMP");
    if (!ok) {
        std::fprintf(stderr, "make-ui-images: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
