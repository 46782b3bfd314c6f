#include "ui/FiledReportWindow.h"

#include "db/Database.h"
#include "export/ExportJob.h"
#include "filing/FiledReport.h"
#include "ui/CriteriaPanel.h"
#include "ui/WaitCursor.h"
#include "ui/ResultTabs.h"

#include <QCoreApplication>
#include <QDate>

namespace {
ResultWindowTexts filedTexts()
{
    return {QStringLiteral("frm报税月报查询"), QStringLiteral("部门报税月报查询"), QStringLiteral("报税查询年月"),
            QStringLiteral("报税票据类型"), QStringLiteral("开始查询"), QStringLiteral("Image2"), QueryMode::Filed};
}

std::array<GridModel*, 3> gridsOf(FiledReport& report)
{
    return {&report.grid(TicketCategory::Uninvoiced), &report.grid(TicketCategory::Invoiced),
            &report.grid(TicketCategory::Supplementary)};
}
}

FiledReportWindow::FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent)
    : FiledReportWindow(db, session, prompts, std::make_unique<FiledReport>(), parent)
{
}

// The grids live in the logic's FiledReport, made before the base that shows them.
FiledReportWindow::FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts,
                                     std::unique_ptr<FiledReport> report, QWidget* parent)
    : ResultWindow(db, session, prompts, filedTexts(), gridsOf(*report), parent), m_report(std::move(report))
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
        m_report->run(db(), criteria);
    } catch (const DbError& error) {
        showDatabaseError(error);
    }
}

void FiledReportWindow::departmentChosen()
{
    m_report->grid(TicketCategory::Uninvoiced).setGridRowCount(1);
    m_report->grid(TicketCategory::Invoiced).setGridRowCount(1);
}

const std::optional<Criteria>& FiledReportWindow::ranCriteria() const
{
    return m_report->criteria();
}

void FiledReportWindow::exportResults()
{
    if (!runIsCurrent())
        return;
    MonthlyWorkbookInput input;
    for (TicketCategory category : kAllCategories) {
        const auto i = std::size_t(category);
        input.lists[i] = &m_report->lists()[category];
        input.columns[i] = report::gridColumns(m_report->grid(category));
        input.titles[i] = runCaptions().titles[i];
    }
    input.departmentCaption = runCaptions().dept;
    input.lastFiledDate = m_report->lastFiledDate();
    input.today = QDate::currentDate();
    runExportJob(monthlyExportJob(input, m_report->criteria()->period(), exportProgress()));
}
