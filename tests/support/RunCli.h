#pragma once
// Runs the built quorant-cli as a separate process, for tests of the command-line contract.
#include <QByteArray>
#include <QStringList>

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

CliResult runCli(const QStringList& arguments, const QByteArray& input = {},
                 const QStringList& extraEnvironment = {});
