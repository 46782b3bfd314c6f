// quorant-cli check and status: their JSON and exit codes on small fixture databases.
#include "support/ReceiptFixture.h"
#include "support/RunCli.h"

#include "db/Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};

class CheckStatusCli : public ::testing::Test {
protected:
    CheckStatusCli()
    {
        using namespace schema;
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        f.insert(dept::table, {{dept::code, "100"}, {dept::name, "财务部"}});
        f.insert(deptParent::table, {{deptParent::dept, "100"}, {deptParent::parent, QVariant()}});
    }

    void add(const QString& number, const QString& issued, const QString& batch = QStringLiteral("B1"))
    {
        ReceiptSpec s;
        s.number = number;
        s.issued = issued;
        s.batch = batch;
        receipts.addReceipt(s);
    }

    CliResult cli(const QStringList& arguments) { return runCli(QStringList{"--sqlite", f.path()} + arguments, {}, kNoStore); }

    static QJsonObject parse(const CliResult& result)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return document.object();
    }

    FixtureDb f;
    ReceiptFixture receipts{f};
};

} // namespace

TEST_F(CheckStatusCli, CheckExitsZeroWhenCleanAndThreeWithAProblem)
{
    add(QStringLiteral("U1"), QStringLiteral("2020-04-10"));
    const QStringList check = {"check", "--dept", "100", "--period", "202004"};
    const CliResult clean = cli(check);
    ASSERT_EQ(clean.exitCode, 0) << clean.err.toStdString();
    QJsonObject object = parse(clean);
    EXPECT_EQ(object["dept"].toString(), "100");
    EXPECT_EQ(object["scope"].toObject()["receipts"].toInt(), 1);
    EXPECT_EQ(object["scope"].toObject()["tax"].toString(), "5.66");
    EXPECT_EQ(object["listed"].toObject()["uninvoiced"].toObject()["lines"].toInt(), 1);
    EXPECT_EQ(object["backlog"].toObject()["receipts"].toInt(), 0);
    for (const char* key : {"unreadable_date", "batch_or_type_missing", "type_not_in_filter", "device_in_other_group",
                            "device_in_no_group", "replaced_receipt_not_found", "replacement_exchanged",
                            "exchanged_without_number", "other"})
        EXPECT_TRUE(object["unlisted"].toObject().contains(key)) << key;

    add(QStringLiteral("BM"), QStringLiteral("2020-04-11"), QStringLiteral("B9"));
    const CliResult problem = cli(check);
    EXPECT_EQ(problem.exitCode, 3) << problem.err.toStdString();
    object = parse(problem);
    const QJsonObject missing = object["unlisted"].toObject()["batch_or_type_missing"].toObject();
    EXPECT_EQ(missing["receipts"].toInt(), 1);
    const QJsonObject example = missing["examples"].toArray().first().toObject();
    EXPECT_EQ(example["票据编号"].toString(), "BM");
    EXPECT_EQ(example["入库单编号"].toString(), "B9");

    // An unfiled receipt of an earlier month is a backlog: also exit 3, in the table too.
    const CliResult table = cli({"check", "--dept", "100", "--period", "202005", "--format", "table"});
    EXPECT_EQ(table.exitCode, 3) << table.err.toStdString();
    EXPECT_TRUE(table.out.contains("backlog")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains("202004")) << table.out.toStdString();

    EXPECT_EQ(cli({"check", "--dept", "100", "--period", "202013"}).exitCode, 2);
    EXPECT_EQ(cli({"check", "--dept", "100", "--period", "202004", "--format", "xml"}).exitCode, 2);
}

TEST_F(CheckStatusCli, StatusPrintsTheBoard)
{
    add(QStringLiteral("U1"), QStringLiteral("2020-04-10"));
    const CliResult result = cli({"status", "--end", "202005", "--months", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = parse(result);
    EXPECT_EQ(object["periods"].toArray(), (QJsonArray{"202004", "202005"}));
    const QJsonObject dept = object["departments"].toArray().first().toObject();
    EXPECT_EQ(dept["code"].toString(), "100");
    const QJsonArray cells = dept["cells"].toArray();
    EXPECT_EQ(cells[0].toObject()["state"].toString(), "unfiled");
    EXPECT_EQ(cells[0].toObject()["tax"].toString(), "5.66");
    EXPECT_EQ(cells[1].toObject()["state"].toString(), "empty");

    const CliResult table = cli({"status", "--end", "202005", "--months", "2", "--format", "table"});
    EXPECT_TRUE(table.out.contains("待报")) << table.out.toStdString();
    EXPECT_EQ(cli({"status", "--months", "0"}).exitCode, 2);
    EXPECT_EQ(cli({"status", "--dept", "999"}).exitCode, 1);
}
