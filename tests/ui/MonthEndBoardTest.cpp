// Month-end from the 报税进度 board on the demo: the board loads off the window's thread and
// equals `status`, a month's column exports every department with its index, the batch
// confirmation offers the departments without problems, and a confirmation is reversed from a
// cell by its filer only.
#include "db/SettingsStore.h"
#include "filing/FilingStatus.h"
#include "session/Login.h"
#include "support/DemoCopy.h"
#include "support/FileQuery.h"
#include "support/RunCli.h"
#include "ui/FilingStatusWindow.h"
#include "ui/MonthEndConfirmDialog.h"
#include "ui/UnfileDialog.h"
#include "ui/WaitPanel.h"
#include "RecordingPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Used as the end of the board's twelve-month range and as the period passed to the command-line
// tool.
const QString kPeriod = QStringLiteral("202410");

class MonthEndBoard : public ::testing::Test {
protected:
    // Shows the board with a default StatisticsOpener and waits for its first load. It then sets
    // the twelve-month range ending at kPeriod and waits again, so callers receive a fully loaded
    // board.
    std::unique_ptr<FilingStatusWindow> openBoard()
    {
        auto board = std::make_unique<FilingStatusWindow>(*m_db, m_session, m_prompts, StatisticsOpener());
        board->show();
        waitIdle(*board);
        board->setRange(*statusRange(kPeriod, 12));
        waitIdle(*board);
        return board;
    }

    // Blocks for the next event on each pass until the board's work ends.
    static void waitIdle(const FilingStatusWindow& board)
    {
        while (board.isWorking())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Grid column 0 holds the department, so a period's column is its index plus 1; a period not
    // on the board gives 0.
    static int column(const FilingStatusWindow& board, const QString& period)
    {
        return int(board.board().periods.indexOf(period)) + 1;
    }

    // Searches the loaded rows by department code and returns -1 when none matches.
    int row(const FilingStatusWindow& board, const QString& dept) const
    {
        for (std::size_t r = 0; r < board.board().rows.size(); ++r)
            if (board.board().rows[r].deptCode == dept)
                return int(r);
        return -1;
    }

    // Members initialise in declaration order, so the demo copy exists before m_db opens it.
    DemoCopy m_copy{smallDemo(kPeriod)};
    std::unique_ptr<Database> m_db = m_copy.open();
    RecordingPrompts m_prompts;
    // Built by an immediately invoked lambda as the multi-position employee, the same user who
    // confirms in the reversal test.
    SessionInfo m_session = [] {
        SessionInfo s;
        s.userCode = demo::multiPositionEmployee;
        s.userName = QStringLiteral("李强");
        return s;
    }();
    QTemporaryDir m_out;
};

} // namespace

TEST_F(MonthEndBoard, LoadsOffTheWindowsThreadAndEqualsStatusForEveryCell)
{
    auto board = openBoard();
    // Runs status over the same file with the same end and months. Each department's cells are
    // compared with the board's rows in order: state by key, tax as text.
    const CliResult status = runCli({QStringLiteral("--sqlite"), m_copy.path(), QStringLiteral("status"), QStringLiteral("--end"),
                                     kPeriod, QStringLiteral("--months"), QStringLiteral("12")});
    ASSERT_EQ(status.exitCode, 0) << status.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(status.out.toUtf8()).object();
    const QJsonArray departments = json[QStringLiteral("departments")].toArray();
    ASSERT_EQ(departments.size(), qsizetype(board->board().rows.size()));
    int compared = 0;
    for (qsizetype r = 0; r < departments.size(); ++r) {
        const QJsonArray cells = departments[r].toObject()[QStringLiteral("cells")].toArray();
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const StatusCell& shown = board->board().rows[std::size_t(r)].cells[std::size_t(c)];
            const QJsonObject cell = cells[c].toObject();
            EXPECT_EQ(filingStateKey(shown.state()), cell[QStringLiteral("state")].toString()) << r << " " << c;
            EXPECT_EQ(shown.tax.toString(), cell[QStringLiteral("tax")].toString()) << r << " " << c;
            ++compared;
        }
    }
    // More than 100 comparisons keeps an empty or truncated output from passing.
    EXPECT_GT(compared, 100);

    // A cancel at once: the window is usable again, nothing told.
    board->refresh();
    board->cancelWork();
    waitIdle(*board);
    EXPECT_FALSE(board->waitPanel()->isVisible());
    EXPECT_TRUE(board->findChild<QPushButton*>(QStringLiteral("CommandRefresh"))->isEnabled());
    EXPECT_TRUE(m_prompts.informed.isEmpty()) << m_prompts.informedTexts().join('\n').toStdString();
}

TEST_F(MonthEndBoard, AMonthsColumnExportsEveryDepartmentAndTheConfirmationOffersThoseWithoutProblems)
{
    auto board = openBoard();
    // The export works on the selected column, here kPeriod's.
    board->grid()->selectColumn(column(*board, kPeriod));
    m_prompts.folderPath = m_out.path();
    board->exportChosenMonth();
    waitIdle(*board);
    ASSERT_EQ(m_prompts.exportedPaths.size(), 1) << m_prompts.informedTexts().join('\n').toStdString();
    EXPECT_EQ(QFileInfo(m_prompts.exportedPaths[0]).fileName(), QStringLiteral("报税汇总_202410.xlsx"));
    EXPECT_TRUE(m_prompts.informed.last().text.contains(QStringLiteral("批量导出完成")));
    const std::vector<MonthEndResult>& results = board->lastMonthEnd();
    ASSERT_GT(results.size(), 10u);
    QStringList expectedFiles;
    // The folder must hold exactly each department's listed files plus the summary workbook; both
    // lists are sorted before they are compared.
    for (const MonthEndResult& result : results)
        expectedFiles << result.files;
    expectedFiles << QStringLiteral("报税汇总_202410.xlsx");
    QStringList written = QDir(m_out.path()).entryList(QDir::Files);
    written.sort();
    expectedFiles.sort();
    EXPECT_EQ(written, expectedFiles);

    auto* confirm = board->findChild<QPushButton*>(QStringLiteral("CommandBatchConfirm"));
    ASSERT_TRUE(confirm->isEnabled());
    // Row r of the dialog matches results[r]. A row is ticked only when its result is confirmable
    // and has no problems.
    MonthEndConfirmDialog dialog(results);
    for (int r = 0; r < dialog.table()->rowCount(); ++r) {
        const MonthEndResult& result = results[std::size_t(r)];
        const bool ticked = dialog.table()->item(r, 0)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, result.confirmable() && !result.hasProblems()) << result.unit.deptCode.toStdString();
    }
}

TEST_F(MonthEndBoard, AConfirmationIsReversedFromItsCellByItsFilerOnly)
{
    QTemporaryDir config;
    // Points per-user configuration on XDG platforms at a temporary folder for the length of this
    // test.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // Confirms through the command-line tool as the multi-position employee, with the password
    // given in the environment and --yes answering in advance.
    const CliResult confirmed = runCli({QStringLiteral("--sqlite"), m_copy.path(), QStringLiteral("confirm"), QStringLiteral("--dept"),
                                        demo::hotDept, QStringLiteral("--period"), kPeriod, QStringLiteral("--user"),
                                        demo::multiPositionEmployee, QStringLiteral("--yes")},
                                       {}, {QStringLiteral("QUORANT_PASSWORD=") + demo::multiPositionPassword});
    ASSERT_EQ(confirmed.exitCode, 0) << confirmed.err.toStdString();
    const auto filedHere = [this] {
        // Counts the receipts of 202410 whose filer is the session's user.
        return countInFile(m_copy.path(), QStringLiteral("SELECT count(*) FROM 票据 WHERE 报税年月 = '202410' AND 报税人 = '10002 李强'"));
    };
    const int stamped = filedHere();
    ASSERT_GT(stamped, 0);

    SessionInfo other;
    other.userCode = demo::singlePositionEmployee;
    // Another user sees the confirmation row with the stamped count, but a reversal is refused
    // with a message and the count stays unchanged.
    UnfileDialog refused(*m_db, other, m_prompts, demo::hotDept, demo::hotDeptName, kPeriod);
    ASSERT_EQ(refused.table()->rowCount(), 1);
    EXPECT_EQ(refused.table()->item(0, 2)->text().toInt(), stamped);
    refused.reverseChosen();
    EXPECT_TRUE(m_prompts.informed.last().text.contains(QStringLiteral("只有报税人本人")));
    EXPECT_EQ(filedHere(), stamped);

    // The filer answers yes. The question names the receipt count, and afterwards the stamps are
    // gone, the table is empty and the reversal log exists.
    m_prompts.answer = true;
    UnfileDialog dialog(*m_db, m_session, m_prompts, demo::hotDept, demo::hotDeptName, kPeriod);
    dialog.reverseChosen();
    ASSERT_FALSE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(m_prompts.asked.last().text.contains(QStringLiteral("%1 张票据").arg(stamped))) << m_prompts.asked.last().text.toStdString();
    EXPECT_TRUE(dialog.reversed());
    EXPECT_EQ(filedHere(), 0);
    EXPECT_EQ(dialog.table()->rowCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(reversalLogPath()));
    qunsetenv("XDG_CONFIG_HOME");
}
