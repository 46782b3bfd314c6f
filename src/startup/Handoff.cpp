#include "startup/Handoff.h"

QString argumentText(const QStringList& argumentsWithoutProgram)
{
    return argumentsWithoutProgram.join(QLatin1Char(' '));
}

std::optional<Handoff> parseHandoff(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList tokens = text.split(QStringLiteral("【】"));
    if (tokens.size() < 3)
        return std::nullopt;
    const QStringList elements = tokens[0].split(QStringLiteral("{}"));
    if (elements.size() < SessionInfo::kFieldCount)
        return std::nullopt;
    return Handoff{SessionInfo::fromFields(elements), tokens[1], tokens[2]};
}
