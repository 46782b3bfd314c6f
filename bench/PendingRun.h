#pragma once
// The three pending queries of one department-month, timed: the whole run, the time inside the
// statements, their number and the heap the lists take.
#include "BenchSupport.h"

#include "filing/CategoryQuery.h"

#include <malloc.h>

namespace bench {

struct RunFigures {
    double ms = 0;            // the whole run: statements, reading, building the rows
    double insideMs = 0;      // time inside the statements
    qint64 statements = 0;
    std::size_t heapBytes = 0;   // heap held by the three lists
    CategoryLists lists;
};

inline std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

inline RunFigures runPending(Database& db, const Criteria& criteria, LookupStrategy strategy)
{
    RunFigures figures;
    const StatementStats before = db.stats();
    const std::size_t heapBefore = heapInUse();
    QElapsedTimer timer;
    timer.start();
    figures.lists = queryCategories(db, criteria, QueryMode::Pending, strategy);
    figures.ms = double(timer.nsecsElapsed()) / 1e6;
    figures.heapBytes = heapInUse() - heapBefore;
    figures.insideMs = double(db.stats().nanoseconds - before.nanoseconds) / 1e6;
    figures.statements = db.stats().statements - before.statements;
    return figures;
}

} // namespace bench
