// Built by the Layering tests only: the control, a file of the pages including its own header and
// one of each library it links.
#include "db/Database.h"
#include "filing/Criteria.h"
#include "grid/GridModel.h"
#include "pages/PageModel.h"
