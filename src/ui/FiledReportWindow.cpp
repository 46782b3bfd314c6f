/*
 * A ResultWindow for receipts already filed. runQueries reads the three categories and the month's
 * filing confirmations on the worker. runFinished then either shows them through the FiledReport
 * or abandons the run and empties the summary. The FiledReport owns the grids and lists, and the
 * delegating constructor creates it before the base that displays those grids. m_gridsCleared is
 * set by a department click and reset by each finished run; while it is set, sorting and export
 * stay off.
 */
#include "ui/FiledReportWindow.h"

#include "db/Database.h"
#include "export/ExportJob.h"
#include "filing/BackgroundJob.h"
#include "filing/CategoryQuery.h"
#include "filing/FilingReversal.h"
#include "pages/CategoryGrid.h"
#include "pages/FiledReport.h"
#include "ui/ButtonBar.h"
#include "ui/ResultLayout.h"
#include "ui/UnfileDialog.h"
#include "ui/CriteriaPanel.h"
#include "ui/DeductionDialog.h"
#include "ui/ExportFlow.h"
#include "ui/FindController.h"
#include "ui/GridView.h"
#include "ui/SummaryBand.h"
#include "ui/CategoryPanel.h"
#include "ui/ResultTabs.h"
#include "ui/TotalsLine.h"
#include "ui/TrailDialog.h"

#include <QDate>
#include <QPushButton>
#include <memory>

namespace {

// Who filed the month and when: one confirmation after another.
QString filingNote(const std::vector<FiledConfirmation>& confirmations)
{
    // Two confirmations give "报税人 A，报税日期 D1；报税人 B，报税日期 D2". No confirmations give an empty note.
    QStringList parts;
    for (const FiledConfirmation& confirmation : confirmations)
        parts << QStringLiteral("报税人 %1，报税日期 %2").arg(confirmation.filer, confirmation.filedAt);
    return parts.join(QStringLiteral("；"));
}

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

// Creates a fresh FiledReport and hands it to the private constructor, so that gridsOf can read it
// before the base is built.
FiledReportWindow::FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts, QWidget* parent)
    : FiledReportWindow(db, session, prompts, std::make_unique<FiledReport>(), parent)
{
}

// The grids live in the logic's FiledReport, made before the base that shows them.
FiledReportWindow::FiledReportWindow(Database& db, const SessionInfo& session, Prompts& prompts,
                                     std::unique_ptr<FiledReport> report, QWidget* parent)
    : ResultWindow(db, session, prompts, filedTexts(), gridsOf(*report), parent), m_report(std::move(report)),
      m_unfile(new QPushButton(QStringLiteral("撤销报税(&U)…"), buttonBar()))
{
    m_unfile->setObjectName(QStringLiteral("CommandUnfile"));
    m_unfile->setToolTip(QStringLiteral("撤销本部门本月的一次报税（报税人本人或系统维护人员）"));
    // Enabled only through updateRunActions, and only while the run is current.
    m_unfile->setEnabled(false);
    connect(m_unfile, &QPushButton::clicked, this, &FiledReportWindow::unfileQueried);
    connect(buttonBar()->exportButton(), &QPushButton::clicked, this, &FiledReportWindow::exportResults);
    connect(criteriaPanel(), &CriteriaPanel::departmentChosen, this, &FiledReportWindow::clearForDepartment);
    // One page holds every row: the grid row is the position plus one, while the grid holds it.
    finder().searchWith({[this](TicketCategory category, const QString& text, int from) {
                             return findShown(m_report->lists()[category], m_report->order(category), text, from);
                         },
                         [this](TicketCategory category, int position) -> std::optional<int> {
                             // A position outside the grid's rows gives no row. With 11 grid rows,
                             // position 9 gives row 10, while position 10 gives nothing because 11
                             // <= 11. After a department click sets the row count to 1, every
                             // position gives nothing.
                             if (m_report->grid(category).gridRowCount() <= position + 1)
                                 return std::nullopt;
                             return position + 1;
                         }});
    // Each click opens a new modeless dialog parented to the window. The dialog shows the run's
    // deduction list under the run's department caption.
    connect(summaryBand(), &SummaryBand::deductionClicked, this, [this] {
        (new DeductionDialog(m_report->lists().deduction, runCaptions().dept, this))->show();
    });
    // The exchange trail of a row of 已开票 or 补开票: every row is on the one page.
    for (TicketCategory category : {TicketCategory::Invoiced, TicketCategory::Supplementary}) {
        offerTrail(*tabs()->panel(category)->grid(), db, prompts, [this, category](int viewRow) {
            // The view row is mapped to a list index through the category's current sort order, so
            // the trail follows the sorted row.
            return trailReceiptOf(m_report->lists()[category], m_report->order(category).listIndexAt(viewRow));
        });
    }
    for (TicketCategory category : kAllCategories) {
        GridView* grid = tabs()->panel(category)->grid();
        grid->offerSorting();
        // Each request goes through sortCategory, which ignores it while the grids are cleared,
        // while work runs, or when the category found nothing.
        connect(grid, &GridView::sortRequested, this, [this, category](int column) { sortCategory(category, column); });
    }
}

void FiledReportWindow::arrangeOwn(const ResultGeometry&, const TwipsScale& scale)
{
    // Where the statistics window has 报税确认.
    scale.place(*m_unfile, twips::confirmButton);
}

void FiledReportWindow::unfileQueried()
{
    // The dialog takes the department and the period from the criteria of the shown run, not from
    // the criteria panel.
    if (!runIsCurrent())
        return;
    const Criteria& ran = *m_report->criteria();
    UnfileDialog dialog(db(), session(), prompts(), ran.deptCode, ran.deptName, ran.period(), this);
    dialog.exec();
    if (dialog.reversed())
        buttonBar()->runButton()->click();
}

FiledReportWindow::~FiledReportWindow()
{
    // Stops the work here, before m_report is destroyed, so the end callback that uses m_report
    // cannot run on a half-destroyed window.
    stopWork();
}

void FiledReportWindow::runQueries(const Criteria& criteria, RunOrigin)
{
    // Both results are shared with the worker and read by the end lambda. The lists are moved out
    // of read exactly once, in runFinished.
    auto read = std::make_shared<ReadLists>();
    auto confirmations = std::make_shared<std::vector<FiledConfirmation>>();
    startWork(
        QStringLiteral("正在查询 未开票…"),
        [criteria, read, confirmations](Database& db, WorkProgress& progress) {
            *read = prepareLists(queryCategories(db, criteria, QueryMode::Filed, LookupStrategy::SetBased, &progress),
                                 QueryMode::Filed, FiledReport::kAllRows);
            *confirmations = listConfirmations(db, criteria.deptCode, criteria.period());
        },
        [this, criteria, read, confirmations](WorkEnd end) {
            runFinished(criteria, end, std::move(*read), *confirmations);
        });
}

void FiledReportWindow::runFinished(const Criteria& criteria, WorkEnd end, ReadLists read,
                                    const std::vector<FiledConfirmation>& confirmations)
{
    if (end == WorkEnd::Done) {
        m_report->show(criteria, std::move(read));
        summaryBand()->showResult(m_report->lists().amountDue());
        summaryBand()->setNote(filingNote(confirmations));
    } else {
        // Any end other than Done drops the run's data and clears the summary band and its note.
        m_report->abandon(criteria);
        summaryBand()->clearResult();
        summaryBand()->setNote(QString());
    }
    // A finished run, even a failed or cancelled one, leaves grids of its own, so the block set by
    // a department click is lifted.
    m_gridsCleared = false;
    showTotals();
    tellUnfinished(end, QStringLiteral("已取消统计"));
}

void FiledReportWindow::clearForDepartment()
{
    // Only 未开票 and 已开票 are emptied; 补开票 keeps its rows and its totals line.
    m_report->grid(TicketCategory::Uninvoiced).setGridRowCount(1);
    m_report->grid(TicketCategory::Invoiced).setGridRowCount(1);
    for (TicketCategory emptied : {TicketCategory::Uninvoiced, TicketCategory::Invoiced})
        tabs()->panel(emptied)->totalsLine()->clear();
    // The workbook would hold rows no longer shown.
    m_gridsCleared = true;
    // Applied at once, so export is disabled while the emptied grids are on show.
    updateRunActions();
}

void FiledReportWindow::updateRunActions()
{
    // The base enables the actions first. Export is then switched off again while the grids are
    // cleared, and 撤销报税 follows whether the run is current.
    ResultWindow::updateRunActions();
    if (m_gridsCleared)
        buttonBar()->exportButton()->setEnabled(false);
    m_unfile->setEnabled(runIsCurrent());
}

const std::optional<Criteria>& FiledReportWindow::ranCriteria() const
{
    return m_report->criteria();
}

void FiledReportWindow::sortCategory(TicketCategory category, int column)
{
    if (m_gridsCleared || isWorking() || !m_report->lists()[category].found())
        return;
    // The next sort is worked out from the category's current sort and the clicked column. The
    // header mark and the scroll position follow the new row order.
    const RowSort sort = nextSort(m_report->order(category).sort(), column, category);
    m_report->sortBy(category, sort);
    GridView* grid = tabs()->panel(category)->grid();
    grid->showSort(sort.column, sort.order);
    grid->scrollToTop();
}

void FiledReportWindow::showTotals()
{
    for (TicketCategory category : kAllCategories) {
        CategoryPanel* panel = tabs()->panel(category);
        panel->totalsLine()->show(m_report->lists()[category]);
        const RowSort& sort = m_report->order(category).sort();
        panel->grid()->showSort(sort.column, sort.order);
    }
}

void FiledReportWindow::exportResults()
{
    // Exports only the current run, and only while its grids are intact.
    if (!runIsCurrent() || m_gridsCleared)
        return;
    MonthlyWorkbookInput input;
    for (TicketCategory category : kAllCategories) {
        // The category's value indexes the input arrays, the same way it indexes
        // runCaptions().titles.
        const auto i = std::size_t(category);
        input.lists[i] = &m_report->lists()[category];
        input.columns[i] = report::gridColumns(m_report->grid(category));
        input.titles[i] = runCaptions().titles[i];
    }
    input.departmentCaption = runCaptions().dept;
    input.lastFiledDate = m_report->lastFiledDate();
    input.today = QDate::currentDate();
    // The job gets exportFlow's progress callable, so the writer moves the bar and sees a cancel.
    exportFlow().run(monthlyExportJob(input, m_report->criteria()->period(), exportFlow().progress()));
}
