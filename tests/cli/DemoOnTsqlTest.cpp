// demo-db --connection writes the demo into a T-SQL database and brings the engine's statistics up
// to date: its statistics runs equal those of the SQLite file of the same seed.
#include "support/RunCli.h"
#include "support/TsqlServer.h"

#include "demo/DemoDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// The statistics with each category's rows as a sorted list without their running number:
// the statements order receipts, not the lines within one, and engines differ there.
QJsonObject withRowsAsSets(const QString& json)
{
    QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    QJsonObject categories = object["categories"].toObject();
    for (const QString& name : categories.keys()) {
        QJsonObject category = categories[name].toObject();
        QStringList rows;
        for (const QJsonValue& row : category["rows"].toArray()) {
            QJsonObject fields = row.toObject();
            fields.remove(QStringLiteral("序"));
            rows << QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
        }
        std::sort(rows.begin(), rows.end());
        category["rows"] = QJsonArray::fromStringList(rows);
        categories[name] = category;
    }
    object["categories"] = categories;
    return object;
}

} // namespace

TEST(DemoOnTsql, StatisticsEqualThoseOfTheSqliteFileOfTheSameSeed)
{
    if (!TsqlServer::requested())
        GTEST_SKIP() << "needs the T-SQL pass (QUORANT_TEST_TSQL)";
    const QStringList noStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};
    const QStringList demoOptions = {"--receipts", "3000", "--seed", "7", "--end-month", "202403", "--hot", "400"};
    QTemporaryDir dir;
    const QString file = dir.filePath("demo.sqlite");
    const CliResult sqliteMade = runCli(QStringList{"demo-db", file} + demoOptions, {}, noStore);
    ASSERT_EQ(sqliteMade.exitCode, 0) << sqliteMade.err.toStdString();

    TsqlServer& server = TsqlServer::instance();
    server.dropTables();
    const QString connection = server.connectionString();
    const CliResult made = runCli(QStringList{"demo-db", "--connection", connection, "--text", TsqlServer::textType()} + demoOptions,
                                  {}, noStore);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.out.section(':', 1), sqliteMade.out.section(':', 1)) << "the same rows were written";
    // Its only note is the one of a password in the arguments: the statistics were brought up to date.
    EXPECT_FALSE(made.err.contains(QStringLiteral("sp_updatestats"))) << made.err.toStdString();
    const CliResult again = runCli(QStringList{"demo-db", "--connection", connection} + demoOptions, {}, noStore);
    EXPECT_EQ(again.exitCode, 1) << "tables that are there are never overwritten";

    const QList<QStringList> runs = {
        {"stats", "--dept", demo::hotDept, "--period", "202403"},
        {"stats", "--dept", demo::posDept, "--period", "202403", "--group", "停车场"},
        {"stats", "--dept", demo::posDept, "--period", "202402", "--group", "制证中心"},
        {"filed", "--dept", demo::hotDept, "--period", "202302"},
    };
    for (const QStringList& run : runs) {
        SCOPED_TRACE(run.join(' ').toStdString());
        const CliResult onSqlite = runCli(QStringList{"--sqlite", file} + run, {}, noStore);
        const CliResult onTsql = runCli(QStringList{"--connection", connection} + run, {}, noStore);
        ASSERT_EQ(onSqlite.exitCode, 0) << onSqlite.err.toStdString();
        ASSERT_EQ(onTsql.exitCode, 0) << onTsql.err.toStdString();
        EXPECT_GT(onSqlite.out.count(QStringLiteral("票据编号")), 1) << "rows were listed";
        EXPECT_EQ(withRowsAsSets(onTsql.out), withRowsAsSets(onSqlite.out));
    }
}
