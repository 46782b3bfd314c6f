// The statistics run of the heavy month with the month check reading beside it on a second
// connection and thread, as the statistics window runs them, against the run alone: on two
// cores the check should cost the run next to nothing.
#include "BenchSupport.h"

#include "filing/CategoryQuery.h"
#include "filing/MonthCheck.h"

#include <QCoreApplication>
#include <thread>

namespace {

double runMs(const ConnectionTarget& target, const Criteria& criteria)
{
    const std::unique_ptr<Database> db = Database::open(target);
    return bench::bestMs(1, [&] { queryCategories(*db, criteria, QueryMode::Pending, LookupStrategy::SetBased); });
}

double checkMs(const ConnectionTarget& target, const Criteria& criteria)
{
    const std::unique_ptr<Database> db = Database::open(target);
    return bench::bestMs(1, [&] { checkMonth(*db, criteria); });
}

struct Beside {
    double runMs = 0;
    double checkMs = 0;
};

// Each on a thread of its own, started together.
Beside runWithCheck(const ConnectionTarget& target, const Criteria& criteria)
{
    Beside beside;
    std::thread check([&] { beside.checkMs = checkMs(target, criteria); });
    beside.runMs = runMs(target, criteria);
    check.join();
    return beside;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const DemoOptions options = bench::heavyMonthDemo();
    const auto db = bench::openDatabase(bench::demoDatabase(bench::kHeavyMonthDemo, options));
    const Criteria criteria = bench::heavyMonth(*db, options);
    const ConnectionTarget target = db->target();

    runMs(target, criteria);   // warms the page cache
    double alone = 1e300;
    double checkAlone = 1e300;
    Beside best{1e300, 1e300};
    // Alternated, the best of three each: a busy machine weighs on both alike.
    for (int round = 0; round < 3; ++round) {
        alone = std::min(alone, runMs(target, criteria));
        checkAlone = std::min(checkAlone, checkMs(target, criteria));
        const Beside beside = runWithCheck(target, criteria);
        best.runMs = std::min(best.runMs, beside.runMs);
        best.checkMs = std::min(best.checkMs, beside.checkMs);
    }
    bench::note(QStringLiteral("department %1 month %2: run alone %3 ms, with the check beside %4 ms; check alone %5 ms, "
                               "beside the run %6 ms")
                    .arg(criteria.deptCode, criteria.period())
                    .arg(alone, 0, 'f', 0)
                    .arg(best.runMs, 0, 'f', 0)
                    .arg(checkAlone, 0, 'f', 0)
                    .arg(best.checkMs, 0, 'f', 0));
    bench::printFigure(QStringLiteral("run_with_check_beside"), best.runMs, QStringLiteral("ms"), alone, best.runMs / alone,
                       QStringLiteral("the run with the month check beside it <= 1.1x the run alone (ratio = beside / alone)"));
    return 0;
}
