#pragma once
// The banner strip along the top of the main window (Picture1): the banner picture at its left,
// its middle widened by repeating one 300-twip slice, its right end at the strip's right edge.
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

// One copy of a part of the banner picture; all lengths in twips.
struct BannerPiece {
    QRectF source;   // in the picture
    QRectF target;   // in the strip

    bool operator==(const BannerPiece&) const = default;
};

// What the strip draws for its inner size, in order: the whole picture at the left edge, the
// repeated slices, the right end.
QList<BannerPiece> bannerPieces(qreal stripWidth, qreal stripHeight, const QSizeF& pictureSize);

// 1440 per inch: 15 per pixel at 96 dots per inch.
qreal twipsPerPixel(const QWidget& widget);

class BannerStrip : public QWidget {
    Q_OBJECT
public:
    explicit BannerStrip(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
