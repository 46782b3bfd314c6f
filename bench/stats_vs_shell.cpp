// `quorant-cli stats` beside the sqlite3 shell running the statements that stats sends (the five
// category statements, the set-based look-up of each replacement statement, the unreadable-date
// count and the small reads of the criteria), on two databases with the demo's indexes: the bulk
// fixture (20,000 receipts plus 25,000 in one department-month) and the heavy month of the
// million-receipt demo. Both write their rows to /dev/null; wall time and processor time, the
// best of five runs each, alternated so that a busy machine weighs on both alike.
#include "BenchSupport.h"

#include "filing/CategoryQuery.h"
#include "filing/CriteriaSources.h"
#include "filing/UnreadableDates.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDriver>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

using namespace bench;

namespace {

struct Fixture {
    QString tag;
    DemoOptions options;
};

int traceStatement(unsigned, void* context, void* statement, void*)
{
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
        static_cast<QStringList*>(context)->append(QString::fromUtf8(sql));
        sqlite3_free(sql);
    }
    return 0;
}

// The statements stats sends, with their values written in, as SQLite saw them.
QStringList statementsOfStats(const QString& path, const Criteria& criteria)
{
    const auto db = openDatabase(path);
    sqlite3* handle = *static_cast<sqlite3* const*>(db->handle().driver()->handle().constData());
    QStringList statements;
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, &statements);
    loadDepartments(*db);
    countUnreadableDates(*db, criteria.deptCode);
    loadReceiptTypeNames(*db);
    queryCategories(*db, criteria, QueryMode::Pending);
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    return statements;
}

struct Timing {
    double wallMs = 1e300;
    double cpuMs = 1e300;
    void keepBest(const Timing& other)
    {
        wallMs = std::min(wallMs, other.wallMs);
        cpuMs = std::min(cpuMs, other.cpuMs);
    }
};

// One run of a program with its output to /dev/null, its processor time from the kernel.
Timing runProgram(const QString& program, const QStringList& arguments, const QString& input)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    Timing timing;
    timing.wallMs = double(timer.nsecsElapsed()) / 1e6;
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    timing.cpuMs = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    return timing;
}

QString cliPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../quorant-cli");
}

void measure(const Fixture& fixture)
{
    const QString path = demoDatabase(fixture.tag, fixture.options);
    Criteria criteria;
    {
        const auto db = openDatabase(path);
        criteria = heavyMonth(*db, fixture.options);
    }
    const QStringList statements = statementsOfStats(path, criteria);
    // Kept beside the database, for running the shell by hand.
    const QString script = path + QStringLiteral(".stats.sql");
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write((statements.join(QStringLiteral(";\n")) + QStringLiteral(";\n")).toUtf8());
    }
    const QStringList stats = {QStringLiteral("--sqlite"), path, QStringLiteral("stats"), QStringLiteral("--dept"),
                               criteria.deptCode, QStringLiteral("--period"), criteria.period()};
    runProgram(cliPath(), stats, QString());   // warms the page cache
    Timing cli, shell;
    for (int round = 0; round < 5; ++round) {
        cli.keepBest(runProgram(cliPath(), stats, QString()));
        shell.keepBest(runProgram(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), path}, script));
    }

    // Where the time of stats goes, in this process: the reading of the lists alone.
    const auto db = openDatabase(path);
    qint64 rows = 0;
    const double readMs = bestMs(3, [&] {
        const CategoryLists lists = queryCategories(*db, criteria, QueryMode::Pending);
        rows = 0;
        for (const CategoryRows& list : lists.lists)
            rows += list.dataRowCount();
    });
    note(QStringLiteral("%1: department %2 month %3, %4 listed lines, %5 statements; stats %6 ms (processor %7 ms), "
                        "the lists alone %8 ms; sqlite3 shell %9 ms (processor %10 ms)")
             .arg(fixture.tag, criteria.deptCode, criteria.period()).arg(rows).arg(statements.size())
             .arg(cli.wallMs, 0, 'f', 0).arg(cli.cpuMs, 0, 'f', 0).arg(readMs, 0, 'f', 0)
             .arg(shell.wallMs, 0, 'f', 0).arg(shell.cpuMs, 0, 'f', 0));
    const QString goal = QStringLiteral("stats <= 1.3x the sqlite3 shell running the same statements (ratio = stats / shell)");
    printFigure(QStringLiteral("stats_vs_sqlite3_shell_") + fixture.tag, cli.wallMs, QStringLiteral("ms"), shell.wallMs,
                cli.wallMs / shell.wallMs, goal);
    printFigure(QStringLiteral("stats_vs_sqlite3_shell_") + fixture.tag + QStringLiteral("_cpu"), cli.cpuMs,
                QStringLiteral("ms"), shell.cpuMs, cli.cpuMs / shell.cpuMs, goal + QStringLiteral(", processor time"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    measure({kBulkDemo, bulkDemo()});
    measure({kHeavyMonthDemo, heavyMonthDemo()});
    return 0;
}
