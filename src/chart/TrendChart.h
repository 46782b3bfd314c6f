#pragma once
// The chart of 报税趋势, drawn with Qt Charts for the window and for `quorant-cli trend --format
// png` alike: per month stacked bars of the three categories' tax, what was filed below and what
// is pending lighter on top, and a line for the month's 应报税额. A chart without figures keeps
// its axes.
#include "filing/Trend.h"

#include <QImage>
#include <QSize>
#include <array>

class QBarSet;
class QChart;
class QLineSeries;

struct TrendChart {
    QChart* chart = nullptr;              // owned by whoever shows it (a QChartView takes it)
    std::array<QBarSet*, 3> filed{};      // by category, owned by the chart
    std::array<QBarSet*, 3> pending{};
    QLineSeries* due = nullptr;
};

TrendChart buildTrendChart(const TrendReport& report);

// The chart drawn at the given size (a QApplication must exist; offscreen is enough).
QImage renderTrendChart(const TrendReport& report, QSize size);
inline constexpr QSize kTrendImageSize{1280, 720};

// What the hover over a month shows: both parts with their five figures, and the month's due.
QString trendMonthText(const TrendMonth& month);
// "2024-10" for "202410".
QString monthLabel(const QString& period);
