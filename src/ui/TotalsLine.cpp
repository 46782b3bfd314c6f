/*
 * A bold, right-aligned, mouse-selectable label whose text the show overloads and clear set
 * through totalsLineText. Row input is first reduced to CategorySums with sumRows.
 */
#include "ui/TotalsLine.h"

TotalsLine::TotalsLine(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("TotalsLine"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    clear();
}

void TotalsLine::show(const CategoryRows& rows)
{
    show(sumRows(rows));
}

void TotalsLine::show(const CategorySums& sums)
{
    setText(totalsLineText(sums));
}

void TotalsLine::clear()
{
    // Default-constructed sums keep the captions on screen instead of an empty label.
    show(CategorySums());
}

QString totalsLineText(const CategorySums& sums)
{
    return QStringLiteral("共 %1 行　金额 %2　税额 %3　收入 %4")
        .arg(sums.dataRows)
        .arg(sums.amount.toGroupedString(), sums.tax.toGroupedString(), sums.income.toGroupedString());
}
