#pragma once
// A file's whole content, for a test that leaves an earlier file and checks it afterwards.
#include <QByteArray>
#include <QString>

// Writes the bytes as the file's whole content; false when the file can't be written.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// The file's whole content; empty when it can't be read.
QByteArray fileBytes(const QString& path);
