/*
 * Drives the filed monthly report window through its named controls. The tests cover its texts on
 * load, a query of April 2020 over three filed receipts, the department drop-down, the POS group
 * panel, a database failure, and the workbook export both when it succeeds and when it fails. The
 * fixture's prompts object replaces message boxes and save dialogs: it records what would be shown
 * and supplies the save path. Each test opens a new window on the fixture database, and calls
 * addFiledApril first whenever it needs rows.
 */
#include "grid/GridModel.h"
#include "pages/FiledReport.h"
#include "ui/FiledReportWindow.h"
#include "ResultWindowFixture.h"
#include "support/FileBytes.h"
#include "support/Workbook.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

using namespace resultwindowtest;

namespace {

class FiledReportWindowTest : public ResultWindowFixture {
protected:
    // The window is shown so that checks of its panels' visibility mean something.
    std::unique_ptr<FiledReportWindow> open()
    {
        auto window = std::make_unique<FiledReportWindow>(f.db(), session, prompts);
        window->show();
        return window;
    }

    // One filed receipt of April 2020 in each category.
    void addFiledApril()
    {
        // All three receipts are filed on 2 May for period 202004.
        const QVariant filedOn = QStringLiteral("2020-05-02 10:00:00");
        const QVariant period = QStringLiteral("202004");
        // The uninvoiced receipt has no exchange data.
        ReceiptSpec uninvoiced;
        uninvoiced.number = QStringLiteral("U1");
        uninvoiced.issued = QStringLiteral("2020-04-10");
        uninvoiced.filedOn = filedOn;
        uninvoiced.filedPeriod = period;
        receipts.addReceipt(uninvoiced);
        // The invoiced receipt adds an exchange date, number and batch to the same filing.
        ReceiptSpec invoiced = uninvoiced;
        invoiced.number = QStringLiteral("I1");
        invoiced.exchanged = QStringLiteral("2020-04-20");
        invoiced.exchangeNo = QStringLiteral("X1");
        invoiced.exchangeBatch = QStringLiteral("B2");
        receipts.addReceipt(invoiced);
        // The supplementary receipt was issued in March but exchanged and filed in April, under
        // its own exchange number.
        ReceiptSpec supplementary = invoiced;
        supplementary.number = QStringLiteral("S1");
        supplementary.issued = QStringLiteral("2020-03-05");
        supplementary.exchangeNo = QStringLiteral("X2");
        receipts.addReceipt(supplementary);
    }
};

TEST_F(FiledReportWindowTest, OnLoadShowsItsOwnTextsAndNoPagingWaitPanelOrConfirmation)
{
    auto window = open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frm报税月报查询"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("部门报税月报查询"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_9")), QStringLiteral("部门报税月报查询"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_0")), QStringLiteral("报税查询年月"));
    EXPECT_EQ(labelText(*window, QStringLiteral("Label3")), QStringLiteral("报税票据类型"));
    EXPECT_EQ(control<QPushButton>(*window, QStringLiteral("Command5"))->text(), QStringLiteral("开始查询"));
    EXPECT_EQ(control<QPushButton>(*window, QStringLiteral("Command6"))->text(), QStringLiteral("开始查询"));
    // These controls exist elsewhere but not in this window.
    for (const QString& absent : {QStringLiteral("Command3"), QStringLiteral("Picture13"), QStringLiteral("Picture12"),
                                  QStringLiteral("Label19"), QStringLiteral("Image1_0")})
        EXPECT_EQ(window->findChild<QWidget*>(absent), nullptr) << absent.toStdString();
    // The group combo holds three entries.
    EXPECT_EQ(control<QComboBox>(*window, QStringLiteral("Combo3"))->count(), 3);
    EXPECT_EQ(window->criteriaPanel()->typeDisplayText(), QStringLiteral("收据，发票"));
}

TEST_F(FiledReportWindowTest, AQueryShowsTheThreeGroupsAndADepartmentChoiceEmptiesTheFirstTwo)
{
    addFiledApril();
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('\n').toStdString();
    FiledReport& report = window->report();
    // Row 1, column 2 holds the receipt number. Row 2, column 1 holds the totals label, so each
    // grid shows one receipt followed by its total row.
    EXPECT_EQ(report.grid(TicketCategory::Uninvoiced).text(1, 2), QStringLiteral("U1"));
    EXPECT_EQ(report.grid(TicketCategory::Invoiced).text(1, 2), QStringLiteral("I1"));
    EXPECT_EQ(report.grid(TicketCategory::Supplementary).text(1, 2), QStringLiteral("S1"));
    for (TicketCategory category : kAllCategories)
        EXPECT_EQ(report.grid(category).text(2, 1), QStringLiteral("合计"));
    // The last filed date is the date part of the filing timestamp.
    EXPECT_EQ(report.lastFiledDate(), QStringLiteral("2020-05-02"));

    // The drop-down stays open when a department is chosen.
    click(*window, QStringLiteral("Command7"));
    chooseDept(*window, QStringLiteral("210002"));
    EXPECT_TRUE(control(*window, QStringLiteral("Picture11"))->isVisible());
    // The first two grids drop to a single row.
    EXPECT_EQ(report.grid(TicketCategory::Uninvoiced).gridRowCount(), 1);
    EXPECT_EQ(report.grid(TicketCategory::Invoiced).gridRowCount(), 1);
    EXPECT_EQ(report.grid(TicketCategory::Supplementary).gridRowCount(), 3)
        << "the third grid keeps the previous department's rows";
    // The label names the chosen department.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_10")), QStringLiteral("部门：Brenmoor管理处"));
    // what is shown is no longer the chosen department's: no export of it until the next query
    EXPECT_TRUE(control(*window, QStringLiteral("CriteriaChangedNote"))->isVisible());
    EXPECT_FALSE(control(*window, QStringLiteral("Command2"))->isEnabled());
}

// The band shows what was filed by the statistics window's rule, and who filed it when.
TEST_F(FiledReportWindowTest, TheBandShowsTheFiledMonthsFiguresFilerAndDate)
{
    addFiledApril();
    // Sets the same filer on every receipt.
    f.exec(QStringLiteral("update 票据 set 报税人 = '1001 张三'"));
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    // U1's 5.66; S1 was filed for April itself, so it deducts nothing.
    EXPECT_EQ(labelText(*window, QStringLiteral("Label4")), QStringLiteral("=5.66元"));
    // The figures read as uninvoiced tax minus the exchange deduction. The deduction is a link
    // whose href is "deduction".
    EXPECT_EQ(labelText(*window, QStringLiteral("LabelDueFigures")),
              QStringLiteral("（未开票税额 5.66 − 换票抵减 <a href=\"deduction\">0.00</a>）"));
    // The note shows the filer and the full filing timestamp.
    EXPECT_EQ(labelText(*window, QStringLiteral("UnreadableNote")), QStringLiteral("报税人 1001 张三，报税日期 2020-05-02 10:00:00"));
}

TEST_F(FiledReportWindowTest, ThePosPanelOffersThreeGroupsAndClosesWithItsImage)
{
    auto window = open();
    // Querying with department 210002 brings up the POS group panel Picture10.
    chooseApril(*window, QStringLiteral("210002"));
    click(*window, QStringLiteral("Command5"));
    QWidget* panel = control(*window, QStringLiteral("Picture10"));
    EXPECT_TRUE(panel->isVisible());
    // Clicking Image2_0 closes the panel and shows Picture3 instead.
    click(*window, QStringLiteral("Image2_0"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(control(*window, QStringLiteral("Picture3"))->isVisible());

    click(*window, QStringLiteral("Command5"));
    // Choosing a group and pressing Command6 runs the group's query. The label then shows the
    // department with the group, and the panel closes.
    pick(*window, QStringLiteral("Combo3"), QStringLiteral("商务中心"));
    click(*window, QStringLiteral("Command6"));
    EXPECT_TRUE(prompts.informed.isEmpty()) << prompts.informedTexts().join('\n').toStdString();
    EXPECT_EQ(labelText(*window, QStringLiteral("Label1_5")), QStringLiteral("部门：Brenmoor管理处 商务中心"));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(FiledReportWindowTest, ADatabaseErrorIsShownAndTheWindowStaysUsable)
{
    auto window = open();
    chooseApril(*window);
    // The table is dropped after the window opened, so only the query fails.
    f.exec(QStringLiteral("DROP TABLE 票据开票数据"));
    click(*window, QStringLiteral("Command5"));
    // Exactly one message, naming the dropped table. The wait cursor is removed and the query
    // button works again.
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_TRUE(prompts.informed[0].text.contains(QStringLiteral("票据开票数据"))) << prompts.informed[0].text.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(control<QPushButton>(*window, QStringLiteral("Command5"))->isEnabled());
}

TEST_F(FiledReportWindowTest, ExportWritesTheMonthlyWorkbookAndShowsTheButtonsAgain)
{
    auto window = open();
    // With nothing queried, Command2 opens no save dialog.
    click(*window, QStringLiteral("Command2"));
    EXPECT_TRUE(prompts.saveDialogs.isEmpty()) << "nothing listed: nothing happens";

    addFiledApril();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    QTemporaryDir folder;
    // The path is given without an extension; the workbook is written with .xlsx added.
    prompts.savePath = folder.filePath(QStringLiteral("monthly"));
    click(*window, QStringLiteral("Command2"));
    ASSERT_EQ(prompts.saveDialogs.size(), 1);
    // The suggested file name ends with the queried period.
    EXPECT_EQ(prompts.saveDialogs[0][1], QStringLiteral("财务部报税月报_202004"));
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("报税月报导出成功!"));
    const QString written = folder.filePath(QStringLiteral("monthly.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(written));
    // The workbook has one sheet per category, in category order.
    EXPECT_EQ(readWorkbook(written).sheetNames(),
              (QStringList{QStringLiteral("本月未开票"), QStringLiteral("本月已开票"), QStringLiteral("本月补开票")}));
    // The buttons hidden during the export are shown again.
    for (const QString& shown : {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command5")})
        EXPECT_FALSE(control(*window, shown)->isHidden()) << shown.toStdString();
}

// The export's failure in the monthly report's own words, with the error's number; the earlier
// workbook stays and the buttons come back.
TEST_F(FiledReportWindowTest, AFailedExportIsToldInTheMonthlyReportsOwnWords)
{
    addFiledApril();
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    QTemporaryDir folder;
    // An earlier workbook at the save path, made read-only so that the export must fail.
    const QString earlier = folder.filePath(QStringLiteral("monthly.xlsx"));
    ASSERT_TRUE(writeFileBytes(earlier, "earlier"));
    ASSERT_TRUE(QFile::setPermissions(earlier, QFileDevice::ReadOwner));
    prompts.savePath = earlier;
    click(*window, QStringLiteral("Command2"));
    ASSERT_FALSE(prompts.informed.isEmpty());
    // The text carries QFileDevice::PermissionsError's number.
    EXPECT_EQ(prompts.informed.last().text,
              QStringLiteral("错误码: %1 错误描述: 文件只读").arg(int(QFileDevice::PermissionsError)));
    // A failed export leaves the earlier file's bytes unchanged.
    EXPECT_EQ(fileBytes(earlier), QByteArray("earlier"));
    for (const QString& shown : {QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command5")})
        EXPECT_FALSE(control(*window, shown)->isHidden()) << shown.toStdString();
    // Write permission is restored so the temporary folder can be removed.
    QFile::setPermissions(earlier, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

// A second click on the same department empties two grids: the workbook would hold rows no
// longer shown, so 导出Excel waits for the next query.
TEST_F(FiledReportWindowTest, ExportWaitsForTheNextQueryOnceADepartmentClickEmptiedTheGrids)
{
    addFiledApril();
    auto window = open();
    chooseApril(*window);
    click(*window, QStringLiteral("Command5"));
    // The query makes the export possible.
    ASSERT_TRUE(control(*window, QStringLiteral("Command2"))->isEnabled());
    // Department 100 is the one just queried.
    chooseDept(*window, QStringLiteral("100"));
    EXPECT_EQ(window->report().grid(TicketCategory::Uninvoiced).gridRowCount(), 1);
    EXPECT_FALSE(control(*window, QStringLiteral("CriteriaChangedNote"))->isVisible()) << "the same criteria";
    EXPECT_FALSE(control(*window, QStringLiteral("Command2"))->isEnabled());
    // A new query enables the export again.
    click(*window, QStringLiteral("Command5"));
    EXPECT_TRUE(control(*window, QStringLiteral("Command2"))->isEnabled());
}
