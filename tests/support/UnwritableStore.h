#pragma once
// A settings file that can never be written, even by root: its folder's place in the temporary
// folder is taken by a plain file.
#include <QFile>
#include <QTemporaryDir>

inline QString unwritableStorePath(const QTemporaryDir& dir)
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    if (!blocker.open(QIODevice::WriteOnly))
        return QString();
    return dir.filePath(QStringLiteral("blocker/Quorant2011.conf"));
}
