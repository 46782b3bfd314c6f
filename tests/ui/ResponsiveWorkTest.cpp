// The result windows stay alive while their work runs: the window's own timers keep firing,
// a cancel brings the idle window back with nothing half-listed, and the lists are those the
// same run gives without a worker.
#include "db/Connection.h"
#include "demo/DemoDatabase.h"
#include "grid/GridModel.h"
#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "ui/FiledReportWindow.h"
#include "ui/StatisticsWindow.h"
#include "ui/WaitPanel.h"
#include "ResultWindowFixture.h"
#include "support/DemoCopy.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QShortcut>
#include <QTimer>

using namespace resultwindowtest;

namespace {

// The year and month every window is set to. busyMonth() joins them into "202410" as the demo
// data's last month.
const QString kYear = QStringLiteral("2024");
const QString kMonth = QStringLiteral("10");

// A month of a busy department: thousands of rows to read.
DemoOptions busyMonth()
{
    // The receipt counts make the run long enough to be seen working and to be cancelled mid-way.
    DemoOptions options;
    options.receipts = 3000;
    options.hot = 10000;
    options.seed = 14;
    options.endMonth = kYear + kMonth;
    return options;
}

class ResponsiveWorkTest : public ::testing::Test {
protected:
    // Opens the demo copy as an SQLite data source. m_copy is declared before the other members,
    // so it is built before this body runs.
    ResponsiveWorkTest()
    {
        ConnectOutcome outcome = openConnection(QStringLiteral("Provider=SQLite;Data Source='%1'").arg(m_copy.path()), QString());
        EXPECT_TRUE(outcome.ok());
        m_db = std::move(outcome.db);
    }

    // Shows a statistics window with the fixed year, the fixed month and the demo's hot department
    // chosen, ready for Command5.
    std::unique_ptr<StatisticsWindow> openChosen()
    {
        auto window = std::make_unique<StatisticsWindow>(*m_db, session, prompts);
        window->show();
        pick(*window, QStringLiteral("Combo1"), kYear);
        pick(*window, QStringLiteral("Combo2"), kMonth);
        chooseDept(*window, demo::hotDept);
        return window;
    }

    // Starts the run without waiting for it.
    static void startRun(QWidget& window)
    {
        // Where a test needs the finished run it uses click() instead.
        control<QPushButton>(window, QStringLiteral("Command5"))->click();
    }

    // Waits until the run has read rows, so that a cancel now comes in the middle of it.
    static void waitForRowsRead(ResultWindow& window)
    {
        // Spins the event loop until the wait panel shows a read count or the run ends, whichever
        // comes first. Callers check isWorking() to tell which.
        while (window.isWorking() && !window.waitPanel()->text().contains(QStringLiteral("已读")))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    DemoCopy m_copy{busyMonth()};
    std::unique_ptr<Database> m_db;
    RecordingPrompts prompts;
    SessionInfo session = testSession();
};

TEST_F(ResponsiveWorkTest, TheWindowsTimersKeepFiringDuringARun)
{
    auto window = openChosen();
    // A 5 ms timer on the window's thread counts ticks and records each new wait-panel text, but
    // only while the run is working. More than one tick shows the event loop kept running during
    // the work.
    int ticksWhileWorking = 0;
    QStringList panelTexts;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!window->isWorking())
            return;
        ++ticksWhileWorking;
        // Records only changes, so panelTexts is the sequence of distinct texts.
        if (panelTexts.isEmpty() || panelTexts.last() != window->waitPanel()->text())
            panelTexts << window->waitPanel()->text();
    });
    timer.start();
    startRun(*window);
    EXPECT_TRUE(window->isWorking());
    EXPECT_TRUE(window->waitPanel()->isVisible());
    // While working, the run button and the criteria tree are disabled and the cancel button is
    // enabled.
    EXPECT_FALSE(control<QPushButton>(*window, QStringLiteral("Command5"))->isEnabled()) << "no second run meanwhile";
    EXPECT_FALSE(control(*window, QStringLiteral("TreeView1"))->isEnabled()) << "no criteria change meanwhile";
    EXPECT_TRUE(control<QPushButton>(*window, QStringLiteral("CancelWork"))->isEnabled());
    // The window's own words stay on top; the step and its count go under them.
    const auto* headline = control<QLabel>(*window, QStringLiteral("Label6"));
    EXPECT_TRUE(headline->isVisible());
    EXPECT_EQ(headline->text(), QStringLiteral("正在进行票据信息统计，请稍等......"));
    waitUntilIdle(*window);

    EXPECT_GT(ticksWhileWorking, 1);
    ASSERT_FALSE(panelTexts.isEmpty());
    // The first recorded text must be the first step's.
    EXPECT_TRUE(panelTexts.first().startsWith(QStringLiteral("正在统计 未开票…"))) << panelTexts.first().toStdString();
    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('\n').toStdString();
    EXPECT_FALSE(window->waitPanel()->isVisible());
    EXPECT_TRUE(control<QPushButton>(*window, QStringLiteral("Command5"))->isEnabled());
    EXPECT_TRUE(control<QPushButton>(*window, QStringLiteral("Command3"))->isEnabled());
}

// 取消 on the wait panel, or Esc.
void cancelWith(ResultWindow& window, const QString& way)
{
    // CancelWork is simply clicked. Any other way fires each Escape shortcut the window owns, then
    // waits here for the idle window.
    if (way == QStringLiteral("CancelWork")) {
        click(window, way);
        return;
    }
    for (QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        if (shortcut->key() == QKeySequence(Qt::Key_Escape))
            emit shortcut->activated();
    }
    waitUntilIdle(window);
}

TEST_F(ResponsiveWorkTest, ACancelMidStatementLeavesTheIdleWindowWithEmptyGrids)
{
    auto window = openChosen();
    // Both ways are tried on the same window, one after the other. informed is cleared first, so
    // each pass sees only its own message.
    for (const QString& way : {QStringLiteral("CancelWork"), QStringLiteral("Esc")}) {
        SCOPED_TRACE(way.toStdString());
        prompts.informed.clear();
        startRun(*window);
        waitForRowsRead(*window);
        // A run that ended before any read count appeared leaves nothing to cancel, so the pass
        // stops here.
        ASSERT_TRUE(window->isWorking()) << "the run must still be reading to be cancelled";
        cancelWith(*window, way);

        EXPECT_FALSE(window->isWorking());
        EXPECT_EQ(prompts.informedTexts(), QStringList{QStringLiteral("已取消统计")});
        // Every category's grid is back to a single row and its pages hold no found rows, so
        // nothing half-listed remains.
        for (TicketCategory category : kAllCategories) {
            EXPECT_EQ(window->statistics().grid(category).gridRowCount(), 1);
            EXPECT_FALSE(window->statistics().pages(category).rows().found());
        }
        EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 00 页 共 00 页"));
        EXPECT_FALSE(control<QPushButton>(*window, QStringLiteral("Command3"))->isEnabled());
        EXPECT_TRUE(control<QPushButton>(*window, QStringLiteral("Command5"))->isEnabled());
        EXPECT_TRUE(control(*window, QStringLiteral("TreeView1"))->isEnabled());
        EXPECT_FALSE(window->waitPanel()->isVisible());
        EXPECT_EQ(labelText(*window, QStringLiteral("Label4")), QStringLiteral("=结果"));
    }

    // The next run goes through as usual.
    click(*window, QStringLiteral("Command5"));
    EXPECT_TRUE(window->statistics().hasListedRows());
}

TEST_F(ResponsiveWorkTest, ClosingDuringARunCancelsItFirst)
{
    auto window = openChosen();
    startRun(*window);
    waitForRowsRead(*window);
    // close() succeeds during a run, and the run is over by the time it returns, with no message
    // shown.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isWorking());
    EXPECT_TRUE(prompts.informed.isEmpty()) << "a closed window tells nothing of its work";
    EXPECT_FALSE(window->statistics().hasListedRows());
}

// Closing the window while the workbook is zipped, the last stage before it replaces the earlier
// one, still cancels the export: the earlier workbook stays and nothing else is left.
TEST_F(ResponsiveWorkTest, ClosingDuringAnExportCancelsItAtAnyStage)
{
    // A finished run comes first, so Command2 has rows to export; the target file already holds
    // other bytes.
    auto window = openChosen();
    click(*window, QStringLiteral("Command5"));
    ASSERT_TRUE(window->statistics().hasListedRows());
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("报表.xlsx"));
    const QByteArray earlier = "an earlier workbook";
    ASSERT_TRUE(writeFileBytes(target, earlier));
    prompts.savePath = target;

    control<QPushButton>(*window, QStringLiteral("Command2"))->click();
    const QDir dir(folder.path());
    // The export counts as zipping once a hidden .~qx* file in the target folder holds any bytes.
    const auto zipping = [&dir] {
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral(".~qx*")}, QDir::Files | QDir::Hidden)) {
            if (info.size() > 0)
                return true;
        }
        return false;
    };
    // Processes events for up to 1 ms at a time until the zip stage is seen or the export ends.
    while (window->isWorking() && !zipping())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ASSERT_TRUE(window->isWorking()) << "the export ended before its zip could be seen";
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isWorking());
    // After the close the target still holds its earlier bytes and the folder holds nothing else,
    // so the temporary file is gone.
    EXPECT_EQ(fileBytes(target), earlier);
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("报表.xlsx")});
    EXPECT_TRUE(prompts.informed.isEmpty()) << "a closed window tells nothing of its work";
}

TEST_F(ResponsiveWorkTest, TheWorkerListsWhatTheRunWithoutItLists)
{
    auto window = openChosen();
    click(*window, QStringLiteral("Command5"));
    ASSERT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('\n').toStdString();
    const StatisticsRun& shown = window->statistics();
    // The same criteria run directly, with no worker, must give equal rows, equal grids cell by
    // cell, and the same due().
    StatisticsRun direct;
    direct.run(*m_db, *shown.criteria());
    for (TicketCategory category : kAllCategories) {
        SCOPED_TRACE(int(category));
        const CategoryRows& a = shown.pages(category).rows();
        const CategoryRows& b = direct.pages(category).rows();
        ASSERT_EQ(a.rows.size(), b.rows.size());
        EXPECT_TRUE(a.rows == b.rows);
        const GridModel& gridA = window->statistics().grid(category);
        const GridModel& gridB = direct.grid(category);
        ASSERT_EQ(gridA.gridRowCount(), gridB.gridRowCount());
        for (int row = 0; row < gridA.gridRowCount(); ++row)
            for (int column = 0; column < gridA.columnCountInGrid(); ++column)
                ASSERT_EQ(gridA.text(row, column), gridB.text(row, column)) << row << "," << column;
    }
    // More than 1000 uninvoiced data rows show the comparison covered a large listing.
    EXPECT_GT(shown.pages(TicketCategory::Uninvoiced).rows().dataRowCount(), 1000);
    EXPECT_EQ(shown.due(), direct.due());
}

TEST_F(ResponsiveWorkTest, TheFiledRunCanBeCancelledToo)
{
    FiledReportWindow window(*m_db, session, prompts);
    window.show();
    // The filed months end a year before the demo's last month.
    pick(window, QStringLiteral("Combo1"), QStringLiteral("2023"));
    pick(window, QStringLiteral("Combo2"), kMonth);
    chooseDept(window, demo::hotDept);
    // A finished filed run comes first, so the later cancel must clear grids that held rows.
    click(window, QStringLiteral("Command5"));
    ASSERT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('\n').toStdString();
    const int listed = window.report().grid(TicketCategory::Uninvoiced).gridRowCount();
    EXPECT_GT(listed, 1);

    startRun(window);
    EXPECT_TRUE(window.isWorking());
    // cancelWork() is called directly instead of through a button or Esc. Afterwards every
    // category grid is back to one row.
    window.cancelWork();
    waitUntilIdle(window);
    EXPECT_EQ(prompts.informedTexts(), QStringList{QStringLiteral("已取消统计")});
    for (TicketCategory category : kAllCategories)
        EXPECT_EQ(window.report().grid(category).gridRowCount(), 1);
}

} // namespace
