#pragma once
// Windows that open within the screen: shrunk to the available area (frame included) and
// moved into it, whatever their design size.
#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

// The frame a window manager adds around a window; an estimate until the window is shown.
QMargins windowFrame(const QWidget& window);
// Shrinks the window so that it and its frame fit within `available`, and moves it in when it
// is shown or was placed (else the window system places it).
void fitIntoArea(QWidget& window, const QRect& available);
// fitIntoArea with the available area of the window's screen.
void fitToScreen(QWidget& window);
// Whether a window at `geometry` can be reached on one of the areas: a good part of its title
// and body lies on one of them.
bool reachableOn(const QRect& geometry, const QList<QRect>& areas);
QList<QRect> availableScreenAreas();
