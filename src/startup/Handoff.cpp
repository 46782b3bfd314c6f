/*
 * Turns the launcher's command line into a Handoff: argumentText gets the raw text,
 * withoutProgramPath drops the program's name on Windows, and parseHandoff splits what remains
 * into the session fields and two further texts.
 */
#include "startup/Handoff.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString withoutProgramPath(const QString& commandLine)
{
    qsizetype i = 0;
    bool quoted = false;
    for (; i < commandLine.size(); ++i) {
        const QChar c = commandLine[i];
        // A quote only toggles the quoted state, so "x y.exe" a b yields "a b".
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && isBlank(c))
            break;
    }
    while (i < commandLine.size() && isBlank(commandLine[i]))
        ++i;
    return commandLine.mid(i);
}

QString argumentText(const QStringList& programArguments)
{
#ifdef Q_OS_WIN
    // Windows splits the command line at blanks and takes quotes away; the launcher's values
    // may hold both, so the text is read before that.
    Q_UNUSED(programArguments);
    return withoutProgramPath(QString::fromWCharArray(GetCommandLineW()));
#else
    return programArguments.join(QLatin1Char(' '));
#endif
}

std::optional<Handoff> parseHandoff(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Tokens after the third and elements after the tenth are ignored.
    const QStringList tokens = text.split(QStringLiteral("【】"));
    if (tokens.size() < 3)
        return std::nullopt;
    const QStringList elements = tokens[0].split(QStringLiteral("{}"));
    if (elements.size() < SessionInfo::kFieldCount)
        return std::nullopt;
    return Handoff{SessionInfo::fromFields(elements), tokens[1], tokens[2]};
}
