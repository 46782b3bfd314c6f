/*
 * Runs the monthly statistics window: a run reads the three category lists and the count of
 * unreadable dates on the base window's worker, while a BackgroundJob reads the month check on its
 * own connection, and the two may end in either order. m_runShown and m_check let whichever ends
 * second put the 核对 findings and the band's mark on show. 报税确认 stamps the run's listed receipt IDs
 * on the worker, waiting first for a running check, then refreshes the findings; 导出Excel writes
 * the selected category. Paging, sorting and find act on the run's PageModel of a category, after
 * which the panel's labels are refreshed here.
 */
#include "ui/StatisticsWindow.h"

#include "db/Database.h"
#include "db/Message.h"
#include "export/ExportJob.h"
#include "filing/BackgroundJob.h"
#include "filing/CategoryQuery.h"
#include "filing/Confirmation.h"
#include "filing/MonthCheck.h"
#include "pages/StatisticsRun.h"
#include "session/SessionInfo.h"
#include "filing/UnreadableDates.h"
#include "ui/ButtonBar.h"
#include "ui/CheckPanel.h"
#include "ui/CategoryPanel.h"
#include "ui/CriteriaPanel.h"
#include "ui/DeductionDialog.h"
#include "ui/ExportFlow.h"
#include "ui/FindController.h"
#include "ui/GridView.h"
#include "ui/PagingBar.h"
#include "ui/Prompts.h"
#include "ui/ResultTabs.h"
#include "ui/SummaryBand.h"
#include "ui/TotalsLine.h"
#include "ui/TrailDialog.h"
#include "ui/WaitPanel.h"

#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <memory>

namespace {
// The fields in ResultWindowTexts order: object name, title, period label, type label, run
// caption, POS close image, query mode, wait panel name.
ResultWindowTexts statisticsTexts()
{
    return {QStringLiteral("frm报税统计月报"), QStringLiteral("部门报税统计月报"), QStringLiteral("报税统计年月"),
            QStringLiteral("请选择部门报税票据类型"), QStringLiteral("开始统计"), QStringLiteral("Image1"),
            QueryMode::Pending, QStringLiteral("Picture13")};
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
      m_checkPanel(new CheckPanel(this)), m_checkJob(new BackgroundJob(this))
{
    m_checkJob->setObjectName(QStringLiteral("checkJob"));
    connect(m_checkJob, &BackgroundJob::ended, this, &StatisticsWindow::checkEnded);
    tabs()->addPage(QStringLiteral("核对"), m_checkPanel);
    connect(tabs(), &ResultTabs::navigate, this, &StatisticsWindow::navigate);
    connect(buttonBar()->confirmButton(), &QPushButton::clicked, this, &StatisticsWindow::confirmListed);
    connect(buttonBar()->exportButton(), &QPushButton::clicked, this, &StatisticsWindow::exportResults);
    // Find goes in the order shown.
    finder().searchWith({[this](TicketCategory category, const QString& text, int from) {
                             return m_run->pages(category).find(text, from);
                         },
                         [this](TicketCategory category, int position) { return showPosition(category, position); }});
    connect(summaryBand(), &SummaryBand::deductionClicked, this, &StatisticsWindow::showDeduction);
    // The exchange trail of a row of 已开票 or 补开票, and of a receipt the 核对 tab names.
    for (TicketCategory category : {TicketCategory::Invoiced, TicketCategory::Supplementary}) {
        // A grid shows only the current page, so the clicked view row is mapped to its index in
        // the full list before the receipt is looked up.
        offerTrail(*tabs()->panel(category)->grid(), db, prompts, [this, category](int viewRow) {
            const PageModel& pages = m_run->pages(category);
            return trailReceiptOf(pages.rows(), pages.listIndexOfViewRow(viewRow));
        });
    }
    for (TicketCategory category : kAllCategories) {
        GridView* grid = tabs()->panel(category)->grid();
        grid->offerSorting();
        connect(grid, &GridView::sortRequested, this, [this, category](int column) { sortCategory(category, column); });
    }
    connect(m_checkPanel, &CheckPanel::trailRequested, this, [this](qint64 id) { openTrail(this->db(), this->prompts(), id, this); });
}

// The dialog gets the run's deduction and the department caption of the run on show, not what the
// controls pick now; it is parented to the window.
void StatisticsWindow::showDeduction()
{
    (new DeductionDialog(m_run->deduction(), runCaptions().dept, this))->show();
}

StatisticsWindow::~StatisticsWindow()
{
    // Both kinds of work are cancelled and waited for, so neither is still running when the window
    // and its run are destroyed.
    stopWork();
    stopCheck();
}

void StatisticsWindow::closeEvent(QCloseEvent* event)
{
    stopCheck();   // closing cancels every piece of work
    ResultWindow::closeEvent(event);
}

void StatisticsWindow::stopCheck()
{
    // Clearing the flag drops a 报税确认 waiting on this check, and resetting m_checkRead makes
    // checkEnded ignore the end of the cancelled job, since it returns on a null read.
    m_confirmAfterCheck = false;
    m_checkRead.reset();
    if (m_checkJob->isRunning()) {
        m_checkJob->cancel();
        m_checkJob->wait();
    }
}

// Refreshes every category's paging label, totals line and sort indicator from its PageModel;
// called once a run has ended, whether it showed lists or was abandoned.
void StatisticsWindow::showPageLabels()
{
    for (TicketCategory category : kAllCategories) {
        CategoryPanel* panel = tabs()->panel(category);
        const PageModel& pages = m_run->pages(category);
        panel->pagingBar()->setLabel(pages.label());
        panel->totalsLine()->show(pages.rows());
        panel->grid()->showSort(pages.sort().column, pages.sort().order);
    }
}

void StatisticsWindow::runQueries(const Criteria& criteria, RunOrigin)
{
    // Until the new run ends each grid is cut to one row and labelled empty, 报税确认 is off and the
    // check mark cleared, so nothing of the previous run can still be acted on.
    for (TicketCategory category : kAllCategories) {
        m_run->grid(category).setGridRowCount(1);
        tabs()->panel(category)->pagingBar()->setLabel(kEmptyPageLabel);
    }
    m_confirmable = false;
    buttonBar()->confirmButton()->setEnabled(false);
    summaryBand()->showCheckMark(QString());
    m_runShown = false;
    // The worker writes into a shared RunRead captured by the lambda, and the end callback moves
    // it into runFinished on the window's thread.
    auto read = std::make_shared<RunRead>();
    startWork(
        QStringLiteral("正在统计 未开票…"),
        [criteria, read, pageSize = m_run->pageSize()](Database& db, WorkProgress& progress) {
            // The lists are read in Pending mode with set-based lookups, reporting to the wait
            // panel's progress, then cut into pages of the run's page size.
            read->lists = prepareLists(queryCategories(db, criteria, QueryMode::Pending, LookupStrategy::SetBased, &progress),
                                       QueryMode::Pending, pageSize);
            read->unreadableDates = countUnreadableDates(db, criteria.deptCode);
        },
        [this, criteria, read](WorkEnd end) { runFinished(criteria, end, std::move(*read)); });
    startCheck(criteria);
}

void StatisticsWindow::startCheck(const Criteria& criteria)
{
    stopCheck();   // the end of a check still running is not this one's
    m_check.reset();
    m_checkPanel->showWorking();
    m_checkRead = std::make_shared<CheckOutcome>();
    // The job opens its own connection from the database's target; the worker writes only into the
    // shared outcome, which checkEnded copies.
    m_checkJob->startOnDatabase(db().target(), [criteria, read = m_checkRead](Database& db) {
        // A failure stays the job's own and is told by checkEnded.
        *read = CheckOutcome{checkMonth(db, criteria), QString()};
    });
}

bool StatisticsWindow::isWorking() const
{
    return ResultWindow::isWorking() || m_checkJob->isRunning();
}

void StatisticsWindow::checkEnded(WorkEnd end)
{
    if (!m_checkRead)
        return;   // a check waited for while a new one started
    // A failed or cancelled check becomes an outcome without a report, whose failure text the 核对
    // panel shows in its place.
    if (end == WorkEnd::Done)
        m_check = *m_checkRead;
    else
        m_check = CheckOutcome{std::nullopt, end == WorkEnd::Cancelled ? QStringLiteral("已取消")
                                                                       : m_checkJob->error()->text()};
    // If the run has not yet shown its lists, runFinished shows this outcome when it does.
    if (m_runShown)
        showCheck(*m_check);
    // A 报税确认 click that waited for this check is taken up again now that the job is no longer
    // running; the button state is first brought up to date.
    if (std::exchange(m_confirmAfterCheck, false)) {
        updateRunActions();
        confirmListed();
    }
}

void StatisticsWindow::runFinished(const Criteria& criteria, WorkEnd end, RunRead read)
{
    if (end == WorkEnd::Done) {
        m_run->show(criteria, std::move(read.lists));
        summaryBand()->showResult(m_run->amountDue());
        summaryBand()->setNote(unreadableDatesNote(criteria.deptCode, read.unreadableDates));
        m_runShown = true;
        if (m_check)
            showCheck(*m_check);
    } else {
        // A check of a run that shows nothing is cancelled; its end still reaches checkEnded, but
        // with m_runShown false it stays off the panel.
        m_checkJob->cancel();
        m_checkPanel->clear();
        m_run->abandon(criteria);
        summaryBand()->clearResult();
        summaryBand()->setNote(QString());
    }
    showPageLabels();
    m_confirmable = m_run->hasListedRows();
    tellUnfinished(end, QStringLiteral("已取消统计"));
}

void StatisticsWindow::showCheck(const CheckOutcome& check)
{
    if (!check.report) {
        m_checkPanel->showFailure(check.failure);
        return;
    }
    m_checkPanel->showReport(*check.report);
    summaryBand()->showCheckMark(checkMarkText(*check.report));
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

void StatisticsWindow::updateRunActions()
{
    ResultWindow::updateRunActions();
    // 报税确认 needs both: the controls still picking the run and listed rows not yet stamped here.
    // After a confirmation ends Done, m_confirmable stays false, so the button stays off although
    // the run is current.
    buttonBar()->confirmButton()->setEnabled(runIsCurrent() && m_confirmable);
}

std::optional<int> StatisticsWindow::showPosition(TicketCategory category, int position)
{
    PageModel& pages = m_run->pages(category);
    const int gridRow = pages.showPosition(position);
    tabs()->panel(category)->pagingBar()->setLabel(pages.label());
    return gridRow;
}

// The whole category, every page, in the order of the clicked column; the lists stay as read.
void StatisticsWindow::sortCategory(TicketCategory category, int column)
{
    PageModel& pages = m_run->pages(category);
    // The base's own isWorking is asked, not this window's, so a month check still running does
    // not block sorting, while a run or a confirmation does.
    if (!pages.rows().found() || ResultWindow::isWorking())
        return;
    pages.sortBy(nextSort(pages.sort(), column, category));
    CategoryPanel* panel = tabs()->panel(category);
    panel->pagingBar()->setLabel(pages.label());
    panel->grid()->showSort(pages.sort().column, pages.sort().order);
    panel->grid()->scrollToTop();
}

// Stamps what the run listed, for the run's department and month, whatever the controls show now.
void StatisticsWindow::confirmListed()
{
    // Acts only on a run the controls still pick and that listed rows.
    if (!runIsCurrent() || !m_run->hasListedRows())
        return;
    // What 核对 finds comes first, so that nobody files past it without a word: the question
    // waits for it.
    if (m_checkJob->isRunning()) {
        // checkEnded calls this method again once the check is over; the button stays off
        // meanwhile so the click is not repeated.
        m_confirmAfterCheck = true;
        buttonBar()->confirmButton()->setEnabled(false);
        return;
    }
    const Criteria& ran = *m_run->criteria();
    // A failed or missing check asks nothing extra; only a report that is not clean adds a warning
    // before the question, and refusing either leaves everything as it was.
    if (m_check && m_check->report && !m_check->report->clean()
        && !prompts().ask(this, Message{kSystemTitle, confirmationWarningText(*m_check->report), MessageIcon::Question}))
        return;
    const QString& caption = runCaptions().dept;
    const Message question{kSystemTitle, confirmationPrompt(caption, ran.year, ran.month, m_run->due()),
                           MessageIcon::Question};
    if (!prompts().ask(this, question))
        return;
    // Turned off before the work starts, so a second click cannot stamp the same lists twice.
    m_confirmable = false;
    buttonBar()->confirmButton()->setEnabled(false);
    const FilingStamp stamp{session().filer(), ran.period(), QDateTime::currentDateTime()};
    auto confirmed = std::make_shared<Confirmed>();
    // The IDs are taken on the worker, where a refusal is caught and told like any failure; the
    // lists stay as they are while it runs (every input but cancel is blocked).
    startWork(
        QStringLiteral("正在报税确认…"),
        [lists = m_run->lists(), stamp, confirmed](Database& db, WorkProgress& progress) {
            confirmed->ids = listedReceiptIds(lists);
            confirmed->result = confirmFiling(db, confirmed->ids, stamp, kConfirmChunk,
                                              [&progress](qsizetype sent, qsizetype total) { progress.set(sent, total); });
        },
        [this, confirmed](WorkEnd end) { confirmationFinished(end, *confirmed); });
}

// The 核对 tab and the band's mark tell the month as it now stands: from the stamped receipts
// when each listed one was stamped now, else read again.
void StatisticsWindow::showFindingsAfterFiling(const Criteria& ran, const Confirmed& confirmed)
{
    // The stored report is updated in place only when every listed ID was stamped: with 120 IDs
    // and 118 stamped, or when findingsAfterFiling gives nothing, the month is checked again from
    // the database.
    if (m_check && m_check->report && confirmed.result.stamped == confirmed.ids.size()) {
        if (std::optional<MonthCheckReport> findings = findingsAfterFiling(*m_check->report, confirmed.ids)) {
            m_check = CheckOutcome{std::move(*findings), QString()};
            showCheck(*m_check);
            return;
        }
    }
    startCheck(ran);
}

void StatisticsWindow::confirmationFinished(WorkEnd end, const Confirmed& confirmed)
{
    const Criteria& ran = *m_run->criteria();
    const ConfirmationResult& result = confirmed.result;
    if (end == WorkEnd::Done) {
        showFindingsAfterFiling(ran, confirmed);
        inform(Message{QString(), confirmationDoneMessage(runCaptions().dept, ran.year, ran.month, result),
                       MessageIcon::Information});
        return;
    }
    // Nothing was stamped (one transaction): the user may try again.
    m_confirmable = true;
    tellUnfinished(end, QStringLiteral("已取消报税确认"));
}

void StatisticsWindow::exportResults()
{
    if (!runIsCurrent())
        return;
    // Nothing is written while no category tab is shown; the user is asked to pick one of the
    // three.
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
    // The job takes the run's period, not the one the controls show now, and reports to the export
    // flow's progress.
    exportFlow().run(categoryExportJob(input, ran.period(), exportFlow().progress()));
}

