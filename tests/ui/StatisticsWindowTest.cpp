/*
 * Tests for the statistics window. Each test drives the window as a user would through the
 * fixture's helpers: year and month picks, clicks on tree nodes and named buttons. It then checks
 * the grids, labels, recorded prompts and database rows. Receipts are added before open(), because
 * the window reads the database when it loads. The helper click() waits until the window's work
 * has ended, so checks placed after a click see a finished run; one test presses the button
 * directly to catch a run still going. The confirmation button (Command3) only works after a
 * successful run, and it stamps receipts only when the recorded prompt answers yes.
 */
#include "filing/Confirmation.h"
#include "grid/GridModel.h"
#include "pages/StatisticsRun.h"
#include "ui/GridView.h"
#include "ui/StatisticsWindow.h"
#include "ui/WaitPanel.h"
#include "ResultWindowFixture.h"
#include "support/StackLimit.h"
#include "support/Workbook.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTime>
#include <QToolButton>

using namespace resultwindowtest;

namespace {

// Adds only shorthands over ResultWindowFixture; the receipts, department tree and POS groups come
// from there.
class StatisticsWindowTest : public ResultWindowFixture {
protected:
    // Tests pass a page size of 2 so that a handful of receipts already spreads over several
    // pages.
    std::unique_ptr<StatisticsWindow> open(int pageSize = kDefaultPageSize) { return openStatistics(pageSize); }
    // Returns a reference to the model the window's statistics keeps for one category. The same
    // object is refilled by each run, so a reference taken once still shows the next run's rows.
    static GridModel& grid(StatisticsWindow& window, TicketCategory category)
    {
        return window.statistics().grid(category);
    }
    // control() records a test failure and returns null when the name is missing. Callers
    // dereference the result straight away, so a missing button fails the test.
    static QPushButton* button(StatisticsWindow& window, const QString& name)
    {
        return control<QPushButton>(window, name);
    }
};

// A chain of departments far deeper than a call stack holds calls, on a stack no larger than
// Windows gives its main thread: the window shows it, finds and chooses the deepest department
// and closes.
TEST_F(StatisticsWindowTest, ADeepDepartmentTreeIsShownChosenAndTakenDown)
{
    // The chain below is built with a recursive common table expression and the || operator, which
    // is SQLite syntax.
    if (f.onTsql())
        GTEST_SKIP() << "the chain is made with SQLite's recursive insert";
    // Counts i from 1 to 100000. Both inserts share it, so every department gets exactly one
    // parent row.
    const QString levels = QStringLiteral("With Recursive n(i) As (Select 1 Union All Select i + 1 From n Where i < 100000) ");
    // Departments L1 to L100000, named 层1 to 层100000.
    f.exec(QStringLiteral("Insert Into 职能部门new (职能部门编号, 职能部门名称) ") + levels
           + QStringLiteral("Select 'L' || i, '层' || i From n"));
    // L1 hangs under 1 (总部), and each Li hangs under L(i-1). For example, L3's parent is L2, so
    // L100000 sits 100001 levels deep counting the root.
    f.exec(QStringLiteral("Insert Into 上级部门new (职能部门编号, 上级部门编号) ") + levels
           + QStringLiteral("Select 'L' || i, Case When i = 1 Then '1' Else 'L' || (i - 1) End From n"));
    // The limit holds for the rest of the scope: loading, filtering, choosing and destroying the
    // tree all run on the small stack. A walk whose stack depth grows with the tree depth would
    // overflow here.
    const StackLimit windowsMainThread(StackLimit::kWindowsMainThread);
    auto window = open();
    // node() walks every item and matches the text before the first space, which is the department
    // code.
    QTreeWidgetItem* deepest = node(*window, QStringLiteral("L100000"));
    ASSERT_TRUE(deepest);
    // Each node reads "code name", so the parent's text shows the chain is linked one level at a
    // time.
    EXPECT_EQ(deepest->parent()->text(0), QStringLiteral("L99999 层99999"));
    // The filter must leave the deepest node visible, and that needs its whole ancestry shown.
    control<QLineEdit>(*window, QStringLiteral("TreeFilter"))->setText(QStringLiteral("L100000"));
    EXPECT_FALSE(deepest->isHidden());
    EXPECT_TRUE(window->criteriaPanel()->chooseDepartmentCode(QStringLiteral("L100000")));
    EXPECT_EQ(window->criteriaPanel()->dept().name, QStringLiteral("层100000"));
    // Closing and resetting inside the stack limit makes the tree's teardown run on the small
    // stack too.
    EXPECT_TRUE(window->close());
    window.reset();
}

// Checks the state right after load, before any pick or run.
TEST_F(StatisticsWindowTest, OnLoadShowsThePreviousMonthTheTypesTheTreeAndTheCaptions)
{
    auto window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frm报税统计月报"));
    // The expected year and month come from the same function the window uses, so the test holds
    // whatever today is.
    const ReportPeriod previous = defaultPeriod(QDate::currentDate());
    auto* years = control<QComboBox>(*window, QStringLiteral("Combo1"));
    EXPECT_EQ(years->count(), 84);
    EXPECT_EQ(years->currentText(), previous.year);
    EXPECT_EQ(control<QComboBox>(*window, QStringLiteral("Combo2"))->currentText(), previous.month);

    // The two types chosen for filing in the fixture (收据, 发票) are listed and both are ticked on
    // load.
    auto* types = control<QListWidget>(*window, QStringLiteral("List2"));
    ASSERT_EQ(types->count(), 2);
    for (int row = 0; row < types->count(); ++row)
        EXPECT_EQ(types->item(row)->checkState(), Qt::Checked);
    // The display text joins the ticked names in list order with a full-width comma.
    EXPECT_EQ(window->criteriaPanel()->typeDisplayText(), QStringLiteral("收据，发票"));

    QTreeWidgetItem* root = node(*window, QStringLiteral("1"));
    ASSERT_TRUE(root);
    // The root is expanded on load, so its two children show without a click.
    EXPECT_EQ(root->text(0), QStringLiteral("1 总部"));
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("100 财务部"));
    EXPECT_FALSE(root->icon(0).isNull());
    EXPECT_FALSE(root->child(0)->icon(0).isNull());
    // Comparing cache keys tells two images apart without comparing pixels.
    EXPECT_NE(root->icon(0).cacheKey(), root->child(0)->icon(0).cacheKey()) << "roots and children have their own images";

    // Maps each category's caption label to its category. Since nothing is picked on load, each
    // caption is built with PeriodPick::None.
    const std::pair<QString, TicketCategory> captions[] = {{QStringLiteral("Label1_7"), TicketCategory::Uninvoiced},
                                                           {QStringLiteral("Label1_4"), TicketCategory::Invoiced},
                                                           {QStringLiteral("Label1_6"), TicketCategory::Supplementary}};
    for (const auto& [label, category] : captions)
        EXPECT_EQ(labelText(*window, label), categoryCaption(category, previous, PeriodPick::None));
    // The page labels of all three grids read zero pages until a run fills them.
    for (const QString& pageLabel : {QStringLiteral("Label19"), QStringLiteral("Label7"), QStringLiteral("Label8")})
        EXPECT_EQ(labelText(*window, pageLabel), QStringLiteral("第 00 页 共 00 页"));
    // Tooltips of the four paging buttons of one category, in order: first, previous, next, last.
    const QString tips[] = {QStringLiteral("首页"), QStringLiteral("上一页"), QStringLiteral("下一页"), QStringLiteral("尾页")};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(control<QToolButton>(*window, QStringLiteral("Image3_%1").arg(index))->toolTip(), tips[index]);

    // Confirmation stays disabled until a run has listed something.
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isEnabled());
    // The status panels show the session's user, position, today's date and a clock.
    EXPECT_EQ(labelText(*window, QStringLiteral("Panel2")), QStringLiteral("张三"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Panel6")), QStringLiteral("会计"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Panel8")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The clock changes, so only its format is checked.
    EXPECT_TRUE(QTime::fromString(labelText(*window, QStringLiteral("Panel9")), QStringLiteral("HH:mm:ss")).isValid());
    // The amount label holds the placeholder "=结果" until a run computes the figure.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label4")), QStringLiteral("=结果"));
    // A normal load informs nothing.
    EXPECT_TRUE(prompts.informed.isEmpty());
}

TEST_F(StatisticsWindowTest, WithoutConfiguredTypesTheLoadSaysSoAndRunsAreRefused)
{
    // Clearing the filing-types table leaves no type to report on. The load says so once, and a
    // later run is refused with a message whose punctuation differs.
    f.exec(QStringLiteral("DELETE FROM 票据类型报税"));
    auto window = open();
    EXPECT_EQ(prompts.informedTexts(), QStringList{QStringLiteral("请先设置报税票据类型!")});
    chooseDept(*window, QStringLiteral("100"));
    // The refusal comes even with a department chosen, because the missing types are checked as
    // well.
    click(*window, QStringLiteral("Command5"));
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("请设置报税票据类型！"));
}

// Captions follow what has been picked so far: the year alone, then year and month.
TEST_F(StatisticsWindowTest, PeriodPicksChangeTheCaptions)
{
    auto window = open();
    // After the year pick the month is still the default one, so the period is read back from the
    // panel rather than spelled out.
    pick(*window, QStringLiteral("Combo1"), QStringLiteral("2020"));
    const ReportPeriod afterYear = window->criteriaPanel()->period();
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_4")), categoryCaption(TicketCategory::Invoiced, afterYear, PeriodPick::Year));
    // With only a year picked, the supplementary caption names the exchanged-receipt list rather
    // than a month's tax.
    EXPECT_TRUE(labelText(*window, QStringLiteral("Label1_6")).endsWith(QStringLiteral("已换票据明细表")));
    pick(*window, QStringLiteral("Combo2"), QStringLiteral("04"));
    // Once a month is picked, the caption carries both year and month.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_6")), QStringLiteral("2020年04月补开票税额"));
}

// Refused runs must be caught from the criteria alone, before any statement is sent.
TEST_F(StatisticsWindowTest, ChecksComeBeforeAnyQuery)
{
    auto window = open();
    // Taken after load, so any later growth would come from a run; the first assertion shows the
    // counter really sees the window's statements.
    const qint64 sentByTheLoad = f.db().stats().statements;
    ASSERT_GT(sentByTheLoad, 0) << "the count sees the window's statements";
    // With no department chosen, the run is refused with exactly one message.
    click(*window, QStringLiteral("Command5"));
    EXPECT_EQ(prompts.informedTexts(), QStringList{QStringLiteral("请选择部门!")});

    // Every type unticked and the drop-down closed: the box is empty, the run refused.
    click(*window, QStringLiteral("Command7"));
    // Command7 opens the type drop-down (Picture11).
    EXPECT_TRUE(control(*window, QStringLiteral("Picture11"))->isVisible());
    auto* types = control<QListWidget>(*window, QStringLiteral("List2"));
    // Unticks both types while the drop-down is open.
    for (int row = 0; row < types->count(); ++row)
        types->item(row)->setCheckState(Qt::Unchecked);
    // Command8 closes the drop-down and applies the ticks, which leaves no type names.
    click(*window, QStringLiteral("Command8"));
    EXPECT_FALSE(control(*window, QStringLiteral("Picture11"))->isVisible());
    EXPECT_TRUE(window->criteriaPanel()->typeNames().isEmpty());
    chooseDept(*window, QStringLiteral("100"));
    // A department is now chosen, so only the empty type list stops the run.
    click(*window, QStringLiteral("Command5"));
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("请设置报税票据类型！"));
    // The statement count is unchanged: both refusals happened before any query.
    EXPECT_EQ(f.db().stats().statements, sentByTheLoad) << "no statement reached the database";
}

// A department chosen while the drop-down is open closes it without applying its ticks.
TEST_F(StatisticsWindowTest, ChoosingADepartmentColoursItsNodeAndLeavesTheTicksUnapplied)
{
    auto window = open();
    // Opens the drop-down and unticks 发票 (row 1), then chooses two departments in turn.
    click(*window, QStringLiteral("Command7"));
    control<QListWidget>(*window, QStringLiteral("List2"))->item(1)->setCheckState(Qt::Unchecked);
    chooseDept(*window, QStringLiteral("210002"));
    chooseDept(*window, QStringLiteral("100"));
    EXPECT_FALSE(control(*window, QStringLiteral("Picture11"))->isVisible());
    // The display still lists both types, because the untick was never applied.
    EXPECT_EQ(window->criteriaPanel()->typeDisplayText(), QStringLiteral("收据，发票"));
    // Only the chosen node is coloured (0, 192, 192); the one chosen before it returns to no
    // brush.
    EXPECT_EQ(node(*window, QStringLiteral("100"))->background(0).color(), QColor(0, 192, 192));
    EXPECT_EQ(node(*window, QStringLiteral("210002"))->background(0).style(), Qt::NoBrush);
    // One label per category grid names the chosen department.
    for (const QString& label : {QStringLiteral("Label1_8"), QStringLiteral("Label1_5"), QStringLiteral("Label1_10")})
        EXPECT_EQ(labelText(*window, label), QStringLiteral("部门：财务部"));
}

TEST_F(StatisticsWindowTest, AClickChoosesEvenTheChosenNodeAndKeysChooseOnlyOnEnterOrSpace)
{
    auto window = open();
    // Department 100 is chosen, the drop-down is opened, and 100 is clicked again. Closing the
    // drop-down shows the second click on the same node still counts as a choice.
    chooseDept(*window, QStringLiteral("100"));
    click(*window, QStringLiteral("Command7"));
    chooseDept(*window, QStringLiteral("100"));
    EXPECT_FALSE(control(*window, QStringLiteral("Picture11"))->isVisible()) << "the chosen node clicked again";

    // Each step sends one key and gives the expected current node and chosen department. The
    // arrows move only the current node; Return, Enter and Space choose it.
    auto* tree = control<QTreeWidget>(*window, QStringLiteral("TreeView1"));
    const struct {
        Qt::Key key;
        QString current;
        QString chosen;
    } steps[] = {
        {Qt::Key_Down, QStringLiteral("210002"), QStringLiteral("100")},   // the arrows move the focus only
        {Qt::Key_Return, QStringLiteral("210002"), QStringLiteral("210002")},
        {Qt::Key_Up, QStringLiteral("100"), QStringLiteral("210002")},
        {Qt::Key_Up, QStringLiteral("1"), QStringLiteral("210002")},
        {Qt::Key_Space, QStringLiteral("1"), QStringLiteral("1")},
        {Qt::Key_Down, QStringLiteral("100"), QStringLiteral("1")},
        {Qt::Key_Enter, QStringLiteral("100"), QStringLiteral("100")},
    };
    for (const auto& step : steps) {
        // Names the key in any failure message of the step.
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QKeyEvent press(QEvent::KeyPress, step.key, Qt::NoModifier);
        // sendEvent delivers the key synchronously, so the checks below already see its effect.
        QApplication::sendEvent(tree, &press);
        EXPECT_EQ(tree->currentItem(), node(*window, step.current));
        EXPECT_EQ(window->criteriaPanel()->dept().code, step.chosen);
        // Exactly one node is coloured, and it is the chosen one.
        for (const QString& code : {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("210002")})
            EXPECT_EQ(node(*window, code)->background(0).style() != Qt::NoBrush, code == step.chosen) << code.toStdString();
        // The category label follows the chosen department's name.
        EXPECT_EQ(labelText(*window, QStringLiteral("Label1_8")), QStringLiteral("部门：") + window->criteriaPanel()->dept().name);
    }
}

TEST_F(StatisticsWindowTest, ARunFillsTheGridsAndEnablesTheConfirmation)
{
    // Two April receipts of department 100, each with one line taxed 5.66.
    addApril(QStringLiteral("U1"));
    addApril(QStringLiteral("U2"));
    auto window = open();
    // Picks 2020 and 04 and clicks department 100.
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));

    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('\n').toStdString();
    GridModel& uninvoiced = grid(*window, TicketCategory::Uninvoiced);
    // Grid row 0 holds the headings, rows 1–2 the receipts and row 3 the totals. The view's model
    // has no heading row, hence 3 rows there against 4 in the grid.
    ASSERT_EQ(uninvoiced.gridRowCount(), 4) << "two rows and the totals row";
    EXPECT_EQ(uninvoiced.text(1, 2), QStringLiteral("U1"));
    EXPECT_EQ(uninvoiced.text(3, 1), QStringLiteral("合计"));
    auto* view = control<GridView>(*window, QStringLiteral("MSFlexGrid1"));
    EXPECT_EQ(view->model()->rowCount(), 3);
    // The last grid column carries the receipt ID and is hidden in the view.
    EXPECT_TRUE(view->isColumnHidden(uninvoiced.columnCountInGrid() - 1)) << "the receipt ID stays hidden";
    // The uninvoiced grid has one page; the empty invoiced grid (Label7) still reads zero.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 01 页 共 01 页"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label7")), QStringLiteral("第 00 页 共 00 页"));
    EXPECT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());
    // The amount is the two lines' tax added up: 5.66 + 5.66 = 11.32.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label4")), QStringLiteral("=11.32元"));
    // After the run, the wait panel is hidden and no override cursor is left.
    EXPECT_FALSE(window->waitPanel()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A run that finds nothing leaves empty grids and nothing to confirm.
    pick(*window, QStringLiteral("Combo2"), QStringLiteral("05"));
    // May finds nothing. The grid keeps only its heading row, the pages read zero and confirmation
    // switches off again.
    click(*window, QStringLiteral("Command5"));
    EXPECT_EQ(uninvoiced.gridRowCount(), 1);
    EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 00 页 共 00 页"));
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isEnabled());
}

TEST_F(StatisticsWindowTest, ReceiptsWithUnreadableDatesAreNotedAfterTheRun)
{
    addApril(QStringLiteral("U1"));
    // Two receipts whose issue dates are not in yyyy-MM-dd form. The run does not list them but
    // counts them per department in the note.
    for (const QString& bad : {QStringLiteral("2020/04/02"), QStringLiteral("20200402")})
        receipts.addReceipt({.number = bad, .issued = bad});
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    auto* note = control<QLabel>(*window, QStringLiteral("UnreadableNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("部门 100 有 2 张票据"))) << note->text().toStdString();
    // Headings, U1 and totals: only the readable receipt is listed.
    EXPECT_EQ(grid(*window, TicketCategory::Uninvoiced).gridRowCount(), 3) << "the readable receipt is listed";

    // Gives every receipt except U1 a readable March date, so the next run finds nothing
    // unreadable and hides the note.
    f.exec(QStringLiteral("UPDATE 票据 SET 开票日期 = '2020-03-01' WHERE 票据编号 <> 'U1'"));
    click(*window, QStringLiteral("Command5"));
    EXPECT_FALSE(note->isVisible());
}

TEST_F(StatisticsWindowTest, PageImagesMoveThroughASmallPageSize)
{
    // Four April receipts in department 100.
    for (const char* number : {"U1", "U2", "U3", "U4"})
        addApril(QString::fromLatin1(number));
    auto window = open(2);   // five rows with the totals row: three pages
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    GridModel& uninvoiced = grid(*window, TicketCategory::Uninvoiced);
    // Image is the index of the paging button in the order first, previous, next, last;
    // firstNumber is column 0 of grid row 1.
    struct Step {
        int image;
        QString label;
        QString firstNumber;   // "序" of the page's first row
    };
    // With two rows per page, page k starts at row 2k − 1, giving 1, 3 and 5. Previous on page 1
    // and next on page 3 leave the page as it is.
    const Step steps[] = {
        {1, QStringLiteral("第 01 页 共 03 页"), QStringLiteral("1")},   // 上一页 on page 1 stays
        {2, QStringLiteral("第 02 页 共 03 页"), QStringLiteral("3")},
        {3, QStringLiteral("第 03 页 共 03 页"), QStringLiteral("5")},
        {2, QStringLiteral("第 03 页 共 03 页"), QStringLiteral("5")},   // 下一页 on the last page stays
        {1, QStringLiteral("第 02 页 共 03 页"), QStringLiteral("3")},
        {0, QStringLiteral("第 01 页 共 03 页"), QStringLiteral("1")},
    };
    // Each click is checked against both the page label and the first listed number.
    for (const Step& step : steps) {
        click(*window, QStringLiteral("Image2_%1").arg(step.image));
        EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), step.label) << step.image;
        EXPECT_EQ(uninvoiced.text(1, 0), step.firstNumber) << step.image;
    }
    // Row 5 is the totals row alone on page 3, so the grid holds the headings plus that row, with
    // 合计 in column 1.
    click(*window, QStringLiteral("Image2_3"));
    EXPECT_EQ(uninvoiced.gridRowCount(), 2);
    EXPECT_EQ(uninvoiced.text(1, 1), QStringLiteral("合计")) << "the last page holds the totals row alone";

    // The images of an empty category do nothing.
    click(*window, QStringLiteral("Image3_2"));
    // Image3_* page the invoiced grid, which this run left empty, so its label stays at zero.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label7")), QStringLiteral("第 00 页 共 00 页"));
}

TEST_F(StatisticsWindowTest, AClickHighlightsItsRowAndGivesThePreviousOneBack)
{
    addApril(QStringLiteral("U1"));
    addApril(QStringLiteral("U2"));
    auto window = open();
    auto* view = control<GridView>(*window, QStringLiteral("MSFlexGrid1"));
    // A click on the empty grid highlights nothing; highlightedRow stays 0.
    emit view->clicked(view->model()->index(0, 3));
    EXPECT_EQ(view->highlightedRow(), 0) << "an empty grid ignores clicks";

    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    GridModel& uninvoiced = grid(*window, TicketCategory::Uninvoiced);
    // View row 0 is grid row 1 and view row 1 is grid row 2. The second click moves the highlight
    // onto grid row 2.
    emit view->clicked(view->model()->index(0, 3));
    emit view->clicked(view->model()->index(1, 5));
    const int lastColumn = uninvoiced.columnCountInGrid() - 1;
    EXPECT_EQ(view->highlightedRow(), 2);
    // Columns 1 through the last, the hidden ID column included, turn grey (224, 224, 224).
    EXPECT_EQ(uninvoiced.background(2, 1), QColor(224, 224, 224));
    EXPECT_EQ(uninvoiced.background(2, lastColumn), QColor(224, 224, 224));
    // Column 0 is not recoloured.
    EXPECT_FALSE(uninvoiced.background(2, 0).isValid()) << "column 0 keeps its colour";
    // The row highlighted by the first click gets its invalid (default) colour back.
    EXPECT_FALSE(uninvoiced.background(1, 1).isValid()) << "the previous row is given back";
    // Through the view, index (1, 4) reads grid row 2's background by BackgroundRole.
    EXPECT_EQ(view->model()->data(view->model()->index(1, 4), Qt::BackgroundRole).value<QColor>(), QColor(224, 224, 224));
}

TEST_F(StatisticsWindowTest, TabsShowOnlyTheirOwnPanel)
{
    auto window = open();
    auto* tabs = control<QTabBar>(*window, QStringLiteral("SSTab1Tabs"));
    // Four tabs. Only the first three have panels here (Picture2, Picture6, Picture8); 核对 at index
    // 3 is not checked.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("本月补开票"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("核对"));
    const QString panels[] = {QStringLiteral("Picture2"), QStringLiteral("Picture6"), QStringLiteral("Picture8")};
    // The order 1, 2, 0 makes each check follow a switch from another tab.
    for (int tab : {1, 2, 0}) {
        tabs->setCurrentIndex(tab);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(control(*window, panels[other])->isVisible(), other == tab) << tab << " " << other;
    }
}

TEST_F(StatisticsWindowTest, ThePosPanelRunsOnTheChosenGroupsDevices)
{
    // P1 is taken on device 9 of group 商务中心, P2 on device 77, which is in no group.
    addApril(QStringLiteral("P1"), QStringLiteral("210002"), QStringLiteral("9"));
    addApril(QStringLiteral("P2"), QStringLiteral("210002"), QStringLiteral("77"));
    auto window = open();
    chooseApril(*window, QStringLiteral("210002"));
    QWidget* panel = control(*window, QStringLiteral("Picture10"));
    QWidget* buttonBar = control(*window, QStringLiteral("Picture3"));

    // For department 210002, Command5 opens the POS panel in place of the button bar and queries
    // nothing yet: the grid has only its heading row.
    click(*window, QStringLiteral("Command5"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(buttonBar->isVisible());
    EXPECT_EQ(grid(*window, TicketCategory::Uninvoiced).gridRowCount(), 1) << "no query yet";
    EXPECT_EQ(control<QComboBox>(*window, QStringLiteral("Combo3"))->count(), 4);
    EXPECT_EQ(labelText(*window, QStringLiteral("Label5_1")), QStringLiteral("按POS机SN分组统计"));

    // Running without a group is refused, and the panel stays open.
    click(*window, QStringLiteral("Command6"));
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("请选择POS机分组名称！"));
    EXPECT_TRUE(panel->isVisible());

    // Picking the group lists its devices in order and makes the first one current.
    pick(*window, QStringLiteral("Combo3"), QStringLiteral("商务中心"));
    auto* devices = control<QListWidget>(*window, QStringLiteral("List1"));
    ASSERT_EQ(devices->count(), 2);
    EXPECT_EQ(devices->item(0)->text(), QStringLiteral("9"));
    EXPECT_EQ(devices->currentRow(), 0);

    // The run covers only the group's devices. The panel closes, the bar returns and the labels
    // add the group's name.
    click(*window, QStringLiteral("Command6"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(buttonBar->isVisible());
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_8")), QStringLiteral("部门：Brenmoor管理处 商务中心"));
    GridModel& uninvoiced = grid(*window, TicketCategory::Uninvoiced);
    // Headings, P1 and totals; P2 is left out.
    ASSERT_EQ(uninvoiced.gridRowCount(), 3) << "P2 was taken on a device outside the group";
    EXPECT_EQ(uninvoiced.text(1, 2), QStringLiteral("P1"));

    // Opening again and closing with 关闭 or the image brings the button bar back, no run.
    for (const QString& closer : {QStringLiteral("Command4"), QStringLiteral("Image1_0")}) {
        // Reopening clears the device list. Both Command4 and Image1_0 close the panel without
        // running, so the grid keeps its three rows.
        click(*window, QStringLiteral("Command5"));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(devices->count(), 0);
        click(*window, closer);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(buttonBar->isVisible());
    }
    EXPECT_EQ(uninvoiced.gridRowCount(), 3);

    // Clicking the chosen department again takes the group out of its labels.
    chooseDept(*window, QStringLiteral("210002"));
    // Clicking the chosen department again chooses it anew, without the group.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_8")), QStringLiteral("部门：Brenmoor管理处"));
}

TEST_F(StatisticsWindowTest, ConfirmationAnsweredNoWritesNothing)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    // A no answer: one question is asked, built by confirmationPrompt from the department label,
    // the year, the month and the one receipt's 5.66.
    prompts.answer = false;
    click(*window, QStringLiteral("Command3"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].title, QStringLiteral("系统提示"));
    EXPECT_EQ(prompts.asked[0].text, confirmationPrompt(QStringLiteral("部门：财务部"), QStringLiteral("2020"),
                                                        QStringLiteral("04"), Money::parse(QStringLiteral("5.66")).value()));
    // No receipt got a filing date.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 0);
    // Confirmation stays enabled, so the clerk may ask again.
    EXPECT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());
}

TEST_F(StatisticsWindowTest, ConfirmationAnsweredYesStampsEveryListedReceipt)
{
    addApril(QStringLiteral("U1"));
    addApril(QStringLiteral("U2"));
    addApril(QStringLiteral("U3"));
    // Three receipts with two rows per page. Stamping covers every listed receipt, not only the
    // page on screen.
    auto window = open(2);   // the receipts span two pages; all are stamped
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    prompts.answer = true;
    click(*window, QStringLiteral("Command3"));
    // The stamp writes the filer as the session's "code name" and the period as yyyyMM, which is
    // 202004 here.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税人 = '1001 张三' AND 报税年月 = '202004'")), 3);
    // After stamping, confirmation switches off until the next run.
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isEnabled());
    ASSERT_EQ(prompts.informed.size(), 1);
    // An empty title leaves the title to the prompts, which show the application's.
    EXPECT_TRUE(prompts.informed[0].title.isEmpty()) << "the application's title shows";
    EXPECT_TRUE(prompts.informed[0].text.startsWith(QStringLiteral("部门：财务部2020年04月报税确认完成！")));
    // Stamping does not clear the grids.
    EXPECT_EQ(grid(*window, TicketCategory::Uninvoiced).gridRowCount(), 3) << "the grids keep their rows";
}

TEST_F(StatisticsWindowTest, ADatabaseErrorIsShownAndTheWindowStaysUsable)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    chooseApril(*window);
    // The table is dropped after load, so loading succeeds and only the run fails.
    f.exec(QStringLiteral("DROP TABLE 票据入库单"));
    click(*window, QStringLiteral("Command5"));
    // One message, titled 系统提示, names the missing table.
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_EQ(prompts.informed[0].title, QStringLiteral("系统提示"));
    EXPECT_TRUE(prompts.informed[0].text.contains(QStringLiteral("票据入库单"))) << prompts.informed[0].text.toStdString();
    // After the failure the wait panel and cursor are reset, the run button is usable again,
    // confirmation is off and the amount is back to its placeholder.
    EXPECT_FALSE(window->waitPanel()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(button(*window, QStringLiteral("Command5"))->isVisible());
    EXPECT_TRUE(button(*window, QStringLiteral("Command5"))->isEnabled());
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isEnabled());
    EXPECT_EQ(labelText(*window, QStringLiteral("Label4")), QStringLiteral("=结果"));
}

TEST_F(StatisticsWindowTest, ExportWritesTheSelectedTabAndBringsTheConfirmationBack)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    QTemporaryDir folder;
    // The recording prompts return this path from the save dialog.
    prompts.savePath = folder.filePath(QStringLiteral("april.xls"));

    // The selected tab lists nothing: no dialog, no message.
    auto* tabs = control<QTabBar>(*window, QStringLiteral("SSTab1Tabs"));
    // Tab 1, the invoiced grid, lists nothing, so exporting it opens no dialog and says nothing.
    tabs->setCurrentIndex(1);
    click(*window, QStringLiteral("Command2"));
    EXPECT_TRUE(prompts.saveDialogs.isEmpty());
    EXPECT_TRUE(prompts.informed.isEmpty());

    tabs->setCurrentIndex(0);
    // On tab 0 the dialog proposes the department name, the tab's caption and _yyyyMM, with a
    // filter for .xls and .xlsx.
    click(*window, QStringLiteral("Command2"));
    ASSERT_EQ(prompts.saveDialogs.size(), 1);
    EXPECT_EQ(prompts.saveDialogs[0][1], QStringLiteral("财务部本月未开票_202004"));
    EXPECT_EQ(prompts.saveDialogs[0][2], QStringLiteral("电子表|*.xls;*.xlsx"));
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_EQ(prompts.informed[0].text, QStringLiteral("财务部本月未开票税额报表导出成功！"));
    // The dialog returned an .xls path but the workbook is written as .xlsx; exportedPaths records
    // the path actually written.
    const QString written = folder.filePath(QStringLiteral("april.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(prompts.exportedPaths, QStringList{written}) << "the message names the file";
    // The workbook is read back: its first sheet is named after the category and page, and it
    // holds U1.
    const ReadBackWorkbook workbook = readWorkbook(written);
    EXPECT_EQ(workbook.sheetNames().value(0), QStringLiteral("未开票 第1页"));
    EXPECT_EQ(workbook.sheets[0].cell(5, 3).value(QStringLiteral("v")).toString(), QStringLiteral("U1"));

    // check, export, confirm: 报税确认 is back after the export, as enabled as before
    for (const QString& shown : {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3"),
                                 QStringLiteral("Command5")})
        EXPECT_FALSE(button(*window, shown)->isHidden()) << shown.toStdString();
    // Confirmation is still enabled after the export, and the progress bar is hidden again.
    EXPECT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());
    EXPECT_TRUE(control(*window, QStringLiteral("ProgressBar1"))->isHidden());

    // A cancelled export says so and leaves 报税确认 as it was.
    prompts.savePath.clear();
    // An empty save path counts as cancelled. The message says so, and confirmation stays shown
    // and enabled.
    click(*window, QStringLiteral("Command2"));
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("您取消了导出操作！"));
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isHidden());
    EXPECT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());

    // Confirming after an export still stamps the one listed receipt.
    prompts.answer = true;
    click(*window, QStringLiteral("Command3"));
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税年月 = '202004'")), 1);
}

TEST_F(StatisticsWindowTest, ChangedCriteriaStopConfirmationAndExportUntilTheNextRun)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    // Right after a run the criteria match what is listed, so the note is hidden and confirmation
    // is on.
    QWidget* note = control(*window, QStringLiteral("CriteriaChangedNote"));
    EXPECT_FALSE(note->isVisible());
    ASSERT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());

    // Once May is picked, the listed rows no longer match the criteria. Confirmation and export
    // are blocked and the grids keep April's rows.
    pick(*window, QStringLiteral("Combo2"), QStringLiteral("05"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isEnabled());
    EXPECT_FALSE(button(*window, QStringLiteral("Command2"))->isEnabled());
    EXPECT_EQ(grid(*window, TicketCategory::Uninvoiced).gridRowCount(), 3) << "the grids keep their rows";

    // Back to April: the controls pick the lists on show again, so the guard lifts.
    pick(*window, QStringLiteral("Combo2"), QStringLiteral("04"));
    // April again matches the run's criteria, so the guard lifts without a new run.
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());
    EXPECT_TRUE(button(*window, QStringLiteral("Command2"))->isEnabled());
    // A new run with unchanged criteria keeps the note hidden and export enabled.
    click(*window, QStringLiteral("Command5"));
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(button(*window, QStringLiteral("Command2"))->isEnabled());

    // A month picked after the run changes nothing of what is confirmed: the run's month is stamped.
    pick(*window, QStringLiteral("Combo2"), QStringLiteral("05"));
    pick(*window, QStringLiteral("Combo2"), QStringLiteral("04"));
    click(*window, QStringLiteral("Command5"));
    pick(*window, QStringLiteral("Combo1"), QStringLiteral("2020"));   // the same year: no change
    EXPECT_FALSE(note->isVisible());
    prompts.answer = true;
    click(*window, QStringLiteral("Command3"));
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税年月 = '202004'")), 1);
    EXPECT_TRUE(prompts.informed.last().text.startsWith(QStringLiteral("部门：财务部2020年04月报税确认完成！")));
}

} // namespace

// The figure a clerk files: the band names the three figures of its formula, the deduction lists
// its receipts, and the question asks about the same amount due.
TEST_F(StatisticsWindowTest, TheBandShowsTheAmountDuesFiguresAndListsTheDeductedReceipts)
{
    // U1 brings 5.66 of uninvoiced tax for April.
    addApril(QStringLiteral("U1"));
    // S1 was issued in March, exchanged on April 12 for invoice INV1 and filed in 202003. Its one
    // line of 3.00 tax is deducted this month.
    ReceiptSpec earlier;
    earlier.number = QStringLiteral("S1");
    earlier.issued = QStringLiteral("2020-03-05");
    earlier.exchanged = QStringLiteral("2020-04-12");
    earlier.exchangeNo = QStringLiteral("INV1");
    earlier.filedOn = QStringLiteral("2020-04-02 09:00:00");
    earlier.filedPeriod = QStringLiteral("202003");
    earlier.lines = {LineSpec{QStringLiteral("水费"), QStringLiteral("103.00"), QStringLiteral("0.03"), QStringLiteral("3.00")}};
    receipts.addReceipt(earlier);
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    // The amount due is 5.66 − 3.00 = 2.66.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label4")), QStringLiteral("=2.66元"));
    // The band names the uninvoiced figure and shows the deduction as a link reading 3.00.
    auto* figures = control<QLabel>(*window, QStringLiteral("LabelDueFigures"));
    EXPECT_TRUE(figures->text().contains(QStringLiteral("未开票税额 5.66"))) << figures->text().toStdString();
    EXPECT_TRUE(figures->text().contains(QStringLiteral(">3.00</a>"))) << figures->text().toStdString();

    // Activating the deduction link opens a dialog, a child of the window, listing the deducted
    // receipts.
    emit figures->linkActivated(QStringLiteral("deduction"));
    auto* dialog = window->findChild<QDialog*>(QStringLiteral("DeductionDialog"));
    ASSERT_TRUE(dialog);
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("DeductionTable"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    // One row for S1: its number, issue date, exchange date, invoice number, filed period and tax.
    const QStringList expected{"B1", "S1", "2020-03-05", "2020-04-12", "INV1", "202003", "3.00"};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(table->item(0, column)->text(), expected[column]) << column;
    dialog->close();

    prompts.answer = false;
    click(*window, QStringLiteral("Command3"));
    ASSERT_EQ(prompts.asked.size(), 1);
    // The confirmation question asks about the same 2.66 as the band, between CR LF line breaks.
    EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("\r\n2.66元\r\n"))) << prompts.asked[0].text.toStdString();
}

// A listed row whose ID is not a number: the refusal is told, the window stays usable and
// nothing is stamped.
TEST_F(StatisticsWindowTest, AConfirmationOfARowWithoutANumericIdIsRefusedAndTheWindowLives)
{
    addApril(QStringLiteral("U1"));
    // Rebuilding the table with CREATE TABLE AS carries over no primary key, so ID can then hold
    // the text X1.
    f.exec(QStringLiteral("CREATE TABLE 票据_loose AS SELECT * FROM 票据"));
    f.exec(QStringLiteral("DROP TABLE 票据"));
    f.exec(QStringLiteral("ALTER TABLE 票据_loose RENAME TO 票据"));
    f.exec(QStringLiteral("UPDATE 票据 SET ID = 'X1' WHERE 票据编号 = 'U1'"));
    // U2 is added after the rebuild and gets an ordinary ID.
    addApril(QStringLiteral("U2"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    ASSERT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled());
    prompts.answer = true;
    // The stamp is refused with a message naming the non-numeric ID. Nothing is stamped, the work
    // has ended and both buttons stay usable.
    click(*window, QStringLiteral("Command3"));
    ASSERT_FALSE(prompts.informed.isEmpty());
    EXPECT_TRUE(prompts.informed.last().text.contains(QStringLiteral("ID 不是数字"))) << prompts.informed.last().text.toStdString();
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 0);
    EXPECT_FALSE(window->isWorking());
    EXPECT_TRUE(button(*window, QStringLiteral("Command5"))->isEnabled());
    EXPECT_TRUE(button(*window, QStringLiteral("Command3"))->isEnabled()) << "nothing was stamped: it may be tried again";
}

// The status board may choose criteria while a run goes on: the run ends with the guard up.
TEST_F(StatisticsWindowTest, CriteriaChosenDuringARunAreNotedWhenItEnds)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    chooseApril(*window);
    // The button is clicked directly rather than through the helper, so the run is still going
    // when the criteria change.
    button(*window, QStringLiteral("Command5"))->click();
    ASSERT_TRUE(window->isWorking());
    // Chooses May for department 100 while the April run is in progress.
    window->chooseCriteria(QStringLiteral("100"), ReportPeriod{QStringLiteral("2020"), QStringLiteral("05")});
    // When the run ends the guard is up and export and confirmation are off. The statistics still
    // hold April's criteria, because that is what was listed.
    waitUntilIdle(*window);
    EXPECT_TRUE(control(*window, QStringLiteral("CriteriaChangedNote"))->isVisible());
    EXPECT_FALSE(button(*window, QStringLiteral("Command3"))->isEnabled());
    EXPECT_FALSE(button(*window, QStringLiteral("Command2"))->isEnabled());
    EXPECT_EQ(window->statistics().criteria()->period(), QStringLiteral("202004")) << "what was listed is April's";
}

TEST_F(StatisticsWindowTest, ARefusedPosRunLeavesTheCaptionsAndTheListsAsTheyWere)
{
    addApril(QStringLiteral("P1"), QStringLiteral("210002"), QStringLiteral("9"));
    auto window = open();
    chooseApril(*window, QStringLiteral("210002"));
    // A first run on group 商务中心 succeeds and puts the group into the labels.
    click(*window, QStringLiteral("Command5"));
    pick(*window, QStringLiteral("Combo3"), QStringLiteral("商务中心"));
    click(*window, QStringLiteral("Command6"));
    ASSERT_EQ(labelText(*window, QStringLiteral("Label1_8")), QStringLiteral("部门：Brenmoor管理处 商务中心"));

    // Reopens the panel and picks a group that has no devices.
    click(*window, QStringLiteral("Command5"));
    pick(*window, QStringLiteral("Combo3"), QStringLiteral("制证中心"));   // a group without devices
    click(*window, QStringLiteral("Command6"));
    // The run is refused with a message. The three labels keep the earlier group and the grid
    // keeps its three rows.
    EXPECT_TRUE(prompts.informed.last().text.contains(QStringLiteral("没有POS机"))) << prompts.informed.last().text.toStdString();
    for (const QString& label : {QStringLiteral("Label1_8"), QStringLiteral("Label1_5"), QStringLiteral("Label1_10")})
        EXPECT_EQ(labelText(*window, label), QStringLiteral("部门：Brenmoor管理处 商务中心")) << label.toStdString();
    EXPECT_EQ(grid(*window, TicketCategory::Uninvoiced).gridRowCount(), 3);
}

// The dialog asked about "报表.xls"; the workbook is "报表.xlsx", which exists: asked again.
TEST_F(StatisticsWindowTest, ExportAsksBeforeReplacingAFileTheDialogDidNotName)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    QTemporaryDir folder;
    // Writes an earlier file under the .xlsx name the export will use.
    const QString written = folder.filePath(QStringLiteral("报表.xlsx"));
    QFile old(written);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier workbook");
    old.close();
    // The dialog returns the .xls name, which it never warned about, so the window must ask before
    // replacing the .xlsx.
    prompts.savePath = folder.filePath(QStringLiteral("报表.xls"));

    // Answering no cancels the export with the cancel message and leaves the old file's bytes in
    // place.
    prompts.answer = false;
    click(*window, QStringLiteral("Command2"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.endsWith(QStringLiteral("文件已存在，是否替换？")));
    EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("报表.xlsx")));
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("您取消了导出操作！"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an earlier workbook"));
    old.close();

    // Answering yes writes a real workbook, larger than 1000 bytes, over the old file.
    prompts.answer = true;
    click(*window, QStringLiteral("Command2"));
    ASSERT_EQ(prompts.exportedPaths.size(), 1);
    EXPECT_EQ(QFileInfo(prompts.exportedPaths[0]).fileName(), QStringLiteral("报表.xlsx"));
    EXPECT_GT(QFileInfo(written).size(), 1000) << "a workbook replaced the old file";

    // A name the dialog showed as it is written asks nothing more: the dialog asked.
    prompts.asked.clear();
    // The dialog returns the .xlsx name itself, so its own warning counts and no further question
    // is asked.
    prompts.savePath = written;
    click(*window, QStringLiteral("Command2"));
    EXPECT_TRUE(prompts.asked.isEmpty());
}
