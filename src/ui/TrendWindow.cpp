/*
 * Builds the trend window: a criteria bar on top, a department tree on the left, and a chart with
 * a note line beside it. Choosing a department or pressing 统计 (F5) first builds a TrendRequest on
 * the window thread. That step may read a POS group's devices and stops with a prompt when
 * something is missing. WorkRunner then reads the TrendReport on a database worker, and runEnded
 * shows it, prompts a cancel or error, and emits refreshed. showReport replaces the chart, wires
 * its bars and due line to tooltips and openMonth, and fills the note. Both exports work from
 * m_report and stay disabled until a run has set it.
 */
#include "ui/TrendWindow.h"

#include "db/Database.h"
#include "export/TrendWorkbook.h"
#include "filing/CriteriaSources.h"
#include "filing/UnreadableDates.h"
#include "ui/MonthRangeBar.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"
#include "ui/WaitCursor.h"
#include "ui/WaitPanel.h"
#include "ui/WorkRunner.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each tree item keeps its department code under this role, which chooseDepartment and
// departmentClicked read back.
constexpr int kCodeRole = Qt::UserRole;
const QString kImageFilter = QStringLiteral("PNG 图片|*.png");

// One department that filters by device is enough to make a POS group required for the whole
// request.
bool needsGroup(const std::vector<DeptChoice>& departments)
{
    return std::any_of(departments.begin(), departments.end(),
                       [](const DeptChoice& dept) { return posGroups::usesDeviceFilter(dept.code); });
}

// Months without figures: the chart keeps its axes.
TrendReport emptyReport(const StatusRange& range)
{
    TrendReport report;
    report.periods = range.periods();
    for (const QString& period : report.periods)
        report.months.push_back({period, {}, {}});
    return report;
}

// A name ending in ".PNG" is kept as it is, a name with no suffix gains ".png", and "a.jpg"
// becomes "a.jpg.png".
QString withPngExtension(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0 ? path
                                                                                           : path + QStringLiteral(".png");
}

} // namespace

TrendWindow::TrendWindow(Database& db, Prompts& prompts, ResultOpener openResult, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db), m_prompts(prompts), m_openResult(std::move(openResult)),
      m_tree(new QTreeWidget(this)), m_range(new MonthRangeBar(this)), m_subtree(new QCheckBox(QStringLiteral("含下级部门"), this)),
      m_posGroup(new QComboBox(this)), m_run(new QPushButton(QStringLiteral("统计"), this)),
      m_exportImage(new QPushButton(QStringLiteral("导出图片"), this)),
      m_exportExcel(new QPushButton(QStringLiteral("导出Excel"), this)), m_view(new QChartView(this)),
      m_note(new QLabel(this)), m_wait(new WaitPanel(QStringLiteral("WaitPanel"), this)), m_runner(new WorkRunner(this, m_wait))
{
    setObjectName(QStringLiteral("frm报税趋势"));
    setWindowTitle(QStringLiteral("报税趋势"));
    m_tree->setObjectName(QStringLiteral("TreeTrendDept"));
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(240);
    m_view->setObjectName(QStringLiteral("ChartTrend"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_note->setObjectName(QStringLiteral("LabelTrendNote"));
    m_note->setWordWrap(true);

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(m_view, 1);
    chartColumn->addWidget(m_note);
    body->addLayout(chartColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeCriteriaBar());
    layout->addLayout(body, 1);
    resize(1200, 720);
    fitToScreen(*this);

    connect(m_tree, &QTreeWidget::itemClicked, this, &TrendWindow::departmentClicked);
    // Toggling changes which departments belong to the chosen node. A rerun only follows once a
    // department has been chosen.
    connect(m_subtree, &QCheckBox::toggled, this, [this] {
        updateGroupChoice();
        if (!m_chosenCode.isEmpty())
            refresh();
    });
    connect(m_run, &QPushButton::clicked, this, &TrendWindow::refresh);
    connect(m_exportImage, &QPushButton::clicked, this, &TrendWindow::exportImage);
    connect(m_exportExcel, &QPushButton::clicked, this, &TrendWindow::exportExcel);

    loadChoices();
    // Both the range bar and the placeholder chart take the default range, so the empty chart's
    // axes match the criteria on show.
    setRange(defaultStatusRange(QDate::currentDate()));
    showReport(emptyReport(defaultStatusRange(QDate::currentDate())));
    // The placeholder chart sets m_report, so it is reset here. This keeps report() empty and the
    // exports disabled until a real run.
    m_report.reset();
    // Set after showReport, which would otherwise overwrite it with its own notes.
    m_note->setText(QStringLiteral("请在左侧选择部门。"));
    updateActions();
}

// The runner, a child, cancels running work and waits for it without reporting it.
TrendWindow::~TrendWindow() = default;

QWidget* TrendWindow::makeCriteriaBar()
{
    auto* bar = new QWidget(this);
    m_subtree->setObjectName(QStringLiteral("CheckSubtree"));
    m_posGroup->setObjectName(QStringLiteral("ComboPosGroup"));
    // The blank first entry means no group is chosen at first. request() refuses an empty group
    // whenever one is needed.
    m_posGroup->addItem(QString());
    m_posGroup->addItems(posGroupNames(QueryMode::Pending));
    m_run->setObjectName(QStringLiteral("CommandRefresh"));
    m_run->setShortcut(QKeySequence(Qt::Key_F5));
    m_exportImage->setObjectName(QStringLiteral("CommandExportImage"));
    m_exportExcel->setObjectName(QStringLiteral("CommandExportExcel"));

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_range);
    row->addSpacing(12);
    row->addWidget(m_subtree);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("POS机分组"), bar));
    row->addWidget(m_posGroup);
    row->addSpacing(12);
    row->addWidget(m_run);
    row->addStretch(1);
    row->addWidget(m_exportImage);
    row->addWidget(m_exportExcel);
    return bar;
}

void TrendWindow::loadChoices()
{
    // The result is ignored. If the read fails, the member not yet assigned keeps its earlier,
    // empty value, leaving the tree empty or triggering the no-type notice below.
    tellFailures(m_prompts, this, [this] {
        const WaitCursor hourglass;
        m_typeNames = loadReceiptTypeNames(m_db);
        m_deptTree = buildDeptTree(loadDepartments(m_db));
    });
    QHash<QString, QTreeWidgetItem*> items;
    // Nodes must come before their children. A node whose parent key has not been inserted gets
    // null from value() and becomes a top-level item.
    for (const DeptTreeNode& node : m_deptTree.nodes) {
        QTreeWidgetItem* parent = items.value(node.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, node.text);
        // The leading :: calls the free chooseDepartment, which parses the node text, not this
        // class's member of the same name.
        item->setData(0, kCodeRole, ::chooseDepartment(node.text).code);
        items.insert(node.key, item);
    }
    m_tree->expandAll();
    if (m_typeNames.isEmpty())
        m_prompts.inform(this, systemMessage(criteriaMessage::noTypeConfigured));
}

bool TrendWindow::chooseDepartment(const QString& code)
{
    // Walks the tree in order, and the first item with the code wins.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, kCodeRole).toString() == code) {
            m_tree->setCurrentItem(*it);
            // Goes through departmentClicked, so during a run the choice is ignored even though
            // true is returned.
            departmentClicked(*it);
            return true;
        }
    }
    return false;
}

void TrendWindow::departmentClicked(QTreeWidgetItem* item)
{
    // Clicks during a run are ignored, so the chosen code and the highlight stay with the request
    // being read.
    if (!item || isWorking())
        return;
    m_chosenCode = item->data(0, kCodeRole).toString();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        (*it)->setBackground(0, *it == item ? QBrush(QColor(204, 232, 255)) : QBrush());
    updateGroupChoice();
    refresh();
}

void TrendWindow::updateGroupChoice()
{
    m_posGroup->setEnabled(needsGroup(trendDepartments(m_deptTree, m_chosenCode, m_subtree->isChecked())));
}

void TrendWindow::setRange(const StatusRange& range)
{
    m_range->setRange(range);
}

std::optional<TrendRequest> TrendWindow::request()
{
    TrendRequest request;
    // The checks run in order: department, receipt types, then POS group. Each failure prompts and
    // returns nothing, so refresh starts no work.
    request.departments = trendDepartments(m_deptTree, m_chosenCode, m_subtree->isChecked());
    if (request.departments.empty()) {
        m_prompts.inform(this, systemMessage(criteriaMessage::noDeptChosen));
        return std::nullopt;
    }
    if (m_typeNames.isEmpty()) {
        m_prompts.inform(this, systemMessage(criteriaMessage::noTypeConfigured));
        return std::nullopt;
    }
    // The report's node is the first entry of the department list.
    request.node = request.departments.front();
    request.typeNames = m_typeNames;
    request.range = *m_range->range();
    if (needsGroup(request.departments)) {
        request.posGroup = m_posGroup->currentText();
        if (request.posGroup.isEmpty()) {
            m_prompts.inform(this, systemMessage(criteriaMessage::noGroupChosen));
            return std::nullopt;
        }
        // The group's device serials are read synchronously on the window thread, before any
        // worker starts.
        const bool read = tellFailures(m_prompts, this, [&] {
            request.deviceSerials = loadGroupDevices(m_db, posGroups::kDeptCode, request.posGroup);
        });
        if (!read)
            return std::nullopt;
        if (request.deviceSerials.isEmpty()) {
            m_prompts.inform(this, systemMessage(QStringLiteral("所选POS机分组中没有POS机，请先在“POS机分组设置”中添加！")));
            return std::nullopt;
        }
    }
    return request;
}

bool TrendWindow::isWorking() const
{
    return m_runner->isWorking();
}

void TrendWindow::refresh()
{
    if (isWorking())
        return;
    const std::optional<TrendRequest> wanted = request();
    if (!wanted)
        return;
    // Shared between the worker, which fills it, and the end callback, which shows it after the
    // work ends.
    auto read = std::make_shared<TrendReport>();
    m_runner->startOnDatabase(
        m_db.target(), QStringLiteral("正在统计…"),
        [wanted = *wanted, read](Database& db, WorkProgress& progress) { *read = loadTrend(db, wanted, &progress); },
        [this, read](WorkEnd end) { runEnded(end, read); });
}

void TrendWindow::runEnded(WorkEnd end, std::shared_ptr<TrendReport> read)
{
    // A failure that carries no error prompts nothing. Every ending still updates the actions and
    // emits refreshed.
    if (end == WorkEnd::Done)
        showReport(*read);
    else if (end == WorkEnd::Cancelled)
        m_prompts.inform(this, systemMessage(QStringLiteral("已取消统计")));
    else if (const std::optional<Error>& error = m_runner->job().error())
        m_prompts.inform(this, failureMessage(*error));
    updateActions();
    emit refreshed();
}

void TrendWindow::showReport(const TrendReport& report)
{
    // m_report is set before the new chart is wired, so hover and click handlers index the new
    // report's months.
    m_report = report;
    TrendChart chart = buildTrendChart(report);
    QChart* previous = m_view->chart();
    m_view->setChart(chart.chart);
    // QChartView::setChart releases the previous chart without deleting it, so it is deleted here
    // after the swap.
    delete previous;
    m_chart = chart;
    for (QueryMode mode : {QueryMode::Filed, QueryMode::Pending}) {
        for (QBarSet* set : mode == QueryMode::Filed ? m_chart.filed : m_chart.pending) {
            // Every bar set of both parts shows the month's tooltip on hover. The click handler
            // captures the part as mode.
            connect(set, &QBarSet::hovered, this, [this](bool over, int index) {
                if (over)
                    showMonthText(index);
                else
                    QToolTip::hideText();
            });
            connect(set, &QBarSet::clicked, this, [this, mode](int index) { openMonth(mode, index); });
        }
    }
    connect(m_chart.due, &QLineSeries::hovered, this, [this](const QPointF& point, bool over) {
        // The line's x values are month indexes, and qRound maps a hovered point to the nearest
        // month.
        if (over)
            showMonthText(qRound(point.x()));
    });
    QStringList notes;
    // Empty notes are dropped, and the rest are shown one per line.
    for (const QString& note : {unreadableDatesNote(report.node.code, report.unreadableDates), emptyTrendNote(report)}) {
        if (!note.isEmpty())
            notes << note;
    }
    if (report.hasFigures())
        notes << QStringLiteral("指向柱子查看该月数字；点击已报税部分打开报税月报查询，点击待报税部分打开报税统计月报。");
    else if (report.departments.size() == 1 && hasDepartmentsUnder(m_deptTree, report.node.code))
        notes << QStringLiteral("如需合计下级部门，请勾选“含下级部门”。");
    m_note->setText(notes.join(QLatin1Char('\n')));
    updateActions();
}

void TrendWindow::showMonthText(int monthIndex)
{
    if (m_report && monthIndex >= 0 && monthIndex < int(m_report->months.size()))
        QToolTip::showText(QCursor::pos(), trendMonthText(m_report->months[std::size_t(monthIndex)]), m_view);
}

void TrendWindow::openMonth(QueryMode mode, int monthIndex)
{
    // Also does nothing when no opener was given.
    if (!m_report || monthIndex < 0 || monthIndex >= int(m_report->months.size()) || !m_openResult)
        return;
    const QString period = m_report->periods[monthIndex];
    std::vector<const DeptChoice*> candidates;
    for (std::size_t d = 0; d < m_report->departments.size(); ++d) {
        // A lone department is always a candidate. Among several, only those with a non-zero
        // figure for this part in that month are offered.
        if (m_report->departments.size() == 1 || !m_report->byDepartment[d][std::size_t(monthIndex)].part(mode).isZero())
            candidates.push_back(&m_report->departments[d]);
    }
    const QString partName = mode == QueryMode::Filed ? QStringLiteral("已报税") : QStringLiteral("待报税");
    if (candidates.empty()) {
        m_prompts.inform(this, systemMessage(QStringLiteral("%1 没有%2的票据。").arg(monthLabel(period), partName)));
        return;
    }
    const DeptChoice* chosen = candidates.front();
    if (candidates.size() > 1) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("MenuTrendDepartments"));
        for (std::size_t i = 0; i < candidates.size(); ++i)
            menu.addAction(QStringLiteral("%1 %2").arg(candidates[i]->code, candidates[i]->name))->setData(int(i));
        const QAction* picked = menu.exec(QCursor::pos());
        if (!picked)
            return;
        chosen = candidates[std::size_t(picked->data().toInt())];
    }
    const bool pos = posGroups::usesDeviceFilter(chosen->code);
    // The period's first four characters become the year and the rest the month. A POS group is
    // passed only for a department that filters by device.
    m_openResult(mode, chosen->code, ReportPeriod{period.left(4), period.mid(4)}, pos ? m_report->posGroup : QString());
}

void TrendWindow::exportImage()
{
    if (!m_report)
        return;
    const QString chosen = m_prompts.saveFileName(this, QStringLiteral("导出图片"), trendExportName(*m_report), kImageFilter);
    // An empty name from the save dialog counts as a cancel.
    if (chosen.isEmpty()) {
        m_prompts.inform(this, systemMessage(kExportCancelledText));
        return;
    }
    const QString path = withPngExtension(chosen);
    // The save dialog only checked the name as typed. When ".png" was appended, the resulting file
    // may already exist, so the user is asked again.
    if (path != chosen && QFileInfo::exists(path)
        && !m_prompts.ask(this, Message{kSystemTitle, replaceQuestion(path), MessageIcon::Question})) {
        m_prompts.inform(this, systemMessage(kExportCancelledText));
        return;
    }
    // Rendered from the report at kTrendImageSize, so the window's size does not affect the image.
    const QImage image = renderTrendChart(*m_report, kTrendImageSize);
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit())
        m_prompts.informExported(this, systemMessage(QStringLiteral("报税趋势图片导出成功！")), path);
    else
        m_prompts.inform(this, systemMessage(QStringLiteral("导出失败：") + file.errorString()));
}

void TrendWindow::exportExcel()
{
    if (!m_report)
        return;
    const ExportJob job = trendExportJob(*m_report);
    // beginExport asks for the name and about overwriting. start.ended holds the outcome when it
    // stopped early; otherwise the file is written to start.path.
    const ExportStart start = beginExport(
        job,
        [this](const QString& proposedName) {
            return m_prompts.saveFileName(this, QStringLiteral("导出Excel"), proposedName, kExportFileFilter);
        },
        [this](const QString& path) {
            return m_prompts.ask(this, Message{kSystemTitle, replaceQuestion(path), MessageIcon::Question});
        });
    ExportOutcome outcome;
    if (start.ended)
        outcome = *start.ended;
    else {
        const WaitCursor hourglass;
        outcome = writeExport(job, start.path);
    }
    // A written file is announced with its path. Other outcomes prompt only when they carry a
    // message.
    if (outcome.status == ExportStatus::Written)
        m_prompts.informExported(this, *outcome.message, outcome.path);
    else if (outcome.message)
        m_prompts.inform(this, *outcome.message);
}

void TrendWindow::updateActions()
{
    m_exportImage->setEnabled(m_report.has_value());
    m_exportExcel->setEnabled(m_report.has_value());
    // Also re-evaluates the POS group box, so its enabled state follows each run.
    updateGroupChoice();
}

void TrendWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize panel(440, 80);
    // The wait panel is centred at every resize. A 1200×720 window has rect().center() at
    // (599,359), which puts the panel's top-left at (379,319).
    m_wait->setGeometry(QRect(rect().center() - QPoint(panel.width() / 2, panel.height() / 2), panel));
}

void TrendWindow::closeEvent(QCloseEvent* event)
{
    m_runner->stop();   // a run cancelled by closing tells nothing
    QWidget::closeEvent(event);
}
