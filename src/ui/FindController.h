#pragma once
// Find in a result window: Ctrl+F opens the find bar; F3 and the bar's Enter go to the next row
// of the shown category that holds the text, on whatever page it is, and select it. The window
// says where its rows are and how one of them is brought on screen.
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
    struct Rows {
        // The category's whole list, every page of it.
        std::function<const CategoryRows&(TicketCategory)> of;
        // Shows the row at a list index; the grid row (from 1) it then shows in, none when it is
        // not on screen.
        std::function<std::optional<int>(TicketCategory, int index)> show;
    };
    using Tell = std::function<void(const Message&)>;

    // The find actions act in the whole window.
    FindController(QWidget* window, FindBar* bar, ResultTabs* tabs, Tell tell);

    // Until then a find finds nothing.
    void lookIn(Rows rows) { m_rows = std::move(rows); }
    void open();
    void findNext();
    // The lists changed: the next find starts from the top.
    void restart() { m_lastFound.reset(); }

private:
    void select(TicketCategory category, int gridRow);

    FindBar* m_bar;
    ResultTabs* m_tabs;
    Tell m_tell;
    Rows m_rows;
    struct Found {
        TicketCategory category;
        int index;   // in the category's list, from 0
    };
    std::optional<Found> m_lastFound;
};
