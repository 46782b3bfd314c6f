#pragma once
// The start-up decision: a hand-off whose connection opens goes straight to the main window;
// anything else shows the login dialog with its version label.
#include "startup/Handoff.h"
#include "db/Connection.h"

struct StartupDecision {
    bool showMainWindow = false;
    SessionInfo session;               // from the hand-off (kept even when its connection failed)
    std::unique_ptr<Database> db;      // open when showMainWindow
    QString connectionString;
    Messages messages;                 // connection failure messages, to show before the login
    QString versionLabel;              // "V1.0版", for the login dialog
};

QString versionLabel(int major, int minor);
QString programVersionLabel();

StartupDecision decideStartup(const QString& argumentText, const QSettings& store);
