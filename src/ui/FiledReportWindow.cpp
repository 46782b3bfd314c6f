#include "ui/FiledReportWindow.h"

#include "db/Database.h"
#include "export/ExportJob.h"
#include "filing/BackgroundJob.h"
#include "filing/CategoryQuery.h"
#include "filing/FiledReport.h"
#include "ui/CriteriaPanel.h"
#include "ui/ResultTabs.h"

#include <QDate>
#include <memory>

namespace {
ResultWindowTexts filedTexts()
{
    return {QStringLiteral("frm报税月报查询"), QStringLiteral("部门报税月报查询"), QStringLiteral("报税查询年月"),
            QStringLiteral("报税票据类型"), QStringLiteral("开始查询"), QStringLiteral("Image2"), QueryMode::Filed,
            QStringLiteral("WaitPanel")};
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

FiledReportWindow::~FiledReportWindow()
{
    stopWork();
}

void FiledReportWindow::runQueries(const Criteria& criteria, RunOrigin)
{
    auto read = std::make_shared<ReadLists>();
    startWork(
        QStringLiteral("正在查询 未开票…"),
        [criteria, read](Database& db, WorkProgress& progress) {
            *read = prepareLists(queryCategories(db, criteria, QueryMode::Filed, LookupStrategy::SetBased, &progress),
                                 QueryMode::Filed, FiledReport::kAllRows);
        },
        [this, criteria, read](WorkEnd end) { runFinished(criteria, end, std::move(*read)); });
}

void FiledReportWindow::runFinished(const Criteria& criteria, WorkEnd end, ReadLists read)
{
    if (end == WorkEnd::Done)
        m_report->show(criteria, std::move(read));
    else
        m_report->abandon(criteria);
    tellUnfinished(end, QStringLiteral("已取消统计"));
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
