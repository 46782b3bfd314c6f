// What a clerk expects of the result windows beyond the described ones: they fit a small
// screen, find across pages, copy ranges, filter the tree, remember the criteria and show a
// fixed totals line.
#include "filing/CategoryCells.h"
#include "grid/GridModel.h"
#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "ui/ButtonBar.h"
#include "ui/CategoryPanel.h"
#include "ui/FiledReportWindow.h"
#include "ui/FindBar.h"
#include "ui/GridView.h"
#include "ui/PanelStatusBar.h"
#include "ui/ResultTabs.h"
#include "ui/ScreenFit.h"
#include "ui/StatisticsWindow.h"
#include "ui/TotalsLine.h"
#include "ui/WindowMemory.h"
#include "db/SettingsStore.h"
#include "ResultWindowFixture.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/Workbook.h"
#include "support/UnwritableStore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QFileInfo>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

using namespace resultwindowtest;

namespace {

// Fixture for the statistics and filed windows, with helpers that add receipts, reach a category's
// grid and open a settings file.
class ResultWindowConveniencesTest : public ResultWindowFixture {
protected:
    // Page size is passed through so that find, totals and sorting can be tested across several
    // small pages.
    std::unique_ptr<StatisticsWindow> open(int pageSize = kDefaultPageSize) { return openStatistics(pageSize); }
    // A receipt of April 2020 for department 100 paid by `payer`.
    void addPaidBy(const QString& number, const QString& payer)
    {
        ReceiptSpec spec;
        spec.number = number;
        spec.issued = QStringLiteral("2020-04-10");
        spec.payer = payer;
        receipts.addReceipt(spec);
    }
    // Reaches the grid through the window's tabs, on the Uninvoiced panel unless another category
    // is given.
    static GridView* view(ResultWindow& window, TicketCategory category = TicketCategory::Uninvoiced)
    {
        return window.tabs()->panel(category)->grid();
    }
    std::unique_ptr<QSettings> settingsIn(const QTemporaryDir& dir) const
    {
        // Each test gets an INI file inside its own temporary directory, so remembered state never
        // crosses between tests.
        return std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quorant2011.conf")), QSettings::IniFormat);
    }
};

// The widget lies inside the window's client area, wholly.
void expectInside(const QWidget& window, const QString& name)
{
    const QWidget* child = control(window, name);
    ASSERT_TRUE(child);
    // The child's origin is mapped into window coordinates, so nested controls are compared
    // against the client rectangle.
    const QRect inWindow(child->mapTo(&window, QPoint(0, 0)), child->size());
    EXPECT_TRUE(window.rect().contains(inWindow))
        << name.toStdString() << " at " << inWindow.x() << "," << inWindow.y() << " " << inWindow.width() << "x"
        << inWindow.height() << " in " << window.width() << "x" << window.height();
}

struct SmallScreenCase {
    const char* name;
    QRect available;
};
// The moved case has an area that does not start at the origin, so fitting must respect its offset
// as well as its size.
const SmallScreenCase kSmallScreenCases[] = {
    {"laptop_1366", {0, 0, 1366, 728}},
    {"netbook_1024", {0, 0, 1024, 600}},
    {"moved_1280", {100, 40, 1280, 680}},
};
class SmallScreen : public ResultWindowConveniencesTest, public ::testing::WithParamInterface<SmallScreenCase> {};

TEST_P(SmallScreen, TheWindowAndAllItsBandsFit)
{
    const QRect available = GetParam().available;
    auto window = open();
    fitIntoArea(*window, available);
    QApplication::processEvents();
    // The frame is added to the client size, so the whole framed window must lie within the
    // available area.
    const QMargins frame = windowFrame(*window);
    EXPECT_TRUE(available.contains(QRect(window->pos(), window->size().grownBy(frame))));
    for (const QString& name : {QStringLiteral("StatusBar1"), QStringLiteral("Picture3"), QStringLiteral("Command1"),
                                QStringLiteral("Command5"), QStringLiteral("SSTab1"), QStringLiteral("TreeView1")})
        expectInside(*window, name);
    // The grid and its totals line stay in their panel; the grid scrolls to every column.
    CategoryPanel* panel = window->tabs()->panel(TicketCategory::Invoiced);
    // The second tab is made current before the panel's geometry is read.
    window->tabs()->tabBar()->setCurrentIndex(1);
    const QRect totals = panel->totalsLine()->geometry();
    EXPECT_TRUE(panel->rect().contains(totals));
    // The totals line must start at or below the grid's last row, never over it.
    EXPECT_GE(totals.top(), panel->grid()->geometry().bottom());
    EXPECT_NE(panel->grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallScreen, ::testing::ValuesIn(kSmallScreenCases), CaseNamed());

// A 2000x1500 window at (-300, 900) in a 1366x728 area: it shrinks to the area minus its frame and
// moves to the area's corner.
TEST_F(ResultWindowConveniencesTest, AWindowBiggerThanTheScreenIsShrunkAndMovedIn)
{
    QWidget window;
    window.resize(2000, 1500);
    window.move(-300, 900);
    fitIntoArea(window, QRect(0, 0, 1366, 728));
    const QMargins frame = windowFrame(window);
    EXPECT_EQ(window.size(), QSize(1366, 728).shrunkBy(frame));
    EXPECT_EQ(window.pos(), QPoint(0, 0));
}

TEST_F(ResultWindowConveniencesTest, FindGoesAcrossPagesAndF3ToTheNextMatch)
{
    const std::pair<const char*, const char*> receiptsPaid[] = {
        {"U1", "张三"}, {"U2", "李四"}, {"U3", "王五"}, {"U4", "李四公司"}, {"U5", "赵六"}};
    for (const auto& [number, payer] : receiptsPaid)
        addPaidBy(QString::fromLatin1(number), QString::fromUtf8(payer));
    // Five receipts with a page size of 2 give pages U1 U2, U3 U4, and U5 with the totals row.
    auto window = open(2);   // six rows with the totals row: three pages
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));

    window->findChild<QAction*>(QStringLiteral("FindAction"))->trigger();
    ASSERT_TRUE(window->findBar()->isVisible());
    window->findBar()->edit()->setText(QStringLiteral("李四"));
    struct Step {
        QString pageLabel;
        QString number;   // 票据编号 of the selected row
    };
    // 李四 matches U2 on page 1 and 李四公司 (U4) on page 2. After U4, the search wraps to U2 again.
    const Step steps[] = {{QStringLiteral("第 01 页 共 03 页"), QStringLiteral("U2")},
                          {QStringLiteral("第 02 页 共 03 页"), QStringLiteral("U4")},
                          {QStringLiteral("第 01 页 共 03 页"), QStringLiteral("U2")}};   // round again
    GridView* grid = view(*window);
    for (const Step& step : steps) {
        window->findChild<QAction*>(QStringLiteral("FindNextAction"))->trigger();
        EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), step.pageLabel);
        const QModelIndex current = grid->currentIndex();
        ASSERT_TRUE(current.isValid());
        // gridModel().text counts rows one past the view's row, so row + 1 reads the selected
        // row's text. Column 2 is 票据编号.
        EXPECT_EQ(grid->gridModel().text(current.row() + 1, 2), step.number);
        EXPECT_TRUE(grid->selectionModel()->isSelected(current));
    }
    // By receipt number, case-insensitively, on the last page.
    window->findBar()->edit()->setText(QStringLiteral("u5"));
    // Pressing Enter in the find box searches as F3 does. "u5" finds U5 despite its case, on the
    // third page.
    emit window->findBar()->edit()->returnPressed();
    EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 03 页 共 03 页"));
    EXPECT_TRUE(prompts.informed.isEmpty());

    // A failed search informs once, with the searched text quoted in the message.
    window->findBar()->edit()->setText(QStringLiteral("无此人"));
    window->findChild<QAction*>(QStringLiteral("FindNextAction"))->trigger();
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_EQ(prompts.informed[0].text, QStringLiteral("未找到“无此人”。"));
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("FindAction"))->shortcut(), QKeySequence::Find);
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("FindNextAction"))->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(ResultWindowConveniencesTest, FindInTheFiledWindowSelectsTheRow)
{
    // Each filed receipt uses its payer as its number. 李四 is the second filed row, so view row 1.
    for (const char* payer : {"张三", "李四"}) {
        ReceiptSpec filed;
        filed.number = QString::fromUtf8(payer);
        filed.issued = QStringLiteral("2020-04-10");
        filed.payer = QString::fromUtf8(payer);
        filed.filedOn = QStringLiteral("2020-05-02 10:00:00");
        filed.filedPeriod = QStringLiteral("202004");
        receipts.addReceipt(filed);
    }
    FiledReportWindow window(f.db(), session, prompts);
    window.show();
    chooseApril(window);
    click(window, QStringLiteral("Command5"));
    window.findBar()->edit()->setText(QStringLiteral("李四"));
    window.findNext();
    EXPECT_EQ(view(window)->currentIndex().row(), 1);
}

TEST_F(ResultWindowConveniencesTest, ARangeIsCopiedAsTabSeparatedLinesWithTheHeaderForWholeRows)
{
    // The first payer contains CR LF, to test that the copied text keeps each row on one line.
    addPaidBy(QStringLiteral("U1"), QStringLiteral("张三\r\n物业公司"));
    addPaidBy(QStringLiteral("U2"), QStringLiteral("李四"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    GridView* grid = view(*window);
    QAbstractItemModel* model = grid->model();

    // 票据编号 to 付款人 of both data rows; the line break of a payer would split the row.
    grid->selectionModel()->select(QItemSelection(model->index(0, 2), model->index(1, 5)),
                                   QItemSelectionModel::ClearAndSelect);
    grid->setFocus();
    // Ctrl+C is sent as a key press to the focused grid, which puts the copied text on the
    // clipboard.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(grid, &copy);
    // The payer's line break became a space, and each row ends with a newline.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("U1\t2020-04-10\t\t张三 物业公司\nU2\t2020-04-10\t\t李四\n"));

    // A whole row (the hidden receipt ID left out) brings the header line.
    grid->selectionModel()->select(model->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QStringList lines = grid->selectedText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("序\t票据入库单\t票据编号"))) << lines[0].toStdString();
    // The data line has one field fewer than the model has columns, because the hidden receipt ID
    // is left out.
    EXPECT_EQ(lines[1].split(QLatin1Char('\t')).size(), model->columnCount() - 1);
    // The last column's value for this row must not appear as a tab-bounded field.
    EXPECT_FALSE(lines[1].contains(QStringLiteral("\t") + grid->gridModel().text(2, model->columnCount() - 1) + "\t"));
}

TEST_F(ResultWindowConveniencesTest, ACutOffCellShowsItsWholeTextAsToolTip)
{
    addPaidBy(QStringLiteral("U1"), QStringLiteral("一个名字很长很长很长很长很长很长的付款单位有限公司"));
    addPaidBy(QStringLiteral("U2"), QStringLiteral("赵明\r\n李华"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    GridView* grid = view(*window);
    // Two lines in a one-line cell: cut off however wide the column, shown whole, line by line.
    EXPECT_EQ(grid->cutOffText(grid->model()->index(1, 5)), QStringLiteral("赵明\n李华"));
    const QModelIndex payer = grid->model()->index(0, 5);
    // At 1800x900 the long payer fits, so cutOffText returns empty. A 40-pixel column then cuts it
    // off again.
    window->resize(1800, 900);
    EXPECT_TRUE(grid->cutOffText(payer).isEmpty()) << "the fitted column shows it whole";
    grid->setColumnWidth(5, 40);
    EXPECT_EQ(grid->cutOffText(payer), QStringLiteral("一个名字很长很长很长很长很长很长的付款单位有限公司"));
}

// In a narrow window the measured text columns give way so that the amounts stay in sight; the
// grid's own widths, which the workbook takes, stay as measured.
TEST_F(ResultWindowConveniencesTest, TextColumnsGiveWaySoThatTheAmountsStayInSight)
{
    addPaidBy(QStringLiteral("U1"), QStringLiteral("一个名字很长很长很长很长很长很长很长很长很长很长很长的付款单位有限公司"));
    auto window = open();
    // The window is made narrow before the run, so the columns are laid out for 1000 pixels.
    window->resize(1000, 700);
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    GridView* grid = view(*window);
    const int tax = amountColumns(TicketCategory::Uninvoiced).tax;
    const int income = amountColumns(TicketCategory::Uninvoiced).income;
    for (int column : {tax, income}) {
        // The right edge of both the tax column and the income column must lie within the
        // viewport.
        EXPECT_LE(grid->horizontalHeader()->sectionPosition(column) + grid->columnWidth(column), grid->viewport()->width())
            << column;
    }
    const QModelIndex payer = grid->model()->index(0, 5);
    EXPECT_FALSE(grid->cutOffText(payer).isEmpty()) << "narrowed, its whole text in the tool tip";
    // gridModel().columnWidth is in twips. Converted, it is still wider than the shown column, so
    // only the view gave way.
    EXPECT_GT(TwipsScale::of(*grid).toPixels(grid->gridModel().columnWidth(5)), grid->columnWidth(5))
        << "the grid's measured width stays";

    // Wide enough again: the column gets its room back.
    window->resize(2200, 900);
    EXPECT_TRUE(grid->cutOffText(payer).isEmpty());
    EXPECT_TRUE(grid->cutOffText(grid->model()->index(0, 0)).isEmpty());
    // A department node's tool tip is its code followed by its name.
    EXPECT_EQ(node(*window, QStringLiteral("210002"))->toolTip(0), QStringLiteral("210002 Brenmoor管理处"));
}

// One tree filter case: text typed over an earlier filter, and which of the three known nodes
// remain visible.
struct TreeFilterCase {
    const char* name;
    QString typedBefore;   // a filter that the text replaces
    QString text;
    QStringList shown;   // codes of the visible nodes
};
const TreeFilterCase kTreeFilterCases[] = {
    {"by_name", {}, QStringLiteral("财务"), {QStringLiteral("1"), QStringLiteral("100")}},
    {"by_code", {}, QStringLiteral("2100"), {QStringLiteral("1"), QStringLiteral("210002")}},
    {"any_letter_case", {}, QStringLiteral("brenmoor"), {QStringLiteral("1"), QStringLiteral("210002")}},
    // The company found by its name shows its departments under it.
    {"the_root", {}, QStringLiteral("总部"), {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("210002")}},
    {"no_match", {}, QStringLiteral("无此部门"), {}},
    {"cleared", QStringLiteral("无此部门"), QString(), {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("210002")}},
};
class TreeFilter : public ResultWindowConveniencesTest, public ::testing::WithParamInterface<TreeFilterCase> {};

TEST_P(TreeFilter, ShowsMatchesWithTheirParentsAndDepartments)
{
    const TreeFilterCase& c = GetParam();
    auto window = open();
    QLineEdit* filter = control<QLineEdit>(*window, QStringLiteral("TreeFilter"));
    ASSERT_TRUE(filter);
    // The earlier filter is set first, so each case checks that new text replaces it instead of
    // narrowing from it.
    filter->setText(c.typedBefore);
    filter->setText(c.text);
    QStringList shown;
    // Codes are gathered in a fixed order, so the expected lists compare in that order.
    for (const QString& code : {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("210002")})
        if (!node(*window, code)->isHidden())
            shown << code;
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TreeFilter, ::testing::ValuesIn(kTreeFilterCases), CaseNamed());

TEST_F(ResultWindowConveniencesTest, AFilteredTreeStillChoosesItsDepartment)
{
    auto window = open();
    QLineEdit* filter = control<QLineEdit>(*window, QStringLiteral("TreeFilter"));
    ASSERT_TRUE(filter);
    filter->setText(QStringLiteral("财务"));
    // Choosing a department still works while the filter hides part of the tree.
    chooseDept(*window, QStringLiteral("100"));
    EXPECT_EQ(window->criteriaPanel()->dept().code, QStringLiteral("100"));
}

TEST_F(ResultWindowConveniencesTest, TheTotalsLineEqualsTheTotalsRowOverAllPages)
{
    for (const char* number : {"U1", "U2", "U3", "U4"})
        addApril(QString::fromLatin1(number));
    // Four data rows and a totals row with a page size of 2 make three pages. The totals line must
    // still cover all four rows.
    auto window = open(2);
    TotalsLine* line = window->tabs()->panel(TicketCategory::Uninvoiced)->totalsLine();
    // Before any run, the line shows zero rows and zero sums.
    EXPECT_EQ(line->text(), QStringLiteral("共 0 行　金额 0.00　税额 0.00　收入 0.00"));
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));

    const CategoryRows& rows = window->statistics().pages(TicketCategory::Uninvoiced).rows();
    ASSERT_EQ(rows.rowCount(), 5);
    const ListRow& totals = *rows.totals();
    // sumRows adds up the data rows. Each sum must equal the statement's totals row.
    const CategorySums sums = sumRows(rows);
    EXPECT_EQ(sums.dataRows, 4);
    EXPECT_EQ(sums.amount, totals.amount);
    EXPECT_EQ(sums.tax, totals.tax);
    EXPECT_EQ(sums.income, totals.income);
    EXPECT_EQ(line->text(), QStringLiteral("共 4 行　金额 %1　税额 %2　收入 %3")
                                .arg(totals.amount->toString(), totals.tax->toString(), totals.income->toString()));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 01 页 共 03 页"))
        << "the line sums every page while the grid shows the first";

    // The totals row on the last page is bold, the data rows are not.
    click(*window, QStringLiteral("Image2_3"));
    GridModel& grid = window->statistics().grid(TicketCategory::Uninvoiced);
    ASSERT_EQ(grid.text(1, 1), QStringLiteral("合计"));
    EXPECT_TRUE(grid.data(grid.index(0, 3), Qt::FontRole).value<QFont>().bold());
    click(*window, QStringLiteral("Image2_0"));
    // Image2_0 brings a data row into the first grid row, and it has no FontRole at all.
    EXPECT_FALSE(grid.data(grid.index(0, 3), Qt::FontRole).isValid());
}

TEST_F(ResultWindowConveniencesTest, TheLastRunsCriteriaAndTheColumnWidthsComeBackWhenTheWindowOpensAgain)
{
    QTemporaryDir dir;
    auto store = settingsIn(dir);
    // A connection value is written before anything else, to check later that remembering leaves
    // it untouched.
    store->setValue(QStringLiteral("DBConfig/Svr"), QStringLiteral("dbhost"));
    addApril(QStringLiteral("U1"));
    {
        auto window = open();
        // remember is bound before the run, so the run's criteria are what gets saved.
        window->remember(*store, session.userCode);
        chooseApril(*window);
        click(*window, QStringLiteral("Command5"));
        view(*window)->horizontalHeader()->resizeSection(5, 300);
        // Criteria picked after the run and never run are not what comes back.
        chooseDept(*window, QStringLiteral("210002"));
        window->close();
    }
    auto window = open();
    window->remember(*store, session.userCode);
    EXPECT_EQ(window->criteriaPanel()->period().year, QStringLiteral("2020"));
    EXPECT_EQ(window->criteriaPanel()->period().month, QStringLiteral("04"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_7")), QStringLiteral("2020年04月未开票税额"));
    EXPECT_EQ(window->criteriaPanel()->dept().code, QStringLiteral("100"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_8")), QStringLiteral("部门：财务部"));
    // Within 2 pixels, because a width that goes through twips may round.
    EXPECT_NEAR(view(*window)->columnWidth(5), 300, 2);

    // Another user starts from the defaults; the connection settings were left as they were.
    auto other = open();
    // Remembered criteria are kept per user code, so user 2002 finds nothing and starts from the
    // defaults.
    other->remember(*store, QStringLiteral("2002"));
    EXPECT_FALSE(other->criteriaPanel()->deptChosen());
    EXPECT_EQ(store->value(QStringLiteral("DBConfig/Svr")).toString(), QStringLiteral("dbhost"));
    // Remembering may only add the UiState group beside the existing DBConfig.
    for (const QString& group : store->childGroups())
        EXPECT_TRUE(group == QStringLiteral("DBConfig") || group == QStringLiteral("UiState")) << group.toStdString();
}

// With the stores the program opens: a window comes back at its place and size, the grids with
// their column widths, and the connection settings file is left byte for byte, comments and all.
TEST_F(ResultWindowConveniencesTest, PlacesAndWidthsComeBackAndTheConnectionFileIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorant2011.conf"));
    // The file holds a comment line and a value containing ';'. Both must survive, byte for byte.
    const QByteArray written = "; 管理员所写\n[DBConfig]\nSvr=dbhost\nPWD=p;w\n[Menus]\n关于=true\n";
    ASSERT_TRUE(writeFileBytes(path, written));
    const QSettings connection(path, plainIniFormat());
    // The window state store is derived from the connection settings but is separate from them, so
    // the connection file is never rewritten.
    const std::unique_ptr<QSettings> own = openUiStateStore(connection);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The place is taken from the real screen's available area, so the restored window is not
    // moved back onto the screen.
    const QRect place(area.x() + 40, area.y() + 30, 320, 200);
    {
        QWidget window;
        window.setObjectName(QStringLiteral("frmTest"));
        // attach is called before the window is moved and resized, so those changes and the close
        // are recorded.
        WindowMemory::attach(window, *own);
        window.resize(place.size());
        window.move(place.topLeft());
        window.show();
        window.close();
        auto results = open();
        results->remember(*own, session.userCode);
        view(*results)->horizontalHeader()->resizeSection(5, 300);
        results->close();
    }
    const std::unique_ptr<QSettings> reopened = openUiStateStore(connection);
    QWidget window;
    window.setObjectName(QStringLiteral("frmTest"));
    // The window is resized to 500x400 before attach, to show that attach replaces that size with
    // the remembered one.
    window.resize(500, 400);
    WindowMemory::attach(window, *reopened);
    EXPECT_EQ(window.size(), place.size());
    EXPECT_EQ(window.pos(), place.topLeft());
    auto results = open();
    results->remember(*reopened, session.userCode);
    EXPECT_NEAR(view(*results)->columnWidth(5), 300, 2);
    // The file on disk still holds exactly the bytes that were written at the start.
    EXPECT_EQ(fileBytes(path), written);
}

TEST_F(ResultWindowConveniencesTest, TheLastPosGroupIsPickedWhenThePanelOpensAgain)
{
    QTemporaryDir dir;
    auto store = settingsIn(dir);
    {
        auto window = open();
        window->remember(*store, session.userCode);
        // The run is for department 210002, so that Combo3 offers 商务中心 and Command6 can act on it.
        chooseApril(*window, QStringLiteral("210002"));
        click(*window, QStringLiteral("Command5"));
        pick(*window, QStringLiteral("Combo3"), QStringLiteral("商务中心"));
        click(*window, QStringLiteral("Command6"));
        window->close();
    }
    auto window = open();
    window->remember(*store, session.userCode);
    // The remembered group is picked when the panel opens again after a run, and its two devices
    // are listed.
    click(*window, QStringLiteral("Command5"));
    EXPECT_EQ(control<QComboBox>(*window, QStringLiteral("Combo3"))->currentText(), QStringLiteral("商务中心"));
    EXPECT_EQ(control<QListWidget>(*window, QStringLiteral("List1"))->count(), 2) << "its devices listed";
}

TEST_F(ResultWindowConveniencesTest, RememberedValuesThatNoLongerFitAreIgnored)
{
    QTemporaryDir dir;
    auto store = settingsIn(dir);
    // The criteria key is made of the window name and the user code. Every value written below is
    // out of range or of the wrong shape.
    const QString criteria = QStringLiteral("UiState/frm报税统计月报/Criteria/") + session.userCode;
    store->setValue(criteria + QStringLiteral("/Department"), QStringLiteral("999999"));
    store->setValue(criteria + QStringLiteral("/Year"), QStringLiteral("1850"));
    store->setValue(criteria + QStringLiteral("/Month"), QStringLiteral("13"));
    // Three widths do not match the grid's column count, so none of them is applied.
    store->setValue(QStringLiteral("UiState/frm报税统计月报/MSFlexGrid1"), QVariantList{1, 2, 3});   // wrong count
    auto window = open();
    // The width is read before remember, so the grid's unchanged default can be compared
    // afterwards.
    const int width = view(*window)->columnWidth(5);
    window->remember(*store, session.userCode);
    // Rejected criteria fall back to defaultPeriod of today's date, without telling the user.
    const ReportPeriod previous = defaultPeriod(QDate::currentDate());
    EXPECT_EQ(window->criteriaPanel()->period().year, previous.year);
    EXPECT_EQ(window->criteriaPanel()->period().month, previous.month);
    EXPECT_FALSE(window->criteriaPanel()->deptChosen());
    EXPECT_EQ(view(*window)->columnWidth(5), width);
    EXPECT_TRUE(prompts.informed.isEmpty());
}

TEST_F(ResultWindowConveniencesTest, AnUnwritableStoreNeverStopsTheWork)
{
    QTemporaryDir dir;
    // unwritableStorePath gives a path that QSettings cannot write to.
    QSettings store(unwritableStorePath(dir), QSettings::IniFormat);
    addApril(QStringLiteral("U1"));
    auto window = open();
    window->remember(store, session.userCode);
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    EXPECT_TRUE(prompts.informed.isEmpty());
    // The run still filled the grid, even though the store cannot save.
    EXPECT_EQ(window->statistics().grid(TicketCategory::Uninvoiced).gridRowCount(), 3) << "the run went on";
    window->close();
    // The failure only shows in the store's status after closing, and no prompt was raised.
    EXPECT_NE(store.status(), QSettings::NoError);
}

TEST_F(ResultWindowConveniencesTest, ButtonsTellTheirShortcuts)
{
    auto window = open();
    ButtonBar* bar = window->buttonBar();
    // Tool tips name each shortcut next to the Alt mnemonic, so the user can find them.
    EXPECT_EQ(bar->runButton()->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(bar->runButton()->toolTip(), QStringLiteral("开始统计 (F5, Alt+S)"));
    EXPECT_EQ(bar->exportButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(bar->exportButton()->toolTip(), QStringLiteral("导出Excel (Ctrl+E, Alt+E)"));
    EXPECT_EQ(bar->confirmButton()->toolTip(), QStringLiteral("报税确认 (Alt+Q)"));
    EXPECT_EQ(bar->exitButton()->toolTip(), QStringLiteral("退出 (Alt+X)"));
    EXPECT_EQ(control<QPushButton>(*window, QStringLiteral("Command6"))->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(control<QToolButton>(*window, QStringLiteral("Image2_1"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    EXPECT_EQ(control<QToolButton>(*window, QStringLiteral("Image2_2"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(control<QToolButton>(*window, QStringLiteral("Image2_1"))->toolTip(), QStringLiteral("上一页"));
}

// A month without the mouse: the keys reach the window wherever the cursor is, Tab leaves a
// grid, and the chosen department stands out in bold.
TEST_F(ResultWindowConveniencesTest, AMonthByKeyboard)
{
    addApril(QStringLiteral("U1"));
    auto window = open();
    window->activateWindow();
    // Shortcuts only reach the active window, so the test waits until this one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << "shortcuts act in the active window";
    // Tab to the year, type it; Tab to the month, type it; Tab past the filter into the tree,
    // arrow down to 财务部 and choose it with Enter.
    const auto tabTo = [&window](const QString& name) {
        // At most 30 Tab presses, starting from the focused widget or from the window if nothing
        // has focus. The lambda returns whether the named control was reached, so a broken tab
        // order fails instead of looping.
        for (int step = 0; step < 30 && QApplication::focusWidget() != control(*window, name); ++step)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Tab);
        return QApplication::focusWidget() == control(*window, name);
    };
    ASSERT_TRUE(tabTo(QStringLiteral("Combo1")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2020"));
    ASSERT_TRUE(tabTo(QStringLiteral("Combo2")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("04"));
    ASSERT_TRUE(tabTo(QStringLiteral("TreeView1")));
    QTreeWidget* deptTree = window->criteriaPanel()->tree();
    // At most 10 Down presses to bring node 100 under the cursor. Return then chooses it.
    for (int step = 0; step < 10 && deptTree->currentItem() != node(*window, QStringLiteral("100")); ++step)
        QTest::keyClick(deptTree, Qt::Key_Down);
    QTest::keyClick(deptTree, Qt::Key_Return);
    EXPECT_EQ(window->criteriaPanel()->dept().code, QStringLiteral("100"));
    EXPECT_EQ(window->criteriaPanel()->period().text(), QStringLiteral("202004"));
    EXPECT_TRUE(node(*window, QStringLiteral("100"))->font(0).bold());
    EXPECT_FALSE(node(*window, QStringLiteral("210002"))->font(0).bold());

    // Alt+S starts the run. waitUntilIdle waits for it to finish before the rows are counted.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);   // 开始统计
    waitUntilIdle(*window);
    ASSERT_EQ(window->statistics().pages(TicketCategory::Uninvoiced).rows().dataRowCount(), 1);

    // Ctrl+E in a text box is the window's 导出Excel, not the box's end of line.
    QTemporaryDir dir;
    prompts.savePath = dir.filePath(QStringLiteral("四月.xlsx"));
    QLineEdit* filter = window->criteriaPanel()->treeFilter();
    filter->setFocus();
    // Ctrl+E goes to the line edit, yet it must trigger the export, not the edit's own key
    // handling.
    QTest::keyClick(filter, Qt::Key_E, Qt::ControlModifier);
    // A button's own shortcut clicks it a moment later, as it shows the press.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.saveDialogs.isEmpty(); }, 2000));
    waitUntilIdle(*window);
    EXPECT_EQ(prompts.saveDialogs.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(prompts.savePath));

    // Tab goes from the tree's filter to the tree below it.
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control(*window, QStringLiteral("TreeView1")));

    // Tab leaves the grid for the next control.
    GridView* grid = view(*window);
    // Tab must take focus out of the grid instead of moving between its cells.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_FALSE(grid->hasFocus());

    // The cursor moved to another department without choosing it: F5 runs the chosen one and
    // says so where the criteria note stands.
    window->criteriaPanel()->tree()->setCurrentItem(node(*window, QStringLiteral("210002")));
    QTest::keyClick(window.get(), Qt::Key_F5);
    // Waiting for isWorking first keeps waitUntilIdle from returning before the run has begun.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window->isWorking(); }, 2000));
    waitUntilIdle(*window);
    EXPECT_EQ(window->statistics().criteria()->deptCode, QStringLiteral("100"));
    const QLabel* note = control<QLabel>(*window, QStringLiteral("CriteriaChangedNote"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("统计的是已选的 财务部；光标所在的 Brenmoor管理处 未选（按 Enter 或空格选择）"));

    // answer = true accepts the confirmation prompt. The one April receipt then gets its 报税日期.
    prompts.answer = true;
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::AltModifier);   // 报税确认
    waitUntilIdle(*window);
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 1);

    // Space or Enter on the cursor's department chooses it.
    QTreeWidget* tree = window->criteriaPanel()->tree();
    tree->setFocus();
    // Space chooses the department under the cursor, and the bold font moves to it.
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(window->criteriaPanel()->dept().code, QStringLiteral("210002"));
    EXPECT_TRUE(node(*window, QStringLiteral("210002"))->font(0).bold());
    EXPECT_FALSE(node(*window, QStringLiteral("100"))->font(0).bold());
}

// A click on a header's middle, as a user sorts.
void clickHeader(GridView& grid, int column)
{
    QHeaderView* header = grid.horizontalHeader();
    // The point is the section's middle in viewport coordinates, where the header receives mouse
    // clicks.
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
}

TEST_F(ResultWindowConveniencesTest, AHeaderClickSortsTheWholeCategoryAndTheExportAndConfirmationStayAsRead)
{
    const std::pair<const char*, const char*> receiptsPaid[] = {
        {"U1", "张三"}, {"U2", "李四"}, {"U3", "王五"}, {"U4", "阿里"}, {"U5", "赵六"}};
    for (const auto& [number, payer] : receiptsPaid)
        addPaidBy(QString::fromLatin1(number), QString::fromUtf8(payer));
    auto window = open(2);   // six rows with the totals row: three pages
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    // Starting on page 2 shows that sorting returns the grid to page 1.
    click(*window, QStringLiteral("Image2_2"));   // page 2, so that sorting turns back to page 1
    GridView* grid = view(*window);
    const GridModel& model = grid->gridModel();
    constexpr int kPayer = 5;
    const auto shownNumbers = [&model] { return QStringList{model.text(1, 2), model.text(2, 2)}; };
    struct Step {
        int column;
        QStringList firstPage;   // 票据编号 of the two rows on page 1
        QString firstNumber;     // 序 of the first row
        int indicator;           // the header's sort mark, -1 for none
        Qt::SortOrder order;
    };
    // Ascending by payer gives 阿里 李四 …, which is U4 then U2. Descending gives 赵六 张三, which is U5
    // then U1. Clicking 序 restores the statement order and clears the sort mark.
    const Step steps[] = {
        {kPayer, {QStringLiteral("U4"), QStringLiteral("U2")}, QStringLiteral("4"), kPayer, Qt::AscendingOrder},
        {kPayer, {QStringLiteral("U5"), QStringLiteral("U1")}, QStringLiteral("5"), kPayer, Qt::DescendingOrder},
        {0, {QStringLiteral("U1"), QStringLiteral("U2")}, QStringLiteral("1"), -1, Qt::AscendingOrder},
    };
    for (const Step& step : steps) {
        clickHeader(*grid, step.column);
        EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 01 页 共 03 页"));
        EXPECT_EQ(shownNumbers(), step.firstPage) << step.column;
        EXPECT_EQ(model.text(1, 0), step.firstNumber) << "each row keeps its 序";
        EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), step.indicator);
        if (step.indicator >= 0)
            EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), step.order);
    }

    // Sorted by payer, the export and the confirmation still take the rows as the statement read them.
    clickHeader(*grid, kPayer);
    QTemporaryDir folder;
    prompts.savePath = folder.filePath(QStringLiteral("四月.xlsx"));
    click(*window, QStringLiteral("Command2"));
    ASSERT_TRUE(QFileInfo::exists(prompts.savePath));
    const ReadBackWorkbook workbook = readWorkbook(prompts.savePath);
    ASSERT_FALSE(workbook.sheets.isEmpty());
    // Sheet rows 5 and 6, column 3, hold U1 and U2: the statement's order, not the payer order.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(workbook.sheets[0].cell(5 + row, 3).value(QStringLiteral("v")).toString(),
                  QString::fromLatin1(receiptsPaid[row].first));
    prompts.answer = true;
    click(*window, QStringLiteral("Command3"));
    // The confirmation covers all five receipts whatever order the grid shows.
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 5);

    // A new run comes in the statement's order, without a sort mark.
    click(*window, QStringLiteral("Command5"));
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), -1);

    // The filed window sorts its one page the same way, and find goes in the order shown.
    FiledReportWindow filed(f.db(), session, prompts);
    filed.show();
    chooseApril(filed);
    click(filed, QStringLiteral("Command5"));
    GridView* filedGrid = view(filed);
    clickHeader(*filedGrid, kPayer);
    // The filed grid holds five data rows with 合计 in grid row 6. Sorting by payer puts U4 first,
    // and it keeps its 序 of 4.
    EXPECT_EQ(filedGrid->gridModel().text(1, 2), QStringLiteral("U4"));
    EXPECT_EQ(filedGrid->gridModel().text(1, 0), QStringLiteral("4"));
    EXPECT_EQ(filedGrid->gridModel().text(6, 1), QStringLiteral("合计"));
    filed.findBar()->edit()->setText(QStringLiteral("张三"));
    // Find follows the sorted order, so 张三 is found in view row 3.
    filed.findNext();
    EXPECT_EQ(filedGrid->currentIndex().row(), 3) << "阿里 李四 王五 张三 赵六";
}

} // namespace
