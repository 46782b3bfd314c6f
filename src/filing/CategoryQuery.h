#pragma once
// The category queries of both modes: a category's CategoryRows for the criteria, closed by its
// totals row (no rows at all when nothing is listed). Pending lists what is due and unfiled;
// Filed lists what was filed for the month.
#include "db/Database.h"
#include "filing/Criteria.h"
#include "filing/ReplacedLines.h"

class WorkProgress;

// Runs the category's main statement (U, IM, SM or their filed counterparts) and, for Invoiced
// and Supplementary, its replacement statement with the look-up of the replaced receipts' lines.
// In filed mode lastFiledDate, when given, takes the 报税日期 of every row read.
// Database errors arrive as DbError; empty filters as std::invalid_argument.
CategoryRows queryCategory(Database& db, const Criteria& criteria, TicketCategory category, QueryMode mode,
                           LookupStrategy strategy = LookupStrategy::SetBased, QString* lastFiledDate = nullptr);

// The three categories in order: Uninvoiced, Invoiced, Supplementary. Refuses empty filters
// before any statement is sent. progress, when given, names each category and counts the rows read.
CategoryLists queryCategories(Database& db, const Criteria& criteria, QueryMode mode,
                              LookupStrategy strategy = LookupStrategy::SetBased, WorkProgress* progress = nullptr);
