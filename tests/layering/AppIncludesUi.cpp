// Built by the Layering tests only: the control, a file of the desktop program including a window's header.
#include "ui/AboutDialog.h"
