#pragma once
// StatusBar1 of the windows: the given panels "Panel1" … "PanelN", and, when asked, two more with
// the live date and time.
#include <QStatusBar>
#include <QStringList>

struct SessionInfo;
class QLabel;

class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Every window shows the date and time alike: "yyyy-MM-dd" and "HH:mm:ss".
    enum class Clock { None, Iso };
    PanelStatusBar(const QStringList& texts, Clock clock, QWidget* parent = nullptr);

    QLabel* panel(int number) const;   // 1 … panelCount()
    int panelCount() const { return m_count; }

private:
    QLabel* addPanel(const QString& text, int stretch);
    void showClock();

    int m_count = 0;
    Clock m_clock = Clock::None;
    int m_clockPanel = 0;   // the date panel; the time panel follows it
};

// 操作员, the user's name, 部门, the department, and with withPosition 岗位 and the position.
QStringList sessionPanelTexts(const SessionInfo& session, bool withPosition = true);
