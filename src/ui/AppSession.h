#pragma once
// What the whole program shares while it runs: the connection, who works in which position,
// the settings store, the program's own store and the message layer. Owned by main() and handed to the windows.
#include "session/SessionInfo.h"
#include "db/Database.h"

#include <QSettings>
#include <memory>

class Prompts;

struct AppSession {
    const QSettings& store;   // the connection settings and the administrator's switches, read only
    QSettings& uiState;       // what the program remembers (openUiStateStore)
    Prompts& prompts;
    std::unique_ptr<Database> db;   // replaced at every press of the login button
    SessionInfo session;
};
