#pragma once
// A count read straight from a database file by the test itself, beside the program's own
// connection (for checks after another process wrote to the file).
#include <QString>
#include <QVariantList>

int countInFile(const QString& path, const QString& countQuery, const QVariantList& values = {});
