#pragma once
// StatusBar1 of the settings and scan-tool windows: the given panels "Panel1" … "PanelN", and,
// when asked, two more with the live date and time in the platform's short formats.
#include <QStatusBar>
#include <QStringList>

class QLabel;

class ToolStatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum class Clock { None, DateAndTime };
    ToolStatusBar(const QStringList& texts, Clock clock, QWidget* parent = nullptr);

    QLabel* panel(int number) const;   // 1 … panelCount()
    int panelCount() const { return m_count; }

private:
    QLabel* addPanel(const QString& text, int stretch);
    void showClock();

    int m_count = 0;
    int m_clockPanel = 0;   // the date panel; the time panel follows it
};
