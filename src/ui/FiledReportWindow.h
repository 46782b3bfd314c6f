#pragma once
// frm报税月报查询: the receipts already filed for a department and month, in three grids that
// hold every row (no paging, no wait panel, no confirmation); 导出Excel writes the monthly
// three-sheet workbook.
#include "ui/ResultWindow.h"

#include <memory>

struct FiledGrids;

class FiledReportWindow : public ResultWindow {
    Q_OBJECT
public:
    FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent = nullptr);
    ~FiledReportWindow() override;

    FiledGrids& grids() const { return *m_grids; }

protected:
    void runQueries(const Criteria& criteria, RunOrigin origin) override;
    void exportResults() override;
    void departmentChosen() override;
    std::optional<FoundRow> showMatch(TicketCategory category, const QString& text, int from) override;

private:
    FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, std::unique_ptr<FiledGrids> grids,
                      QWidget* parent);
    void showTotals();

    std::unique_ptr<FiledGrids> m_grids;
};
