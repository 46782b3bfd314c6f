/*
 * Reads test-paths.txt beside the running test program once into a static table of key=value
 * lines, and answers builtCliPath and testSourcePath from it. A missing file or key throws rather
 * than giving an empty path.
 */
#include "support/TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <stdexcept>

namespace {

// The lines "key=value" of test-paths.txt beside the running program.
const QHash<QString, QString>& testPaths()
{
    // Built on the first call; if building throws, the next call tries again, as with any
    // function-local static.
    static const QHash<QString, QString> paths = [] {
        QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/test-paths.txt"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no test-paths.txt beside the test program: " + file.fileName().toStdString());
        QHash<QString, QString> read;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            // Lines with no = or starting with = are skipped; the value is everything after the
            // first =, so tests=/src/tests gives key tests.
            if (equals > 0)
                read.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
        }
        return read;
    }();
    return paths;
}

QString testPath(const QString& key)
{
    const QString path = testPaths().value(key);
    if (path.isEmpty())
        throw std::runtime_error("test-paths.txt names no " + key.toStdString());
    return path;
}

} // namespace

QString builtCliPath()
{
    return testPath(QStringLiteral("cli"));
}

QString testSourcePath(const QString& relative)
{
    // testSourcePath("cli/statements") gives the tests folder, a slash, then cli/statements.
    return testPath(QStringLiteral("tests")) + QLatin1Char('/') + relative;
}
