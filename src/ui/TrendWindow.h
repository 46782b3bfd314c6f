#pragma once
// 报税趋势 (报税统计 → 报税趋势): a department's tax month by month as a chart, or a company
// node's with "含下级部门". Each month's bars stack the three categories' tax, what was filed for
// the month below and what is pending lighter on top; a line gives the month's 应报税额. Hovering
// a month shows its figures; a click opens the statistics window (pending) or the filed-report
// window (filed) on that month and runs it. The figures come from filing/Trend, read off the
// window's thread.
#include "chart/TrendChart.h"
#include "filing/Trend.h"

#include <QWidget>
#include <functional>
#include <optional>

class Database;
class Prompts;
class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class MonthRangeBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class WaitPanel;
class WorkRunner;
enum class WorkEnd;

// Opens the statistics window (Pending) or the filed-report window (Filed) on a department and
// month and runs it, with the POS group for the POS-group department.
using ResultOpener = std::function<void(QueryMode mode, const QString& deptCode, const ReportPeriod& period,
                                        const QString& posGroup)>;

class TrendWindow : public QWidget {
    Q_OBJECT
public:
    TrendWindow(Database& db, Prompts& prompts, ResultOpener openResult, QWidget* parent = nullptr);
    ~TrendWindow() override;

    QTreeWidget* departmentTree() const { return m_tree; }
    QChartView* chartView() const { return m_view; }
    const TrendChart& chart() const { return m_chart; }
    // The figures on show; nothing before the first run.
    const std::optional<TrendReport>& report() const { return m_report; }
    bool isWorking() const;

    // A department of the tree, as a click on it chooses it; false when it is not in the tree.
    bool chooseDepartment(const QString& code);
    void setRange(const StatusRange& range);
    // 统计: the chosen department's months, read on the worker; the chart follows at the end.
    void refresh();
    // A click on a month's bars: opens that part's window on the month (asking which
    // department when several have figures there).
    void openMonth(QueryMode mode, int monthIndex);
    void exportImage();
    void exportExcel();

signals:
    // A run ended (done, cancelled or failed) and the window is usable again.
    void refreshed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeCriteriaBar();
    void loadChoices();
    void departmentClicked(QTreeWidgetItem* item);
    void updateGroupChoice();
    std::optional<TrendRequest> request();
    void runEnded(WorkEnd end, std::shared_ptr<TrendReport> read);
    void showReport(const TrendReport& report);
    void showMonthText(int monthIndex);
    void updateActions();

    Database& m_db;
    Prompts& m_prompts;
    ResultOpener m_openResult;
    QStringList m_typeNames;
    DeptTree m_deptTree;
    QString m_chosenCode;
    QTreeWidget* m_tree;
    MonthRangeBar* m_range;
    QCheckBox* m_subtree;
    QComboBox* m_posGroup;
    QPushButton* m_run;
    QPushButton* m_exportImage;
    QPushButton* m_exportExcel;
    QChartView* m_view;
    QLabel* m_note;
    WaitPanel* m_wait;
    WorkRunner* m_runner;
    TrendChart m_chart;
    std::optional<TrendReport> m_report;
};
