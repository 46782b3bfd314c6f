// Built by the Layering tests only: the command-line tool builds no grid, so the pages that fill
// the windows' grids must not be found.
#include "pages/PageModel.h"
