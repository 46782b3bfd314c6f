#pragma once
// What the commands that write ask of the user: who they are (a login on the connection, the
// password from QUORANT_PASSWORD or typed unseen) and whether to go on (unless --yes).
#include "cli/CliContext.h"
#include "session/SessionInfo.h"

extern const QString kUserOption;   // --user CODE
extern const QString kYesOption;    // --yes

void declareUserOptions(QCommandLineParser& parser, const QString& userHelp);
// The employee's main position, or the first when none is main; a refused login is a
// command error with its message.
SessionInfo logIn(CliContext& context, const QString& user);
// Prints the question (CR LF as line breaks) and reads the answer: y, Y or 是; true at once
// with --yes.
bool confirmed(CliContext& context, const QCommandLineParser& parser, const QString& prompt);
