#pragma once
// The start of the desktop program: a hand-off whose connection opened goes straight to the main
// window; otherwise the login dialog comes first and the main window follows a login.
#include "startup/Startup.h"
#include "ui/LoginDialog.h"
#include "ui/MainWindow.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>


struct AppSession;

class Launcher : public QObject {
    Q_OBJECT
public:
    // endProgram ends the program at once (the tests give their own).
    Launcher(AppSession& app, WindowFactories windows, std::function<void()> endProgram,
             QString backgroundFile = QString());
    ~Launcher() override;

    void start(StartupDecision decision);

    MainWindow* mainWindow() const { return m_mainWindow.get(); }
    // Null once it has closed.
    LoginDialog* loginDialog() const { return m_login; }

private:
    void showMainWindow();

    AppSession& m_app;
    WindowFactories m_windows;
    std::function<void()> m_endProgram;
    QString m_backgroundFile;
    std::unique_ptr<MainWindow> m_mainWindow;
    QPointer<LoginDialog> m_login;
};
