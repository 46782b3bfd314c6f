#pragma once
// Find in a result window: Ctrl+F opens the find bar; F3 and the bar's Enter go to the next row
// of the shown category that holds the text, on whatever page it is, and select it. The window
// says how its categories are searched, in the order it shows them, and how a row is brought on
// screen.
#include "filing/CategoryRows.h"

#include <QObject>
#include <functional>
#include <optional>

class FindBar;
class ResultTabs;
class QWidget;
struct Message;

class FindController : public QObject {
    Q_OBJECT
public:
    struct Search {
        // The first position of the category, every page, from `from` on (wrapping round) whose
        // row holds the text, as filing's findRow.
        std::function<std::optional<int>(TicketCategory, const QString& text, int from)> find;
        // Shows the row at a position; the grid row (from 1) it then shows in, none when it is
        // not on screen.
        std::function<std::optional<int>(TicketCategory, int position)> show;
    };
    using Tell = std::function<void(const Message&)>;

    // The find actions act in the whole window.
    FindController(QWidget* window, FindBar* bar, ResultTabs* tabs, Tell tell);

    // Until then a find finds nothing.
    void searchWith(Search search) { m_search = std::move(search); }
    void open();
    void findNext();
    // The lists changed: the next find starts from the top.
    void restart() { m_lastFound.reset(); }

private:
    void select(TicketCategory category, int gridRow);

    FindBar* m_bar;
    ResultTabs* m_tabs;
    Tell m_tell;
    Search m_search;
    struct Found {
        TicketCategory category;
        int position;   // in the category as shown, from 0
    };
    std::optional<Found> m_lastFound;
};
