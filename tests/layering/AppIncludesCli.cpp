// Built by the Layering tests only: the desktop program is not the command-line tool, so this include must not be found.
#include "cli/Commands.h"
