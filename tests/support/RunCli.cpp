/*
 * Starts the CLI named in test-paths.txt with this process's environment plus extra NAME=value
 * entries. It writes any standard input, then closes the channel so the tool sees end of input. It
 * waits up to ten minutes before collecting the exit code and the UTF-8 output.
 */
#include "support/RunCli.h"
#include "support/TestPaths.h"

#include <QProcess>
#include <QProcessEnvironment>

CliResult runCli(const QStringList& arguments, const QByteArray& input, const QStringList& extraEnvironment)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : extraEnvironment) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        environment.insert(pair.left(equals), pair.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    process.start(builtCliPath(), arguments);
    process.waitForStarted();
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(600000);
    CliResult result;
    // A crash gives -1 instead of an exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
