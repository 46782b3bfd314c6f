/*
 * A standalone window of departments against months, with each cell coloured by its filing state,
 * loaded on a WorkRunner of its own. refresh posts the states to the window as soon as they are
 * read, then adds the tax and replaces the board when the work ends. A selection within one month
 * column drives 批量导出, which exports those departments and writes an index workbook. Its results
 * stay in m_monthEnd until 批量报税确认 confirms the ticked ones and clears them. 撤销报税 works on one
 * chosen cell, and a double-click hands the department and month to the statistics opener.
 */
#include "ui/FilingStatusWindow.h"

#include "db/Database.h"
#include "export/MonthEndIndex.h"
#include "filing/Paging.h"
#include "ui/MonthEndConfirmDialog.h"
#include "ui/MonthRangeBar.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"
#include "ui/UnfileDialog.h"
#include "ui/WaitPanel.h"
#include "ui/WorkRunner.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 0 shows the department; grid column c shows m_board.periods[c - 1].
constexpr int kDeptColumn = 0;

// "202403" becomes "2024-03".
QString monthHeader(const QString& period)
{
    return period.left(4) + QLatin1Char('-') + period.mid(4);
}

// Each state in its cells' colour, then what a double-click does.
QLabel* legend(QWidget* parent)
{
    QStringList parts;
    // The meanings are narrow UTF-8 literals, converted with fromUtf8 when the legend is built.
    const std::pair<FilingState, const char*> states[] = {
        {FilingState::Filed, "全部报税"}, {FilingState::Partly, "部分报税"}, {FilingState::Unfiled, "均未报税"}};
    for (const auto& [state, meaning] : states) {
        parts << QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span> %3")
                     .arg(filingStateColour(state).name(), filingStateText(state), QString::fromUtf8(meaning));
    }
    // Empty has no legend entry because it has no colour.
    auto* label = new QLabel(parts.join(QStringLiteral("&nbsp;&nbsp;")) + QStringLiteral("&nbsp;&nbsp;双击单元格打开并统计该月"), parent);
    label->setObjectName(QStringLiteral("LabelLegend"));
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

QColor filingStateColour(FilingState state)
{
    switch (state) {
    case FilingState::Filed:
        return QColor(198, 239, 206);
    case FilingState::Partly:
        return QColor(255, 235, 156);
    case FilingState::Unfiled:
        return QColor(255, 199, 206);
    case FilingState::Empty:
        break;
    }
    // Empty gets an invalid QColor, which showBoard checks so that the cell keeps its default
    // background.
    return QColor();
}

QString statusCellToolTip(const StatusCell& cell)
{
    if (cell.state() == FilingState::Empty)
        return QStringLiteral("本月没有含税票据");
    QString text = QStringLiteral("含税票据 %1 张，已报 %2 张\n税额 %3，已报 %4")
                       .arg(cell.receipts).arg(cell.filed).arg(cell.tax.toGroupedString(), cell.filedTax.toGroupedString());
    // The line about the last filing appears only when a filing date is known.
    if (!cell.lastFiledOn.isEmpty())
        text += QStringLiteral("\n最后报税：%1 %2").arg(cell.lastFiler, cell.lastFiledOn);
    return text;
}

QString monthEndSummary(const std::vector<MonthEndResult>& results, const QString& period)
{
    int written = 0;
    int failed = 0;
    int withProblems = 0;
    int files = 0;
    for (const MonthEndResult& result : results) {
        // Each bool adds 0 or 1. withProblems is counted apart from the status, so a written
        // department can also count as having problems.
        written += result.status == MonthEndStatus::Written;
        failed += result.status == MonthEndStatus::Failed;
        withProblems += result.hasProblems();
        files += int(result.files.size());
    }
    // For 3 written departments, 7 files and 1 failure, the text reads "…3 个部门有待报票据，写入 7 个工作簿；1
    // 个部门失败（原因见报税汇总）。". Each of the two extra clauses appears only when its count is above zero.
    QString text = QStringLiteral("%1年%2月批量导出完成：%3 个部门有待报票据，写入 %4 个工作簿")
                       .arg(period.left(4), period.mid(4))
                       .arg(written)
                       .arg(files);
    if (withProblems > 0)
        text += QStringLiteral("；%1 个部门核对有问题").arg(withProblems);
    if (failed > 0)
        text += QStringLiteral("；%1 个部门失败（原因见报税汇总）").arg(failed);
    return text + QStringLiteral("。");
}

FilingStatusWindow::FilingStatusWindow(Database& db, const SessionInfo& session, Prompts& prompts,
                                       StatisticsOpener openStatistics, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db), m_session(session), m_prompts(prompts),
      m_openStatistics(std::move(openStatistics)), m_range(new MonthRangeBar(this)), m_grid(new QTableWidget(this)),
      m_batchConfirm(new QPushButton(QStringLiteral("批量报税确认(&C)…"), this)),
      m_waitPanel(new WaitPanel(QStringLiteral("WaitPanelStatus"), this)), m_runner(new WorkRunner(this, m_waitPanel))
{
    setObjectName(QStringLiteral("frm报税进度"));
    setWindowTitle(QStringLiteral("报税进度"));
    auto* refreshButton = new QPushButton(QStringLiteral("刷新(&R)"), this);
    refreshButton->setObjectName(QStringLiteral("CommandRefresh"));
    auto* batchExport = new QPushButton(QStringLiteral("批量导出(&E)…"), this);
    batchExport->setObjectName(QStringLiteral("CommandBatchExport"));
    batchExport->setToolTip(QStringLiteral("选择一个月份的列标题或若干单元格，导出这些部门的三类工作簿和报税汇总"));
    m_batchConfirm->setObjectName(QStringLiteral("CommandBatchConfirm"));
    m_batchConfirm->setToolTip(QStringLiteral("对刚才批量导出的部门报税确认"));
    // Stays disabled until a batch export ends with at least one confirmable result.
    m_batchConfirm->setEnabled(false);
    auto* unfile = new QPushButton(QStringLiteral("撤销报税(&U)…"), this);
    unfile->setObjectName(QStringLiteral("CommandUnfile"));
    unfile->setToolTip(QStringLiteral("选择一个单元格，撤销该部门该月的一次报税"));
    m_grid->setObjectName(QStringLiteral("GridStatus"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Extended selection lets a whole column or several cells be chosen for the batch export.
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->verticalHeader()->hide();

    auto* criteria = new QHBoxLayout;
    criteria->addWidget(m_range);
    criteria->addWidget(refreshButton);
    criteria->addSpacing(16);
    criteria->addWidget(batchExport);
    criteria->addWidget(m_batchConfirm);
    criteria->addWidget(unfile);
    criteria->addStretch(1);
    criteria->addWidget(legend(this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(m_grid, 1);
    // A starting size only; sizeToBoard replaces it once the first board arrives.
    resize(1100, 640);

    connect(refreshButton, &QPushButton::clicked, this, &FilingStatusWindow::refresh);
    connect(batchExport, &QPushButton::clicked, this, &FilingStatusWindow::exportChosenMonth);
    connect(m_batchConfirm, &QPushButton::clicked, this, &FilingStatusWindow::confirmExported);
    connect(unfile, &QPushButton::clicked, this, &FilingStatusWindow::unfileChosenCell);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &FilingStatusWindow::openCell);
    // Starts the first load at once, through setRange and refresh.
    setRange(defaultStatusRange(QDate::currentDate()));
}

FilingStatusWindow::~FilingStatusWindow()
{
    // Stops the work so that its callbacks, which capture this, do not run after the window is
    // gone.
    m_runner->stop();
}

void FilingStatusWindow::closeEvent(QCloseEvent* event)
{
    m_runner->stop();   // closing during work cancels it
    QWidget::closeEvent(event);
}

bool FilingStatusWindow::isWorking() const
{
    return m_runner->isWorking();
}

void FilingStatusWindow::cancelWork()
{
    m_runner->cancel();
}

void FilingStatusWindow::setRange(const StatusRange& range)
{
    m_range->setRange(range);
    refresh();
}

void FilingStatusWindow::refresh()
{
    const std::optional<StatusRange> range = m_range->range();
    // An incomplete range in the bar does nothing, and the board on show stays.
    if (!range)
        return;
    m_runner->stop();   // a new range replaces a load still running
    auto taxed = std::make_shared<StatusBoard>();
    m_runner->startOnDatabase(
        m_db.target(), QStringLiteral("正在读取报税状态…"),
        [this, range = *range, taxed](Database& db, WorkProgress& progress) {
            *taxed = loadFilingStates(db, range);
            // The states show at once; the tax follows.
            QMetaObject::invokeMethod(this, [this, states = *taxed] { m_board = states; showBoard(); }, Qt::QueuedConnection);
            progress.step(QStringLiteral("正在计算各月税额…"));
            // Fills the tax into the same board that the end lambda moves into m_board.
            loadFilingTax(db, *taxed, range);
        },
        [this, taxed](WorkEnd end) {
            // On a cancel, the board with states only, posted earlier, stays on show. A failure is
            // told together with the runner's text.
            if (end == WorkEnd::Done) {
                m_board = std::move(*taxed);
                showBoard();
            } else if (end == WorkEnd::Failed) {
                m_prompts.inform(this, systemMessage(QStringLiteral("错误描述: ") + m_runner->failureText()));
            }
        });
}
void FilingStatusWindow::showBoard()
{
    // clear() removes the items and the header labels as well, so a range with fewer months leaves
    // no stale cells.
    m_grid->clear();
    m_grid->setColumnCount(int(m_board.periods.size()) + 1);
    m_grid->setRowCount(int(m_board.rows.size()));
    QStringList headers{QStringLiteral("部门")};
    for (const QString& period : m_board.periods)
        headers << monthHeader(period);
    m_grid->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < int(m_board.rows.size()); ++r) {
        const StatusRow& row = m_board.rows[std::size_t(r)];
        m_grid->setItem(r, kDeptColumn, new QTableWidgetItem(row.deptCode + QLatin1Char(' ') + row.deptName));
        for (int c = 0; c < int(row.cells.size()); ++c) {
            const StatusCell& cell = row.cells[std::size_t(c)];
            auto* item = new QTableWidgetItem(filingStateText(cell.state()));
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(statusCellToolTip(cell));
            if (const QColor colour = filingStateColour(cell.state()); colour.isValid())
                item->setBackground(colour);
            m_grid->setItem(r, c + 1, item);
        }
    }
    m_grid->resizeColumnsToContents();
    // Only the first board sizes the window, so a later refresh keeps a size the user chose.
    if (!m_sizedToBoard) {
        sizeToBoard();
        m_sizedToBoard = true;
    }
}

// The first board sets the window's size: the whole table where the screen allows.
void FilingStatusWindow::sizeToBoard()
{
    // Two frame edges plus the width of a vertical scroll bar are reserved in both directions, so
    // the table fits even when a scroll bar appears.
    const int frame = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    const QSize table(m_grid->horizontalHeader()->length() + frame,
                      m_grid->horizontalHeader()->height() + m_grid->verticalHeader()->length() + frame);
    // The space the layout puts around the grid: the criteria row and the margins.
    const QSize around = size() - m_grid->size();
    // The width never drops below the window's minimum size hint, so the row of buttons stays
    // whole over a narrow board.
    resize(QSize(qMax(table.width() + around.width(), minimumSizeHint().width()), table.height() + around.height()));
    fitToScreen(*this);
}

void FilingStatusWindow::openCell(int row, int column)
{
    // Double-clicks on the department column, on rows outside the board, or with no opener set do
    // nothing.
    if (column == kDeptColumn || row < 0 || row >= int(m_board.rows.size()) || !m_openStatistics)
        return;
    // QList::value gives an empty period rather than failing when the column has no period.
    const QString period = m_board.periods.value(column - 1);
    m_openStatistics(m_board.rows[std::size_t(row)].deptCode, ReportPeriod{period.left(4), period.mid(4)});
}

std::optional<FilingStatusWindow::Choice> FilingStatusWindow::chosenCells()
{
    Choice choice;
    // Columns are collected as a set. Department codes are kept once each, in the order the
    // selection lists them.
    QSet<int> columns;
    for (const QTableWidgetItem* item : m_grid->selectedItems()) {
        if (item->column() == kDeptColumn)
            continue;
        columns.insert(item->column());
        const QString code = m_board.rows[std::size_t(item->row())].deptCode;
        if (!choice.deptCodes.contains(code))
            choice.deptCodes << code;
    }
    // One selected cell in each of two months gives "请只选择一个月份的单元格。". A selection of department
    // cells alone leaves the set empty and gives the first message.
    if (columns.size() != 1) {
        m_prompts.inform(this, systemMessage(columns.isEmpty() ? QStringLiteral("请先选择一个月份的列或若干单元格。")
                                                               : QStringLiteral("请只选择一个月份的单元格。")));
        return std::nullopt;
    }
    choice.period = m_board.periods.value(*columns.begin() - 1);
    // A whole column chosen is every department of the board.
    if (choice.deptCodes.size() == int(m_board.rows.size()))
        choice.deptCodes.clear();
    return choice;
}

void FilingStatusWindow::exportChosenMonth()
{
    const std::optional<Choice> choice = chosenCells();
    if (!choice)
        return;
    const QString folder = m_prompts.folder(this, QStringLiteral("批量导出到文件夹"));
    // An empty folder, as from a dismissed dialog, starts nothing.
    if (folder.isEmpty())
        return;
    const MonthEndRequest request{choice->period, folder, QDate::currentDate(), kDefaultPageSize};
    const QString index = QDir(folder).filePath(monthEndIndexName(choice->period) + QStringLiteral(".xlsx"));
    auto results = std::make_shared<std::vector<MonthEndResult>>();
    m_runner->startOnDatabase(
        m_db.target(), QStringLiteral("正在批量导出…"),
        [request, index, depts = choice->deptCodes, results, job = &m_runner->job()](Database& db, WorkProgress& progress) {
            const std::vector<MonthEndUnit> units = monthEndUnits(db, depts);
            const MonthEndHooks hooks{[&progress](const QString& text) { progress.step(text); },
                                      [job] { job->checkCancelled(); }};
            for (std::size_t i = 0; i < units.size(); ++i) {
                job->checkCancelled();
                // With 5 units, the third unit reports 2 of 5 before it runs.
                progress.set(qint64(i), qint64(units.size()));
                results->push_back(runMonthEndUnit(db, request, units[i], hooks));
            }
            progress.step(QStringLiteral("正在写入报税汇总…"));
            // The index is written only after every unit has run, so a cancel on the way leaves no
            // index.
            writeMonthEndIndex(*results, request.period, request.reportDate, index);
        },
        [this, results, period = choice->period, index](WorkEnd end) {
            // Only a Done export keeps its results. After a cancel or a failure there is nothing
            // to confirm, and the button turns off.
            m_monthEnd = end == WorkEnd::Done ? std::move(*results) : std::vector<MonthEndResult>();
            m_monthEndPeriod = period;
            monthEndExported(end, period, index);
        });
}

void FilingStatusWindow::monthEndExported(WorkEnd end, const QString& period, const QString& index)
{
    const bool confirmable = std::any_of(m_monthEnd.begin(), m_monthEnd.end(), [](const MonthEndResult& r) { return r.confirmable(); });
    m_batchConfirm->setEnabled(confirmable);
    if (end == WorkEnd::Cancelled)
        m_prompts.inform(this, systemMessage(QStringLiteral("已取消批量导出，未完成的工作簿没有留下。")));
    else if (end == WorkEnd::Failed)
        m_prompts.inform(this, systemMessage(QStringLiteral("批量导出失败：") + m_runner->failureText()));
    else
        m_prompts.informExported(this, systemMessage(monthEndSummary(m_monthEnd, period)), index);
}

void FilingStatusWindow::confirmExported()
{
    if (m_monthEnd.empty())
        return;
    MonthEndConfirmDialog dialog(m_monthEnd, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The ticked pointers point into m_monthEnd. m_monthEnd is left unchanged until the end lambda
    // clears it, and by then the work no longer reads the pointers.
    auto ticked = std::make_shared<std::vector<const MonthEndResult*>>(dialog.ticked());
    if (ticked->empty())
        return;
    if (!m_prompts.ask(this, Message{kSystemTitle, monthEndConfirmQuestion(*ticked, m_monthEndPeriod), MessageIcon::Question}))
        return;
    auto done = std::make_shared<std::vector<MonthEndConfirmation>>();
    m_runner->startOnDatabase(
        m_db.target(), QStringLiteral("正在批量报税确认…"),
        [ticked, done, filer = m_session.filer(), job = &m_runner->job()](Database& db, WorkProgress& progress) {
            const MonthEndHooks hooks{[&progress](const QString& text) { progress.step(text); },
                                      [job] { job->checkCancelled(); }};
            *done = confirmMonthEnd(db, *ticked, filer, QDateTime::currentDateTime(), hooks);
        },
        [this, done](WorkEnd end) {
            QStringList lines;
            for (const MonthEndConfirmation& c : *done) {
                lines << QStringLiteral("%1 %2：").arg(c.unit.deptCode, c.unit.caption().mid(3))
                             + (c.done ? QStringLiteral("本次报税 %1 张，已被他人报税 %2 张").arg(c.result.stamped).arg(c.result.alreadyFiled)
                                       : QStringLiteral("未报税：") + c.failure);
            }
            // The closing line says why the list may stop short of the ticked departments.
            if (end == WorkEnd::Cancelled)
                lines << QStringLiteral("已取消：其余部门未报税。");
            else if (end == WorkEnd::Failed)
                lines << QStringLiteral("批量报税确认失败：") + m_runner->failureText();
            // Cleared after any end, so confirming again needs a new batch export.
            m_monthEnd.clear();
            m_batchConfirm->setEnabled(false);
            m_prompts.inform(this, systemMessage(lines.join(QLatin1Char('\n'))));
            // Reloads the board so that it shows the states after the confirmation.
            refresh();
        });
}

void FilingStatusWindow::unfileChosenCell()
{
    const QList<QTableWidgetItem*> items = m_grid->selectedItems();
    // Exactly one month cell must be selected; a department cell or several cells are refused.
    if (items.size() != 1 || items.first()->column() == kDeptColumn) {
        m_prompts.inform(this, systemMessage(QStringLiteral("请选择一个部门某月的单元格。")));
        return;
    }
    const StatusRow& row = m_board.rows[std::size_t(items.first()->row())];
    UnfileDialog dialog(m_db, m_session, m_prompts, row.deptCode, row.deptName,
                        m_board.periods.value(items.first()->column() - 1), this);
    dialog.exec();
    // The board is reloaded only when the dialog reports that a filing was reversed.
    if (dialog.reversed())
        refresh();
}
