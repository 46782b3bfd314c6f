/*
 * Centres a top-level window or a child widget over the main window's central widget, or over the
 * main window itself when it has none. It counts the window's frame only once the window system
 * has made that frame.
 */
#include "ui/CenterInMainWindow.h"

#include <QMainWindow>
#include <QWidget>
#include <QWindow>

namespace {
const QWidget* innerArea(const QWidget* mainWindow)
{
    if (const auto* frame = qobject_cast<const QMainWindow*>(mainWindow); frame && frame->centralWidget())
        return frame->centralWidget();
    return mainWindow;
}
} // namespace

void centerInMainWindow(QWidget* window, const QWidget* mainWindow)
{
    if (!window || !mainWindow)
        return;
    const QWidget* area = innerArea(mainWindow);
    // The frame counts once the window system has made the window; before that only the size.
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize outer = window->size().grownBy(frame);
    const QPoint offset((area->width() - outer.width()) / 2, (area->height() - outer.height()) / 2);
    const QPoint global = area->mapToGlobal(offset);
    // A top-level window moves in screen coordinates and a child in its parent's, so the global
    // point is mapped back into the parent.
    window->move(window->isWindow() ? global : window->parentWidget()->mapFromGlobal(global));
}
