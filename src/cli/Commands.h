#pragma once
// The commands of quorant-cli, one file each; Commands.cpp lists them in --help order.
#include "cli/CliContext.h"

CliCommand demoDbCommand();
CliCommand statsCommand();
CliCommand filedCommand();
CliCommand sqlCommand();
CliCommand typesCommand();
CliCommand posGroupsCommand();
CliCommand watermarkCommand();
CliCommand pdfCommand();
CliCommand confirmCommand();
CliCommand exportCommand();
CliCommand checkCommand();
CliCommand statusCommand();
CliCommand monthEndCommand();
CliCommand unfileCommand();
CliCommand trendCommand();
CliCommand trailCommand();
