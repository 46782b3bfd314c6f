// Filing confirmation on SQLite: the chunked transaction against one auto-committed update per
// listed row, measured side by side on copies of the same demo database.
#include "BenchSupport.h"
#include "ConfirmWays.h"

#include <QCoreApplication>

using namespace bench;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DemoOptions options;
    options.receipts = 130000;
    options.seed = 7;
    options.endMonth = QStringLiteral("202410");
    const QString source = bench::demoDatabase(QStringLiteral("confirm"), options);
    const FilingStamp stamp{QStringLiteral("10002 李强"), QStringLiteral("202410"), QDateTime::currentDateTime()};
    // Row by row costs one commit each; it is measured on a sample and scaled to the full count.
    const int sample = 2000;

    for (int listed : {25000, 100000}) {
        QList<qint64> ids;
        qint64 statements = 0;
        double chunkedMs = 1e300;
        double sampleMs = 1e300;
        // Best of three, each on a fresh copy: a stamped receipt is not stamped again.
        for (int round = 0; round < 3; ++round) {
            const QString chunkedPath = bench::scratchCopy(source, QStringLiteral("chunked"));
            {
                auto db = bench::openDatabase(chunkedPath);
                ids = firstReceiptIds(*db, listed);
                const qint64 before = db->stats().statements;
                chunkedMs = std::min(chunkedMs, bench::bestMs(1, [&] { confirmFiling(*db, ids, stamp); }));
                statements = db->stats().statements - before;
            }
            QFile::remove(chunkedPath);

            const QString rowPath = bench::scratchCopy(source, QStringLiteral("rows"));
            {
                auto db = bench::openDatabase(rowPath);
                const QList<qint64> sampleIds = ids.mid(0, sample);
                sampleMs = std::min(sampleMs, bench::bestMs(1, [&] { stampRowByRow(*db, sampleIds, stamp); }));
            }
            QFile::remove(rowPath);
        }
        const double rowMs = sampleMs * double(ids.size()) / double(sample);

        bench::note(QStringLiteral("confirm %1 rows: chunked %2 ms (%3 statements); row by row %4 ms "
                                   "(measured %5 ms on %6 rows, scaled; best of three each)")
                        .arg(ids.size()).arg(chunkedMs, 0, 'f', 1).arg(statements)
                        .arg(rowMs, 0, 'f', 0).arg(sampleMs, 0, 'f', 0).arg(sample));
        bench::printFigure(QStringLiteral("confirm_%1_rows").arg(listed), chunkedMs, QStringLiteral("ms"), rowMs,
                           rowMs / chunkedMs, QStringLiteral(">= 50x faster than one auto-committed update per row"));
    }
    return 0;
}
