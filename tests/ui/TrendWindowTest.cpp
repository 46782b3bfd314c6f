// 报税趋势 on the offscreen platform, and the exchange trail opened from the result windows.
#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "ui/CategoryPanel.h"
#include "ui/ResultTabs.h"
#include "ui/CheckPanel.h"
#include "ui/FiledReportWindow.h"
#include "ui/GridView.h"
#include "ui/TrailDialog.h"
#include "ui/TrendWindow.h"
#include "ResultWindowFixture.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace resultwindowtest;

namespace {

// One call of the callback that openTrend hands to TrendWindow, kept field by field so a test can
// check the mode, department, period and POS group a bar click asked for.
struct Opened {
    QueryMode mode;
    QString dept;
    ReportPeriod period;
    QString group;
};

// The fixture's departments with April 2020 receipts of 100: one uninvoiced (5.66), one
// exchanged in April for an invoice (5.66), and one of March filed for March (5.66).
class TrendWindowTest : public ResultWindowFixture {
protected:
    // The filed receipt was filed on April 2 but for period 202003, so it is counted in the March
    // column and not in April, as the first test checks with filed[0] at March 5.66 and at April
    // 0.
    TrendWindowTest()
    {
        addApril(QStringLiteral("U1"));
        ReceiptSpec exchanged;
        exchanged.number = QStringLiteral("I1");
        exchanged.issued = QStringLiteral("2020-04-11");
        exchanged.exchanged = QStringLiteral("2020-04-20");
        exchanged.exchangeNo = QStringLiteral("INV1");
        receipts.addReceipt(exchanged);
        ReceiptSpec filed;
        filed.number = QStringLiteral("F1");
        filed.issued = QStringLiteral("2020-03-11");
        filed.filedOn = QStringLiteral("2020-04-02 10:00:00");
        filed.filedPeriod = QStringLiteral("202003");
        receipts.addReceipt(filed);
    }

    // The callback only records its arguments in opened and never opens a window, so a test reads
    // from opened what a click would have opened. The window is shown so its controls act as on
    // screen.
    std::unique_ptr<TrendWindow> openTrend()
    {
        auto window = std::make_unique<TrendWindow>(
            f.db(), prompts,
            [this](QueryMode mode, const QString& dept, const ReportPeriod& period, const QString& group) {
                opened.push_back({mode, dept, period, group});
            });
        // With "202004" and 3 months the report's periods come out as 202002, 202003 and 202004,
        // so month index 2 is April and 1 is March throughout these tests.
        window->setRange(*statusRange(QStringLiteral("202004"), 3));
        window->show();
        return window;
    }

    // Blocks in the event loop until the window's background run ends, waking on each event
    // instead of spinning. It returns at once when no run is going, and never returns if the run
    // never ends.
    static void waitForRun(TrendWindow& window)
    {
        while (window.isWorking())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Filled in call order, so opened[0] is the first bar click of a test.
    std::vector<Opened> opened;
};

} // namespace

// Image export is checked both before a department is chosen (disabled) and after the run has
// drawn the chart (enabled).
TEST_F(TrendWindowTest, ADepartmentsMonthsAreDrawnFiledBelowAndPendingLighterOnTop)
{
    auto window = openTrend();
    EXPECT_EQ(window->objectName(), QStringLiteral("frm报税趋势"));
    EXPECT_FALSE(control<QPushButton>(*window, QStringLiteral("CommandExportImage"))->isEnabled());
    ASSERT_TRUE(window->chooseDepartment(QStringLiteral("100")));
    waitForRun(*window);
    ASSERT_TRUE(window->report());
    EXPECT_EQ(window->report()->periods, (QStringList{"202002", "202003", "202004"}));

    const TrendChart& chart = window->chart();
    ASSERT_TRUE(chart.chart);
    EXPECT_EQ(window->chartView()->chart(), chart.chart);
    // Indices into the per-period series follow the report's periods: 202002 is 0, 202003 is 1,
    // 202004 is 2.
    const int april = 2;
    const int march = 1;
    EXPECT_DOUBLE_EQ(chart.pending[0]->at(april), 5.66);   // 未开票
    EXPECT_DOUBLE_EQ(chart.pending[1]->at(april), 5.66);   // 已开票
    EXPECT_DOUBLE_EQ(chart.filed[0]->at(march), 5.66);
    EXPECT_DOUBLE_EQ(chart.filed[0]->at(april), 0.0);
    // The due line has one point per period, three here.
    ASSERT_EQ(chart.due->count(), 3);
    EXPECT_DOUBLE_EQ(chart.due->at(april).y(), 5.66);
    // For each of the three category indices the pending set must be lighter than the filed set of
    // the same index.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_GT(chart.pending[c]->color().lightness(), chart.filed[c]->color().lightness());
    EXPECT_EQ(chart.chart->axes().size(), 2);
    EXPECT_TRUE(control<QPushButton>(*window, QStringLiteral("CommandExportImage"))->isEnabled());
    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join(' ').toStdString();

    // The hover text.
    EXPECT_TRUE(trendMonthText(window->report()->months[april]).contains(QStringLiteral("待报税：未开票 5.66，已开票 5.66")));
}

TEST_F(TrendWindowTest, AClickOnAMonthsBarsOpensThatPartsWindowOnTheMonth)
{
    auto window = openTrend();
    window->chooseDepartment(QStringLiteral("100"));
    waitForRun(*window);
    // The bar sets' clicked signal is emitted with the month index directly. Which set is clicked
    // picks the mode (pending gives Pending, filed gives Filed) and the index picks the period.
    emit window->chart().pending[0]->clicked(2);
    emit window->chart().filed[0]->clicked(1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].mode, QueryMode::Pending);
    EXPECT_EQ(opened[0].dept, QStringLiteral("100"));
    EXPECT_EQ(opened[0].period, (ReportPeriod{QStringLiteral("2020"), QStringLiteral("04")}));
    EXPECT_EQ(opened[1].mode, QueryMode::Filed);
    EXPECT_EQ(opened[1].period.month, QStringLiteral("03"));
}

TEST_F(TrendWindowTest, ThePosGroupDepartmentNeedsItsGroup)
{
    // Both receipts go to department 210002, one with group code 9 and one with 77, which belongs
    // to no group.
    addApril(QStringLiteral("P1"), QStringLiteral("210002"), QStringLiteral("9"));
    addApril(QStringLiteral("P2"), QStringLiteral("210002"), QStringLiteral("77"));   // in no group
    auto window = openTrend();
    window->chooseDepartment(QStringLiteral("210002"));
    waitForRun(*window);
    // Without a chosen group the run informs noGroupChosen and leaves the window with no report,
    // but the group box stays enabled so the user can choose one.
    EXPECT_EQ(prompts.informedTexts(), QStringList{criteriaMessage::noGroupChosen});
    EXPECT_FALSE(window->report());
    auto* groups = control<QComboBox>(*window, QStringLiteral("ComboPosGroup"));
    EXPECT_TRUE(groups->isEnabled());
    groups->setCurrentIndex(groups->findText(QStringLiteral("商务中心")));
    control<QPushButton>(*window, QStringLiteral("CommandRefresh"))->click();
    waitForRun(*window);
    ASSERT_TRUE(window->report());
    // Only 5.66 and not 11.32: the receipt with code 77 lies in no group and is left out of 商务中心's
    // figures.
    EXPECT_EQ(window->report()->months[2].pending.uninvoiced.toString(), QStringLiteral("5.66"));
    emit window->chart().pending[0]->clicked(2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].group, QStringLiteral("商务中心"));
}

// Department 1 has no receipts of its own. The chart still keeps its two axes, the note names the
// reason and points to the subtree option, and the view must still render to a non-null image.
TEST_F(TrendWindowTest, ANodeWithoutReceiptsShowsItsAxesAndTellsWhy)
{
    auto window = openTrend();
    window->chooseDepartment(QStringLiteral("1"));
    waitForRun(*window);
    ASSERT_TRUE(window->report());
    EXPECT_FALSE(window->report()->hasFigures());
    EXPECT_EQ(window->chart().chart->axes().size(), 2);
    const QString note = labelText(*window, QStringLiteral("LabelTrendNote"));
    EXPECT_TRUE(note.contains(QStringLiteral("没有要报税的票据"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("含下级部门"))) << note.toStdString();
    EXPECT_FALSE(window->chartView()->grab().toImage().isNull());

    // With the departments under it: 100 and 210002 (the latter then needs its group).
    pick(*window, QStringLiteral("ComboPosGroup"), QStringLiteral("商务中心"));
    // The group is picked first because the subtree takes in 210002, which would otherwise stop
    // the run with noGroupChosen. Ticking the box starts a run by itself, with no Refresh click.
    // The report then covers three departments.
    control<QCheckBox>(*window, QStringLiteral("CheckSubtree"))->setChecked(true);
    waitForRun(*window);
    ASSERT_TRUE(window->report());
    EXPECT_EQ(window->report()->departments.size(), 3u);
    EXPECT_EQ(window->report()->months[2].pending.uninvoiced.toString(), QStringLiteral("5.66"));
}

TEST_F(TrendWindowTest, ExportsTheChartAsAnImageAndTheFiguresAsAWorkbook)
{
    QTemporaryDir folder;
    auto window = openTrend();
    window->chooseDepartment(QStringLiteral("100"));
    waitForRun(*window);

    // savePath is the answer the recording prompts give the save dialog. Given without an
    // extension, it gets ".png" appended.
    prompts.savePath = folder.filePath(QStringLiteral("趋势"));
    window->exportImage();
    ASSERT_EQ(prompts.exportedPaths.size(), 1);
    EXPECT_EQ(prompts.exportedPaths[0], folder.filePath(QStringLiteral("趋势.png")));
    // The second entry of the first save dialog is the suggested file name, built from the window
    // name, the department and the first and last period.
    EXPECT_EQ(prompts.saveDialogs[0][1], QStringLiteral("报税趋势_100_202002-202004"));
    EXPECT_EQ(QImage(prompts.exportedPaths[0]).size(), QSize(1280, 720));

    // An ".xls" answer is turned into an ".xlsx" path, and the workbook file must exist there.
    prompts.savePath = folder.filePath(QStringLiteral("趋势.xls"));
    window->exportExcel();
    ASSERT_EQ(prompts.exportedPaths.size(), 2);
    EXPECT_EQ(prompts.exportedPaths[1], folder.filePath(QStringLiteral("趋势.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(prompts.exportedPaths[1]));

    // An empty answer counts as a cancelled save, and the window informs 您取消了导出操作！.
    prompts.savePath.clear();
    window->exportImage();
    EXPECT_EQ(prompts.informedTexts().last(), QStringLiteral("您取消了导出操作！"));
}

namespace {

// Where the trail dialogs of a window opened.
TrailDialog* openedTrail(const QWidget& window)
{
    // The last dialog found is taken as the one just opened. The result is null when the window
    // has no trail dialog.
    const QList<TrailDialog*> dialogs = window.findChildren<TrailDialog*>();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

} // namespace

// A double-click on a row of 已开票 (or "换票链条…" in its context menu) opens the trail of the
// receipt the row stands for; the 核对 tab's examples open theirs.
TEST_F(TrendWindowTest, TheStatisticsWindowsRowsAndCheckExamplesOpenTheTrail)
{
    // Because batch B1 number GONE is absent, the trail of this receipt starts with a Missing
    // entry, as checked at the end of the test.
    ReceiptSpec orphan;   // a replacement of a receipt that is not there: a 核对 example
    orphan.number = QStringLiteral("R9");
    orphan.issued = QStringLiteral("2020-04-15");
    orphan.replacedBatch = QStringLiteral("B1");
    orphan.replacedNo = QStringLiteral("GONE");
    const qint64 orphanId = receipts.addReceipt(orphan);

    auto window = openStatistics();
    window->chooseCriteria(QStringLiteral("100"), ReportPeriod{QStringLiteral("2020"), QStringLiteral("04")});
    click(*window, QStringLiteral("Command5"));
    GridView* invoiced = window->tabs()->panel(TicketCategory::Invoiced)->grid();
    // I1 is the only data row of 已开票, so row 0 is I1 and row 1 is the totals row.
    ASSERT_EQ(window->statistics().pages(TicketCategory::Invoiced).rows().dataRowCount(), 1);
    EXPECT_EQ(invoiced->contextMenuPolicy(), Qt::CustomContextMenu);
    emit invoiced->doubleClicked(invoiced->model()->index(0, 1));
    TrailDialog* dialog = openedTrail(*window);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->trail().entries.size(), 2u);   // I1 and the invoice outside 票据
    EXPECT_EQ(dialog->trail().start()->receiptNo, QStringLiteral("I1"));
    EXPECT_EQ(dialog->table()->rowCount(), 2);
    EXPECT_TRUE(dialog->table()->item(1, 1)->text().contains(QStringLiteral("INV1")));
    dialog->close();

    // The totals row opens nothing.
    const int before = int(window->findChildren<TrailDialog*>().size());
    emit invoiced->doubleClicked(invoiced->model()->index(1, 1));
    EXPECT_EQ(int(window->findChildren<TrailDialog*>().size()), before);

    // The orphan is an example of one of 核对's lines: chosen there, a double-click on its row.
    QTreeWidget* lines = window->checkPanel()->lines();
    QTableWidget* examples = window->checkPanel()->examples();
    int exampleRow = -1;
    // Each 核对 line is made current in turn, which refills the examples table. The loop stops at
    // the first line whose examples carry the orphan's ID under kExampleIdRole.
    for (int i = 0; i < lines->topLevelItemCount() && exampleRow < 0; ++i) {
        lines->setCurrentItem(lines->topLevelItem(i));
        for (int row = 0; row < examples->rowCount(); ++row) {
            if (examples->item(row, 0)->data(kExampleIdRole).toLongLong() == orphanId)
                exampleRow = row;
        }
    }
    ASSERT_GE(exampleRow, 0);
    // The example's double-click opens the trail starting at the orphan, and no prompt is shown on
    // the way.
    emit examples->cellDoubleClicked(exampleRow, 0);
    dialog = openedTrail(*window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->trail().startId, orphanId);
    EXPECT_EQ(dialog->trail().entries.front().kind, TrailEntry::Kind::Missing);
    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join(' ').toStdString();
}

TEST_F(TrendWindowTest, TheFiledWindowsRowsOpenTheTrailAndAVanishedReceiptIsTold)
{
    // Issued in March, exchanged in April and filed in May for period 202004, S1 becomes the
    // single row of the filed window's Supplementary list for April.
    ReceiptSpec earlier;
    earlier.number = QStringLiteral("S1");
    earlier.issued = QStringLiteral("2020-03-02");
    earlier.exchanged = QStringLiteral("2020-04-03");
    earlier.exchangeNo = QStringLiteral("INV7");
    earlier.filedOn = QStringLiteral("2020-05-02 10:00:00");
    earlier.filedPeriod = QStringLiteral("202004");
    const qint64 id = receipts.addReceipt(earlier);

    // Built directly with the fixture's database, session and prompts, since the fixture's
    // openStatistics only covers the statistics window.
    FiledReportWindow window(f.db(), session, prompts);
    window.show();
    window.chooseCriteria(QStringLiteral("100"), ReportPeriod{QStringLiteral("2020"), QStringLiteral("04")});
    click(window, QStringLiteral("Command5"));
    GridView* supplementary = window.tabs()->panel(TicketCategory::Supplementary)->grid();
    ASSERT_EQ(window.report().lists()[TicketCategory::Supplementary].dataRowCount(), 1);
    emit supplementary->doubleClicked(supplementary->model()->index(0, 0));
    TrailDialog* dialog = openedTrail(window);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->trail().startId, id);
    dialog->close();

    // Deleted meanwhile: told, no dialog.
    f.exec(QStringLiteral("DELETE FROM 票据 WHERE ID = %1").arg(id));
    const int dialogs = int(window.findChildren<TrailDialog*>().size());
    emit supplementary->doubleClicked(supplementary->model()->index(0, 0));
    EXPECT_EQ(int(window.findChildren<TrailDialog*>().size()), dialogs);
    ASSERT_FALSE(prompts.informed.isEmpty());
    EXPECT_EQ(prompts.informedTexts().last(),
              QStringLiteral("票据 ID %1 不存在（可能已被删除），无法显示换票链条。").arg(id));
}
