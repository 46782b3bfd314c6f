/*
 * Paints the inner area with a picture file stretched to the area's size. At each resize the file
 * is reread only when its modification time has changed, and it is rescaled into a pixmap at the
 * screen's density. paintEvent copies the matching part of that pixmap, or fills with the
 * palette's dark brush when there is none.
 */
#include "ui/BackgroundArea.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

BackgroundArea::BackgroundArea(const QString& pictureFile, QWidget* parent)
    : QWidget(parent), m_file(pictureFile)
{
    // paintEvent covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString BackgroundArea::defaultPictureFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MDI.BMP"));
}

void BackgroundArea::reloadIfChanged()
{
    const QFileInfo info(m_file);
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    // An unchanged time skips the read only when a picture is loaded; a null picture is retried at
    // each resize.
    if (time == m_pictureTime && !m_picture.isNull())
        return;
    m_pictureTime = time;
    // A missing or unreadable file gives a null image: the area stays plain, without a message.
    m_picture = time.isValid() ? QImage(m_file) : QImage();
}

void BackgroundArea::resizeEvent(QResizeEvent*)
{
    reloadIfChanged();
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        m_stretched = QPixmap();
        return;
    }
    const qreal density = devicePixelRatioF();
    // Scaling to size times density keeps the picture sharp; for example 800×600 at 2.0 becomes
    // 1600×1200. The aspect ratio is ignored so the picture fills the area.
    QPixmap stretched = QPixmap::fromImage(m_picture.scaled(size() * density, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation));
    stretched.setDevicePixelRatio(density);
    m_stretched = stretched;
}

void BackgroundArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_stretched.isNull())
        painter.fillRect(event->rect(), palette().dark());
    else
        painter.drawPixmap(event->rect(), m_stretched,
                           QRectF(QPointF(event->rect().topLeft()) * devicePixelRatioF(),
                                  QSizeF(event->rect().size()) * devicePixelRatioF()));
}
