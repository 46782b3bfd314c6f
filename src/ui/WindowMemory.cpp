/*
 * Keeps a window's geometry and maximized flag under its object name through UiStateStore. attach
 * creates the memory as a child of the window, restores at once and installs it as the window's
 * event filter, so each Close event writes the place back.
 */
#include "ui/WindowMemory.h"

#include "ui/ScreenFit.h"

#include <QEvent>
#include <QWidget>

void WindowMemory::attach(QWidget& window, QSettings& store)
{
    auto* memory = new WindowMemory(window, store);
    memory->restore();
    window.installEventFilter(memory);
}

WindowMemory::WindowMemory(QWidget& window, QSettings& store) : QObject(&window), m_window(window), m_state(store)
{
}

QString WindowMemory::key(const QString& name) const
{
    // The object name "frm图片加水印" gives the key "frm图片加水印/Geometry" inside the UiState group.
    return m_window.objectName() + QLatin1Char('/') + name;
}

void WindowMemory::restore()
{
    const QRect place = m_state.value(key(QStringLiteral("Geometry"))).toRect();
    if (place.isValid() && reachableOn(place, availableScreenAreas())) {
        m_window.resize(place.size());
        m_window.move(place.topLeft());
    }
    fitToScreen(m_window);
    // Maximized is applied after the normal geometry, so leaving the maximized state returns to
    // the restored place.
    if (m_state.value(key(QStringLiteral("Maximized"))).toBool())
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
}

void WindowMemory::remember()
{
    const bool maximized = m_window.isMaximized();
    // A maximized window remembers the place it returns to.
    const QRect normal = maximized ? m_window.normalGeometry() : QRect(m_window.pos(), m_window.size());
    m_state.setValue(key(QStringLiteral("Geometry")), normal);
    m_state.setValue(key(QStringLiteral("Maximized")), maximized);
}

bool WindowMemory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::Close)
        remember();
    return QObject::eventFilter(watched, event);
}
