#pragma once
// SSTab1: the three result tabs 本月未开票 / 本月已开票 / 本月补开票, each with its panel. A picked
// tab shows its panel and hides the other two.
#include "filing/CategoryRows.h"
#include "ui/ResultLayout.h"

#include <QFrame>
#include <array>

class CategoryPanel;
class GridModel;
class QTabBar;

class ResultTabs : public QFrame {
    Q_OBJECT
public:
    // The grids in category order (Uninvoiced, Invoiced, Supplementary).
    ResultTabs(const std::array<GridModel*, 3>& models, bool paging, QWidget* parent = nullptr);

    CategoryPanel* panel(TicketCategory category) const { return m_panels[std::size_t(category)]; }
    QTabBar* tabBar() const { return m_tabBar; }
    TicketCategory currentCategory() const;
    // A tab after the three category tabs (the statistics window's 核对).
    void addPage(const QString& title, QWidget* page);
    bool categoryTabShown() const;

    QString caption(TicketCategory category) const;
    void setCaption(TicketCategory category, const QString& text);
    // A tab's department label; the Uninvoiced one is the one the confirmation reads.
    QString deptCaption(TicketCategory category = TicketCategory::Uninvoiced) const;
    void setDeptCaptions(const QString& text);

    void arrange(const ResultGeometry& geometry, const TwipsScale& scale);

signals:
    // A page image of a category's paging bar (0 first, 1 previous, 2 next, 3 last).
    void navigate(TicketCategory category, int index);

private:
    void showPanelOf(int tab);

    QTabBar* m_tabBar;
    std::array<CategoryPanel*, 3> m_panels{};
    QList<QWidget*> m_pages;
};
