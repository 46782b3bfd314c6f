// The statistics run and the confirmation on a T-SQL engine, beside the same on SQLite, on the
// demo database of 20,000 receipts plus 25,000 in one department-month. Runs when
// QUORANT_BENCH_TSQL names a T-SQL database (an OLE DB connection string; scripts/bench starts
// one from ../shared/tsql); the demo tables are written there when they are missing, as
// demo-db --connection writes them (statistics brought up to date at the end), and then the first
// run after the write is measured beside a later one.
#include "BenchSupport.h"
#include "ConfirmWays.h"
#include "PendingRun.h"

#include "db/Cancel.h"
#include "filing/CriteriaSources.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace bench;

namespace {

const QString kStampPeriod = QStringLiteral("209912");   // a month no demo receipt is filed in

// written: whether the demo tables were written now.
std::unique_ptr<Database> openServer(const QString& connectionString, bool& written)
{
    ConnectOutcome outcome = openConnection(connectionString, QString());
    if (!outcome.ok())
        qFatal("cannot open the T-SQL database: %s", qPrintable(outcome.messages.value(0).text));
    try {
        Rows rows = outcome.db->select(SqlText(QStringLiteral("Select count(*) From 票据")));
        rows.next();
        rows.finish();
    } catch (const DbError&) {
        note(QStringLiteral("writing the demo tables into the T-SQL database (once)"));
        const QString text = qEnvironmentVariable("QUORANT_BENCH_TSQL_TEXT", QStringLiteral("varchar"));
        QElapsedTimer timer;
        timer.start();
        const DemoSummary summary = createDemoTables(*outcome.db, bulkDemo(), text);
        note(QStringLiteral("demo tables written in %1 s; the engine's statistics %2")
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 0)
                 .arg(summary.statisticsFailure.isEmpty() ? QStringLiteral("brought up to date")
                                                          : QStringLiteral("not updated: ") + summary.statisticsFailure));
        written = true;
    }
    return std::move(outcome.db);
}

// Cancels the database's work once it runs past a limit (QUORANT_BENCH_TSQL_LIMIT seconds,
// default 600), repeating the cancel each second as one given between statements reaches none.
class TimeLimit {
public:
    explicit TimeLimit(Database& db) : m_db(db)
    {
        const int seconds = qEnvironmentVariableIntValue("QUORANT_BENCH_TSQL_LIMIT");
        m_limit = std::chrono::seconds(seconds > 0 ? seconds : 600);
        m_db.watch(&m_token);
        m_watchdog = std::thread([this] { watch(); });
    }
    ~TimeLimit()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_all();
        m_watchdog.join();
        m_db.watch(nullptr);
    }
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

    qint64 seconds() const { return qint64(m_limit.count()); }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, m_limit, [this] { return m_finished; }))
            return;
        while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_finished; }))
            m_token.cancel();
    }

    Database& m_db;
    std::chrono::seconds m_limit{600};
    CancelToken m_token;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::thread m_watchdog;
};

void unstamp(Database& db)
{
    db.execute(SqlText(QStringLiteral("Update 票据 Set 报税日期 = NULL, 报税人 = NULL, 报税年月 = NULL Where 报税年月 = "))
                   .text(kStampPeriod));
}

Criteria heavyCriteria(Database& db)
{
    Criteria criteria;
    criteria.year = QStringLiteral("2024");
    criteria.month = QStringLiteral("10");
    criteria.deptCode = demo::hotDept;
    criteria.typeNames = loadReceiptTypeNames(db);
    return criteria;
}

using PendingRunner = std::function<RunFigures(const Criteria&, LookupStrategy)>;

// The best of `rounds` set-based runs, then one run with a look-up per replacement row.
void measureRun(Database& db, const QString& engine, int rounds, const PendingRunner& run)
{
    const Criteria criteria = heavyCriteria(db);
    RunFigures best;
    for (int round = 0; round < rounds; ++round) {
        RunFigures figures = run(criteria, LookupStrategy::SetBased);
        if (round == 0 || figures.ms < best.ms)
            best = std::move(figures);
    }
    const RunFigures perRow = run(criteria, LookupStrategy::PerRow);
    note(QStringLiteral("%1: run %2 ms, %3 ms inside %4 statements; one look-up per replacement row: %5 ms, "
                        "%6 statements")
             .arg(engine).arg(best.ms, 0, 'f', 1).arg(best.insideMs, 0, 'f', 1).arg(best.statements)
             .arg(perRow.ms, 0, 'f', 1).arg(perRow.statements));
    printFigure(engine + QStringLiteral("_run_vs_inside_statements"), best.ms, QStringLiteral("ms"), best.insideMs,
                best.ms / best.insideMs, QStringLiteral("run <= 1.3x the time inside the statements"));
    printFigure(engine + QStringLiteral("_lookup_statements"), double(best.statements), QStringLiteral("statements"),
                double(perRow.statements), double(perRow.statements) / double(best.statements),
                QStringLiteral("none: one look-up per replacement row for comparison (run %1 ms that way)")
                    .arg(perRow.ms, 0, 'f', 0));
}

void measureSqliteRun(Database& db)
{
    runPending(db, heavyCriteria(db), LookupStrategy::SetBased);   // warms the caches
    measureRun(db, QStringLiteral("sqlite"), 3,
               [&](const Criteria& criteria, LookupStrategy strategy) { return runPending(db, criteria, strategy); });
}

// On the engine one run may take minutes (its planner misjudges the month filter until the
// tables have statistics), so each run is bounded and one round is measured.
void measureServerRun(Database& db)
{
    qint64 limitSeconds = 0;
    try {
        measureRun(db, QStringLiteral("tsql"), 1, [&](const Criteria& criteria, LookupStrategy strategy) {
            const TimeLimit limit(db);
            limitSeconds = limit.seconds();
            return runPending(db, criteria, strategy);
        });
    } catch (const Cancelled&) {
        note(QStringLiteral("tsql: a statistics run did not end within %1 s and was cancelled").arg(limitSeconds));
        printFigure(QStringLiteral("tsql_run_vs_inside_statements"), double(limitSeconds) * 1000.0, QStringLiteral("ms"),
                    0, 0,
                    QStringLiteral("run <= 1.3x the time inside the statements: not measured, a run was cancelled at "
                                   "the time limit"));
    }
}

// The first run right after the demo was written, then a later one, each bounded as above.
void measureFirstAndLaterRun(Database& db, bool written)
{
    if (!written) {
        note(QStringLiteral("tsql: the demo tables were there already, so no run follows their writing: the first "
                            "and a later run are not measured"));
        return;
    }
    const Criteria criteria = heavyCriteria(db);
    std::optional<double> runs[2];
    for (auto& run : runs) {
        try {
            const TimeLimit limit(db);
            run = runPending(db, criteria, LookupStrategy::SetBased).ms;
        } catch (const Cancelled&) {
            note(QStringLiteral("tsql: a run did not end within the time limit and was cancelled"));
        }
    }
    note(QStringLiteral("tsql: first run after the demo was written %1, a later run %2")
             .arg(runs[0] ? QStringLiteral("%1 ms").arg(*runs[0], 0, 'f', 0) : QStringLiteral("cancelled"),
                  runs[1] ? QStringLiteral("%1 ms").arg(*runs[1], 0, 'f', 0) : QStringLiteral("cancelled")));
    if (runs[0] && runs[1])
        printFigure(QStringLiteral("tsql_first_run_vs_later_run"), *runs[0], QStringLiteral("ms"), *runs[1],
                    *runs[0] / *runs[1],
                    QStringLiteral("first run after demo-db --connection <= 1.5x a later run (ratio = first / later)"));
}

void measureConfirmation(Database& db, const QString& engine)
{
    const FilingStamp stamp{demo::filer, kStampPeriod, QDateTime::currentDateTime()};
    const int sample = 2000;   // one update per row, scaled to the full count
    unstamp(db);
    const QList<qint64> ids = firstReceiptIds(db, 25000);
    const double chunkedMs = bestMs(1, [&] { confirmFiling(db, ids, stamp); });
    unstamp(db);
    const double sampleMs = bestMs(1, [&] { stampRowByRow(db, ids.mid(0, sample), stamp); });
    unstamp(db);
    const double rowMs = sampleMs * double(ids.size()) / double(sample);
    note(QStringLiteral("%1: confirm %2 rows chunked %3 ms; one update per row %4 ms (%5 ms on %6 rows, scaled)")
             .arg(engine).arg(ids.size()).arg(chunkedMs, 0, 'f', 1).arg(rowMs, 0, 'f', 0).arg(sampleMs, 0, 'f', 0)
             .arg(sample));
    printFigure(engine + QStringLiteral("_confirm_25000_rows"), chunkedMs, QStringLiteral("ms"), rowMs, rowMs / chunkedMs,
                QStringLiteral(">= 50x faster than one update per row"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString connectionString = qEnvironmentVariable("QUORANT_BENCH_TSQL");
    if (connectionString.isEmpty()) {
        note(QStringLiteral("QUORANT_BENCH_TSQL is not set: the T-SQL figures are skipped"));
        return 0;
    }
    const QString sqliteCopy = scratchCopy(demoDatabase(kBulkDemo, bulkDemo()), QStringLiteral("tsql"));
    {
        const auto sqlite = openDatabase(sqliteCopy);
        measureConfirmation(*sqlite, QStringLiteral("sqlite"));
        measureSqliteRun(*sqlite);
    }
    QFile::remove(sqliteCopy);
    bool written = false;
    const auto server = openServer(connectionString, written);
    measureFirstAndLaterRun(*server, written);
    measureConfirmation(*server, QStringLiteral("tsql"));
    measureServerRun(*server);
    return 0;
}
