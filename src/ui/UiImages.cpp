#include "ui/UiImages.h"

#include <QImageReader>

static QString imagePath(const QString& name)
{
    // The images live in a static library: register them before the first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(ui);
        return true;
    }();
    (void)registered;
    return QStringLiteral(":/ui/images/%1.png").arg(name);
}

QIcon uiIcon(const QString& name)
{
    return QIcon(imagePath(name));
}

QPixmap uiPicture(const QString& name, qreal devicePixelRatio)
{
    const QString path = imagePath(name);
    return QIcon(path).pixmap(QImageReader(path).size(), devicePixelRatio);
}
