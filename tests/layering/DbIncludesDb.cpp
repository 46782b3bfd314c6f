// Built by the Layering tests only: the control, a db file including a db header.
#include "db/Money.h"
