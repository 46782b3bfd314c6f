#pragma once
// Shared by the benchmarks that drive the statistics window offscreen: the criteria picked as a
// user picks them, waiting for the window's work to end, and the longest stall of its event loop.
#include "BenchSupport.h"

#include "ui/CriteriaPanel.h"
#include "ui/StatisticsWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace bench {

inline double msOf(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Year, month and department picked as a user picks them.
inline void chooseCriteria(StatisticsWindow& window, const QString& year, const QString& month, const QString& dept)
{
    const std::pair<const char*, QString> picks[] = {{"Combo1", year}, {"Combo2", month}};
    for (const auto& [name, text] : picks) {
        auto* combo = window.findChild<QComboBox*>(QString::fromLatin1(name));
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    window.criteriaPanel()->selectDepartment(dept);
}

// The window on screen (offscreen) at a fixed size, its criteria chosen.
inline void showWithCriteria(StatisticsWindow& window, const QString& year, const QString& month, const QString& dept)
{
    window.resize(1280, 800);
    window.show();
    chooseCriteria(window, year, month, dept);
    QCoreApplication::processEvents();
}

inline void waitUntilIdle(const StatisticsWindow& window)
{
    while (window.isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Notes the longest gap between two turns of the event loop while the window works.
class StallMeter {
public:
    StallMeter()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceLast.nsecsElapsed());
            m_sinceLast.start();
        });
    }
    void start()
    {
        m_longest = 0;
        m_sinceLast.start();
        m_tick.start();
    }
    double stop()
    {
        m_longest = std::max(m_longest, m_sinceLast.nsecsElapsed());
        m_tick.stop();
        return msOf(m_longest);
    }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

} // namespace bench
