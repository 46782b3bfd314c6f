#pragma once
// The fixed line under a result grid: the category's 金额, 税额 and 收入 over all its pages and
// its row count, in sight whatever page or scroll position the grid shows.
#include "filing/CategoryRows.h"

#include <QLabel>

class TotalsLine : public QLabel {
    Q_OBJECT
public:
    explicit TotalsLine(QWidget* parent = nullptr);

    void show(const CategoryRows& rows);
    void show(const CategorySums& sums);
    // Before a run, or when the grid was emptied.
    void clear();
};

// "共 N 行　金额 X　税额 Y　收入 Z"
QString totalsLineText(const CategorySums& sums);
