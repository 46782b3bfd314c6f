#pragma once
// One result tab's panel: the caption strip with the category's caption, the department label,
// the paging bar (statistics window only), the grid and, under it, the fixed totals line.
#include "filing/CategoryRows.h"
#include "ui/ResultLayout.h"

#include <QWidget>

class GridModel;
class GridView;
class PagingBar;
class QFrame;
class QLabel;
class TotalsLine;

class CategoryPanel : public QWidget {
    Q_OBJECT
public:
    CategoryPanel(TicketCategory category, GridModel& model, bool paging, QWidget* parent = nullptr);

    TicketCategory category() const { return m_category; }
    GridView* grid() const { return m_grid; }
    PagingBar* pagingBar() const { return m_paging; }   // null without paging
    QLabel* captionLabel() const { return m_caption; }
    QLabel* deptLabel() const { return m_dept; }
    TotalsLine* totalsLine() const { return m_totals; }
    // Places the strip, the department label, the paging bar and the grid.
    void arrange(const ResultGeometry& geometry, const TwipsScale& scale);

private:
    TicketCategory m_category;
    QFrame* m_strip;
    QLabel* m_caption;
    QLabel* m_dept;
    PagingBar* m_paging = nullptr;
    GridView* m_grid;
    TotalsLine* m_totals;
};
