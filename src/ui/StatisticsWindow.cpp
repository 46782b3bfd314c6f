#include "ui/StatisticsWindow.h"

#include "db/Database.h"
#include "db/Message.h"
#include "export/ExportCommand.h"
#include "filing/Confirmation.h"
#include "filing/StatisticsRun.h"
#include "ui/ButtonBar.h"
#include "ui/CategoryPanel.h"
#include "ui/CriteriaPanel.h"
#include "ui/WaitCursor.h"
#include "ui/PagingBar.h"
#include "ui/Prompts.h"
#include "ui/ResultTabs.h"
#include "ui/SummaryBand.h"
#include "ui/TotalsLine.h"
#include "ui/WaitPanel.h"

#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QScopeGuard>

namespace {
ResultWindowTexts statisticsTexts()
{
    return {QStringLiteral("frm报税统计月报"), QStringLiteral("部门报税统计月报"), QStringLiteral("报税统计年月"),
            QStringLiteral("请选择部门报税票据类型"), QStringLiteral("开始统计"), QStringLiteral("Image1"),
            QueryMode::Pending};
}

std::array<GridModel*, 3> gridsOf(StatisticsRun& run)
{
    return {&run.grid(TicketCategory::Uninvoiced), &run.grid(TicketCategory::Invoiced),
            &run.grid(TicketCategory::Supplementary)};
}
}

StatisticsWindow::StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent)
    : StatisticsWindow(db, session, prompts, kDefaultPageSize, parent)
{
}

StatisticsWindow::StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts, int pageSize,
                                   QWidget* parent)
    : StatisticsWindow(db, session, prompts, std::make_unique<StatisticsRun>(pageSize), parent)
{
}

// The run owns the grids the base shows, so it is made before the base.
StatisticsWindow::StatisticsWindow(Database& db, const SessionInfo& session, Prompts& prompts,
                                   std::unique_ptr<StatisticsRun> run, QWidget* parent)
    : ResultWindow(db, session, prompts, statisticsTexts(), gridsOf(*run), parent), m_run(std::move(run)),
      m_waitPanel(new WaitPanel(this))
{
    connect(tabs(), &ResultTabs::navigate, this, &StatisticsWindow::navigate);
    connect(buttonBar()->confirmButton(), &QPushButton::clicked, this, &StatisticsWindow::confirmListed);
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::showPageLabels()
{
    for (TicketCategory category : kAllCategories) {
        CategoryPanel* panel = tabs()->panel(category);
        panel->pagingBar()->setLabel(m_run->pages(category).label());
        panel->totalsLine()->show(m_run->pages(category).rows());
    }
}

void StatisticsWindow::runQueries(const Criteria& criteria, RunOrigin)
{
    const WaitCursor hourglass;
    for (TicketCategory category : kAllCategories) {
        m_run->grid(category).setGridRowCount(1);
        tabs()->panel(category)->pagingBar()->setLabel(kEmptyPageLabel);
    }
    const auto hideWaitPanel = qScopeGuard([this] { m_waitPanel->hide(); });
    m_waitPanel->showNow();
    try {
        m_run->run(db(), criteria);
        summaryBand()->showResult(m_run->due());
    } catch (const DbError& error) {
        summaryBand()->clearResult();
        showPageLabels();
        buttonBar()->confirmButton()->setEnabled(false);
        showDatabaseError(error);
        return;
    }
    showPageLabels();
    buttonBar()->confirmButton()->setEnabled(m_run->hasListedRows());
}

void StatisticsWindow::navigate(TicketCategory category, int index)
{
    PageModel& pages = m_run->pages(category);
    pages.navigate(index);
    tabs()->panel(category)->pagingBar()->setLabel(pages.label());
}

std::optional<ResultWindow::FoundRow> StatisticsWindow::showMatch(TicketCategory category, const QString& text,
                                                                  int from)
{
    PageModel& pages = m_run->pages(category);
    const std::optional<int> index = findRow(pages.rows(), text, from);
    if (!index)
        return std::nullopt;
    const int gridRow = pages.showRow(*index);
    tabs()->panel(category)->pagingBar()->setLabel(pages.label());
    return FoundRow{*index, gridRow};
}

void StatisticsWindow::confirmListed()
{
    if (!m_run->hasListedRows())
        return;
    const ReportPeriod period = criteriaPanel()->period();
    const QString caption = tabs()->deptCaption();
    const Message question{kSystemTitle, confirmationPrompt(caption, period.year, period.month, m_run->due()),
                           MessageIcon::Question};
    if (!prompts().ask(this, question))
        return;
    QPushButton* confirm = buttonBar()->confirmButton();
    confirm->setEnabled(false);
    ConfirmationResult result;
    try {
        const WaitCursor hourglass;
        const FilingStamp stamp{session().filer(), period.text(), QDateTime::currentDateTime()};
        result = confirmFiling(db(), listedReceiptIds(m_run->lists()), stamp);
    } catch (const DbError& error) {
        // Nothing was stamped (one transaction): the user may try again.
        confirm->setEnabled(true);
        showDatabaseError(error);
        return;
    }
    inform(Message{QString(), confirmationDoneMessage(caption, period.year, period.month, result),
                   MessageIcon::Information});
}

void StatisticsWindow::exportResults()
{
    // Only the selected tab's category is written, every page of it.
    const TicketCategory category = tabs()->currentCategory();
    const PageModel& pages = m_run->pages(category);
    CategoryWorkbookInput input;
    input.rows = &pages.rows();
    input.pageSize = pages.pageSize();
    input.titleCaption = tabs()->caption(category);
    input.departmentCaption = tabs()->deptCaption(category);
    input.reportDeptName = criteriaPanel()->dept().name;
    input.columns = report::gridColumns(m_run->grid(category));
    input.reportDate = QDate::currentDate();
    runExportJob(categoryExportJob(input, criteriaPanel()->period().text(), exportProgress()));
}

void StatisticsWindow::arrangeOwn(const ResultGeometry& geometry, const TwipsScale& scale)
{
    scale.place(*m_waitPanel, geometry.waitPanel);
}
