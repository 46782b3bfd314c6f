#pragma once
// "截止 [年] 年 [月] 月，共 [N] 个月": the end month and the number of months of a range
// (ComboEndYear, ComboEndMonth, SpinMonths), for the windows that look at several months.
#include "filing/FilingStatus.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QSpinBox;

class MonthRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit MonthRangeBar(QWidget* parent = nullptr);

    // The range the controls show; nothing when they show none.
    std::optional<StatusRange> range() const;
    void setRange(const StatusRange& range);

private:
    QComboBox* m_years;
    QComboBox* m_months;
    QSpinBox* m_monthCount;
};
