/*
 * Supplies the period lists and period parsing, the category captions, the filter texts, the
 * department choice, the POS group names, and the test of whether two sets of criteria list the
 * same rows. periodYears and parsePeriod share the same year bounds, so any parsed period is one
 * the year list offers.
 */
#include "filing/Criteria.h"

#include "db/SqlText.h"

#include <QRegularExpression>

namespace {
constexpr int kFirstYear = 1996;
constexpr int kLastYear = 2079;
}

QStringList periodYears()
{
    QStringList years;
    for (int year = kFirstYear; year <= kLastYear; ++year)
        years << QString::number(year);
    return years;
}

QStringList periodMonths()
{
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return months;
}

ReportPeriod defaultPeriod(const QDate& today)
{
    // Going back one month crosses the year boundary, so a January today yields month "12" of the
    // previous year.
    const QDate previous = today.addMonths(-1);
    return {QString::number(previous.year()), QStringLiteral("%1").arg(previous.month(), 2, 10, QLatin1Char('0'))};
}

bool listsTheSame(const Criteria& now, const Criteria& ran)
{
    // The POS group matters only for a department that filters by device, so for other departments
    // a changed group still lists the same rows. deptName is never compared.
    const bool grouped = posGroups::usesDeviceFilter(now.deptCode);
    return now.deptCode == ran.deptCode && now.period() == ran.period() && now.typeNames == ran.typeNames
           && (!grouped || now.posGroup == ran.posGroup);
}

std::optional<ReportPeriod> parsePeriod(const QString& text)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (!sixDigits.match(text).hasMatch())
        return std::nullopt;
    // Six digits are not enough on their own. For example, "202313" passes the pattern, but its
    // month 13 is refused below.
    ReportPeriod period{text.left(4), text.mid(4)};
    const int year = period.year.toInt();
    const int month = period.month.toInt();
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12)
        return std::nullopt;
    return period;
}

QString categoryCaption(TicketCategory category, const ReportPeriod& period, PeriodPick pick)
{
    QString suffix;
    switch (category) {
    case TicketCategory::Uninvoiced:
        suffix = QStringLiteral("未开票税额");
        break;
    case TicketCategory::Invoiced:
        // Picking a year changes the captions of Invoiced and Supplementary, while Uninvoiced
        // reads the same for every pick.
        suffix = pick == PeriodPick::Year ? QStringLiteral("换票(本月前已报税)税额") : QStringLiteral("已开票税额");
        break;
    case TicketCategory::Supplementary:
        suffix = pick == PeriodPick::Year ? QStringLiteral("已换票据明细表") : QStringLiteral("补开票税额");
        break;
    }
    return period.year + QStringLiteral("年") + period.month + QStringLiteral("月") + suffix;
}

QString inListText(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << quotedLiteral(name);
    return quoted.join(QLatin1Char(','));
}

QString typeDisplayText(const QStringList& names)
{
    return names.join(QStringLiteral("，"));
}

QStringList tickedNames(const QStringList& names, const QList<bool>& ticked)
{
    QStringList chosen;
    // Only indexes present in both lists are read, so names past the end of ticked are never
    // chosen.
    for (qsizetype i = 0; i < names.size() && i < ticked.size(); ++i) {
        if (ticked[i])
            chosen << names[i];
    }
    return chosen;
}

DeptChoice chooseDepartment(const QString& nodeText)
{
    const PosDepartment split = PosDepartment::fromText(nodeText);
    return {split.code, split.name};
}

QString deptLabelText(const QString& deptName, const QString& groupName)
{
    QString text = QStringLiteral("部门：") + deptName;
    // The blank and the group name are added only when a group is given, so a run for another
    // department shows only the department.
    if (!groupName.isEmpty())
        text += QLatin1Char(' ') + groupName;
    return text;
}

QStringList posGroupNames(QueryMode mode)
{
    QStringList names = posGroups::groupNames();
    if (mode == QueryMode::Filed)
        names.removeLast();   // the filed-report window offers no Ostrel广场
    return names;
}
