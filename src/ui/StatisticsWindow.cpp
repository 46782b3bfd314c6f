#include "ui/StatisticsWindow.h"

#include "db/Database.h"
#include "db/Message.h"
#include "export/ExportJob.h"
#include "filing/Confirmation.h"
#include "session/SessionInfo.h"
#include "filing/MonthCheck.h"
#include "filing/StatisticsRun.h"
#include "filing/UnreadableDates.h"
#include "ui/ButtonBar.h"
#include "ui/CheckPanel.h"
#include "ui/CategoryPanel.h"
#include "ui/CriteriaPanel.h"
#include "ui/WaitCursor.h"
#include "ui/PagingBar.h"
#include "ui/Prompts.h"
#include "ui/ResultTabs.h"
#include "ui/SummaryBand.h"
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
      m_waitPanel(new WaitPanel(this)), m_checkPanel(new CheckPanel(this))
{
    tabs()->addPage(QStringLiteral("核对"), m_checkPanel);
    connect(tabs(), &ResultTabs::navigate, this, &StatisticsWindow::navigate);
    connect(buttonBar()->confirmButton(), &QPushButton::clicked, this, &StatisticsWindow::confirmListed);
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::showPageLabels()
{
    for (TicketCategory category : kAllCategories)
        tabs()->panel(category)->pagingBar()->setLabel(m_run->pages(category).label());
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
    m_checkPanel->clear();
    summaryBand()->showCheckMark(QString());
    try {
        m_run->run(db(), criteria);
        summaryBand()->showResult(m_run->due());
        summaryBand()->setNote(unreadableDatesNote(criteria.deptCode, countUnreadableDates(db(), criteria.deptCode)));
    } catch (const DbError& error) {
        summaryBand()->clearResult();
        summaryBand()->setNote(QString());
        showPageLabels();
        buttonBar()->confirmButton()->setEnabled(false);
        showDatabaseError(error);
        return;
    }
    showPageLabels();
    buttonBar()->confirmButton()->setEnabled(m_run->hasListedRows());
    checkMonthOf(criteria);
}

void StatisticsWindow::checkMonthOf(const Criteria& criteria)
{
    try {
        const MonthCheckReport report = checkMonth(db(), criteria);
        m_checkPanel->showReport(report);
        summaryBand()->showCheckMark(checkMarkText(report));
    } catch (const DbError& error) {
        m_checkPanel->showFailure(error.text());
    } catch (const CheckImbalance& error) {
        m_checkPanel->showFailure(QString::fromStdString(error.what()));
    }
}

void StatisticsWindow::navigate(TicketCategory category, int index)
{
    PageModel& pages = m_run->pages(category);
    pages.navigate(index);
    tabs()->panel(category)->pagingBar()->setLabel(pages.label());
}

const std::optional<Criteria>& StatisticsWindow::ranCriteria() const
{
    return m_run->criteria();
}

void StatisticsWindow::runCriteriaChanged()
{
    buttonBar()->confirmButton()->setEnabled(false);
}

// Stamps what the run listed, for the run's department and month, whatever the controls show now.
void StatisticsWindow::confirmListed()
{
    if (!runIsCurrent() || !m_run->hasListedRows())
        return;
    const Criteria& ran = *m_run->criteria();
    const QString& caption = runCaptions().dept;
    const Message question{kSystemTitle, confirmationPrompt(caption, ran.year, ran.month, m_run->due()),
                           MessageIcon::Question};
    if (!prompts().ask(this, question))
        return;
    QPushButton* confirm = buttonBar()->confirmButton();
    confirm->setEnabled(false);
    ConfirmationResult result;
    try {
        const WaitCursor hourglass;
        const FilingStamp stamp{session().filer(), ran.period(), QDateTime::currentDateTime()};
        result = confirmFiling(db(), listedReceiptIds(m_run->lists()), stamp);
    } catch (const DbError& error) {
        // Nothing was stamped (one transaction): the user may try again.
        confirm->setEnabled(true);
        showDatabaseError(error);
        return;
    }
    inform(Message{QString(), confirmationDoneMessage(caption, ran.year, ran.month, result),
                   MessageIcon::Information});
}

void StatisticsWindow::exportResults()
{
    if (!runIsCurrent())
        return;
    if (!tabs()->categoryTabShown()) {
        inform(systemMessage(QStringLiteral("请先选择要导出的类别：本月未开票、本月已开票或本月补开票。")));
        return;
    }
    // Only the selected tab's category is written, every page of it, with the run's captions.
    const Criteria& ran = *m_run->criteria();
    const TicketCategory category = tabs()->currentCategory();
    const PageModel& pages = m_run->pages(category);
    CategoryWorkbookInput input;
    input.rows = &pages.rows();
    input.pageSize = pages.pageSize();
    input.titleCaption = runCaptions().titles[std::size_t(category)];
    input.departmentCaption = runCaptions().dept;
    input.reportDeptName = ran.deptName;
    input.columns = report::gridColumns(m_run->grid(category));
    input.reportDate = QDate::currentDate();
    runExportJob(categoryExportJob(input, ran.period(), exportProgress()));
}

void StatisticsWindow::arrangeOwn(const ResultGeometry& geometry, const TwipsScale& scale)
{
    scale.place(*m_waitPanel, geometry.waitPanel);
}
