/*
 * Locates a word processor and starts it without waiting. On Windows, find tries the App Paths
 * registry entries and then a depth-first search of the search root for the file name. Elsewhere
 * it looks among the PATH folders for lowriter, then for soffice with --writer. When nothing is
 * found the result's program is empty, which found() reports.
 */
#include "tools/WordProcessorFinder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wordProcessor {

QString notFoundText()
{
    return QStringLiteral("未找到启动程序WINWORD.EXE,") + QStringLiteral("\r\n")
           + QStringLiteral("请检查是否安装了Microsoft Office Word软件!");
}

QString searchTree(const QString& root, const QString& fileName)
{
    const QDir dir(root);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Name | QDir::DirsLast | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // Files in a folder are checked before any subfolder is entered, so a shallow match wins
        // over a deeper one even when its folder sorts later.
        if (entry.isFile() && entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return entry.absoluteFilePath();
    }
    for (const QFileInfo& entry : entries) {
        // Links and junctions are not followed, so a link pointing back up the tree cannot make
        // the recursion loop.
        if (entry.isDir() && !entry.isSymLink() && !entry.isJunction()) {
            const QString found = searchTree(entry.absoluteFilePath(), fileName);
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

WordProcessor findWriterOnPath(const QStringList& folders)
{
    const QString writer = QStandardPaths::findExecutable(QStringLiteral("lowriter"), folders);
    if (!writer.isEmpty())
        return {writer, {}};
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"), folders);
    if (!office.isEmpty())
        return {office, {QStringLiteral("--writer")}};
    return {};
}

#ifdef Q_OS_WIN
// The path Windows itself uses to start WINWORD.EXE, so that an installation on any drive is
// found at once.
static QString registeredWordPath()
{
    const QStringList keys = {
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WINWORD.EXE"),
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WINWORD.EXE"),
    };
    for (const QString& key : keys) {
        const QSettings entry(key, QSettings::NativeFormat);
        QString path = entry.value(QStringLiteral("Default")).toString();
        // The registered value may be quoted, so quotes are removed before the existence check.
        path.remove(QLatin1Char('"'));
        // An entry whose file no longer exists is skipped, so the search falls through to the next
        // hive or to the tree search.
        if (!path.isEmpty() && QFileInfo::exists(path))
            return QDir::toNativeSeparators(path);
    }
    return {};
}

WordProcessor find()
{
    QString path = registeredWordPath();
    if (path.isEmpty())
        path = QDir::toNativeSeparators(searchTree(kSearchRoot, kWordFileName));
    return {path, {}};
}
#else
WordProcessor find()
{
    return findWriterOnPath();
}
#endif

bool start(const WordProcessor& program)
{
    QProcess process;
    process.setProgram(program.program);
    process.setArguments(program.arguments);
#ifdef Q_OS_WIN
    // Edits the Windows startup information so that the new program's first window opens
    // minimised.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
    });
#endif
    // The QProcess object only configures the launch; startDetached returns at once and the child
    // outlives it.
    return process.startDetached();
}

} // namespace wordProcessor
