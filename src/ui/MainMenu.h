#pragma once
// The main window's menu tree: each entry named by its caption, switched on or off as shipped.
#include <QList>
#include <QSettings>
#include <QString>

struct MainMenuEntry {
    enum class Kind {
        Submenu,
        Separator,
        Window,          // opens a window, not modal
        WaitingWindow,   // opens a window, not modal, with the hourglass pointer
        ModalWindow,     // opens a window that blocks the rest until closed
        Exit,            // 退出
        SwitchUser,      // 注销
        Contact,         // 联系我们
    };
    QString name;        // caption and object name
    QString under;       // empty: the menu bar
    bool shippedOn;
    Kind kind;
    char mnemonic = 0;   // Alt+letter; none for a separator
};

// The caption shown: the name, then the mnemonic as "(&X)", as Chinese menus carry it.
QString menuCaption(const MainMenuEntry& entry);

// The tree in menu order, every entry after the one it is under.
const QList<MainMenuEntry>& mainMenuEntries();

// Shipped on, or switched on by an administrator in the settings store (group "Menus").
bool menuEntryOn(const MainMenuEntry& entry, const QSettings& store);
