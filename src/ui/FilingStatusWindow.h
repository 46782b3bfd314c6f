#pragma once
// 报税进度: the filing status board. Departments (rows, in the tree's order) by months (columns,
// the last 12 by default, any end month); each cell says whether the month is filed. A
// double-click opens the statistics window on that department and month.
#include "filing/Criteria.h"
#include "filing/FilingStatus.h"

#include <QWidget>
#include <functional>

class Database;
class Prompts;
class MonthRangeBar;
class QTableWidget;

// Opens the statistics window with the department and month chosen.
using StatisticsOpener = std::function<void(const QString& deptCode, const ReportPeriod& period)>;

class FilingStatusWindow : public QWidget {
    Q_OBJECT
public:
    FilingStatusWindow(Database& db, Prompts& prompts, StatisticsOpener openStatistics, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    const StatusBoard& board() const { return m_board; }
    // Shows the range ending with the month of the lists; a database error is told.
    void refresh();
    void setRange(const StatusRange& range);

private:
    void showBoard();
    void openCell(int row, int column);

    Database& m_db;
    Prompts& m_prompts;
    StatisticsOpener m_openStatistics;
    MonthRangeBar* m_range;
    QTableWidget* m_grid;
    StatusBoard m_board;
};

// The cell's colour and tool tip.
QColor filingStateColour(FilingState state);
QString statusCellToolTip(const StatusCell& cell);
