/*
 * Tests the main window. The checks cover which menu entries are on as shipped and through
 * settings, exit and close, how each entry opens its window, the status board's and trend window's
 * routes into the result windows, switching user, the background picture, the banner's slicing
 * arithmetic, the about box, and the system information lines. Most tests use recording factories,
 * which make a plain child named after its entry and note how often it was made and whether the
 * wait cursor was up. Others pass programWindows to get the real windows. Each test writes menu
 * settings to the store before making the window.
 */
#include "SessionFixture.h"

#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "startup/SystemInformation.h"
#include "ui/AboutDialog.h"
#include "ui/BackgroundArea.h"
#include "ui/Banner.h"
#include "ui/LoginDialog.h"
#include "ui/CriteriaPanel.h"
#include "ui/FilingStatusWindow.h"
#include "ui/MainWindow.h"
#include "ui/ProgramWindows.h"
#include "ui/StatisticsWindow.h"
#include "ui/TrendWindow.h"
#include "ui/FiledReportWindow.h"
#include "ui/ResultRunner.h"
#include "support/ReceiptFixture.h"
#include "support/CaseName.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QRegularExpression>
#include <map>

using namespace sessiontest;

namespace {

// A stand-in for the window of an entry; records how it was opened.
struct Opened {
    // count is how many times the entry's factory ran. hourglass tells whether the wait cursor was
    // active during that call.
    int count = 0;
    bool hourglass = false;
};

class MainWindowFixture : public SessionFixture {
protected:
    // Opens a connection so the windows have a database.
    MainWindowFixture() { app->db = std::move(openConnection(f.connectionString(), QString()).db); }

    WindowFactories recordingFactories()
    {
        WindowFactories factories;
        for (const QString& entry : {QStringLiteral("报税统计月报"), QStringLiteral("报税月报查询"),
                                     QStringLiteral("报税票据类型设置"), QStringLiteral("POS机分组设置"),
                                     QStringLiteral("图片加水印"), QStringLiteral("制作PDF文件")}) {
            // Each factory makes a child of the main window named after its entry, so findChild
            // can find it by that name.
            factories.insert(entry, [this, entry](QWidget* main) {
                Opened& o = opened[entry];
                ++o.count;
                o.hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                auto* window = new QWidget(main);
                window->setObjectName(entry);
                return window;
            });
        }
        return factories;
    }

    std::unique_ptr<MainWindow> makeWindow()
    {
        auto window = std::make_unique<MainWindow>(*app, recordingFactories(), noBackground());
        // Counts endProgramRequested instead of ending the process.
        QObject::connect(window.get(), &MainWindow::endProgramRequested, [this] { ++ended; });
        window->show();
        return window;
    }

    void switchOnTheHiddenMenus()
    {
        // Switches on the two menus that are off as shipped.
        for (const char* menu : {"报税查询", "PDF制作工具"})
            store->setValue(QStringLiteral("Menus/") + QString::fromUtf8(menu), true);
    }

    std::map<QString, Opened> opened;
    int ended = 0;
};

// Runs once the next modal dialog's event loop has started.
void whenModalShows(std::function<void(QWidget*)> act)
{
    // A zero-delay timer fires once an event loop runs, which is the modal dialog's own loop when
    // the next call opens one. A failed ASSERT ends only this lambda.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_TRUE(modal);
        act(modal);
    });
}

} // namespace

namespace {

struct ShippedEntryCase {
    const char* name;
    const char* entry;
    bool enabled;
};
// The shipped on and off state of every entry.
const ShippedEntryCase kShippedEntryCases[] = {
    {"filing_statistics", "报税统计", true},   {"monthly_statistics", "报税统计月报", true},
    {"tax_trend", "报税趋势", true},
    {"filing_query", "报税查询", false},       {"monthly_query", "报税月报查询", true},
    {"settings", "设置", true},                {"receipt_types", "报税票据类型设置", true},
    {"pos_groups", "POS机分组设置", true},     {"pdf_tools", "PDF制作工具", false},
    {"watermark", "图片加水印", true},         {"make_pdf", "制作PDF文件", true},
    {"exit_menu", "退出系统", true},           {"exit", "退出", true},
    {"switch_user", "注销", false},            {"about_menu", "关于", false},
    {"about_software", "关于软件", true},      {"contact_us", "联系我们", false},
};
class ShippedMenuEntry : public MainWindowFixture, public ::testing::WithParamInterface<ShippedEntryCase> {};

} // namespace

TEST_P(ShippedMenuEntry, IsSwitchedOnOrOffAsShipped)
{
    const ShippedEntryCase& c = GetParam();
    const QString name = QString::fromUtf8(c.entry);
    auto window = makeWindow();
    QAction* action = window->menuAction(name);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->objectName(), name);
    // The caption is the name with its mnemonic, "报税统计(&T)".
    static const QRegularExpression mnemonic(QStringLiteral("^(.+)\\(&[A-Z]\\)$"));
    const QRegularExpressionMatch caption = mnemonic.match(action->text());
    ASSERT_TRUE(caption.hasMatch()) << action->text().toStdString();
    EXPECT_EQ(caption.captured(1), name);
    EXPECT_EQ(action->isEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShippedMenuEntry, ::testing::ValuesIn(kShippedEntryCases), CaseNamed());

TEST_F(MainWindowFixture, TheMenuHasItsSeparatorAndASwitchedOffMenuCannotBeOpened)
{
    auto window = makeWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("MDIForm1"));
    // The separator is found by its object name.
    QAction* separator = window->menuAction(QStringLiteral("hb20190129"));
    ASSERT_TRUE(separator);
    EXPECT_TRUE(separator->isSeparator());
    // The entries inside a switched-off menu can't be reached.
    EXPECT_FALSE(window->findChild<QMenu*>(QStringLiteral("报税查询"))->menuAction()->isEnabled());
}

TEST_F(MainWindowFixture, AnAdministratorMaySwitchEntriesOn)
{
    store->setValue(QStringLiteral("Menus/报税查询"), true);
    // The string "true" also switches an entry on, and false switches one off. PDF制作工具 stays off
    // because it is not set.
    store->setValue(QStringLiteral("Menus/注销"), QStringLiteral("true"));
    store->setValue(QStringLiteral("Menus/关于"), false);
    auto window = makeWindow();
    EXPECT_TRUE(window->menuAction(QStringLiteral("报税查询"))->isEnabled());
    EXPECT_TRUE(window->menuAction(QStringLiteral("注销"))->isEnabled());
    EXPECT_FALSE(window->menuAction(QStringLiteral("关于"))->isEnabled());
    EXPECT_FALSE(window->menuAction(QStringLiteral("PDF制作工具"))->isEnabled());
}

TEST_F(MainWindowFixture, ExitEndsWithoutTheQuestion)
{
    auto window = makeWindow();
    // 退出 ends the program at once, asking nothing.
    window->menuAction(QStringLiteral("退出"))->trigger();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST_F(MainWindowFixture, ClosingAsksFirst)
{
    auto window = makeWindow();
    // The answers are used in order: false keeps the window open, and true closes it and ends the
    // program.
    prompts.answers = {false};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("确认要退出系统吗？"));
    EXPECT_EQ(prompts.asked[0].icon, MessageIcon::Information);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ended, 0);

    prompts.answers = {true};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ended, 1);
}

namespace {

struct EntryWindowCase {
    const char* name;
    QString entry;
    bool hourglass;
    bool modal;
    QString window;   // the object name of the program's own window
};
// Only three entries raise the wait cursor, and only two open modally.
const EntryWindowCase kEntryWindowCases[] = {
    {"monthly_statistics", QStringLiteral("报税统计月报"), true, false, QStringLiteral("frm报税统计月报")},
    {"monthly_query", QStringLiteral("报税月报查询"), true, false, QStringLiteral("frm报税月报查询")},
    {"pos_groups", QStringLiteral("POS机分组设置"), true, false, QStringLiteral("frmPOS机分组设置")},
    {"watermark", QStringLiteral("图片加水印"), false, false, QStringLiteral("frm图片加水印")},
    {"receipt_types", QStringLiteral("报税票据类型设置"), false, true, QStringLiteral("frm报税票据类型设置")},
    {"make_pdf", QStringLiteral("制作PDF文件"), false, true, QStringLiteral("frm制作PDF文件")},
};

// Triggers every entry of the table and closes the modal windows again; the recording windows
// are named after their entry, the program's own after their form.
void openEveryEntry(MainWindow& window, bool ownWindows)
{
    // A failed ASSERT returns from this helper only. Closing the two modal windows leaves the four
    // modeless ones open.
    for (const EntryWindowCase& c : kEntryWindowCases) {
        window.menuAction(c.entry)->trigger();
        QWidget* opened = window.findChild<QWidget*>(ownWindows ? c.window : c.entry);
        ASSERT_TRUE(opened) << c.name;
        if (opened->isModal())
            opened->close();
    }
}

class MenuEntryWindow : public MainWindowFixture, public ::testing::WithParamInterface<EntryWindowCase> {};

} // namespace

TEST_P(MenuEntryWindow, OpensAsTheMenuSays)
{
    const EntryWindowCase& c = GetParam();
    switchOnTheHiddenMenus();
    auto window = makeWindow();
    window->menuAction(c.entry)->trigger();
    EXPECT_EQ(opened[c.entry].count, 1);
    EXPECT_EQ(opened[c.entry].hourglass, c.hourglass);
    EXPECT_FALSE(QApplication::overrideCursor());   // restored
    auto* opened = window->findChild<QWidget*>(c.entry);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(opened->isWindow());
    EXPECT_EQ(opened->isModal(), c.modal);
    if (c.modal)
        opened->close();
}

TEST_P(MenuEntryWindow, OpensTheProgramsOwnWindow)
{
    const EntryWindowCase& c = GetParam();
    switchOnTheHiddenMenus();
    // The real windows need a user name in the session.
    app->session.userName = QStringLiteral("张三");
    MainWindow window(*app, programWindows(*app), noBackground());
    window.show();
    window.menuAction(c.entry)->trigger();
    QWidget* opened = window.findChild<QWidget*>(c.window);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(opened->isWindow());
    if (opened->isModal())
        opened->close();
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuEntryWindow, ::testing::ValuesIn(kEntryWindowCases), CaseNamed());

TEST_F(MainWindowFixture, AnOpenWindowIsShownAgainNotMadeTwice)
{
    switchOnTheHiddenMenus();
    auto window = makeWindow();
    openEveryEntry(*window, false);
    // A second trigger reuses the open window, so its factory has still run once.
    window->menuAction(QStringLiteral("报税统计月报"))->trigger();
    EXPECT_EQ(opened[QStringLiteral("报税统计月报")].count, 1);
    // The two result windows stay side by side.
    EXPECT_EQ(window->childWindows().size(), 4);
}

TEST_F(MainWindowFixture, TheProgramsModelessWindowsStaySideBySide)
{
    switchOnTheHiddenMenus();
    app->session.userName = QStringLiteral("张三");
    MainWindow window(*app, programWindows(*app), noBackground());
    window.show();
    openEveryEntry(window, true);
    EXPECT_EQ(window.childWindows().size(), 4);
}

TEST_F(MainWindowFixture, TheBoardsDoubleClickOpensTheStatisticsOnThatDepartmentAndMonth)
{
    MainWindow window(*app, programWindows(*app), noBackground());
    window.show();
    window.menuAction(QStringLiteral("报税进度"))->trigger();
    auto* board = window.findChild<FilingStatusWindow*>(QStringLiteral("frm报税进度"));
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isVisible());
    // The board works in the background for 202004 and three months, so events are processed until
    // it is done.
    board->setRange(*statusRange(QStringLiteral("202004"), 3));
    while (board->isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QTableWidget* grid = board->grid();
    int row = -1;
    // Finds the row of department 100.
    for (int r = 0; r < grid->rowCount(); ++r)
        row = grid->item(r, 0)->text() == QStringLiteral("100 财务部") ? r : row;
    ASSERT_GE(row, 0);

    // Column 2 opens 2020-03 and column 3 opens 2020-04, as the checks show.
    emit grid->cellDoubleClicked(row, 2);
    auto* statistics = window.findChild<StatisticsWindow*>(QStringLiteral("frm报税统计月报"));
    ASSERT_TRUE(statistics);
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_EQ(statistics->criteriaPanel()->period(), (ReportPeriod{QStringLiteral("2020"), QStringLiteral("03")}));
    EXPECT_EQ(statistics->criteriaPanel()->dept().code, QStringLiteral("100"));

    // The open window is reused and takes the next cell's month.
    emit grid->cellDoubleClicked(row, 3);
    EXPECT_EQ(window.findChildren<StatisticsWindow*>().size(), 1);
    EXPECT_EQ(statistics->criteriaPanel()->period().month, QStringLiteral("04"));
}

// 报税趋势's click: the statistics window (pending) or the filed-report window (filed) opened on
// the department and month and run; a window whose menu is switched off is not opened.
TEST_F(MainWindowFixture, TheTrendsClickOpensTheResultWindowOnTheMonthAndRunsIt)
{
    ReceiptFixture receipts(f);
    // Chooses a receipt type so the statistics query has one.
    receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
    MainWindow window(*app, programWindows(*app), noBackground());
    window.show();
    window.menuAction(QStringLiteral("报税趋势"))->trigger();
    EXPECT_TRUE(window.findChild<TrendWindow*>(QStringLiteral("frm报税趋势")));

    const ReportPeriod april{QStringLiteral("2020"), QStringLiteral("04")};
    openResultWindow(window, prompts, QueryMode::Pending, QStringLiteral("100"), april, QString());
    auto* statistics = window.findChild<StatisticsWindow*>(QStringLiteral("frm报税统计月报"));
    ASSERT_TRUE(statistics);
    while (statistics->isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(statistics->statistics().criteria());
    EXPECT_EQ(statistics->statistics().criteria()->deptCode, QStringLiteral("100"));
    EXPECT_EQ(statistics->statistics().criteria()->period(), QStringLiteral("202004"));

    // The filed-report window is refused because its menu 报税查询 is off. The refusal is a message,
    // not a window.
    openResultWindow(window, prompts, QueryMode::Filed, QStringLiteral("100"), april, QString());
    EXPECT_FALSE(window.findChild<FiledReportWindow*>());
    EXPECT_EQ(prompts.informed.last().text, QStringLiteral("“报税月报查询”的菜单未开放，无法打开。请由系统管理员开启后再试。"));

    store->setValue(QStringLiteral("Menus/报税查询"), true);
    // A second main window is made after the setting changes, and it opens the filed-report
    // window.
    MainWindow switchedOn(*app, programWindows(*app), noBackground());
    openResultWindow(switchedOn, prompts, QueryMode::Filed, QStringLiteral("100"), april, QString());
    auto* filed = switchedOn.findChild<FiledReportWindow*>(QStringLiteral("frm报税月报查询"));
    ASSERT_TRUE(filed);
    while (filed->isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(filed->report().criteria());
    EXPECT_EQ(filed->report().criteria()->period(), QStringLiteral("202004"));
}

TEST_F(MainWindowFixture, SwitchingUserClosesTheWindowsAndLogsInAgain)
{
    store->setValue(QStringLiteral("Menus/注销"), true);
    app->session.userCode = QStringLiteral("2001");
    auto window = makeWindow();
    window->menuAction(QStringLiteral("报税统计月报"))->trigger();
    window->menuAction(QStringLiteral("POS机分组设置"))->trigger();
    ASSERT_EQ(window->childWindows().size(), 2);
    // Kept to compare with the connection after logging in again.
    Database* before = app->db.get();

    bool sawSwitchMode = false;
    // Drives the login from inside its modal loop. It checks switch mode, the hidden list and the
    // empty password, then logs in as another user.
    whenModalShows([&](QWidget* modal) {
        auto* login = qobject_cast<LoginDialog*>(modal);
        ASSERT_TRUE(login);
        sawSwitchMode = login->switchMode() && !child<QListWidget>(login, QStringLiteral("List1"))->isVisible()
                     && child<QLineEdit>(login, QStringLiteral("txtPassword"))->text().isEmpty();
        child<QLineEdit>(login, QStringLiteral("TxtUser"))->setText(QStringLiteral("1001"));
        child<QLineEdit>(login, QStringLiteral("txtPassword"))->setText(QStringLiteral("pw1"));
        child<QPushButton>(login, QStringLiteral("cmdOK"))->click();
    });
    window->menuAction(QStringLiteral("注销"))->trigger();

    EXPECT_TRUE(sawSwitchMode);
    EXPECT_TRUE(window->childWindows().isEmpty());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("报税统计月报")));   // deleted
    EXPECT_EQ(app->session.userCode, QStringLiteral("1001"));
    EXPECT_NE(app->db.get(), before);   // the login opened a fresh connection
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ended, 0);

    // Windows opened afterwards are new ones.
    window->menuAction(QStringLiteral("报税统计月报"))->trigger();
    // The closed windows were deleted, so the factory runs again: count 2.
    EXPECT_EQ(opened[QStringLiteral("报税统计月报")].count, 2);
}

TEST_F(MainWindowFixture, CancellingTheSwitchEndsTheProgram)
{
    store->setValue(QStringLiteral("Menus/注销"), true);
    auto window = makeWindow();
    // Cancelling the login in switch mode ends the program.
    whenModalShows([](QWidget* modal) { child<QPushButton>(modal, QStringLiteral("cmdCancel"))->click(); });
    window->menuAction(QStringLiteral("注销"))->trigger();
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowFixture, TheBackgroundIsTheStretchedPictureOrPlain)
{
    auto plain = makeWindow();
    // noBackground gives the plain area without any message.
    EXPECT_FALSE(plain->backgroundArea()->showsPicture());
    EXPECT_TRUE(prompts.informed.isEmpty());

    QImage picture(40, 30, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    const QString file = dir.filePath(QStringLiteral("MDI.BMP"));
    ASSERT_TRUE(picture.save(file, "BMP"));
    // A 40 × 30 BMP is stretched over the area, so the grab is wider than the picture and its
    // corner pixel has the picture's colour.
    MainWindow pictured(*app, {}, file);
    pictured.show();
    EXPECT_TRUE(pictured.backgroundArea()->showsPicture());
    const QImage shown = pictured.backgroundArea()->grab().toImage();
    EXPECT_GT(shown.width(), picture.width());
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::darkCyan));
}

namespace {

// Sizes are in the banner's own units: the picture is 15420 wide and 810 high.
const QSizeF kBannerPicture(15420, 810);   // 1028 × 54 pixels

struct BannerCase {
    const char* name;
    qreal width;
    int slices;
};
// A slice at 8850 + 300·i is drawn while its left edge is below W − 4000. For W = 15000 the edge
// limit is 11000: i = 7 gives 10950 and is drawn, i = 8 gives 11250 and is not.
const BannerCase kBannerCases[] = {
    {"no_slice_at_the_limit", 13150, 0},   // W − 4000 = 9150 = 8850 + 300: not greater, no slice
    {"one_slice", 13151, 1},
    {"seven_slices", 15000, 7},   // the slices at 9150 … 10950
    {"wide", 30000, 57},
};
class BannerPieces : public ::testing::TestWithParam<BannerCase> {};

} // namespace

TEST_P(BannerPieces, RepeatTheSliceAndEndAtTheRightEdge)
{
    const BannerCase& c = GetParam();
    // The first piece is the whole picture at the origin. The middle pieces repeat the source
    // strip 8850–9150. The last piece squeezes the picture's right part, 6570 wide, into the final
    // 4000.
    const QList<BannerPiece> pieces = bannerPieces(c.width, 810, kBannerPicture);
    ASSERT_EQ(pieces.size(), c.slices + 2);
    EXPECT_EQ(pieces.first(), (BannerPiece{QRectF(0, 0, 15420, 810), QRectF(0, 0, 15420, 810)}));
    for (int i = 1; i <= c.slices; ++i)
        EXPECT_EQ(pieces[i], (BannerPiece{QRectF(8850, 0, 300, 810), QRectF(8850 + 300 * i, 0, 300, 810)}));
    EXPECT_EQ(pieces.last(), (BannerPiece{QRectF(8850, 0, 6570, 810), QRectF(c.width - 4000, 0, 4000, 810)}));
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerPieces, ::testing::ValuesIn(kBannerCases), CaseNamed());

TEST_F(MainWindowFixture, TheAboutBoxShowsTheVersionCentredInTheMainWindow)
{
    store->setValue(QStringLiteral("Menus/关于"), true);
    auto window = makeWindow();
    window->move(100, 80);
    window->menuAction(QStringLiteral("关于软件"))->trigger();
    auto* about = window->findChild<AboutDialog*>(QStringLiteral("frmAbout"));
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->windowTitle(), QStringLiteral("关于Quorant系统2011版"));
    EXPECT_EQ(child<QLabel>(about, QStringLiteral("Label7"))->text(), QStringLiteral("系统信息设置系统1.0.0"));

    const QWidget* inner = window->centralWidget();
    const QPoint innerCentre = inner->mapToGlobal(inner->rect().center());
    // The frame is centred on the central widget within 2 pixels, allowing for rounding.
    EXPECT_LE((about->frameGeometry().center() - innerCentre).manhattanLength(), 2);

    // Without a system-information program: the versions in a small dialog, no message.
    QStringList shown;
    // The system information button opens a modal dialog; its label texts are collected and the
    // dialog is closed.
    whenModalShows([&shown](QWidget* modal) {
        for (const QLabel* label : modal->findChildren<QLabel*>())
            shown << label->text();
        modal->close();
    });
    child<QPushButton>(about, QStringLiteral("cmdSysInfo"))->click();
    EXPECT_TRUE(shown.contains(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(shown.contains(QStringLiteral("Quorant系统 ") + programVersion()));
    EXPECT_TRUE(prompts.informed.isEmpty());
}

TEST(SystemInformation, NamesTheDatabaseDriverAndItsEngine)
{
    FixtureDb f;
    const InformationLines lines = systemInformation(&f.db());
    // Four lines, the fourth naming the driver and the SQLite engine version. A null database
    // gives 未连接.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[3].first, QStringLiteral("数据库驱动"));
    EXPECT_TRUE(lines[3].second.startsWith(QStringLiteral("QSQLITE · SQLite 3."))) << lines[3].second.toStdString();
    EXPECT_EQ(systemInformation(nullptr)[3].second, QStringLiteral("未连接"));
}
