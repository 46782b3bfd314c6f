/*
 * Builds the nine-label status bar from the session's user, department and position names and a
 * fixed text, and keeps the last two labels at the current date and time. Labels are found again
 * only through their object names "Panel1" to "Panel9", so those names and the order of the texts
 * array are what panel() and the clock rely on.
 */
#include "ui/SessionStatusBar.h"

#include "app/SessionInfo.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

SessionStatusBar::SessionStatusBar(const SessionInfo& session, const QString& fixedText, QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    const QString texts[] = {QStringLiteral("操作员"), session.userName,  QStringLiteral("部门"),
                             session.deptName,         QStringLiteral("岗位"), session.positionName,
                             fixedText,                QString(),            QString()};
    for (int number = 1; number <= 9; ++number) {
        auto* label = new QLabel(texts[number - 1], this);
        label->setObjectName(QStringLiteral("Panel%1").arg(number));
        label->setFrameShape(QFrame::StyledPanel);
        label->setContentsMargins(4, 0, 4, 0);
        // The names and the fixed text take the spare width; the labels keep their own.
        const bool stretches = number == 2 || number == 4 || number == 6 || number == 7;
        addWidget(label, stretches ? 1 : 0);
    }
    // Filled once before the timer starts, so the date and time are not blank for the first
    // second.
    showClock();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &SessionStatusBar::showClock);
    clock->start(1000);
}

QLabel* SessionStatusBar::panel(int number) const
{
    return findChild<QLabel*>(QStringLiteral("Panel%1").arg(number), Qt::FindDirectChildrenOnly);
}

void SessionStatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    panel(8)->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    panel(9)->setText(now.toString(QStringLiteral("HH:mm:ss")));
}
