/*
 * Stores a result window's remembered criteria and grid column widths in the settings store, under
 * keys that begin with the window's name. Criteria keys also carry the user. Each reader hands
 * back an empty value or no value when the stored entry is missing or unusable, so the window
 * falls back to its own defaults.
 */
#include "ui/ResultMemory.h"

ResultMemory::ResultMemory(QSettings& store, const QString& windowName, const QString& user)
    : m_state(store), m_window(windowName), m_user(user.isEmpty() ? QStringLiteral("_") : user)
{
}

QString ResultMemory::criteriaKey(const QString& name) const
{
    // For example, window "W", user "u" and name "Year" give "W/Criteria/u/Year". Column widths
    // use "W/<grid>" and carry no user.
    return m_window + QStringLiteral("/Criteria/") + m_user + QLatin1Char('/') + name;
}

std::optional<ReportPeriod> ResultMemory::period() const
{
    const ReportPeriod period{m_state.value(criteriaKey(QStringLiteral("Year"))).toString(),
                              m_state.value(criteriaKey(QStringLiteral("Month"))).toString()};
    // A year or a month that is not on the lists rejects the whole period, so a half-valid period
    // is never returned.
    if (!periodYears().contains(period.year) || !periodMonths().contains(period.month))
        return std::nullopt;
    return period;
}

QString ResultMemory::department() const
{
    return m_state.value(criteriaKey(QStringLiteral("Department"))).toString();
}

QString ResultMemory::posGroup() const
{
    return m_state.value(criteriaKey(QStringLiteral("PosGroup"))).toString();
}

QList<int> ResultMemory::columnWidths(const QString& gridName) const
{
    QList<int> widths;
    for (const QVariant& width : m_state.value(m_window + QLatin1Char('/') + gridName).toList()) {
        bool number = false;
        // A single entry that is not a number discards the whole list, so the grid gets either
        // every stored width or none.
        widths << width.toInt(&number);
        if (!number)
            return {};
    }
    return widths;
}

void ResultMemory::rememberRun(const ReportPeriod& period, const QString& deptCode)
{
    m_state.setValue(criteriaKey(QStringLiteral("Year")), period.year);
    m_state.setValue(criteriaKey(QStringLiteral("Month")), period.month);
    // Without a chosen department, the previously stored department is left in place rather than
    // cleared.
    if (!deptCode.isEmpty())
        m_state.setValue(criteriaKey(QStringLiteral("Department")), deptCode);
}

void ResultMemory::rememberPosGroup(const QString& group)
{
    m_state.setValue(criteriaKey(QStringLiteral("PosGroup")), group);
}

void ResultMemory::rememberColumnWidths(const QString& gridName, const QList<int>& widths)
{
    QVariantList values;
    for (int width : widths)
        values << width;
    m_state.setValue(m_window + QLatin1Char('/') + gridName, values);
}
