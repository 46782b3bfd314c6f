#pragma once
// Logging in with an employee account and choosing one of the employee's positions.
#include "session/SessionInfo.h"
#include "db/Connection.h"
#include "db/SettingsStore.h"

#include <QList>
#include <optional>

// One line of the position list and the session it stands for.
struct PositionChoice {
    QString line;          // "财务部 出纳(主要)"
    SessionInfo session;   // untrimmed, as read; trimmed when applied
    bool isMain = false;
};

// The list line: department, one blank, position, then "(主要)" or "(兼职)".
QString positionLine(const QString& deptName, const QString& positionName, bool isMain);

// "用户名不能为空!" / "密码不能为空!" when a field is empty.
std::optional<Message> checkLoginFields(const QString& user, const QString& password);
// The built-in maintenance account: both exact, an empty password never matches.
bool isMaintenanceLogin(const QString& user, const QString& password, const MaintenanceAccount& account);
// The credential query: the user as typed, the password trimmed.
bool credentialsMatch(Database& db, const QString& user, const QString& password);
// The employee's positions still held, in the order the database returns them.
QList<PositionChoice> loadPositions(Database& db, const QString& user);
// The session of a chosen position, every field trimmed.
SessionInfo applyPosition(const PositionChoice& choice);
// The session of the maintenance account: only UserCode "超级用户".
SessionInfo maintenanceSession();

struct LoginOutcome {
    enum class Result {
        Refused,           // a message to show; the dialog stays
        ConnectionFailed,  // the two connection messages; the program ends
        LoggedIn,          // session filled: show the main window
        ChoosePosition,    // several positions: show the list
    };
    Result result = Result::Refused;
    Messages messages;
    SessionInfo session;
    QList<PositionChoice> positions;
    std::unique_ptr<Database> db;   // the new connection (every press opens a fresh one)
};

// The whole press of the login button. The connection is opened from the settings store;
// errorTitle titles a database error box (the program's executable name).
LoginOutcome attemptLogin(const QString& user, const QString& password, const QSettings& store,
                          const QString& errorTitle);

// The same checks on a connection that is already open (the command-line tool).
LoginOutcome loginOnConnection(Database& db, const QString& user, const QString& password,
                               const MaintenanceAccount& account, const QString& errorTitle);
