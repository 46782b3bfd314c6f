/*
 * Wires find into a result window. A Ctrl+F action opens the bar; an F3 action and the bar's own
 * findNext both run the search. findNext takes the bar's text and asks the window's Search for the
 * next matching position of the current category. It then asks Search to bring that position on
 * screen and selects the grid row it lands on. The last hit is kept so that repeated finds move
 * forward; a miss or restart() clears it.
 */
#include "ui/FindController.h"

#include "db/Message.h"
#include "ui/CategoryPanel.h"
#include "ui/FindBar.h"
#include "ui/GridView.h"
#include "ui/ResultTabs.h"

#include <QAction>
#include <QWidget>

// The actions are added to the window, so their shortcuts work wherever the focus is in it.
FindController::FindController(QWidget* window, FindBar* bar, ResultTabs* tabs, Tell tell)
    : QObject(window), m_bar(bar), m_tabs(tabs), m_tell(std::move(tell))
{
    auto* find = new QAction(QStringLiteral("查找"), window);
    find->setObjectName(QStringLiteral("FindAction"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &FindController::open);
    auto* next = new QAction(QStringLiteral("查找下一个"), window);
    next->setObjectName(QStringLiteral("FindNextAction"));
    next->setShortcut(QKeySequence(Qt::Key_F3));
    connect(next, &QAction::triggered, this, &FindController::findNext);
    window->addActions({find, next});
    connect(m_bar, &FindBar::findNext, this, &FindController::findNext);
}

void FindController::open()
{
    m_bar->open();
}

void FindController::findNext()
{
    const QString text = m_bar->text();
    // An empty text opens the bar instead of searching.
    if (text.isEmpty()) {
        open();
        return;
    }
    const TicketCategory category = m_tabs->currentCategory();
    // The search goes on past the last hit only when that hit was in the same category. For
    // example, a last hit at position 4 gives a start of 5, while a different tab starts at 0.
    const int from = m_lastFound && m_lastFound->category == category ? m_lastFound->position + 1 : 0;
    // Until searchWith sets a Search, find is empty and nothing is found.
    const std::optional<int> position = m_search.find ? m_search.find(category, text, from) : std::nullopt;
    const std::optional<int> gridRow = position ? m_search.show(category, *position) : std::nullopt;
    // A hit that show cannot place on screen counts as not found. The last hit is dropped, so the
    // next find starts again at 0.
    if (!gridRow) {
        m_lastFound.reset();
        m_tell(systemMessage(QStringLiteral("未找到“%1”。").arg(text)));
        return;
    }
    m_lastFound = Found{category, *position};
    select(category, *gridRow);
}

void FindController::select(TicketCategory category, int gridRow)
{
    GridView* view = m_tabs->panel(category)->grid();
    // show counts grid rows from 1, while the model's indexes count from 0.
    const QModelIndex first = view->model()->index(gridRow - 1, 0);
    view->setCurrentIndex(first);
    view->selectRow(gridRow - 1);
    view->scrollTo(first);
}
