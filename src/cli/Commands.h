#pragma once
// The commands of quorant-cli, one file each.
#include "cli/CliContext.h"
