// quorant-screenshots: renders the README's pictures of the desktop program on a demo database,
// through the program's own windows: the login dialog, the position choice, the main window and
// the statistics window after a run with its 核对 tab, the 报税进度 board, and on the small screen
// 报税趋势 and the exchange trail. Run by scripts/screenshots on the offscreen platform.
// Usage: quorant-screenshots DEMO.sqlite OUT_DIR BACKGROUND.BMP
#include "demo/DemoDatabase.h"
#include "filing/CategoryCells.h"
#include "ui/GridView.h"
#include "ui/CriteriaPanel.h"
#include "ui/ResultWindow.h"
#include "filing/ExchangeTrail.h"
#include "ui/TrailDialog.h"
#include "ui/TrendWindow.h"
#include "ui/AppSession.h"
#include "ui/FilingStatusWindow.h"
#include "ui/Launcher.h"
#include "ui/LoginDialog.h"
#include "ui/ProgramWindows.h"
#include "ui/Prompts.h"
#include "ui/QtTranslations.h"
#include "ui/UiImages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <stdexcept>

namespace {

// Messages would stop an unattended run: print them instead.
class PrintedPrompts : public Prompts {
public:
    void inform(QWidget*, const Message& message) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
    }
    void informExported(QWidget* parent, const Message& message, const QString&) override
    {
        inform(parent, message);
    }
    bool ask(QWidget*, const Message& message) override
    {
        std::fprintf(stderr, "question (answered 否): %s\n", qPrintable(message.text));
        return false;
    }
};

template <typename T = QWidget>
T* control(const QWidget* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found)
        throw std::runtime_error("no control " + name.toStdString());
    return found;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void save(const QPixmap& picture, const QDir& out, const QString& name)
{
    const QString path = out.filePath(name + QStringLiteral(".png"));
    if (!picture.save(path))
        throw std::runtime_error("cannot write " + path.toStdString());
    std::printf("%s\n", qPrintable(path));
}

void save(QWidget* window, const QDir& out, const QString& name)
{
    settle();
    save(window->grab(), out, name);
}

// The main window with one of its menus dropped down, as the user sees it (the offscreen
// platform draws pop-ups as windows of their own).
QPixmap withMenuOpen(QMainWindow* main, const QString& menuName)
{
    settle();
    QPixmap shot = main->grab();
    auto* menu = control<QMenu>(main, menuName);
    QMenuBar* bar = main->menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    menu->adjustSize();
    QPainter painter(&shot);
    painter.drawPixmap(bar->mapTo(main, title.bottomLeft()), menu->grab());
    return shot;
}

void chooseDepartment(QWidget* window, const QString& code)
{
    if (auto* result = qobject_cast<ResultWindow*>(window))
        result->criteriaPanel()->selectDepartment(code);
}

// Runs work off the window's thread: the picture waits for its end.
void waitIdle(QWidget* window)
{
    if (auto* result = qobject_cast<ResultWindow*>(window)) {
        while (result->isWorking())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    settle();
}

// The trail of a receipt filed for its month and exchanged later for a replacement receipt, as
// the dialog shows it (the first such receipt with a trail of several receipts).
void saveTrail(Database& db, Prompts& prompts, QWidget* parent, const QDir& out)
{
    Rows rows = db.select(SqlText(QStringLiteral(
        "Select ID From 票据 Where 报税年月 Is Not Null And 内换票据编号 Is Not Null And 被换票票据编号 Is Null Order By ID")));
    QList<qint64> candidates;
    while (rows.next() && candidates.size() < 200)
        candidates << rows.value(0).toLongLong();
    rows.finish();
    for (qint64 id : candidates) {
        if (loadExchangeTrail(db, id).receipts.size() < 2)
            continue;
        TrailDialog* dialog = openTrail(db, prompts, id, parent);
        if (!dialog)
            throw std::runtime_error("the trail dialog did not open");
        save(dialog, out, QStringLiteral("exchange-trail-1366x768"));
        dialog->close();
        return;
    }
    throw std::runtime_error("no filed receipt with a trail of several receipts");
}

// 报税趋势 of the busy department over 24 months, which hold the demo's filed months.
void saveTrend(MainWindow* main, const QDir& out)
{
    main->menuAction(QStringLiteral("报税趋势"))->trigger();
    auto* trend = control<TrendWindow>(main, QStringLiteral("frm报税趋势"));
    trend->setRange(StatusRange{defaultPeriod(QDate::currentDate()).text(), 24});
    trend->chooseDepartment(demo::hotDept);
    while (trend->isWorking())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    save(trend, out, QStringLiteral("trend-window-1366x768"));
}

// On a small screen (the platform's screen set to 1366×768) the windows keep the size the
// program gives them there, and the pictures of the main and statistics windows get a suffix.
void run(const QString& database, const QDir& out, const QString& background, bool smallScreen)
{
    const QString suffix = smallScreen ? QStringLiteral("-1366x768") : QString();
    QTemporaryDir config;
    QSettings store(config.filePath(QStringLiteral("Quorant2011.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("DBConfig/Engine"), QStringLiteral("SQLite"));
    store.setValue(QStringLiteral("DBConfig/DBname"), database);
    PrintedPrompts prompts;
    AppSession app{store, store, prompts, nullptr, SessionInfo()};

    Launcher launcher(app, programWindows(app), [] {}, background);
    launcher.start(StartupDecision());
    LoginDialog* login = launcher.loginDialog();
    control<QLineEdit>(login, QStringLiteral("TxtUser"))->setText(demo::multiPositionEmployee);
    control<QLineEdit>(login, QStringLiteral("txtPassword"))->setText(demo::multiPositionPassword);
    if (!smallScreen)
        save(login, out, QStringLiteral("login"));

    control<QAbstractButton>(login, QStringLiteral("cmdOK"))->click();
    if (!smallScreen)
        save(login, out, QStringLiteral("login-positions"));
    auto* positions = control<QListWidget>(login, QStringLiteral("List1"));
    positions->setCurrentRow(0);
    emit positions->itemDoubleClicked(positions->currentItem());

    MainWindow* main = launcher.mainWindow();
    if (!main)
        throw std::runtime_error("the login did not reach the main window");
    if (!smallScreen)
        main->resize(1100, 680);
    save(withMenuOpen(main, QStringLiteral("退出系统")), out, QStringLiteral("main-window") + suffix);

    main->menuAction(QStringLiteral("报税统计月报"))->trigger();
    QWidget* statistics = control(main, QStringLiteral("frm报税统计月报"));
    if (!smallScreen)
        statistics->resize(1280, 800);
    settle();
    chooseDepartment(statistics, demo::hotDept);
    control<QAbstractButton>(statistics, QStringLiteral("Command5"))->click();
    waitIdle(statistics);
    save(statistics, out, QStringLiteral("statistics-window") + suffix);
    if (smallScreen) {
        // 未开票 sorted by 税额, largest first, as two clicks on its header leave it.
        auto* uninvoiced = control<GridView>(statistics, QStringLiteral("MSFlexGrid1"));
        const int taxColumn = amountColumns(TicketCategory::Uninvoiced).tax;
        emit uninvoiced->sortRequested(taxColumn);
        emit uninvoiced->sortRequested(taxColumn);
        save(statistics, out, QStringLiteral("statistics-sorted") + suffix);
        emit uninvoiced->sortRequested(0);
        saveTrail(*app.db, prompts, statistics, out);
        saveTrend(main, out);
        return;
    }
    control<QTabBar>(statistics, QStringLiteral("SSTab1Tabs"))->setCurrentIndex(3);
    save(statistics, out, QStringLiteral("statistics-check"));

    main->menuAction(QStringLiteral("报税进度"))->trigger();
    auto* board = control<FilingStatusWindow>(main, QStringLiteral("frm报税进度"));
    // A year that holds the demo's filed months (12 to 14 months before its last one).
    const QDate lastMonth = parseYearMonth(defaultPeriod(QDate::currentDate()).text());
    board->setRange(*statusRange(lastMonth.addMonths(-8).toString(QStringLiteral("yyyyMM")), 12));
    while (board->isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    board->resize(1280, 760);
    save(board, out, QStringLiteral("filing-status"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installQtTranslations();
    QApplication::setApplicationDisplayName(QStringLiteral("Quorant系统"));
    QApplication::setWindowIcon(uiIcon(QStringLiteral("logo")));
    const bool smallScreen = argc == 5 && qstrcmp(argv[4], "--small-screen") == 0;
    if (argc != 4 && !smallScreen) {
        std::fprintf(stderr, "usage: quorant-screenshots DEMO.sqlite OUT_DIR BACKGROUND.BMP [--small-screen]\n");
        return 2;
    }
    try {
        run(QString::fromLocal8Bit(argv[1]), QDir(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[3]),
            smallScreen);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorant-screenshots: %s\n", error.what());
        return 1;
    }
    return 0;
}
