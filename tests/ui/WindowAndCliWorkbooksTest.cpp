// A window's 导出Excel takes its grid's column widths, and quorant-cli export those of the same
// window after the run: the same workbook, until the window shows a page with wider texts (its
// columns only ever grow, and the workbook follows them).
#include "grid/TextWidth.h"
#include "support/CaseName.h"
#include "support/RunCli.h"
#include "support/Workbook.h"
#include "ui/FiledReportWindow.h"
#include "ResultWindowFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTabBar>
#include <QTemporaryDir>

using namespace resultwindowtest;

namespace {

const QStringList kNoStore = {QStringLiteral("XDG_CONFIG_HOME=/nonexistent-quorant-test")};
const QString kLongPayer = QStringLiteral("某某物业管理有限公司第一分公司停车场管理部");
constexpr int kPageSize = 100;   // the smallest page quorant-cli takes
constexpr int kPayerColumn = 6;  // F

enum class Window { Statistics, FiledReport };

struct WidthsCase {
    const char* name;
    Window window;
    int tab;                 // the statistics window's tab, as the category the command exports
    const char* category;    // quorant-cli's --category; none for the monthly workbook
    bool turnToLastPage;     // the statistics window shows its last page before the export
    int sheetFittingLongPayer;   // the sheet whose 付款人 fits the long payer; -1 for none
    bool windowFitsLongPayer;    // the window's workbook fits it on every sheet
};

const WidthsCase kWidthsCases[] = {
    // The long payer is on page 2 only: the grid widens to it once shown, and so do the
    // window's sheets, every one.
    {"uninvoiced_on_page_one", Window::Statistics, 0, "uninvoiced", false, -1, false},
    {"uninvoiced_after_turning_to_the_last_page", Window::Statistics, 0, "uninvoiced", true, -1, true},
    {"supplementary", Window::Statistics, 2, "supplementary", false, -1, false},
    // The filed grids show every row: 已开票's fits the long payer.
    {"monthly_workbook_of_the_filed_receipts", Window::FiledReport, 0, nullptr, false, 1, false},
};

// Department 100 in April 2020: a page and one more of pending 未开票 receipts, the last one
// (issued last) with a long payer; a pending 补开票 receipt; and one filed receipt of each
// category, the 已开票 one with a long payer.
class WindowAndCliWorkbooks : public ResultWindowFixture, public ::testing::WithParamInterface<WidthsCase> {
protected:
    WindowAndCliWorkbooks()
    {
        for (int i = 1; i <= kPageSize; ++i)
            addApril(QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')));
        ReceiptSpec late;
        late.number = QStringLiteral("U101");
        late.issued = QStringLiteral("2020-04-28");
        late.payer = kLongPayer;
        receipts.addReceipt(late);

        ReceiptSpec supplementary;
        supplementary.number = QStringLiteral("S1");
        supplementary.issued = QStringLiteral("2020-03-05");
        supplementary.exchanged = QStringLiteral("2020-04-12");
        supplementary.exchangeNo = QStringLiteral("X1");
        supplementary.exchangeBatch = QStringLiteral("B2");
        receipts.addReceipt(supplementary);

        ReceiptSpec filed;
        filed.number = QStringLiteral("F1");
        filed.issued = QStringLiteral("2020-04-10");
        filed.filedOn = QStringLiteral("2020-05-02 10:00:00");
        filed.filedPeriod = QStringLiteral("202004");
        receipts.addReceipt(filed);
        ReceiptSpec filedInvoiced = filed;
        filedInvoiced.number = QStringLiteral("F2");
        filedInvoiced.payer = kLongPayer;
        filedInvoiced.exchanged = QStringLiteral("2020-04-20");
        filedInvoiced.exchangeNo = QStringLiteral("X2");
        filedInvoiced.exchangeBatch = QStringLiteral("B2");
        receipts.addReceipt(filedInvoiced);
        ReceiptSpec filedSupplementary = filedInvoiced;
        filedSupplementary.number = QStringLiteral("F3");
        filedSupplementary.payer = QStringLiteral("付款人");
        filedSupplementary.issued = QStringLiteral("2020-03-05");
        filedSupplementary.exchangeNo = QStringLiteral("X3");
        receipts.addReceipt(filedSupplementary);
    }

    // The workbook the window writes after a run on April 2020.
    QString exportFromTheWindow(const WidthsCase& c)
    {
        prompts.savePath = m_dir.filePath(QStringLiteral("window.xlsx"));
        std::unique_ptr<ResultWindow> window;
        if (c.window == Window::Statistics)
            window = openStatistics(kPageSize);
        else
            window = std::make_unique<FiledReportWindow>(f.db(), session, prompts);
        window->show();
        chooseApril(*window);
        click(*window, QStringLiteral("Command5"));
        control<QTabBar>(*window, QStringLiteral("SSTab1Tabs"))->setCurrentIndex(c.tab);
        if (c.turnToLastPage) {
            click(*window, QStringLiteral("Image2_3"));
            EXPECT_EQ(labelText(*window, QStringLiteral("Label19")), QStringLiteral("第 02 页 共 02 页"));
        }
        click(*window, QStringLiteral("Command2"));
        EXPECT_EQ(prompts.exportedPaths, QStringList{prompts.savePath});
        return prompts.savePath;
    }

    QString exportFromTheCommandLine(const WidthsCase& c)
    {
        const QString path = m_dir.filePath(QStringLiteral("cli.xlsx"));
        QStringList arguments = {QStringLiteral("--sqlite"), f.path(), QStringLiteral("export"), QStringLiteral("--dept"),
                                 QStringLiteral("100"), QStringLiteral("--period"), QStringLiteral("202004"),
                                 QStringLiteral("--out"), path};
        if (c.category) {
            arguments << QStringLiteral("--category") << QString::fromLatin1(c.category) << QStringLiteral("--page-size")
                      << QString::number(kPageSize);
        } else {
            arguments << QStringLiteral("--filed");
        }
        const CliResult result = runCli(arguments, {}, kNoStore);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return path;
    }

    QTemporaryDir m_dir;
};

// The sheet's column widths by column letter, readable in a failure.
std::string widthsOf(const ReadBackSheet& sheet)
{
    return QJsonDocument(sheet.widths).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

TEST_P(WindowAndCliWorkbooks, HaveTheColumnWidthsOfTheWindowsGrid)
{
    const WidthsCase& c = GetParam();
    const ReadBackWorkbook fromWindow = readWorkbook(exportFromTheWindow(c));
    const ReadBackWorkbook fromCli = readWorkbook(exportFromTheCommandLine(c));

    ASSERT_EQ(fromWindow.sheetNames(), fromCli.sheetNames());
    ASSERT_FALSE(fromCli.sheets.isEmpty());
    for (qsizetype sheet = 0; sheet < fromCli.sheets.size(); ++sheet) {
        EXPECT_FALSE(fromCli.sheets[sheet].widths.isEmpty()) << fromCli.sheets[sheet].name.toStdString();
        const double longPayerWidth = storedColumnWidth(grid::fittingWidthTwips(kLongPayer) / 110.0);
        EXPECT_EQ(fromCli.sheets[sheet].width(kPayerColumn) == longPayerWidth, sheet == c.sheetFittingLongPayer)
            << fromCli.sheets[sheet].name.toStdString();
        if (c.windowFitsLongPayer) {
            EXPECT_EQ(fromWindow.sheets[sheet].width(kPayerColumn), longPayerWidth) << widthsOf(fromWindow.sheets[sheet]);
            QJsonObject others = fromWindow.sheets[sheet].widths;
            QJsonObject cliOthers = fromCli.sheets[sheet].widths;
            others.remove(QStringLiteral("F"));
            cliOthers.remove(QStringLiteral("F"));
            EXPECT_EQ(others, cliOthers) << fromCli.sheets[sheet].name.toStdString();
        } else {
            EXPECT_EQ(widthsOf(fromWindow.sheets[sheet]), widthsOf(fromCli.sheets[sheet]))
                << fromCli.sheets[sheet].name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowAndCliWorkbooks, ::testing::ValuesIn(kWidthsCases), CaseNamed());
