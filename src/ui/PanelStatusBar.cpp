#include "ui/PanelStatusBar.h"

#include "session/SessionInfo.h"

#include <QDateTime>
#include <QLabel>
#include <QTimer>

// Builds a status bar of numbered label panels from a list of texts, and can add a date panel and
// a time panel that refresh every second. Panels are numbered from 1 in the order they are added,
// and panel() finds one by its object name, so callers reach labels only by that number.
// Odd-indexed texts (the values) and the last text stretch; the others keep their own width.
PanelStatusBar::PanelStatusBar(const QStringList& texts, Clock clock, QWidget* parent)
    : QStatusBar(parent), m_clock(clock)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    // Values take the spare width, their captions keep their own; so does a text without caption
    // at the end.
    for (qsizetype i = 0; i < texts.size(); ++i)
        addPanel(texts[i], i % 2 == 1 || i == texts.size() - 1 ? 1 : 0);
    // With Clock::None there are no clock panels and no timer.
    if (clock == Clock::None)
        return;
    // With four texts the date panel is Panel5 and the time panel Panel6; m_clockPanel is read
    // after addPanel has already counted the date panel.
    addPanel(QString(), 0);
    m_clockPanel = m_count;
    addPanel(QString(), 0);
    showClock();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &PanelStatusBar::showClock);
    timer->start(1000);
}

QLabel* PanelStatusBar::addPanel(const QString& text, int stretch)
{
    auto* label = new QLabel(text, this);
    // Pre-increment makes the first panel Panel1 and keeps m_count equal to the highest number
    // used.
    label->setObjectName(QStringLiteral("Panel%1").arg(++m_count));
    label->setFrameShape(QFrame::StyledPanel);
    label->setContentsMargins(4, 0, 4, 0);
    addWidget(label, stretch);
    return label;
}

QLabel* PanelStatusBar::panel(int number) const
{
    // Searches direct children only; an unknown number gives nullptr.
    return findChild<QLabel*>(QStringLiteral("Panel%1").arg(number), Qt::FindDirectChildrenOnly);
}

void PanelStatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    panel(m_clockPanel)->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    panel(m_clockPanel + 1)->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

QStringList sessionPanelTexts(const SessionInfo& session, bool withPosition)
{
    // Caption and value pairs, so with the stretch rule in the constructor the name, department
    // and position take the spare width.
    QStringList texts{QStringLiteral("操作员"), session.userName, QStringLiteral("部门"), session.deptName};
    if (withPosition)
        texts << QStringLiteral("岗位") << session.positionName;
    return texts;
}
