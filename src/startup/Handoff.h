#pragma once
// The launcher's hand-off on the command line: ten session fields joined by "{}", then "【】",
// a connection string or nothing, "【】", a third text.
#include "session/SessionInfo.h"

#include <QStringList>
#include <optional>

struct Handoff {
    SessionInfo session;
    QString connectionString;  // token 2; empty means "use the settings store"
    QString thirdText;         // token 3; not used
};

// The program's whole argument text: on Windows the raw command line after the program path
// (programArguments is not used there), elsewhere the arguments joined by single blanks.
QString argumentText(const QStringList& programArguments);

// A Windows command line without the program's path, by the rules Windows programs read their
// own name with: up to the first blank or tab outside double quotes, the quotes being part of
// the path; the blanks and tabs after it go too. The rest stays exactly as written.
QString withoutProgramPath(const QString& commandLine);

// No hand-off for an empty text, and for text outside the launcher's format
// (fewer than three tokens or fewer than ten elements). Nothing is trimmed or decoded.
std::optional<Handoff> parseHandoff(const QString& argumentText);
