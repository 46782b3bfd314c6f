#pragma once
// 报税进度: the filing status board. Departments (rows, in the tree's order) by months (columns,
// the last 12 by default, any end month); each cell says whether the month is filed. It loads
// off the window's thread, states first, then the tax. A double-click opens the statistics
// window on that department and month. Month-end from here: 批量导出 of the chosen month's
// departments, 批量报税确认 of what that export listed, 撤销报税 of one confirmation.
#include "export/MonthEnd.h"
#include "filing/Criteria.h"
#include "filing/FilingStatus.h"
#include "session/SessionInfo.h"

#include <QWidget>
#include <functional>

class Database;
class Prompts;
class MonthRangeBar;
class QPushButton;
class QTableWidget;
class WaitPanel;
class WorkRunner;
enum class WorkEnd;

// Opens the statistics window with the department and month chosen.
using StatisticsOpener = std::function<void(const QString& deptCode, const ReportPeriod& period)>;

class FilingStatusWindow : public QWidget {
    Q_OBJECT
public:
    FilingStatusWindow(Database& db, const SessionInfo& session, Prompts& prompts, StatisticsOpener openStatistics,
                       QWidget* parent = nullptr);
    ~FilingStatusWindow() override;

    QTableWidget* grid() const { return m_grid; }
    const StatusBoard& board() const { return m_board; }
    WaitPanel* waitPanel() const { return m_waitPanel; }
    bool isWorking() const;
    void cancelWork();
    // Loads the range ending with the month of the lists, off the window's thread: the states
    // show first, the tax follows; a database error is told, a cancel leaves what was shown.
    void refresh();
    void setRange(const StatusRange& range);
    // Month-end of the chosen cells' month (one month; its departments, or all for a column).
    void exportChosenMonth();
    void confirmExported();
    void unfileChosenCell();
    const std::vector<MonthEndResult>& lastMonthEnd() const { return m_monthEnd; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showBoard();
    void sizeToBoard();
    void openCell(int row, int column);
    // The month and departments of the chosen cells; nothing (after telling why) for none or
    // cells of several months.
    struct Choice {
        QString period;
        QStringList deptCodes;
    };
    std::optional<Choice> chosenCells();
    void monthEndExported(WorkEnd end, const QString& period, const QString& index);

    Database& m_db;
    const SessionInfo& m_session;
    Prompts& m_prompts;
    StatisticsOpener m_openStatistics;
    MonthRangeBar* m_range;
    QTableWidget* m_grid;
    bool m_sizedToBoard = false;
    QPushButton* m_batchConfirm;
    WaitPanel* m_waitPanel;
    WorkRunner* m_runner;
    StatusBoard m_board;
    std::vector<MonthEndResult> m_monthEnd;   // the last batch export's departments
    QString m_monthEndPeriod;
};

// The cell's colour and tool tip.
QColor filingStateColour(FilingState state);
QString statusCellToolTip(const StatusCell& cell);
// What the board says after a batch export.
QString monthEndSummary(const std::vector<MonthEndResult>& results, const QString& period);
