#pragma once
// Reads a finished .xlsx back before it replaces anything: a writer that lost its temporary
// data (a full disk) still closes "successfully" and leaves a zip of empty parts.
#include <QString>
#include <optional>

// Why the file is not a readable zip whose every part holds data; nothing when it is.
// Each part is inflated and its CRC compared, and an XML part must close its root element.
std::optional<QString> zipProblem(const QString& path);
