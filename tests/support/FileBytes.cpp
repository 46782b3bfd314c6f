/*
 * Writes or reads a file's whole content with QFile: a short write counts as failure, and an
 * unreadable file gives empty bytes.
 */
#include "support/FileBytes.h"

#include <QFile>

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
