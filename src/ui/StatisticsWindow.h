#pragma once
// frm报税统计月报: the monthly statistics window. A run lists the department's receipts of the
// month in three paged grids; 报税确认 stamps them as filed; 导出Excel writes the selected
// tab's category. The rules are in filing/ and export/; the window shows and collects.
#include "filing/PageModel.h"
#include "ui/ResultWindow.h"

#include <memory>

class StatisticsRun;
class WaitPanel;

class StatisticsWindow : public ResultWindow {
    Q_OBJECT
public:
    StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent = nullptr);
    // Tests page through small lists with a small page size.
    StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, int pageSize,
                     QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    StatisticsRun& statistics() const { return *m_run; }
    WaitPanel* waitPanel() const { return m_waitPanel; }

protected:
    void runQueries(const Criteria& criteria, RunOrigin origin) override;
    void exportResults() override;
    void arrangeOwn(const ResultGeometry& geometry, const TwipsScale& scale) override;
    std::optional<FoundRow> showMatch(TicketCategory category, const QString& text, int from) override;

private:
    StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, std::unique_ptr<StatisticsRun> run,
                     QWidget* parent);
    void showPageLabels();
    void navigate(TicketCategory category, int index);
    void confirmListed();

    std::unique_ptr<StatisticsRun> m_run;
    WaitPanel* m_waitPanel;
};
