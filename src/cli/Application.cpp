/*
 * Chooses the application object before Qt reads the arguments. drawsChart scans the raw argv for
 * the trend command with png output, and only that case gets a QApplication on the offscreen
 * platform. Every other command gets a QCoreApplication.
 */
#include "cli/Application.h"

#include <QApplication>
#include <cstring>

namespace {

// The command word: the first argument that is neither a global option nor its value.
const char* commandWord(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // These two options take their value in the next argument, which is skipped. Otherwise
        // "--sqlite data.db check" would return "data.db" as the command.
        if (std::strcmp(argv[i], "--sqlite") == 0 || std::strcmp(argv[i], "--connection") == 0)
            ++i;
        else if (argv[i][0] != '-')
            return argv[i];
    }
    return "";
}

bool drawsChart(int argc, char** argv)
{
    if (std::strcmp(commandWord(argc, argv), "trend") != 0)
        return false;
    for (int i = 1; i < argc; ++i) {
        // Both "--format=png" and "--format png" count, and they count wherever they appear in the
        // arguments.
        if (std::strcmp(argv[i], "--format=png") == 0 || (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc
                                                         && std::strcmp(argv[i + 1], "png") == 0))
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    if (!drawsChart(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Any platform setting that starts with "offscreen" is kept; any other setting is replaced.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}
