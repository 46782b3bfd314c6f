#include "ui/FiledReportWindow.h"

#include "db/Database.h"
#include "export/ExportCommand.h"
#include "filing/CategoryGrid.h"
#include "filing/FiledQuery.h"
#include "grid/GridSearch.h"
#include "ui/CriteriaPanel.h"
#include "ui/WaitCursor.h"
#include "ui/CategoryPanel.h"
#include "ui/ResultTabs.h"
#include "ui/TotalsLine.h"

#include <QCoreApplication>
#include <QDate>

namespace {
ResultWindowTexts filedTexts()
{
    return {QStringLiteral("frm报税月报查询"), QStringLiteral("部门报税月报查询"), QStringLiteral("报税查询年月"),
            QStringLiteral("报税票据类型"), QStringLiteral("开始查询"), QStringLiteral("Image2"), QueryMode::Filed};
}

std::array<GridModel*, 3> gridsOf(FiledGrids& grids)
{
    return {&grids.uninvoiced, &grids.invoiced, &grids.supplementary};
}
}

FiledReportWindow::FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent)
    : FiledReportWindow(db, session, prompts, std::make_unique<FiledGrids>(), parent)
{
}

// The grids live in the logic's FiledGrids, made before the base that shows them.
FiledReportWindow::FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts,
                                     std::unique_ptr<FiledGrids> grids, QWidget* parent)
    : ResultWindow(db, session, prompts, filedTexts(), gridsOf(*grids), parent), m_grids(std::move(grids))
{
}

FiledReportWindow::~FiledReportWindow() = default;

void FiledReportWindow::runQueries(const Criteria& criteria, RunOrigin origin)
{
    // The closed POS panel is painted away before the window stops answering.
    if (origin == RunOrigin::PosPanel)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        const WaitCursor hourglass;
        queryFiled(db(), criteria, *m_grids);
    } catch (const DbError& error) {
        showDatabaseError(error);
    }
    showTotals();
}

void FiledReportWindow::departmentChosen()
{
    m_grids->uninvoiced.setGridRowCount(1);
    m_grids->invoiced.setGridRowCount(1);
    showTotals();
}

std::optional<ResultWindow::FoundRow> FiledReportWindow::showMatch(TicketCategory category, const QString& text,
                                                                   int from)
{
    // One page holds every row: the list index is the grid row less one.
    const std::optional<int> row = findGridRow(m_grids->grid(category), text, from + 1);
    if (!row)
        return std::nullopt;
    return FoundRow{*row - 1, *row};
}

void FiledReportWindow::showTotals()
{
    for (TicketCategory category : kAllCategories)
        tabs()->panel(category)->totalsLine()->show(gridSums(m_grids->grid(category), category));
}

void FiledReportWindow::exportResults()
{
    MonthlyWorkbookInput input;
    input.grids = {&m_grids->uninvoiced, &m_grids->invoiced, &m_grids->supplementary};
    for (TicketCategory category : kAllCategories)
        input.titles[std::size_t(category)] = tabs()->caption(category);
    input.departmentCaption = tabs()->deptCaption();
    input.lastFiledDate = m_grids->lastFiledDate;
    input.today = QDate::currentDate();
    runExportJob(monthlyExportJob(input, criteriaPanel()->period().text(), exportProgress()));
}
