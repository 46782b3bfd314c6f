// The 核对 tab of the statistics window and the 报税进度 board.
#include "filing/BackgroundJob.h"
#include "filing/MonthCheck.h"
#include "ui/CheckPanel.h"
#include "ui/ControlNames.h"
#include "ui/FilingStatusWindow.h"
#include "ui/StatisticsWindow.h"
#include "ResultWindowFixture.h"
#include "support/CaseName.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>

using namespace resultwindowtest;

namespace {

// Adds nothing of its own, so these tests share ResultWindowFixture's database, session, prompts,
// receipt store and window helpers.
class MonthCheckTab : public ResultWindowFixture {};

// Reads column 0 of each top-level item in tree order, so a title's index in the list is its row
// in the tree and a failing assertion can print every line title.
QStringList lineTitles(const QTreeWidget* tree)
{
    QStringList titles;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        titles << tree->topLevelItem(i)->text(0);
    return titles;
}

} // namespace

// Runs the check twice on one window. First there is a single April receipt and the summary mark
// stays hidden. Then a receipt with batch B9 and an unfiled March receipt are added, and the mark,
// the 核对 tab, the export prompt and both confirmation answers all reflect those two findings.
TEST_F(MonthCheckTab, EveryRunFillsTheTabMarksTheSummaryBandAndWarnsTheConfirmation)
{
    addApril(QStringLiteral("U1"));
    StatisticsWindow window(f.db(), session, prompts);
    window.show();
    chooseApril(window);
    // Command5 runs the check for the chosen month, and its results are read straight after the
    // click.
    click(window, QStringLiteral("Command5"));
    auto* mark = control<QLabel>(window, QStringLiteral("LabelCheckMark"));
    // The mark's text is printed only on failure, so an unexpected warning shows what it said.
    EXPECT_FALSE(mark->isVisible()) << mark->text().toStdString();
    EXPECT_TRUE(labelText(window, QStringLiteral("LabelCheck")).contains(QStringLiteral("含税票据 1 张")));
    EXPECT_TRUE(labelText(window, QStringLiteral("LabelCheck")).contains(QStringLiteral("无需处理")));

    // A receipt whose batch is missing, and an unfiled one of March.
    ReceiptSpec missing;
    missing.number = QStringLiteral("BM");
    missing.batch = QStringLiteral("B9");
    missing.issued = QStringLiteral("2020-04-11");
    receipts.addReceipt(missing);
    ReceiptSpec march;
    march.number = QStringLiteral("M1");
    march.issued = QStringLiteral("2020-03-11");
    receipts.addReceipt(march);
    click(window, QStringLiteral("Command5"));

    // The same window after a second Command5 now shows the mark, so each run works from the
    // receipts as they now stand.
    EXPECT_TRUE(mark->isVisible());
    // Receipt BM lacks its batch and M1 is an unfiled receipt of March, which gives the two counts
    // of 1.
    EXPECT_EQ(mark->text(), QStringLiteral("⚠ 核对：1 张票据未列入统计，以前月份 1 张未报税"));
    auto* tabs = control<QTabBar>(window, QStringLiteral("SSTab1Tabs"));
    // Index 3 is the 核对 page; it shows the check panel in place of Picture2.
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(window.checkPanel()->isVisible());
    EXPECT_FALSE(control(window, QStringLiteral("Picture2"))->isVisible());
    QTreeWidget* tree = window.checkPanel()->lines();
    const QStringList titles = lineTitles(tree);
    // The line is found by its title rather than its position, so the order of lines may change;
    // when the title is absent, the assert prints every title.
    const qsizetype missingLine = titles.indexOf(checkLineTitle(CheckLine::BatchOrTypeMissing));
    ASSERT_GE(missingLine, 0) << titles.join(',').toStdString();
    QTreeWidgetItem* item = tree->topLevelItem(int(missingLine));
    // Column 1 holds the number of receipts on the line and column 4 its advice.
    EXPECT_EQ(item->text(1), QStringLiteral("1"));
    EXPECT_EQ(item->text(4), checkLineAdvice(CheckLine::BatchOrTypeMissing));
    // Its examples, each value in its own column, no internal ID.
    tree->setCurrentItem(item);
    const QTableWidget* examples = window.checkPanel()->examples();
    ASSERT_EQ(examples->rowCount(), 1);
    // Traced for receipt BM: column 0 is batch B9, 1 the number, 2 the issue date and 4 the tax of
    // 5.66; column 3 is not checked here.
    EXPECT_EQ(examples->item(0, 0)->text(), QStringLiteral("B9"));
    EXPECT_EQ(examples->item(0, 1)->text(), QStringLiteral("BM"));
    EXPECT_EQ(examples->item(0, 2)->text(), QStringLiteral("2020-04-11"));
    EXPECT_EQ(examples->item(0, 4)->text(), QStringLiteral("5.66"));
    // Column 5 stays hidden on a line that is not about devices; DeviceReasonsNameTheirDevices
    // shows the same column filled.
    EXPECT_TRUE(examples->isColumnHidden(5)) << "the device column belongs to the device reasons";
    for (int column = 0; column < examples->columnCount(); ++column)
        EXPECT_FALSE(examples->item(0, column)->text().contains(QStringLiteral("ID"))) << column;
    // The last line of the tree carries the earlier-month finding, and its advice names the period
    // 202003.
    EXPECT_TRUE(tree->topLevelItem(tree->topLevelItemCount() - 1)->text(4).contains(QStringLiteral("202003")));

    // Export on the 核对 tab asks for a category instead of writing one.
    prompts.informed.clear();
    // Command2 exports, but with the 核对 tab current it informs once and writes nothing.
    click(window, QStringLiteral("Command2"));
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_TRUE(prompts.informedTexts().first().contains(QStringLiteral("请先选择要导出的类别")));

    // The confirmation tells what 核对 found before its own question; 否 stamps nothing.
    prompts.answers = {false};
    click(window, QStringLiteral("Command3"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("核对发现：1 张票据未列入统计（税额 5.66），以前月份 1 张未报税（税额 5.66），详见“核对”页。\n仍要报税确认吗？"));
    // Stamped receipts are counted by a non-null 报税日期, so 0 here proves the declined confirmation
    // stamped nothing.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 0);

    // 是 to both: the month is stamped, and 核对 tells it as it now stands.
    prompts.asked.clear();
    // The first true accepts the warning and the second answers a further question, which is why
    // asked holds 2 afterwards.
    prompts.answers = {true, true};
    click(window, QStringLiteral("Command3"));
    EXPECT_EQ(prompts.asked.size(), 2);
    // The count goes from 0 to 1, so exactly one receipt is stamped for the month.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 1);
    // LabelCheck reports 已报 1 张 after stamping, so the check result is brought up to date by the
    // confirmation itself.
    EXPECT_TRUE(labelText(window, QStringLiteral("LabelCheck")).contains(QStringLiteral("已报 1 张")))
        << labelText(window, QStringLiteral("LabelCheck")).toStdString();
    // The warning keeps its text, because BM still has no batch in the statistics and M1 is still
    // unfiled.
    EXPECT_EQ(mark->text(), QStringLiteral("⚠ 核对：1 张票据未列入统计，以前月份 1 张未报税"));
}

namespace {

// Keeps the end of a job from reaching it, so that it still runs as far as its window can tell;
// the job's wait() delivers the end.
class HeldEnd : public QObject {
public:
    // Returns true, and so drops, every QEvent::MetaCall posted to the object it watches. Queued
    // calls to the job are therefore held back while the filter is installed.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MetaCall; }
};

} // namespace

// 报税确认 clicked while 核对 still reads: its question waits for what 核对 finds, then comes
// after the warning; nothing is stamped before.
TEST_F(MonthCheckTab, AConfirmationClickedWhileTheCheckRunsWaitsForItsFindings)
{
    addApril(QStringLiteral("U1"));
    ReceiptSpec march;
    march.number = QStringLiteral("M1");
    march.issued = QStringLiteral("2020-03-11");
    receipts.addReceipt(march);
    StatisticsWindow window(f.db(), session, prompts);
    window.show();
    chooseApril(window);
    // Finds the job by its object name; the test stops here if no child has that name.
    auto* checkJob = window.findChild<BackgroundJob*>(QStringLiteral("checkJob"));
    ASSERT_TRUE(checkJob);
    HeldEnd held;
    checkJob->installEventFilter(&held);
    // Clicked directly, and not through the fixture's click, so the loop below does the waiting
    // and the job's end stays held.
    control<QAbstractButton>(window, QStringLiteral("Command5"))->click();
    // Spins until the window reports idle. Because the job's end is filtered, the job is still
    // running afterwards, which the next line asserts.
    while (window.ResultWindow::isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(checkJob->isRunning());

    // Queued now for the two questions that should come only after the check finishes.
    prompts.answers = {true, true};
    control<QAbstractButton>(window, QStringLiteral("Command3"))->click();
    // One pass of events shows the click neither asked anything nor stamped anything while the
    // check was running.
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 0);

    // The filter is removed before wait(), so the job's end can be delivered. waitUntilIdle then
    // lets the deferred confirmation run.
    checkJob->removeEventFilter(&held);
    checkJob->wait();
    waitUntilIdle(window);
    ASSERT_EQ(prompts.asked.size(), 2);
    // The warning opens with the earlier-month finding alone, because every receipt here has its
    // batch.
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("核对发现：以前月份 1 张未报税"))) << prompts.asked[0].text.toStdString();
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 1);
    EXPECT_TRUE(labelText(window, QStringLiteral("LabelCheck")).contains(QStringLiteral("已报 1 张")));
}

// A receipt taken on a device outside the chosen group: the advice names the device, and the
// examples show it in their device column.
TEST_F(MonthCheckTab, DeviceReasonsNameTheirDevices)
{
    // Two April receipts under 210002, on devices 9 and 77. Only P2, on device 77, is expected to
    // fall outside the group chosen below.
    addApril(QStringLiteral("P1"), QStringLiteral("210002"), QStringLiteral("9"));
    addApril(QStringLiteral("P2"), QStringLiteral("210002"), QStringLiteral("77"));
    StatisticsWindow window(f.db(), session, prompts);
    window.show();
    chooseApril(window, QStringLiteral("210002"));
    click(window, QStringLiteral("Command5"));
    // Picking 商务中心 in Combo3 and clicking Command6 reruns the check against that group, which
    // should add a line whose title starts with POS机.
    pick(window, QStringLiteral("Combo3"), QStringLiteral("商务中心"));
    click(window, QStringLiteral("Command6"));

    QTreeWidget* tree = window.checkPanel()->lines();
    QTreeWidgetItem* deviceLine = nullptr;
    // When several titles start with POS机, the last one found is kept.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("POS机")))
            deviceLine = tree->topLevelItem(i);
    }
    ASSERT_TRUE(deviceLine) << lineTitles(tree).join(',').toStdString();
    EXPECT_TRUE(deviceLine->text(4).endsWith(QStringLiteral("涉及的 POS机：77。"))) << deviceLine->text(4).toStdString();
    tree->setCurrentItem(deviceLine);
    const QTableWidget* examples = window.checkPanel()->examples();
    ASSERT_EQ(examples->rowCount(), 1);
    EXPECT_EQ(examples->item(0, 1)->text(), QStringLiteral("P2"));
    // Unlike lines that are not about devices, this line shows column 5, filled with P2's device
    // 77.
    EXPECT_FALSE(examples->isColumnHidden(5));
    EXPECT_EQ(examples->item(0, 5)->text(), QStringLiteral("77"));
}

namespace {

// Department 100 from February to May 2020: February filed, March partly, April unfiled, May empty.
class FilingBoard : public MonthCheckTab {
protected:
    FilingBoard()
    {
        ReceiptSpec filed;
        filed.number = QStringLiteral("F1");
        filed.issued = QStringLiteral("2020-02-10");
        filed.filedOn = QStringLiteral("2020-03-02 09:30:00");
        filed.filedPeriod = QStringLiteral("202002");
        receipts.addReceipt(filed);
        // F2 reuses the spec, so it keeps F1's filedOn and filedPeriod and changes only its number
        // and issue date. March thus holds one filed receipt, F2, beside the unfiled U2, and that
        // makes it partly filed.
        filed.number = QStringLiteral("F2");
        filed.issued = QStringLiteral("2020-03-10");
        receipts.addReceipt(filed);
        addApril(QStringLiteral("U1"));
        ReceiptSpec unfiledMarch;
        unfiledMarch.number = QStringLiteral("U2");
        unfiledMarch.issued = QStringLiteral("2020-03-12");
        receipts.addReceipt(unfiledMarch);
    }

    // The board over the four months, shown.
    void showBoard(FilingStatusWindow& board)
    {
        // Four months ending 202005 give 2020-02 to 2020-05. They become grid columns 1 to 4,
        // after the department column 0.
        board.setRange(*statusRange(QStringLiteral("202005"), 4));
        board.show();
        // The board loads asynchronously, so this blocks on events until it is idle.
        while (board.isWorking())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The row of 100 财务部; -1 when it is missing.
    static int financeRow(const QTableWidget* grid)
    {
        // Every row is scanned and the last match wins; row stays -1 when no department cell reads
        // 100 财务部.
        int row = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            row = grid->item(r, 0)->text() == QStringLiteral("100 财务部") ? r : row;
        return row;
    }
};

// One case per month column: name labels the test, column is 1 to 4 for February to May, and state
// is the state that cell should show.
struct BoardCellCase {
    const char* name;
    int column;
    FilingState state;
};
const BoardCellCase kBoardCellCases[] = {
    {"filed", 1, FilingState::Filed},
    {"partly", 2, FilingState::Partly},
    {"unfiled", 3, FilingState::Unfiled},
    {"empty", 4, FilingState::Empty},
};
class BoardCell : public FilingBoard, public ::testing::WithParamInterface<BoardCellCase> {};

} // namespace

TEST_P(BoardCell, ShowsItsStateInTextAndColour)
{
    const BoardCellCase& c = GetParam();
    // The opener does nothing; only the grid is inspected.
    FilingStatusWindow board(f.db(), session, prompts, [](const QString&, const ReportPeriod&) {});
    showBoard(board);
    const int row = financeRow(board.grid());
    ASSERT_GE(row, 0);
    const QTableWidgetItem* item = board.grid()->item(row, c.column);
    EXPECT_EQ(item->text(), filingStateText(c.state));
    // An empty cell has no brush at all, while each other state fills its background with
    // filingStateColour.
    if (c.state == FilingState::Empty)
        EXPECT_EQ(item->background().style(), Qt::NoBrush);
    else
        EXPECT_EQ(item->background().color(), filingStateColour(c.state));
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardCell, ::testing::ValuesIn(kBoardCellCases), CaseNamed());

TEST_F(FilingBoard, ListsTheMonthsAndTellsTheCellsAndADoubleClickOpensTheStatistics)
{
    StatisticsWindow statistics(f.db(), session, prompts);
    QString openedDept;
    // The opener records the department and forwards it to the statistics window, so the double
    // click can be traced through to the criteria shown there.
    FilingStatusWindow board(f.db(), session, prompts, [&](const QString& dept, const ReportPeriod& period) {
        openedDept = dept;
        statistics.chooseCriteria(dept, period);
    });
    showBoard(board);
    QTableWidget* grid = board.grid();
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("2020-02"));
    const int row = financeRow(grid);
    ASSERT_GE(row, 0);
    // Row 0 is 1 总部, so rows follow the order of the department tree.
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1 总部")) << "the tree's order";
    EXPECT_NE(filingStateColour(FilingState::Filed), filingStateColour(FilingState::Unfiled));
    // March, column 2, counts F2 and U2 and reports one of them as filed.
    EXPECT_TRUE(grid->item(row, 2)->toolTip().contains(QStringLiteral("含税票据 2 张，已报 1 张")));
    // February's tooltip carries F1's filing time.
    EXPECT_TRUE(grid->item(row, 1)->toolTip().contains(QStringLiteral("2020-03-02 09:30:00")));
    // The legend shows each state in its cells' colour.
    const QString legend = labelText(board, QStringLiteral("LabelLegend"));
    // QColor::name() gives the colour as #rrggbb, so the legend must hold each colour of the three
    // non-empty states.
    for (FilingState state : {FilingState::Filed, FilingState::Partly, FilingState::Unfiled})
        EXPECT_TRUE(legend.contains(filingStateColour(state).name())) << legend.toStdString();

    // The signal is emitted directly. Column 3 is April, so the opener receives 100 and period
    // 2020/04, and the statistics window then shows 财务部.
    emit grid->cellDoubleClicked(row, 3);
    EXPECT_EQ(openedDept, QStringLiteral("100"));
    EXPECT_EQ(statistics.criteriaPanel()->period(), (ReportPeriod{"2020", "04"}));
    EXPECT_EQ(statistics.criteriaPanel()->dept().code, QStringLiteral("100"));
    EXPECT_TRUE(labelText(statistics, arrayMember(QStringLiteral("Label1"), 8)).contains(QStringLiteral("财务部")));

    openedDept.clear();
    // A double click on column 0, the department column, never reaches the opener.
    emit grid->cellDoubleClicked(row, 0);
    EXPECT_TRUE(openedDept.isEmpty()) << "the department column opens nothing";
}
