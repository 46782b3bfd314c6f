#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QMargins windowFrame(const QWidget& window)
{
    if (const QWindow* handle = window.windowHandle(); handle && handle->isVisible()) {
        const QMargins frame = handle->frameMargins();
        if (!frame.isNull())
            return frame;
    }
    return {8, 32, 8, 8};   // a common title bar and border
}

void fitIntoArea(QWidget& window, const QRect& available)
{
    if (available.isEmpty())
        return;
    const QMargins frame = windowFrame(window);
    const QSize room = available.size().shrunkBy(frame);
    const QSize fitted = window.size().boundedTo(room).expandedTo(window.minimumSize().boundedTo(room));
    if (fitted != window.size())
        window.resize(fitted);
    // A window not yet placed is placed by the window system, within the screen.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Moved))
        return;
    // The frame's top-left corner inside the area, its bottom-right too.
    QRect outer(window.pos(), fitted.grownBy(frame));
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    window.move(outer.topLeft());
}

void fitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        fitIntoArea(window, screen->availableGeometry());
}

bool reachableOn(const QRect& geometry, const QList<QRect>& areas)
{
    constexpr int kMinWidth = 100;   // pixels of the window that must show on one area
    constexpr int kMinHeight = 50;
    for (const QRect& area : areas) {
        const QRect common = area.intersected(geometry);
        if (common.width() >= std::min(kMinWidth, geometry.width())
            && common.height() >= std::min(kMinHeight, geometry.height()))
            return true;
    }
    return false;
}

QList<QRect> availableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}
