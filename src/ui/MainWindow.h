#pragma once
// MDIForm1: the program's main window. Its menu opens every other window; a banner runs along
// its top and the background picture fills the rest.
#include "ui/MainMenu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class BackgroundArea;
struct AppSession;

// Makes the window of a menu entry, with the main window as its parent. The main window shows
// it (modally or not, as the menu says) and deletes it when it is closed.
using WindowFactory = std::function<QWidget*(QWidget* mainWindow)>;
using WindowFactories = QHash<QString, WindowFactory>;   // by menu entry

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppSession& app, WindowFactories factories,
               const QString& backgroundFile = QString(), QWidget* parent = nullptr);

    QAction* menuAction(const QString& entry) const { return m_actions.value(entry); }
    // The windows opened from the menu that are still open.
    QList<QWidget*> childWindows() const;
    BackgroundArea* backgroundArea() const { return m_background; }
    // Opens a menu entry's window, or brings it to the front when it is open; returns it.
    QWidget* openEntry(const QString& entry);

signals:
    // 退出, or closing confirmed with 是: the program is to end.
    void endProgramRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void trigger(const MainMenuEntry& entry);
    void openWindow(const MainMenuEntry& entry);
    void showWindow(QWidget* window, MainMenuEntry::Kind kind);
    void switchUser();
    void closeChildWindows();
    void contactUs();

    AppSession& m_app;
    WindowFactories m_factories;
    BackgroundArea* m_background = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QPointer<QWidget>> m_windows;   // by menu entry
};
