/*
 * Builds a status bar from framed label panels named "Panel1", "Panel2" and so on, numbered in the
 * order they are added, so panel(n) finds them again by object name. With Clock::DateAndTime, a
 * date panel and a time panel follow, and a one-second timer refreshes them.
 */
#include "ui/ToolStatusBar.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

ToolStatusBar::ToolStatusBar(const QStringList& texts, Clock clock, QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    for (qsizetype i = 0; i < texts.size(); ++i)
        addPanel(texts[i], texts.size() == 1 || i % 2 == 1 ? 1 : 0);   // values stretch, captions don't
    if (clock == Clock::None)
        return;
    addPanel(QString(), 0);
    // addPanel has already counted the date panel, so m_count is its number. With two texts, for
    // example, the date panel is Panel3 and the time panel is Panel4.
    m_clockPanel = m_count;
    addPanel(QString(), 0);
    // Filled once now, so both panels are not blank for the second before the timer first fires.
    showClock();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ToolStatusBar::showClock);
    timer->start(1000);
}

QLabel* ToolStatusBar::addPanel(const QString& text, int stretch)
{
    auto* label = new QLabel(text, this);
    // The pre-increment numbers panels from 1, so after each add the newest panel's number equals
    // panelCount().
    label->setObjectName(QStringLiteral("Panel%1").arg(++m_count));
    label->setFrameShape(QFrame::StyledPanel);
    label->setContentsMargins(4, 0, 4, 0);
    addWidget(label, stretch);
    return label;
}

QLabel* ToolStatusBar::panel(int number) const
{
    // Searches direct children by name, so a number outside 1 … panelCount() gives null.
    return findChild<QLabel*>(QStringLiteral("Panel%1").arg(number), Qt::FindDirectChildrenOnly);
}

void ToolStatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    panel(m_clockPanel)->setText(locale.toString(now.date(), QLocale::ShortFormat));
    panel(m_clockPanel + 1)->setText(locale.toString(now.time(), QLocale::ShortFormat));
}
