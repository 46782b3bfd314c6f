/*
 * Builds the main window from the menu table and keeps at most one window per menu entry, made by
 * caller-given factories keyed by entry name. A menu click goes to trigger, which ends the
 * program, switches user, opens the contact address, or calls openWindow. openWindow brings a
 * still-visible window forward, or makes, records and shows a new one. m_windows holds QPointers,
 * so windows deleted on close drop out by themselves. Switching user first closes every child
 * window and logs in again only when all of them have closed.
 */
#include "ui/MainWindow.h"

#include "db/SettingsStore.h"
#include "ui/AboutDialog.h"
#include "ui/AppSession.h"
#include "ui/BackgroundArea.h"
#include "ui/Banner.h"
#include "ui/LoginDialog.h"
#include "ui/Prompts.h"
#include "ui/UiImages.h"
#include "ui/WindowMemory.h"
#include "ui/WaitCursor.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QMenuBar>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace {
const QString kAboutEntry = QStringLiteral("关于软件");
const QSize kStartSize(1180, 760);
}

MainWindow::MainWindow(AppSession& app, WindowFactories factories, const QString& backgroundFile,
                       QWidget* parent)
    : QMainWindow(parent), m_app(app), m_factories(std::move(factories))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Quorant系统"));
    setWindowIcon(uiIcon(QStringLiteral("logo")));
    // Falls back to AboutDialog for this entry only when the caller gave no factory for it.
    if (!m_factories.contains(kAboutEntry))
        m_factories.insert(kAboutEntry, [this](QWidget* main) { return new AboutDialog(m_app, main); });

    auto* inner = new QWidget(this);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BannerStrip(inner));
    m_background = new BackgroundArea(
        backgroundFile.isEmpty() ? BackgroundArea::defaultPictureFile() : backgroundFile, inner);
    column->addWidget(m_background, 1);
    setCentralWidget(inner);

    buildMenus();
    // Starts at 1180×760, but no larger than 92% of the screen's free area in each direction; a
    // 1280×720 area gives 1178×662, so the result is 1178×662.
    resize(kStartSize.boundedTo(screen()->availableSize() * 0.92));
    WindowMemory::attach(*this, m_app.uiState);
}

void MainWindow::buildMenus()
{
    // Submenus by name, so later entries find their parent through entry.under; a top-level
    // entry's empty under finds nothing, gets nullptr, and goes on the menu bar.
    QHash<QString, QMenu*> menus;
    for (const MainMenuEntry& entry : mainMenuEntries()) {
        QMenu* under = menus.value(entry.under);
        QAction* action = nullptr;
        if (entry.kind == MainMenuEntry::Kind::Submenu) {
            QMenu* menu = under ? under->addMenu(menuCaption(entry)) : menuBar()->addMenu(menuCaption(entry));
            menu->setObjectName(entry.name);
            menus.insert(entry.name, menu);
            action = menu->menuAction();
        } else if (entry.kind == MainMenuEntry::Kind::Separator) {
            action = under->addSeparator();
        } else {
            action = under->addAction(menuCaption(entry));
            // The lambda keeps a reference to the entry, which stays valid because mainMenuEntries
            // returns a static table.
            connect(action, &QAction::triggered, this, [this, &entry] { trigger(entry); });
        }
        action->setObjectName(entry.name);
        // Entries that are off stay in the menu greyed out; disabling a submenu's action also
        // disables everything under it.
        action->setEnabled(menuEntryOn(entry, m_app.store));
        // Keyed by name, so menuAction() finds any entry, separators and submenus included.
        m_actions.insert(entry.name, action);
    }
}

void MainWindow::trigger(const MainMenuEntry& entry)
{
    switch (entry.kind) {
    case MainMenuEntry::Kind::Exit:
        emit endProgramRequested();
        return;
    case MainMenuEntry::Kind::SwitchUser:
        switchUser();
        return;
    case MainMenuEntry::Kind::Contact:
        contactUs();
        return;
    default:
        openWindow(entry);
        return;
    }
}

void MainWindow::openWindow(const MainMenuEntry& entry)
{
    // A window that is hidden, or already deleted so that the QPointer is null, is made anew; a
    // visible one is only brought forward.
    if (QWidget* open = m_windows.value(entry.name); open && open->isVisible()) {
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    const WindowFactory factory = m_factories.value(entry.name);
    // An entry with no factory does nothing when clicked.
    if (!factory)
        return;
    // The hourglass lasts from here until the function returns, covering both building and showing
    // the window.
    std::optional<WaitCursor> wait;
    if (entry.kind == MainMenuEntry::Kind::WaitingWindow)
        wait.emplace();
    QWidget* window = factory(this);
    if (!window)
        return;
    // Replaces any earlier hidden or deleted window under this name.
    m_windows.insert(entry.name, window);
    showWindow(window, entry.kind);
}

void MainWindow::showWindow(QWidget* window, MainMenuEntry::Kind kind)
{
    // Separate windows kept in front of the main window, deleted when closed.
    if (!window->isWindow())
        window->setWindowFlag(Qt::Window);
    // Deleting on close nulls the QPointer in m_windows, so the next click makes a fresh window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (kind == MainMenuEntry::Kind::ModalWindow)
        window->setWindowModality(Qt::ApplicationModal);
    WindowMemory::attach(*window, m_app.uiState);
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* MainWindow::openEntry(const QString& name)
{
    for (const MainMenuEntry& entry : mainMenuEntries()) {
        if (entry.name == name) {
            openWindow(entry);
            // Returns the existing or new window; nullptr when the entry has no factory, or its
            // factory returned none, or no entry has this name.
            return m_windows.value(name);
        }
    }
    return nullptr;
}

QList<QWidget*> MainWindow::childWindows() const
{
    QList<QWidget*> open;
    // Skips windows that have been deleted (null QPointer) or are hidden.
    for (const QPointer<QWidget>& window : m_windows)
        if (window && window->isVisible())
            open << window;
    return open;
}

// A window whose close() returns false stays open and is not deleted; switchUser checks for this
// afterwards.
void MainWindow::closeChildWindows()
{
    // Deleted at once: they hold the connection that the next login replaces.
    for (QWidget* window : childWindows())
        if (window->close())
            delete window;
}

void MainWindow::switchUser()
{
    closeChildWindows();
    if (!childWindows().isEmpty())
        return;   // a window refused to close; it still needs the current connection
    // Runs the login modally on the stack; if the login asks to end the program, this window
    // passes the request on through its own signal.
    LoginDialog login(m_app, this);
    login.prepareSwitch();
    connect(&login, &LoginDialog::endProgramRequested, this, &MainWindow::endProgramRequested);
    login.exec();
}

void MainWindow::contactUs()
{
    // The address comes from the settings store; fromUserInput also accepts a bare host name. If
    // no browser opens it, the user is told which address failed.
    const QString address = contactAddress(m_app.store);
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address)))
        m_app.prompts.inform(this, systemMessage(QStringLiteral("无法打开网页：") + address));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every close of the main window asks first; answering no keeps it open and emits nothing.
    if (!m_app.prompts.ask(this, systemMessage(QStringLiteral("确认要退出系统吗？")))) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only after the close is accepted.
    emit endProgramRequested();
}
