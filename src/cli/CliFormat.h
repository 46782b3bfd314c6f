#pragma once
// The --format option of the commands that print a report, and their JSON text.
#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>

enum class OutputFormat { Json, Table };

void declareFormat(QCommandLineParser& parser);
// json (the default) or table; anything else is wrong usage.
OutputFormat readFormat(const QCommandLineParser& parser);
// One line of JSON, every control character in it escaped.
QString compactJson(const QJsonObject& object);
