#pragma once
// StatusBar1 of the result windows: nine panels, "Panel1" … "Panel9": 操作员, the user's name,
// 部门, the department, 岗位, the position, a fixed text, and a live date and time.
#include <QStatusBar>

struct SessionInfo;
class QLabel;

class SessionStatusBar : public QStatusBar {
    Q_OBJECT
public:
    SessionStatusBar(const SessionInfo& session, const QString& fixedText, QWidget* parent = nullptr);

    QLabel* panel(int number) const;   // 1 … 9

private:
    void showClock();
};
