// Work off the window's thread: a connection of its own, a cancel that ends the running
// statement, progress, and confirmations that a cancel leaves unstamped.
#include "db/Schema.h"
#include "filing/BackgroundJob.h"
#include "filing/CategoryQuery.h"
#include "filing/Confirmation.h"
#include "filing/ExchangeTrail.h"
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// One row, after a count that takes minutes: only an interrupt ends it early.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) AS n FROM (SELECT x FROM c LIMIT 5000000000)");

// Waits for the job's end on this thread's event loop, as a window does.
WorkEnd endOf(BackgroundJob& job)
{
    std::optional<WorkEnd> end;
    QObject::connect(&job, &BackgroundJob::ended, &job, [&end](WorkEnd e) { end = e; });
    while (!end)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return *end;
}

class BackgroundJobTest : public ::testing::Test {
protected:
    FixtureDb f;
    ReceiptFixture receipts{f};
};

TEST_F(BackgroundJobTest, ACancelEndsTheRunningStatement)
{
    BackgroundJob job;
    std::atomic<bool> sameThread{true};
    job.startOnDatabase(f.db().target(), [&](Database& db) {
        sameThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        job.progress().step(QStringLiteral("counting"));
        db.select(SqlText(kEndless)).next();
    });
    while (job.progress().snapshot().step.isEmpty())
        QThread::yieldCurrentThread();
    // Let the count get going: the cancel must end a statement inside the driver, not only
    // refuse the next one (without the interrupt this test runs for minutes).
    QThread::msleep(100);
    job.cancel();
    EXPECT_EQ(endOf(job), WorkEnd::Cancelled);
    EXPECT_FALSE(sameThread) << "the work has a thread of its own";
    EXPECT_FALSE(job.isRunning());
    EXPECT_FALSE(job.error().has_value());

    // The job serves again, with a fresh cancel.
    job.startOnDatabase(f.db().target(), [](Database& db) { db.select(SqlText(QStringLiteral("select 1"))).next(); });
    EXPECT_EQ(endOf(job), WorkEnd::Done);
}

struct FailureCase {
    const char* name;
    bool fileRemoved;      // the worker connects to a SQLite file that is not there
    QString statement;
    QString mentioned;     // in the error text; empty: any text
};

const FailureCase kFailureCases[] = {
    {"a statement fails", false, QStringLiteral("select * from 没有的表"), QStringLiteral("没有的表")},
    {"the worker's connection does not open", true, QStringLiteral("select 1"), QString()},
};

class JobFailure : public BackgroundJobTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    ConnectionTarget target()
    {
        ConnectionTarget target = f.db().target();
        if (GetParam().fileRemoved) {
            target.sqliteFile = f.folder() + QStringLiteral("/removed/quorant.sqlite");
            target.odbcString.replace(f.path(), target.sqliteFile);
        }
        return target;
    }
};

TEST_P(JobFailure, CarriesTheDatabasesText)
{
    const FailureCase& c = GetParam();
    BackgroundJob job;
    job.startOnDatabase(target(), [&c](Database& db) { db.select(SqlText(c.statement)).next(); });
    EXPECT_EQ(endOf(job), WorkEnd::Failed);
    ASSERT_TRUE(job.error().has_value());
    EXPECT_FALSE(job.error()->text().isEmpty());
    EXPECT_TRUE(job.error()->text().contains(c.mentioned)) << job.error()->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, JobFailure, ::testing::ValuesIn(kFailureCases), CaseNamed());

// A failure keeps its own kind, text and number, so that the window words it as what it is: a
// receipt not found is not a database error, and neither is a failure from outside the family.
struct KeptFailureCase {
    const char* name;
    std::function<void(Database&)> work;
    ErrorKind kind;
    QString text;    // the failure's text, or for the database a part of it
    bool numbered;   // the failing part gave its own error number
};

const KeptFailureCase kKeptFailureCases[] = {
    {"a statement fails", [](Database& db) { db.select(SqlText(QStringLiteral("select * from 没有的表"))).next(); },
     ErrorKind::Database, QStringLiteral("没有的表"), true},
    {"no receipt with the ID", [](Database& db) { loadExchangeTrail(db, 987654321); }, ErrorKind::MissingReceipt,
     QStringLiteral("票据 ID 987654321 不存在"), false},
    {"an exception from outside the family",
     [](Database& db) {
         db.select(SqlText(QStringLiteral("select 1"))).next();
         throw std::invalid_argument("没有选择票据类型");
     },
     ErrorKind::Other, QStringLiteral("没有选择票据类型"), false},
};

class KeptFailure : public BackgroundJobTest, public ::testing::WithParamInterface<KeptFailureCase> {};

TEST_P(KeptFailure, KeepsItsKindTextAndNumber)
{
    const KeptFailureCase& c = GetParam();
    BackgroundJob job;
    job.startOnDatabase(f.db().target(), c.work);
    EXPECT_EQ(endOf(job), WorkEnd::Failed);
    ASSERT_TRUE(job.error().has_value());
    EXPECT_EQ(job.error()->kind(), c.kind);
    if (c.kind == ErrorKind::Database)
        EXPECT_TRUE(job.error()->text().contains(c.text)) << job.error()->text().toStdString();
    else
        EXPECT_EQ(job.error()->text(), c.text);
    EXPECT_EQ(job.error()->code().isEmpty(), !c.numbered) << job.error()->code().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptFailure, ::testing::ValuesIn(kKeptFailureCases), CaseNamed());

TEST_F(BackgroundJobTest, DestroyingTheJobCancelsAndWaits)
{
    std::atomic<bool> ended{false};
    {
        BackgroundJob job;
        job.startOnDatabase(f.db().target(), [&](Database& db) {
            job.progress().step(QStringLiteral("counting"));
            try {
                db.select(SqlText(kEndless)).next();
            } catch (...) {
                ended = true;
                throw;
            }
        });
        while (job.progress().snapshot().step.isEmpty())
            QThread::yieldCurrentThread();
    }
    EXPECT_TRUE(ended);
}

TEST_F(BackgroundJobTest, TheQueryNamesEachCategoryAndCountsTheRowsRead)
{
    for (const char* number : {"U1", "U2", "U3"}) {
        ReceiptSpec spec;
        spec.number = QString::fromLatin1(number);
        spec.issued = QStringLiteral("2020-04-10");
        receipts.addReceipt(spec);
    }
    Criteria criteria;
    criteria.year = QStringLiteral("2020");
    criteria.month = QStringLiteral("04");
    criteria.deptCode = QStringLiteral("100");
    criteria.typeNames = {QStringLiteral("收据")};
    WorkProgress progress;
    const CategoryLists lists = queryCategories(f.db(), criteria, QueryMode::Pending, LookupStrategy::SetBased, &progress);
    EXPECT_EQ(lists[TicketCategory::Uninvoiced].dataRowCount(), 3);
    const WorkProgress::Snapshot seen = progress.snapshot();
    EXPECT_EQ(seen.step, QStringLiteral("正在统计 补开票…"));
    EXPECT_EQ(seen.done, 3);
    EXPECT_EQ(progressText(seen), QStringLiteral("正在统计 补开票… 已读 3 行"));
    EXPECT_EQ(progressText({QStringLiteral("正在报税确认…"), 2000, 4500}), QStringLiteral("正在报税确认… 2000/4500"));
    EXPECT_EQ(progressText({QStringLiteral("正在统计 未开票…"), 0, 0}), QStringLiteral("正在统计 未开票…"));
}

struct CancelledConfirmationCase {
    const char* name;
    qsizetype cancelAfter;   // receipts sent when the cancel comes
};

const CancelledConfirmationCase kCancelledConfirmationCases[] = {
    {"after the first chunk", 1},
    {"after the last chunk, before the commit", 3},
};

class CancelledConfirmation : public BackgroundJobTest,
                              public ::testing::WithParamInterface<CancelledConfirmationCase> {};

// A cancel up to the commit rolls the whole confirmation back; the receipts stay unfiled.
TEST_P(CancelledConfirmation, StampsNothing)
{
    const CancelledConfirmationCase& c = GetParam();
    QList<qint64> ids;
    for (const char* number : {"U1", "U2", "U3"}) {
        ReceiptSpec spec;
        spec.number = QString::fromLatin1(number);
        spec.issued = QStringLiteral("2020-04-10");
        ids << receipts.addReceipt(spec);
    }
    const FilingStamp stamp{QStringLiteral("1001 张三"), QStringLiteral("202004"), QDateTime::currentDateTime()};
    CancelToken token;
    f.db().watch(&token);
    EXPECT_THROW(confirmFiling(f.db(), ids, stamp, 1,
                               [&](qsizetype sent, qsizetype) {
                                   if (sent == c.cancelAfter)
                                       token.cancel();
                               }),
                 Cancelled);
    f.db().watch(nullptr);
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 is not null")), 0);
    // Without a cancel the same confirmation goes through.
    EXPECT_EQ(confirmFiling(f.db(), ids, stamp, 1).stamped, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelledConfirmation, ::testing::ValuesIn(kCancelledConfirmationCases), CaseNamed());

} // namespace
