#pragma once
// frm报税统计月报: the monthly statistics window. A run lists the department's receipts of the
// month in three paged grids; 报税确认 stamps them as filed; 导出Excel writes the selected
// tab's category. The rules are in filing/ and export/; the window shows and collects.
#include "filing/Confirmation.h"
#include "filing/MonthCheck.h"
#include "pages/CategoryGrid.h"
#include "ui/ResultWindow.h"

#include <memory>
#include <optional>

class BackgroundJob;
class CheckPanel;
class StatisticsRun;
enum class WorkEnd;

class StatisticsWindow : public ResultWindow {
    Q_OBJECT
public:
    StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent = nullptr);
    // Tests page through small lists with a small page size.
    StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, int pageSize,
                     QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    StatisticsRun& statistics() const { return *m_run; }
    CheckPanel* checkPanel() const { return m_checkPanel; }
    // The month check may go on after the run has shown its lists.
    bool isWorking() const override;

protected:
    void runQueries(const Criteria& criteria, RunOrigin origin) override;
    const std::optional<Criteria>& ranCriteria() const override;
    void updateRunActions() override;
    void closeEvent(QCloseEvent* event) override;

private:
    StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, std::unique_ptr<StatisticsRun> run,
                     QWidget* parent);
    void showPageLabels();
    void navigate(TicketCategory category, int index);
    // Shows the page of the category's row at a position; the grid row it shows in.
    std::optional<int> showPosition(TicketCategory category, int position);
    void sortCategory(TicketCategory category, int column);
    void exportResults();
    void confirmListed();
    void showDeduction();
    // What a run reads on the worker: the lists, the unreadable dates, the month check.
    struct CheckOutcome {
        std::optional<MonthCheckReport> report;
        QString failure;   // why there is no report
    };
    struct RunRead {
        ReadLists lists;
        int unreadableDates = 0;
    };
    // The end of a run: what it read (Done), or nothing to show (Cancelled, Failed).
    void runFinished(const Criteria& criteria, WorkEnd end, RunRead read);
    void showCheck(const CheckOutcome& check);
    // The month check runs beside the statistics, on a connection of its own: two cores read
    // at once. Shown once both have ended.
    void startCheck(const Criteria& criteria);
    void checkEnded(WorkEnd end);
    void stopCheck();
    struct Confirmed {
        QList<qint64> ids;   // every receipt listed, distinct
        ConfirmationResult result;
    };
    void confirmationFinished(WorkEnd end, const Confirmed& confirmed);
    void showFindingsAfterFiling(const Criteria& ran, const Confirmed& confirmed);

    std::unique_ptr<StatisticsRun> m_run;
    CheckPanel* m_checkPanel;
    bool m_confirmable = false;   // the run on show listed receipts that this window has not stamped
    BackgroundJob* m_checkJob;
    std::shared_ptr<CheckOutcome> m_checkRead;
    std::optional<CheckOutcome> m_check;   // the check of the run being read or shown, once ended
    bool m_runShown = false;               // the run of that check is on show
    bool m_confirmAfterCheck = false;      // 报税确认 was clicked while the check ran
};
