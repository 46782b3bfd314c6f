#pragma once
// The Pending-mode queries of the statistics window: one category's CategoryRows for the
// criteria, closed by its totals row (no rows at all when nothing is due).
#include "db/Database.h"
#include "filing/Criteria.h"
#include "filing/ReplacedLines.h"

// Runs the category's main statement (U, IM or SM) and, for Invoiced and Supplementary, its
// replacement statement (IR or SR) with the look-up of each replaced receipt's line.
// Database errors arrive as DbError; empty filters as std::invalid_argument.
CategoryRows queryPending(Database& db, const Criteria& criteria, TicketCategory category,
                          LookupStrategy strategy = LookupStrategy::Batched);
