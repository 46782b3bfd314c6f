// Built by the Layering tests only: db sits below filing, so this include must not be found.
#include "filing/Criteria.h"
