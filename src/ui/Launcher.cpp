/*
 * Routes the start of the program. start either takes the hand-off's database and shows the main
 * window at once, or tells the decision's messages and opens the login dialog. That dialog's
 * loggedIn signal leads to the same showMainWindow. Requests from both windows to end the program
 * go to the endProgram callback.
 */
#include "ui/Launcher.h"

#include "ui/AppSession.h"
#include "ui/LoginDialog.h"
#include "ui/Prompts.h"

Launcher::Launcher(AppSession& app, WindowFactories windows, std::function<void()> endProgram,
                   QString backgroundFile)
    : m_app(app), m_windows(std::move(windows)), m_endProgram(std::move(endProgram)),
      m_backgroundFile(std::move(backgroundFile))
{
}

Launcher::~Launcher()
{
    // The dialog deletes itself on close, and the QPointer then reads null. This delete therefore
    // only reaches a dialog that is still open.
    delete m_login;
}

void Launcher::start(StartupDecision decision)
{
    // Kept even when the hand-off's connection failed; the login button clears it.
    m_app.session = decision.session;
    if (decision.showMainWindow) {
        m_app.db = std::move(decision.db);
        showMainWindow();
        return;
    }
    // The messages are told before the dialog opens, with no parent window.
    for (const Message& message : decision.messages)
        m_app.prompts.inform(nullptr, message);
    m_login = new LoginDialog(m_app);
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_login, &LoginDialog::loggedIn, this, &Launcher::showMainWindow);
    connect(m_login, &LoginDialog::endProgramRequested, this, [this] { m_endProgram(); });
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}

void Launcher::showMainWindow()
{
    // The main window is made only on the first call; a later call just shows and raises the same
    // window.
    if (!m_mainWindow) {
        m_mainWindow = std::make_unique<MainWindow>(m_app, m_windows, m_backgroundFile);
        connect(m_mainWindow.get(), &MainWindow::endProgramRequested, this, [this] { m_endProgram(); });
    }
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}
