/*
 * Hosts one result window: summary band, criteria panel, the three category tabs, button bar, a
 * floating POS panel, a wait panel and a status bar. Criteria changes refresh the tab captions and
 * compare the controls with the last run, and that comparison enables or disables export. The run
 * button or the POS panel checks the criteria, records the captions and criteria of the run, then
 * hands them to runQueries. Database work goes through the WorkRunner. Once remember() is called,
 * the window restores the period, department and column widths, and saves them at run and at
 * close. Every resize or show re-places all parts from the twips geometry.
 */
#include "ui/ResultWindow.h"

#include "db/Database.h"
#include "db/Message.h"
#include "filing/CriteriaSources.h"
#include "grid/GridModel.h"
#include "pages/CategoryGrid.h"
#include "pages/StatisticsRun.h"
#include "ui/ButtonBar.h"
#include "ui/FailureMessages.h"
#include "ui/CategoryPanel.h"
#include "ui/CriteriaPanel.h"
#include "ui/ExportFlow.h"
#include "ui/FindBar.h"
#include "ui/FindController.h"
#include "ui/GridView.h"
#include "ui/PanelStatusBar.h"
#include "ui/PosGroupPanel.h"
#include "ui/Prompts.h"
#include "ui/ResultMemory.h"
#include "ui/ResultTabs.h"
#include "ui/ScreenFit.h"
#include "ui/SummaryBand.h"
#include "ui/WaitCursor.h"
#include "ui/WaitPanel.h"
#include "ui/WorkRunner.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QPushButton>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

ResultWindow::ResultWindow(Database& db, const SessionInfo& session, Prompts& prompts, const ResultWindowTexts& texts,
                           const std::array<GridModel*, 3>& grids, QWidget* parent)
    : QWidget(parent, Qt::Window), m_db(db), m_session(session), m_prompts(prompts),
      m_summary(new SummaryBand(texts.title, this)),
      m_criteria(new CriteriaPanel({texts.periodLabel, texts.typeLabel, texts.mode == QueryMode::Pending}, this)),
      m_tabs(new ResultTabs(grids, texts.mode == QueryMode::Pending, this)),
      m_buttons(new ButtonBar(texts.runCaption, texts.mode == QueryMode::Pending, this)),
      m_posPanel(new PosGroupPanel(texts.mode, texts.runCaption, texts.posCloseImage, this)),
      m_statusBar(new PanelStatusBar(sessionPanelTexts(session) << QStringLiteral("Quorant 报税"),
                                     PanelStatusBar::Clock::Iso, this)),
      m_waitPanel(new WaitPanel(texts.waitPanelName, this, QStringLiteral("正在进行票据信息统计，请稍等......"))),
      m_runner(new WorkRunner(this, m_waitPanel, {m_statusBar})), m_findBar(new FindBar(this)),
      m_find(new FindController(this, m_findBar, m_tabs, [this](const Message& message) { inform(message); })),
      m_export(new ExportFlow(this, m_buttons, prompts, *m_runner, [this](const Message& message) { inform(message); }))
{
    setObjectName(texts.objectName);
    setWindowTitle(texts.title);
    const TwipsScale scale = TwipsScale::of(*this);
    // The first size is the design window size converted at this window's dpi, then handed to
    // fitToScreen.
    resize(scale.toPixels(twips::window.width()), scale.toPixels(twips::window.height()));
    fitToScreen(*this);
    // The floating panels stay in front of the bands created before them.
    m_criteria->dropDown()->raise();
    m_posPanel->raise();
    addShortcuts();

    // Qt calls the slots of one signal in connection order, so each caption update runs before
    // updateRunCurrency compares the criteria.
    connect(m_criteria, &CriteriaPanel::periodPicked, this, &ResultWindow::pickPeriod);
    connect(m_criteria, &CriteriaPanel::departmentChosen, this, &ResultWindow::chooseDepartment);
    connect(m_criteria, &CriteriaPanel::periodPicked, this, &ResultWindow::updateRunCurrency);
    connect(m_criteria, &CriteriaPanel::departmentChosen, this, &ResultWindow::updateRunCurrency);
    connect(m_criteria, &CriteriaPanel::typesApplied, this, &ResultWindow::updateRunCurrency);
    connect(m_buttons->runButton(), &QPushButton::clicked, this, &ResultWindow::startRun);
    connect(m_buttons->exitButton(), &QPushButton::clicked, this, &QWidget::close);
    connect(m_posPanel, &PosGroupPanel::groupPicked, this, [this](const QString& group) {
        // The group is recorded and its devices loaded into the panel before the currency is
        // compared with the last run.
        m_currency.groupPicked(group);
        listGroupDevices(group);
        updateRunCurrency();
    });
    connect(m_posPanel, &PosGroupPanel::runRequested, this, &ResultWindow::runFromPosPanel);
    connect(m_posPanel, &PosGroupPanel::closeRequested, this, &ResultWindow::closePosPanel);
    // The controls may have changed while the work ran (the status board chooses criteria).
    connect(m_runner, &WorkRunner::idle, this, &ResultWindow::updateRunCurrency);

    for (GridModel* grid : grids)
        setUpCategoryGrid(*grid);
    // loadCriteria fills the lists and sets the default period with its captions. arrange then
    // places everything at the first size; resize and show arrange again later.
    loadCriteria();
    arrange();
}

void ResultWindow::addShortcuts()
{
    // Button shortcuts act only while their button is shown and enabled.
    m_buttons->runButton()->setShortcut(QKeySequence(Qt::Key_F5));
    m_buttons->exportButton()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // A mnemonic for every button of the bar, its captions kept as they are.
    const std::tuple<QPushButton*, Qt::Key, QString> mnemonics[] = {
        {m_buttons->runButton(), Qt::Key_S, QStringLiteral("F5, Alt+S")},
        {m_buttons->exportButton(), Qt::Key_E, QStringLiteral("Ctrl+E, Alt+E")},
        {m_buttons->confirmButton(), Qt::Key_Q, QStringLiteral("Alt+Q")},
        {m_buttons->exitButton(), Qt::Key_X, QStringLiteral("Alt+X")}};
    for (const auto& [button, key, keys] : mnemonics) {
        // A button the bar does not have is null and gets neither a tooltip nor an Alt shortcut.
        if (!button)
            continue;
        // For example, a run button captioned "X" gets the tooltip "X (F5, Alt+S)".
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), keys));
        // The QShortcut belongs to the window and fires whatever the button's state, so the lambda
        // checks the button before clicking.
        connect(new QShortcut(QKeySequence(Qt::ALT | key), this), &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
    // The window's keys work wherever the cursor is: a text box would take Ctrl+E for itself.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
    if (auto* posRun = m_posPanel->findChild<QPushButton*>(QStringLiteral("Command6"))) {
        // The button bar is hidden while the POS panel is open, and a button's shortcut only works
        // while the button is visible. F5 therefore reaches one run button at a time.
        posRun->setShortcut(QKeySequence(Qt::Key_F5));
        posRun->setToolTip(posRun->text() + QStringLiteral(" (F5)"));
    }
}

void ResultWindow::openFind()
{
    m_find->open();
}

void ResultWindow::findNext()
{
    m_find->findNext();
}

void ResultWindow::remember(QSettings& store, const QString& user)
{
    // emplace replaces any earlier memory, so a later call switches to the new store or user.
    m_memory.emplace(store, objectName(), user);
    if (const std::optional<ReportPeriod> period = m_memory->period()) {
        m_criteria->setPeriod(*period);
        // Refreshes the tab captions for the restored period, as loadCriteria does for the default
        // one.
        pickPeriod(PeriodPick::None);
    }
    if (const QString dept = m_memory->department(); !dept.isEmpty())
        m_criteria->chooseDepartmentCode(dept);   // a department gone from the tree is ignored
    for (TicketCategory category : kAllCategories) {
        GridView* view = m_tabs->panel(category)->grid();
        // Widths are stored under each grid view's object name, so the views need distinct names
        // to keep their own widths.
        view->restoreColumnWidthsTwips(m_memory->columnWidths(view->objectName()));
    }
}

void ResultWindow::rememberCriteria()
{
    if (m_memory)
        m_memory->rememberRun(m_criteria->period(), m_criteria->deptChosen() ? m_criteria->dept().code : QString());
}

bool ResultWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Filtering out the ShortcutOverride stops the text box from claiming Ctrl+E, so the key
    // reaches the window's export shortcut. Every other event goes on as usual.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E))
        return true;   // not the text box's end of line: the window's 导出Excel
    return QWidget::eventFilter(watched, event);
}

void ResultWindow::closeEvent(QCloseEvent* event)
{
    stopWork();   // closing during work cancels it first
    // stopWork set m_closing so that messages from the cancelled work were dropped. It is cleared
    // once the work has stopped, so later messages are shown again.
    m_closing = false;
    // The criteria were remembered when they last ran: what the controls show now never ran.
    if (m_memory) {
        for (TicketCategory category : kAllCategories) {
            const GridView* view = m_tabs->panel(category)->grid();
            // Widths are saved at every close, whether or not a run took place.
            m_memory->rememberColumnWidths(view->objectName(), view->columnWidthsTwips());
        }
    }
    QWidget::closeEvent(event);
}

void ResultWindow::loadCriteria()
{
    // The hourglass stays up for the whole load and goes away when the guard leaves scope.
    const WaitCursor hourglass;
    m_criteria->setPeriodLists(periodYears(), periodMonths());
    try {
        // A failure in either load skips the rest of the try block, so a failed type load also
        // leaves the department tree unset. The period below is set in any case.
        const QStringList types = loadReceiptTypeNames(m_db);
        m_criteria->setReceiptTypes(types);
        if (types.isEmpty())
            inform(systemMessage(criteriaMessage::noTypeConfigured));
        m_criteria->setDepartments(buildDeptTree(loadDepartments(m_db)));
    } catch (const std::exception& error) {
        inform(failureMessage(error));
    }
    // The default period comes from today's date and replaces whatever the panel showed.
    // remember() may later replace it with the stored one.
    m_criteria->setPeriod(defaultPeriod(QDate::currentDate()));
    pickPeriod(PeriodPick::None);
}

Criteria ResultWindow::criteria() const
{
    const ReportPeriod period = m_criteria->period();
    // The last two members start empty. For a department that uses the device filter, they take
    // the serials and group adopted at the last POS run.
    Criteria criteria{period.year, period.month, m_criteria->dept().code, m_criteria->dept().name,
                      m_criteria->typeNames(), {}, {}};
    if (posGroups::usesDeviceFilter(criteria.deptCode)) {
        criteria.deviceSerials = m_deviceSerials;
        criteria.posGroup = m_posGroup;
    }
    return criteria;
}

void ResultWindow::inform(const Message& message)
{
    // A window being closed during work tells nothing of that work.
    if (!m_closing)
        m_prompts.inform(this, message);
}

void ResultWindow::chooseCriteria(const QString& deptCode, const ReportPeriod& period)
{
    // The period and its captions are set first, as a month pick, and only then is the department
    // selected in the tree.
    m_criteria->setPeriod(period);
    pickPeriod(PeriodPick::Month);
    m_criteria->selectDepartment(deptCode);
}

bool ResultWindow::isWorking() const
{
    return m_runner->isWorking();
}

void ResultWindow::cancelWork()
{
    m_runner->cancel();
}

void ResultWindow::startWork(const QString& step, DatabaseWork work, WorkEnded ended)
{
    // The work and its end callback are moved into the runner, which runs them against the
    // window's database target.
    m_runner->startOnDatabase(m_db.target(), step, std::move(work), std::move(ended));
}

void ResultWindow::tellUnfinished(WorkEnd end, const QString& cancelText)
{
    // Any other end tells nothing here, and neither does a failure whose job holds no error.
    if (end == WorkEnd::Cancelled)
        inform(systemMessage(cancelText));
    else if (end == WorkEnd::Failed && m_runner->job().error())
        inform(failureMessage(*m_runner->job().error()));
}

void ResultWindow::stopWork()
{
    // m_closing is set before waiting, so inform drops the messages raised while the work winds
    // down.
    m_closing = true;
    m_runner->cancelAndWait();
}


void ResultWindow::pickPeriod(PeriodPick pick)
{
    // Each caption is rebuilt from the period now shown; pick chooses the wording through
    // categoryCaption.
    for (TicketCategory category : kAllCategories)
        m_tabs->setCaption(category, categoryCaption(category, m_criteria->period(), pick));
}

void ResultWindow::chooseDepartment()
{
    m_tabs->setDeptCaptions(deptLabelText(m_criteria->dept().name));
}

void ResultWindow::startRun()
{
    // checkRunStart decides among three outcomes. It uses whether a department is chosen, the
    // receipt-type display text and the department code.
    const RunStart start = checkRunStart(m_criteria->deptChosen(), m_criteria->typeDisplayText(),
                                         m_criteria->dept().code);
    switch (start.next) {
    case RunStart::Next::Refuse:
        inform(*start.message);
        break;
    case RunStart::Next::OpenPosPanel:
        openPosPanel();
        break;
    case RunStart::Next::Run:
        // runChecked may refuse and start nothing, so the note below is shown only when work is
        // actually under way.
        runChecked(criteria(), RunOrigin::RunButton);
        // A department is chosen by click, Enter or Space; the cursor alone chooses nothing.
        if (const std::optional<DeptChoice> cursor = m_criteria->cursorOtherThanChosen(); cursor && isWorking()) {
            m_summary->showRunNote(QStringLiteral("统计的是已选的 %1；光标所在的 %2 未选（按 Enter 或空格选择）")
                                       .arg(m_criteria->dept().name, cursor->name));
        }
        break;
    }
}

void ResultWindow::openPosPanel()
{
    // The panel opens with its bottom just above the button bar's bottom. The bar is then hidden,
    // so the panel's own run and close buttons take its place.
    m_posPanel->open(ResultLayout::posPanelTopLeft(m_geometry.buttonBar, PosGroupPanel::kSize.height()),
                     TwipsScale::of(*this));
    m_buttons->hide();
    // The group of the last POS run comes back picked, its devices listed.
    const QString group = m_memory ? m_memory->posGroup() : QString();
    auto* groups = m_posPanel->findChild<QComboBox*>(QStringLiteral("Combo3"));
    // A remembered group that is no longer in the list is ignored, and this code picks no group.
    if (!group.isEmpty() && groups && groups->findText(group) >= 0) {
        // setCurrentIndex does not emit activated, so the group's devices are listed here
        // directly.
        groups->setCurrentIndex(groups->findText(group));
        listGroupDevices(group);
    }
}

void ResultWindow::listGroupDevices(const QString& group)
{
    try {
        const WaitCursor hourglass;
        // Devices are loaded for the chosen department and this group. A failure is reported, and
        // the panel's device list is not set.
        m_posPanel->setDevices(loadGroupDevices(m_db, m_criteria->dept().code, group));
    } catch (const std::exception& error) {
        inform(failureMessage(error));
    }
}

void ResultWindow::runFromPosPanel()
{
    // The first check is only that a group is chosen in the panel.
    if (const std::optional<Message> refusal = checkPosPanelRun(m_posPanel->groupChosen())) {
        inform(*refusal);
        return;
    }
    // A refused run leaves the captions and the lists on show as they were, the panel open.
    Criteria wanted = criteria();
    // The filters are checked on the candidate criteria before any state changes. A refusal
    // therefore leaves the serials and group of the last POS run in place.
    wanted.deviceSerials = m_posPanel->devices();
    wanted.posGroup = m_posPanel->groupName();
    if (const std::optional<Message> refusal = checkFilters(wanted)) {
        inform(*refusal);
        return;
    }
    // Only now does the window adopt the panel's devices and group, and criteria() includes them
    // from here on for a filtered department.
    m_deviceSerials = m_posPanel->devices();
    m_posGroup = m_posPanel->groupName();
    if (m_memory)
        m_memory->rememberPosGroup(m_posPanel->groupName());
    m_tabs->setDeptCaptions(deptLabelText(m_criteria->dept().name, m_posPanel->groupName()));
    m_posPanel->hide();
    runChecked(criteria(), RunOrigin::PosPanel);
    // The bar comes back after runChecked even when runChecked refuses, because the panel is
    // already hidden.
    m_buttons->show();
}

void ResultWindow::closePosPanel()
{
    m_posPanel->hide();
    m_buttons->show();
}

void ResultWindow::runChecked(const Criteria& criteria, RunOrigin origin)
{
    // The criteria stay changeable while the POS panel is open: never send an empty IN list.
    if (const std::optional<Message> refusal = checkFilters(criteria)) {
        inform(*refusal);
        return;
    }
    // The captions and department label on show are copied as those of this run, before the
    // currency records its criteria.
    for (TicketCategory category : kAllCategories)
        m_runCaptions.titles[std::size_t(category)] = m_tabs->caption(category);
    m_runCaptions.dept = m_tabs->deptCaption();
    m_currency.runStarts(criteria);
    m_summary->showRunNote(QString());
    m_find->restart();
    // Criteria are remembered only here, as a run starts, so the stored criteria are always
    // criteria that ran.
    rememberCriteria();
    runQueries(criteria, origin);
}

void ResultWindow::updateRunCurrency()
{
    // Compares the controls' criteria with the criteria of the last run and shows whether they
    // changed. Export is then enabled according to runIsCurrent.
    m_currency.update(criteria(), ranCriteria());
    m_summary->showCriteriaChanged(m_currency.changed());
    updateRunActions();
}

void ResultWindow::updateRunActions()
{
    m_buttons->exportButton()->setEnabled(runIsCurrent());
}

void ResultWindow::arrange()
{
    const TwipsScale scale = TwipsScale::of(*this);
    // The previous geometry goes in because a step whose size would be negative keeps the
    // element's last rectangle.
    m_geometry = ResultLayout::arrange(scale.toTwips(size()), m_geometry);
    scale.place(*m_summary, m_geometry.topBand);
    m_criteria->arrange(m_geometry, scale);
    scale.place(*m_tabs, m_geometry.tabs);
    m_tabs->arrange(m_geometry, scale);
    m_buttons->arrange(m_geometry, scale);
    scale.place(*m_statusBar, m_geometry.statusBar);
    scale.place(*m_waitPanel, m_geometry.waitPanel);
    // The find bar at the right end of the top band.
    constexpr QSize kFindBar{5400, 450};
    // For example, a top band 18000 wide gives QRect::right() = 17999, so the left edge is 17999 −
    // 5400 − 90 = 12509. The top is (630 − 450) / 2 = 90. A band narrower than the bar clamps the
    // left edge at 0.
    scale.place(*m_findBar, QRect(QPoint(std::max(0, m_geometry.topBand.right() - kFindBar.width() - 90),
                                         (m_geometry.topBand.height() - kFindBar.height()) / 2),
                                  kFindBar));
    // arrangeOwn gets the same geometry and scale, after every shared part has been placed.
    arrangeOwn(m_geometry, scale);
}

void ResultWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first, then arrange re-places everything for the new size at the scale
    // read now.
    arrange();
}

void ResultWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing also re-arranges, so the first display uses the size and scale the window has at
    // that moment.
    arrange();
}
