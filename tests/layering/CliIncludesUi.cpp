// Built by the Layering tests only: the command-line tool links no windows, so this include must not be found.
#include "ui/AboutDialog.h"
