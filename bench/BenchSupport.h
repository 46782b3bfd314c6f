#pragma once
// Shared by the benchmark programs: timing, peak memory, the demo databases they measure on,
// and the one line format scripts/bench collects:
//   FIGURE <name> <value> <unit> baseline=<value> ratio=<value> goal=<text to the end of the line>
#include "db/Connection.h"
#include "demo/DemoDatabase.h"
#include "filing/Criteria.h"
#include "filing/CriteriaSources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

inline void printFigure(const QString& name, double value, const QString& unit, double baseline, double ratio,
                        const QString& goal)
{
    std::printf("FIGURE %s %.4g %s baseline=%.4g ratio=%.3g goal=%s\n", qPrintable(name), value, qPrintable(unit),
                baseline, ratio, qPrintable(goal));
    std::fflush(stdout);
}

inline void note(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Milliseconds one call of the job takes (the best of `rounds`).
inline double bestMs(int rounds, const std::function<void()>& job)
{
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Peak resident memory of this process so far, in KiB.
inline qint64 peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A demo database made once with these options and kept in the benchmark cache folder
// ($QUORANT_BENCH_CACHE, default /tmp/quorant-bench), so that reruns skip the generation.
inline QString demoDatabase(const QString& tag, const DemoOptions& options)
{
    const QString folder = qEnvironmentVariableIsSet("QUORANT_BENCH_CACHE")
                               ? qEnvironmentVariable("QUORANT_BENCH_CACHE")
                               : QStringLiteral("/tmp/quorant-bench");
    QDir().mkpath(folder);
    const QString path = QStringLiteral("%1/%2-r%3-s%4-e%5-h%6.sqlite")
                             .arg(folder, tag)
                             .arg(options.receipts)
                             .arg(options.seed)
                             .arg(options.endMonth)
                             .arg(options.hot);
    if (!QFileInfo::exists(path)) {
        const QString partial = path + QStringLiteral(".part");
        QFile::remove(partial);
        createDemoDatabase(partial, options);
        QFile::rename(partial, path);
    }
    return path;
}

// A demo ending in 202410, with `hot` more receipts in department 220001's last month.
inline DemoOptions demoEnding202410(int receipts, int seed, int hot)
{
    DemoOptions options;
    options.receipts = receipts;
    options.seed = seed;
    options.endMonth = QStringLiteral("202410");
    options.hot = hot;
    return options;
}

// The demo database of a million receipts whose heavy month is 220001 / 202410, shared by the
// benchmarks that measure a statistics run.
inline DemoOptions millionReceipts()
{
    return demoEnding202410(1000000, 3, 16000);
}

// The bulk fixture: 20,000 receipts plus 25,000 in department 220001's month 202410.
inline DemoOptions bulkDemo()
{
    return demoEnding202410(20000, 1, 25000);
}
inline const QString kBulkDemo = QStringLiteral("bulk");

// The heavy month the speed goals are set on: demo-db --receipts 1000000 --seed 1
// --end-month 202410 --hot 16000, department 220001, about 40,000 listed lines.
inline DemoOptions heavyMonthDemo()
{
    return demoEnding202410(1000000, 1, 16000);
}
inline const QString kHeavyMonthDemo = QStringLiteral("heavy_month");

// The criteria of that heavy month, with the configured receipt types.
inline Criteria heavyMonth(Database& db, const DemoOptions& options)
{
    Criteria criteria;
    criteria.year = options.endMonth.left(4);
    criteria.month = options.endMonth.mid(4);
    criteria.deptCode = demo::hotDept;
    criteria.typeNames = loadReceiptTypeNames(db);
    return criteria;
}

// The SQLite file opened as the program opens it; a benchmark without its database stops.
inline std::unique_ptr<Database> openDatabase(const QString& path)
{
    ConnectOutcome outcome = openConnection(QStringLiteral("Provider=SQLite;Data Source='%1'").arg(path), QString());
    if (!outcome.ok())
        qFatal("cannot open %s", qPrintable(path));
    return std::move(outcome.db);
}

// The million-receipt database, generated once for every benchmark that uses it.
inline std::unique_ptr<Database> openMillionReceipts(const DemoOptions& options)
{
    return openDatabase(demoDatabase(QStringLiteral("classification"), options));
}

// A fresh copy of a database file, for benchmarks that write.
inline QString scratchCopy(const QString& path, const QString& name)
{
    const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/scratch-") + name + QStringLiteral(".sqlite");
    QFile::remove(copy);
    QFile::copy(path, copy);
    return copy;
}

} // namespace bench
