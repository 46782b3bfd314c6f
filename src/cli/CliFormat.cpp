/*
 * Declares and reads the --format option, which is json unless table is given, and renders a JSON
 * object as one compact line with its control characters escaped.
 */
#include "cli/CliFormat.h"

#include "cli/CliContext.h"
#include "db/ControlCharacters.h"

#include <QJsonDocument>

namespace {
const QString kFormat = QStringLiteral("format");
}

void declareFormat(QCommandLineParser& parser)
{
    // The default value makes an absent option read as json.
    parser.addOption({kFormat, QStringLiteral("输出格式 json|table（默认 json）"), QStringLiteral("FORMAT"),
                      QStringLiteral("json")});
}

OutputFormat readFormat(const QCommandLineParser& parser)
{
    const QString value = parser.value(kFormat);
    if (value == QLatin1String("json"))
        return OutputFormat::Json;
    if (value == QLatin1String("table"))
        return OutputFormat::Table;
    throw usageError(QStringLiteral("--format 只能是 json|table: %1").arg(value));
}

QString compactJson(const QJsonObject& object)
{
    // Escaping runs after serialization, on the compact text, which holds no line breaks of its
    // own.
    return escapeControlCharactersInJson(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}
