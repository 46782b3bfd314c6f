#pragma once
// A window's remembered place: restored when it opens (unless it lies off every screen, then
// the window keeps its own), fitted into the screen, and remembered when it closes. Kept by
// the window's object name in the program's own settings group.
#include "ui/UiStateStore.h"

#include <QObject>

class QWidget;

class WindowMemory : public QObject {
    Q_OBJECT
public:
    // Restores now and remembers at each close; the memory lives as long as the window.
    static void attach(QWidget& window, QSettings& store);

    WindowMemory(QWidget& window, QSettings& store);
    void restore();
    void remember();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString key(const QString& name) const;

    QWidget& m_window;
    UiStateStore m_state;
};
