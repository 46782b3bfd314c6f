#pragma once
// A count read straight from a database file by the test itself, beside the program's own
// connection (for checks after another process wrote to the file).
#include <QString>
#include <QStringList>
#include <QVariantList>

int countInFile(const QString& path, const QString& countQuery, const QVariantList& values = {});
// Statements of the test's own on a database file (set-up); false when one fails.
bool execInFile(const QString& path, const QStringList& statements);
