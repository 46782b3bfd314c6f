#pragma once
// frm报税月报查询: the receipts already filed for a department and month, in three grids that
// hold every row (no paging, no wait panel, no confirmation); 导出Excel writes the monthly
// three-sheet workbook.
#include "ui/ResultWindow.h"

#include <memory>
#include <vector>

struct FiledConfirmation;
struct ReadLists;
class FiledReport;
class QPushButton;
enum class WorkEnd;

class FiledReportWindow : public ResultWindow {
    Q_OBJECT
public:
    FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent = nullptr);
    ~FiledReportWindow() override;

    FiledReport& report() const { return *m_report; }

protected:
    void runQueries(const Criteria& criteria, RunOrigin origin) override;
    void updateRunActions() override;
    void arrangeOwn(const ResultGeometry& geometry, const TwipsScale& scale) override;
    const std::optional<Criteria>& ranCriteria() const override;

private:
    FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, std::unique_ptr<FiledReport> report,
                      QWidget* parent);
    void runFinished(const Criteria& criteria, WorkEnd end, ReadLists read,
                     const std::vector<FiledConfirmation>& confirmations);
    // The totals lines and the headers' sort marks of what is shown.
    void showTotals();
    // A department click empties 未开票 and 已开票 until the next run.
    void clearForDepartment();
    void exportResults();
    void sortCategory(TicketCategory category, int column);
    // 撤销报税: the confirmations of the query's department and month; a reversal queries again.
    void unfileQueried();

    std::unique_ptr<FiledReport> m_report;
    bool m_gridsCleared = false;   // a department click emptied grids of the run on show
    QPushButton* m_unfile;
};
