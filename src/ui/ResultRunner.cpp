/*
 * Drives a result window as a user would. It first checks that the window's menu entry and every
 * menu above it are switched on, then opens the window through the main window. It then sets the
 * criteria and clicks the run button. When the POS panel comes up, it picks the group and clicks
 * that panel's own run button.
 */
#include "ui/ResultRunner.h"

#include "db/Message.h"
#include "ui/ButtonBar.h"
#include "ui/MainWindow.h"
#include "ui/PosGroupPanel.h"
#include "ui/Prompts.h"
#include "ui/ResultWindow.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace {

// The entry and every menu above it switched on.
bool reachable(const MainWindow& main, const QString& entry)
{
    // Walks up from the entry through each parent named in mainMenuEntries. The walk ends at an
    // entry whose parent is empty or that is not in the list. Any missing or disabled action on
    // the way refuses.
    for (QString name = entry; !name.isEmpty();) {
        const QAction* action = main.menuAction(name);
        if (!action || !action->isEnabled())
            return false;
        const auto& entries = mainMenuEntries();
        const auto found = std::find_if(entries.begin(), entries.end(), [&name](const MainMenuEntry& e) { return e.name == name; });
        name = found == entries.end() ? QString() : found->under;
    }
    return true;
}

} // namespace

void runResultWindow(ResultWindow& window, const QString& deptCode, const ReportPeriod& period, const QString& posGroup)
{
    window.chooseCriteria(deptCode, period);
    // The click goes to the window's run handler, which runs, refuses or opens the POS panel. Only
    // an open panel that lists the group lets the code below go on.
    window.buttonBar()->runButton()->click();
    PosGroupPanel* panel = window.posPanel();
    auto* groups = panel->findChild<QComboBox*>(QStringLiteral("Combo3"));
    if (!panel->isVisible() || !groups || groups->findText(posGroup) < 0)
        return;   // no POS panel, or the user picks the group
    const int index = groups->findText(posGroup);
    groups->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the panel
    // react as it does to a user's pick.
    emit groups->activated(index);
    if (auto* run = panel->findChild<QPushButton*>(QStringLiteral("Command6")))
        run->click();
}

void openResultWindow(MainWindow& main, Prompts& prompts, QueryMode mode, const QString& deptCode,
                      const ReportPeriod& period, const QString& posGroup)
{
    const QString entry = mode == QueryMode::Pending ? QStringLiteral("报税统计月报") : QStringLiteral("报税月报查询");
    if (!reachable(main, entry)) {
        prompts.inform(&main, systemMessage(QStringLiteral("“%1”的菜单未开放，无法打开。请由系统管理员开启后再试。").arg(entry)));
        return;
    }
    // The cast gives null when openEntry returns no window or a widget of another kind, and then
    // nothing runs.
    if (auto* window = qobject_cast<ResultWindow*>(main.openEntry(entry)))
        runResultWindow(*window, deptCode, period, posGroup);
}
