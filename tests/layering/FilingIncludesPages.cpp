// Built by the Layering tests only: the pages sit above filing, so this include must not be found.
#include "pages/StatisticsRun.h"
