/*
 * Chooses between the main window and the login: a parsed hand-off supplies the session and a
 * connection attempt, and only a successful attempt returns early with the open database.
 */
#include "startup/Startup.h"

QString versionLabel(int major, int minor)
{
    return QStringLiteral("V%1.%2版").arg(major).arg(minor);
}

QString programVersionLabel()
{
    return versionLabel(QUORANT_VERSION_MAJOR, QUORANT_VERSION_MINOR);
}

StartupDecision decideStartup(const QString& argumentText, const QSettings& store)
{
    StartupDecision decision;
    if (const std::optional<Handoff> handoff = parseHandoff(argumentText)) {
        decision.session = handoff->session;
        ConnectOutcome outcome = connectDatabase(handoff->connectionString, handoff->thirdText, store);
        decision.connectionString = outcome.connectionString;
        decision.messages = outcome.messages;
        if (outcome.ok()) {
            decision.db = std::move(outcome.db);
            decision.showMainWindow = true;
            return decision;
        }
    }
    // Reached when there is no hand-off or its connection failed; the version label is filled only
    // here, for the login dialog.
    decision.versionLabel = programVersionLabel();
    return decision;
}
