#pragma once
// How the windows tell a failure of the logic: the one place that puts each kind of error into
// the user's words.
#include "db/Message.h"

#include <exception>

// A database error with its number when the database gives one, a workbook's as an export's
// failure, a PDF's, a missing receipt's; anything else with its own text.
Message failureMessage(const std::exception& error);
