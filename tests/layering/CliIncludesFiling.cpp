// Built by the Layering tests only: the control, a file of the command-line tool including its own
// header and one of a library it links.
#include "cli/Commands.h"
#include "filing/Criteria.h"
