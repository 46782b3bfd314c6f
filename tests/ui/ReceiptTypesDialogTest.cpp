/*
 * Tests the dialog that lists receipt types in a grid and stores the ticked ones as filing types,
 * over a fixture holding the choices inserted in SetUp. store() puts one filing row in the table
 * beforehand, open() builds and shows the dialog, rowOf() finds a type's grid row by its code, and
 * storedCodes() reads the stored codes back in sorted order. Tests click cells through the table
 * view, whose row numbers are one less than the grid's, then press Command1 to save or Command2 to
 * close.
 */
#include "ui/ReceiptTypesDialog.h"

#include "db/Schema.h"
#include "support/FixtureDb.h"
#include "support/ReceiptFixture.h"
#include "ToolDialogPrompts.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

using namespace schema;
using namespace tooldialogtest;

class ReceiptTypesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        insertReceiptTypeChoices(fixture);
    }
    void store(const QString& code, const QString& name, const QString& category, int fixedAmount)
    {
        fixture.insert(filingType::table, {{filingType::code, code}, {filingType::name, name},
                                           {filingType::category, category}, {filingType::fixedAmount, fixedAmount}});
    }
    std::unique_ptr<ReceiptTypesDialog> open()
    {
        auto dialog = std::make_unique<ReceiptTypesDialog>(fixture.db(), prompts, nullptr);
        dialog->show();
        return dialog;
    }
    // The grid row (1-based) holding the code.
    static int rowOf(const ReceiptTypesDialog& dialog, const QString& code)
    {
        const GridModel& model = dialog.grid().model();
        for (int row = 1; row < model.gridRowCount(); ++row) {
            if (model.text(row, ReceiptTypesGrid::Code) == code)
                return row;
        }
        return -1;
    }
    // Reads one code per query by offset, as many as the table holds, so the result is in code
    // order rather than insert order.
    QStringList storedCodes()
    {
        QStringList codes;
        for (int i = 0, n = fixture.count(filingType::table); i < n; ++i)
            codes << fixture.scalar(QStringLiteral("select 报税类型代号 from 票据类型报税 order by 1 limit 1 offset %1").arg(i)).toString();
        return codes;
    }

    FixtureDb fixture;
    RecordingPrompts prompts;
};

TEST_F(ReceiptTypesDialogTest, ShowsTheTypesWithTheStoredChoice)
{
    // A stored 02 row must show as ticked when the dialog opens.
    store("02", "定额发票", "定额", 1);
    auto dialog = open();
    EXPECT_EQ(dialog->objectName(), "frm报税票据类型设置");
    EXPECT_EQ(dialog->windowTitle(), "报税票据类型设置");
    EXPECT_EQ(child<QLabel>(dialog.get(), "Label1")->text(), "票据类型列表");
    EXPECT_EQ(child<QLabel>(dialog.get(), "Label2")->text(), "说明：在票据类型的报税网格打勾，则表示该类型票据数据用于统计报税！");
    EXPECT_EQ(child<QPushButton>(dialog.get(), "Command1")->text(), "保存");
    EXPECT_EQ(child<QPushButton>(dialog.get(), "Command2")->text(), "关闭");
    auto* view = child<QTableView>(dialog.get(), "MSFlexGrid1");
    // The hidden column is not shown, and the three choices give three view rows.
    EXPECT_TRUE(view->isColumnHidden(ReceiptTypesGrid::Hidden));
    EXPECT_EQ(view->model()->rowCount(), 3);

    const GridModel& model = dialog->grid().model();
    const int custom = rowOf(*dialog, "ZD1");
    EXPECT_EQ(model.text(custom, ReceiptTypesGrid::Category), "自定义");
    EXPECT_EQ(model.text(custom, ReceiptTypesGrid::FixedAmount), "否");
    EXPECT_EQ(model.text(rowOf(*dialog, "02"), ReceiptTypesGrid::FixedAmount), "是");
    EXPECT_TRUE(dialog->grid().isTicked(rowOf(*dialog, "02")));
    EXPECT_FALSE(dialog->grid().isTicked(rowOf(*dialog, "01")));
    // The view row is one less than the grid row. A tick shows as a red check mark.
    const QModelIndex tick = view->model()->index(rowOf(*dialog, "02") - 1, ReceiptTypesGrid::Chosen);
    EXPECT_EQ(tick.data(Qt::DisplayRole).toString(), "√");
    EXPECT_EQ(tick.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(ReceiptTypesDialogTest, AClickTicksOnlyInTheTickColumnAndHighlightsTheRow)
{
    auto dialog = open();
    auto* view = child<QTableView>(dialog.get(), "MSFlexGrid1");
    const int row = rowOf(*dialog, "01");
    // A click outside the tick column never ticks.
    clickCell(view, row - 1, ReceiptTypesGrid::Name);
    EXPECT_FALSE(dialog->grid().isTicked(row));
    clickCell(view, row - 1, ReceiptTypesGrid::Chosen);
    EXPECT_TRUE(dialog->grid().isTicked(row));

    // The click makes column 0 of that row current and selects all five columns of that row alone.
    EXPECT_EQ(view->currentIndex(), view->model()->index(row - 1, 0));
    QList<int> selectedColumns;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        EXPECT_EQ(index.row(), row - 1);
        selectedColumns << index.column();
    }
    std::sort(selectedColumns.begin(), selectedColumns.end());
    EXPECT_EQ(selectedColumns, (QList<int>{0, 1, 2, 3, 4}));

    // A second click in the tick column unticks the row.
    clickCell(view, row - 1, ReceiptTypesGrid::Chosen);
    EXPECT_FALSE(dialog->grid().isTicked(row));
}

TEST_F(ReceiptTypesDialogTest, SavingStoresTheTickedRowsAndStaysOpen)
{
    store("02", "定额发票", "定额", 1);
    auto dialog = open();
    auto* view = child<QTableView>(dialog.get(), "MSFlexGrid1");
    // The click on 02 unticks the stored choice and the click on ZD1 ticks a new one, so saving
    // replaces 02 with ZD1.
    clickCell(view, rowOf(*dialog, "02") - 1, ReceiptTypesGrid::Chosen);
    clickCell(view, rowOf(*dialog, "ZD1") - 1, ReceiptTypesGrid::Chosen);
    child<QPushButton>(dialog.get(), "Command1")->click();

    EXPECT_EQ(prompts.informed, QList<Message>{systemMessage("设置已保存!")});
    EXPECT_EQ(storedCodes(), QStringList{"ZD1"});
    // The saved row copies the type's name, its category and its fixed-amount flag, with 否 stored
    // as 0.
    EXPECT_EQ(fixture.count(filingType::table, "票据类型名称 = '物业收据' and 票据类别 = '自定义' and 定额 = 0"), 1);
    EXPECT_TRUE(dialog->isVisible());

    // Saving with nothing ticked empties the table.
    clickCell(view, rowOf(*dialog, "ZD1") - 1, ReceiptTypesGrid::Chosen);
    child<QPushButton>(dialog.get(), "Command1")->click();
    EXPECT_EQ(fixture.count(filingType::table), 0) << "nothing ticked leaves the table empty";
}

TEST_F(ReceiptTypesDialogTest, AFailingSaveIsReportedAndKeepsTheOldChoice)
{
    store("01", "收据", "普通", 0);
    // The trigger rejects code 02, so saving 01 and 02 fails. The stored 01 must survive, which
    // shows the old rows are kept when any insert fails.
    fixture.exec("CREATE TRIGGER refuse BEFORE INSERT ON 票据类型报税 WHEN NEW.报税类型代号 = '02' "
                 "BEGIN SELECT RAISE(ABORT, 'no 02 today'); END");
    auto dialog = open();
    clickCell(child<QTableView>(dialog.get(), "MSFlexGrid1"), rowOf(*dialog, "02") - 1, ReceiptTypesGrid::Chosen);
    child<QPushButton>(dialog.get(), "Command1")->click();
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_TRUE(prompts.informed[0].text.contains("no 02 today")) << prompts.informed[0].text.toStdString();
    EXPECT_EQ(prompts.informed[0].title, "系统提示");
    EXPECT_EQ(storedCodes(), QStringList{"01"});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ReceiptTypesDialogTest, ClosingDropsUnsavedTicks)
{
    auto dialog = open();
    clickCell(child<QTableView>(dialog.get(), "MSFlexGrid1"), rowOf(*dialog, "01") - 1, ReceiptTypesGrid::Chosen);
    // Closing without saving stores nothing and informs nothing.
    child<QPushButton>(dialog.get(), "Command2")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(fixture.count(filingType::table), 0);
    EXPECT_TRUE(prompts.informed.isEmpty());
}

TEST_F(ReceiptTypesDialogTest, CentresInTheMainWindow)
{
    QWidget main;
    main.setGeometry(40, 60, 1000, 800);
    main.show();
    ReceiptTypesDialog dialog(fixture.db(), prompts, &main);
    // The dialog is centred on its parent. For the 1000 by 800 parent its top-left is ((1000 −
    // width) / 2, (800 − height) / 2) in integer division, mapped to global coordinates.
    EXPECT_EQ(dialog.pos(), main.mapToGlobal(QPoint((1000 - dialog.width()) / 2, (800 - dialog.height()) / 2)));
}

} // namespace
