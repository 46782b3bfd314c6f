#pragma once
// The pictures of the login dialog and the main window (drawn by scripts/make-ui-images).
#include <QIcon>
#include <QPixmap>
#include <QString>

// ":/ui/images/NAME.png", with its @2x twin picked on high-density screens.
QIcon uiIcon(const QString& name);
// The picture at its own size in device-independent pixels, for a screen of the given density.
QPixmap uiPicture(const QString& name, qreal devicePixelRatio);
