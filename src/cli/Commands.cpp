/*
 * Builds the command table once, in a function-local static, in the order --help lists the
 * commands.
 */
#include "cli/CliContext.h"
#include "cli/Commands.h"

const std::vector<CliCommand>& cliCommands()
{
    // Initialized on the first call only; later calls return the same vector.
    static const std::vector<CliCommand> commands = {
        demoDbCommand(),
        statsCommand(),
        filedCommand(),
        sqlCommand(),
        confirmCommand(),
        checkCommand(),
        statusCommand(),
        monthEndCommand(),
        unfileCommand(),
        trendCommand(),
        trailCommand(),
        exportCommand(),
        typesCommand(),
        posGroupsCommand(),
        watermarkCommand(),
        pdfCommand(),
    };
    return commands;
}
