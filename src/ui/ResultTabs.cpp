/*
 * Builds one tab and one CategoryPanel per ticket category, in category order, so a tab index
 * below three is also that category's value. Pages added later take the indices after the
 * categories. A tab change shows only the widget whose index matches and hides all the others.
 * arrange gives every panel and page the same tab-panel rectangle under a header that spans the
 * full width.
 */
#include "ui/ResultTabs.h"

#include "ui/CategoryPanel.h"
#include "ui/PagingBar.h"

#include <QLabel>
#include <QTabBar>
#include <algorithm>

ResultTabs::ResultTabs(const std::array<GridModel*, 3>& models, bool paging, QWidget* parent)
    : QFrame(parent), m_tabBar(new QTabBar(this))
{
    setObjectName(QStringLiteral("SSTab1"));
    setFrameShape(QFrame::StyledPanel);
    m_tabBar->setObjectName(QStringLiteral("SSTab1Tabs"));
    m_tabBar->setExpanding(false);
    // Tabs are added in kAllCategories order, and showPanelOf compares each panel's category value
    // with the tab index. The loop order must therefore match the category values.
    for (TicketCategory category : kAllCategories) {
        m_tabBar->addTab(QStringLiteral("本月") + categoryTerm(category));
        auto* panel = new CategoryPanel(category, *models[std::size_t(category)], paging, this);
        m_panels[std::size_t(category)] = panel;
        if (PagingBar* bar = panel->pagingBar())
            connect(bar, &PagingBar::navigate, this, [this, category](int index) { emit navigate(category, index); });
    }
    connect(m_tabBar, &QTabBar::currentChanged, this, &ResultTabs::showPanelOf);
    // The first addTab changed the current index before this connection existed, so the first
    // panel is shown and the others hidden by hand.
    showPanelOf(0);
}

void ResultTabs::showPanelOf(int tab)
{
    for (CategoryPanel* panel : m_panels)
        panel->setVisible(int(panel->category()) == tab);
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setVisible(int(m_panels.size() + i) == tab);
}

bool ResultTabs::categoryTabShown() const
{
    return m_tabBar->currentIndex() < int(m_panels.size());
}

void ResultTabs::addPage(const QString& title, QWidget* page)
{
    page->setParent(this);
    m_pages << page;
    m_tabBar->addTab(title);
    // Re-applies the current tab, so a new page starts hidden unless its own tab is current.
    showPanelOf(m_tabBar->currentIndex());
}

TicketCategory ResultTabs::currentCategory() const
{
    // When an added page is current, the index lies past the panels and clamping reports the last
    // category. An index of -1, meaning no current tab, gives the first category.
    return TicketCategory(std::clamp(m_tabBar->currentIndex(), 0, int(m_panels.size()) - 1));
}

QString ResultTabs::caption(TicketCategory category) const
{
    return panel(category)->captionLabel()->text();
}

void ResultTabs::setCaption(TicketCategory category, const QString& text)
{
    panel(category)->captionLabel()->setText(text);
}

QString ResultTabs::deptCaption(TicketCategory category) const
{
    return panel(category)->deptLabel()->text();
}

void ResultTabs::setDeptCaptions(const QString& text)
{
    for (CategoryPanel* panel : m_panels)
        panel->deptLabel()->setText(text);
}

void ResultTabs::arrange(const ResultGeometry& geometry, const TwipsScale& scale)
{
    // The header is the tabs' full width and tabHeaderHeight tall at the top. The panels and pages
    // sit below it at geometry.tabPanel.
    m_tabBar->setGeometry(scale.toPixels(QRect(0, 0, geometry.tabs.width(), twips::tabHeaderHeight)));
    for (CategoryPanel* panel : m_panels) {
        panel->setGeometry(scale.toPixels(geometry.tabPanel));
        panel->arrange(geometry, scale);
    }
    for (QWidget* page : m_pages)
        page->setGeometry(scale.toPixels(geometry.tabPanel));
}
