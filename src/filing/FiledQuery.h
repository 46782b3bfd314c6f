#pragma once
// The Filed-mode queries of the filed-report window: the receipts filed for the month, written
// straight into the three category grids (no paging, no row limit), with LastFiledDate.
#include "db/Database.h"
#include "filing/Criteria.h"
#include "filing/ReplacedLines.h"
#include "grid/GridModel.h"

// The three grids of the filed-report window and the filing date of the last row read.
// They live as long as the window: each run rewrites the grids; LastFiledDate keeps its
// value when a run finds nothing.
struct FiledGrids {
    FiledGrids();
    GridModel& grid(TicketCategory category);
    const GridModel& grid(TicketCategory category) const;

    GridModel uninvoiced;
    GridModel invoiced;
    GridModel supplementary;
    QString lastFiledDate;   // "yyyy-mm-dd", empty until a row was read
};

// FU, FIM, FIR, FSM, FSR in this order. Database errors arrive as DbError (rows written so far
// stay in the grids); empty filters as std::invalid_argument.
void queryFiled(Database& db, const Criteria& criteria, FiledGrids& grids,
                LookupStrategy strategy = LookupStrategy::Batched);
