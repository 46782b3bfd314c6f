/*
 * Turns a TrendReport into Qt Charts objects. buildTrendChart makes one filed and one pending bar
 * set per category and stacks all six in a single series. It adds a line series for each month's
 * due amount and attaches both series to a month category axis and a tax value axis, whose range
 * amountAxis works out from the months. renderTrendChart gives that chart to a QChartView and
 * grabs it as an image. trendMonthText and monthLabel format the text shown for one month.
 */
#include "chart/TrendChart.h"

#include "filing/TaxDeduction.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

// 未开票, 已开票, 补开票: what was filed in full colour, what is pending lighter on top.
const QColor kCategoryColours[] = {QColor(68, 114, 196), QColor(237, 125, 49), QColor(112, 173, 71)};
// Colour of the due line, kept apart from the three category colours so the line stands out from
// every bar.
const QColor kDueColour(192, 0, 0);

QBarSet* barSet(const QString& name, const QColor& colour, const QColor& border)
{
    auto* set = new QBarSet(name);
    set->setColor(colour);
    set->setBorderColor(border);
    return set;
}

// The seven placeholders are filled in order, and deductionNote is placed right after the
// deduction figure with no separator. With an empty note, the text reads "换票抵减 12.00，应报税额 ...".
QString partText(const QString& title, const TrendFigures& figures, const QString& deductionNote)
{
    return QStringLiteral("%1：未开票 %2，已开票 %3，补开票 %4，换票抵减 %5%6，应报税额 %7")
        .arg(title, figures.uninvoiced.toGroupedString(), figures.invoiced.toGroupedString(),
             figures.supplementary.toGroupedString(), figures.deduction.toGroupedString(), deductionNote,
             figures.due().toGroupedString());
}

QString chartTitle(const TrendReport& report)
{
    QString title = QStringLiteral("报税趋势  %1 %2").arg(report.node.code, report.node.name);
    // The count shown is the number of departments minus one. For example, 4 departments produce
    // "含下级部门 3 个", and a single department adds nothing.
    if (report.departments.size() > 1)
        title += QStringLiteral("（含下级部门 %1 个）").arg(report.departments.size() - 1);
    if (!report.posGroup.isEmpty())
        title += QStringLiteral("  POS机分组 ") + report.posGroup;
    // Only the first and last entries of periods are used, so the range reads correctly only when
    // periods is in order.
    if (!report.periods.isEmpty())
        title += QStringLiteral("  %1 至 %2").arg(monthLabel(report.periods.first()), monthLabel(report.periods.last()));
    return title;
}

QValueAxis* amountAxis(const TrendReport& report)
{
    auto* axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("税额（元）"));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // lowest is the smaller of a default Money and each month's due, so a month with a negative
    // due pulls the axis floor down.
    Money lowest;
    for (const TrendMonth& month : report.months)
        lowest = std::min(lowest, month.due());
    const double top = report.largestMonth().toDouble();
    // Without figures the axes still show, over a range of their own.
    axis->setRange(lowest.toDouble(), top > lowest.toDouble() ? top : lowest.toDouble() + 1000.0);
    // applyNiceNumbers may widen the range so the ticks fall on round values.
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

QString monthLabel(const QString& period)
{
    return period.left(4) + QLatin1Char('-') + period.mid(4);
}

QString trendMonthText(const TrendMonth& month)
{
    // The lines are the month label, the filed part, the pending part and the total. Only the
    // pending part can carry the earlier-deduction note, wrapped in full-width parentheses.
    return QStringLiteral("%1\n%2\n%3\n本月应报税额合计 %4")
        .arg(monthLabel(month.period), partText(QStringLiteral("已报税"), month.filed, QString()),
             partText(QStringLiteral("待报税"), month.pending,
                      month.pending.deductionTakenEarlier ? QStringLiteral("（") + kDeductionTakenEarlierNote + QStringLiteral("）")
                                                          : QString()),
             month.due().toGroupedString());
}

TrendChart buildTrendChart(const TrendReport& report)
{
    TrendChart parts;
    parts.chart = new QChart;
    parts.chart->setTitle(chartTitle(report));
    parts.chart->setAnimationOptions(QChart::NoAnimation);
    parts.chart->legend()->setAlignment(Qt::AlignBottom);

    auto* bars = new QStackedBarSeries;
    for (TicketCategory category : kAllCategories) {
        // kCategoryColours is indexed by the category's value, so its three entries must follow
        // the order of kAllCategories.
        const QColor colour = kCategoryColours[int(category)];
        parts.filed[std::size_t(category)] = barSet(QStringLiteral("已报 ") + categoryTerm(category), colour, colour.darker(120));
        // Pending bars take a lighter fill of the same colour and use the full colour as their
        // border, so each pair reads as one category.
        parts.pending[std::size_t(category)] = barSet(QStringLiteral("待报 ") + categoryTerm(category), colour.lighter(165), colour);
    }
    parts.due = new QLineSeries;
    parts.due->setName(QStringLiteral("应报税额"));
    parts.due->setPen(QPen(kDueColour, 2.5));
    parts.due->setPointsVisible(true);
    QStringList labels;
    for (int i = 0; i < int(report.months.size()); ++i) {
        const TrendMonth& month = report.months[std::size_t(i)];
        for (TicketCategory category : kAllCategories) {
            *parts.filed[std::size_t(category)] << month.filed.tax(category).toDouble();
            *parts.pending[std::size_t(category)] << month.pending.tax(category).toDouble();
        }
        // The point's x is the month's index, which is also its position on the category axis, so
        // point i sits over bar column i.
        parts.due->append(i, month.due().toDouble());
        labels << monthLabel(month.period);
    }
    // All filed sets are appended before the pending sets, so in each stacked column the filed tax
    // lies below the pending tax.
    for (QBarSet* set : parts.filed)
        bars->append(set);
    for (QBarSet* set : parts.pending)
        bars->append(set);
    parts.chart->addSeries(bars);
    parts.chart->addSeries(parts.due);

    auto* months = new QBarCategoryAxis;
    months->append(labels);
    months->setTruncateLabels(false);
    if (labels.size() > 12)
        months->setLabelsAngle(-90);   // upright under its bar: no month at either end falls off
    QValueAxis* amounts = amountAxis(report);
    parts.chart->addAxis(months, Qt::AlignBottom);
    parts.chart->addAxis(amounts, Qt::AlignLeft);
    // Both series must be attached to both axes. Otherwise the line would be scaled on its own and
    // drift away from the bars.
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(parts.due)}) {
        series->attachAxis(months);
        series->attachAxis(amounts);
    }
    return parts;
}

QImage renderTrendChart(const TrendReport& report, QSize size)
{
    // The view takes ownership of the chart, and the chart owns its series and axes, so all of it
    // is freed when the view goes out of scope.
    QChartView view(buildTrendChart(report).chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(size);
    return view.grab().toImage();
}
