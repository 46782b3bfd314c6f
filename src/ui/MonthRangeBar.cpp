/*
 * Three controls that together give an end month and a month count. range() joins the chosen year
 * and month texts into one end month and passes it with the count to statusRange; setRange splits
 * a range's end month back into the two combo boxes.
 */
#include "ui/MonthRangeBar.h"

#include "filing/Criteria.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

MonthRangeBar::MonthRangeBar(QWidget* parent)
    : QWidget(parent), m_years(new QComboBox(this)), m_months(new QComboBox(this)), m_monthCount(new QSpinBox(this))
{
    m_years->setObjectName(QStringLiteral("ComboEndYear"));
    m_years->addItems(periodYears());
    m_months->setObjectName(QStringLiteral("ComboEndMonth"));
    m_months->addItems(periodMonths());
    m_monthCount->setObjectName(QStringLiteral("SpinMonths"));
    // A range covers 1 to 120 months.
    m_monthCount->setRange(1, 120);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("截止"), this));
    row->addWidget(m_years);
    row->addWidget(new QLabel(QStringLiteral("年"), this));
    row->addWidget(m_months);
    row->addWidget(new QLabel(QStringLiteral("月，共"), this));
    row->addWidget(m_monthCount);
    row->addWidget(new QLabel(QStringLiteral("个月"), this));
}

std::optional<StatusRange> MonthRangeBar::range() const
{
    // The end month is the year text followed by the month text, the same form setRange splits
    // with left(4) and mid(4).
    return statusRange(m_years->currentText() + m_months->currentText(), m_monthCount->value());
}

void MonthRangeBar::setRange(const StatusRange& range)
{
    // A text missing from a list gives findText -1, which leaves that combo box with nothing
    // selected.
    m_years->setCurrentIndex(m_years->findText(range.endMonth.left(4)));
    m_months->setCurrentIndex(m_months->findText(range.endMonth.mid(4)));
    m_monthCount->setValue(range.months);
}
