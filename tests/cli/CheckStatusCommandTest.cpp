// quorant-cli check and status: their JSON and exit codes on small fixture databases.
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"
#include "support/RunCli.h"

#include "db/Schema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Points XDG_CONFIG_HOME at a path that doesn't exist, so the CLI finds no settings from the test
// user's environment.
const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};

class CheckStatusCli : public ::testing::Test {
protected:
    // Every test starts from department 100 (财务部) at the root of the tree, its parent being null,
    // with receipt type T1 chosen.
    CheckStatusCli()
    {
        using namespace schema;
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        f.insert(dept::table, {{dept::code, "100"}, {dept::name, "财务部"}});
        f.insert(deptParent::table, {{deptParent::dept, "100"}, {deptParent::parent, QVariant()}});
    }

    // Receipts default to batch B1; another batch such as B9 is how the first test makes a receipt
    // the check can't list.
    void add(const QString& number, const QString& issued, const QString& batch = QStringLiteral("B1"))
    {
        ReceiptSpec s;
        s.number = number;
        s.issued = issued;
        s.batch = batch;
        receipts.addReceipt(s);
    }

    // Prepends --sqlite and the fixture database's path to the command's arguments.
    CliResult cli(const QStringList& arguments) { return runCli(QStringList{"--sqlite", f.path()} + arguments, {}, kNoStore); }

    static QJsonObject parse(const CliResult& result)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
        // A parse error is reported with the raw output but doesn't stop the test; the returned
        // object is then empty.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return document.object();
    }

    FixtureDb f;
    ReceiptFixture receipts{f};
};

} // namespace

TEST_F(CheckStatusCli, CheckExitsZeroWhenCleanAndThreeWithAProblem)
{
    // One April 2020 receipt in batch B1 is fully listed: one receipt, one uninvoiced line, no
    // backlog, exit code 0.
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
    // Each unlisted category key is expected to be present even when nothing falls in it.
    for (const char* key : {"unreadable_date", "batch_or_type_missing", "type_not_in_filter", "device_in_other_group",
                            "device_in_no_group", "replaced_receipt_not_found", "replacement_exchanged",
                            "exchanged_without_number", "other"})
        EXPECT_TRUE(object["unlisted"].toObject().contains(key)) << key;

    // Batch B9 makes a receipt the check can't list: it lands under batch_or_type_missing with its
    // number and batch as an example, and the exit code becomes 3.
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

    // Bad arguments exit 2: month 13 is no period and xml is no format.
    EXPECT_EQ(cli({"check", "--dept", "100", "--period", "202013"}).exitCode, 2);
    EXPECT_EQ(cli({"check", "--dept", "100", "--period", "202004", "--format", "xml"}).exitCode, 2);
}

// Information is not a problem: the exit code stays 0, and the second receipt is named.
TEST_F(CheckStatusCli, InformationLinesNameTheOtherReceipt)
{
    // The same number K1 in department 200 is reported as information on department 100's receipt,
    // naming the other receipt's ID and department.
    add(QStringLiteral("K1"), QStringLiteral("2020-04-10"));
    ReceiptSpec theirs;
    theirs.dept = QStringLiteral("200");
    theirs.number = QStringLiteral("K1");
    theirs.issued = QStringLiteral("2020-04-12");
    const qint64 theirId = receipts.addReceipt(theirs);
    const CliResult result = cli({"check", "--dept", "100", "--period", "202004"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject shared = parse(result)["information"].toObject()["keys_shared_with_other_dept"].toObject();
    EXPECT_EQ(shared["receipts"].toInt(), 1);
    const QJsonObject other = shared["examples"].toArray().first().toObject()["另一张票据"].toObject();
    EXPECT_EQ(other["ID"].toInteger(), theirId);
    EXPECT_EQ(other["开票部门编号"].toString(), "200");
    const CliResult table = cli({"check", "--dept", "100", "--period", "202004", "--format", "table"});
    EXPECT_TRUE(table.out.contains(QStringLiteral("部门 200"))) << table.out.toStdString();
}

TEST_F(CheckStatusCli, StatusPrintsTheBoard)
{
    add(QStringLiteral("U1"), QStringLiteral("2020-04-10"));
    const CliResult result = cli({"status", "--end", "202005", "--months", "2"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject object = parse(result);
    // status --end 202005 --months 2 covers April and May 2020, oldest first.
    EXPECT_EQ(object["periods"].toArray(), (QJsonArray{"202004", "202005"}));
    const QJsonObject dept = object["departments"].toArray().first().toObject();
    EXPECT_EQ(dept["code"].toString(), "100");
    const QJsonArray cells = dept["cells"].toArray();
    // April holds an unfiled receipt with tax 5.66; May has none and is empty.
    EXPECT_EQ(cells[0].toObject()["state"].toString(), "unfiled");
    EXPECT_EQ(cells[0].toObject()["tax"].toString(), "5.66");
    EXPECT_EQ(cells[1].toObject()["state"].toString(), "empty");

    const CliResult table = cli({"status", "--end", "202005", "--months", "2", "--format", "table"});
    EXPECT_TRUE(table.out.contains("待报")) << table.out.toStdString();
    // Zero months is an argument error (2); an unknown department is a refusal (1).
    EXPECT_EQ(cli({"status", "--months", "0"}).exitCode, 2);
    EXPECT_EQ(cli({"status", "--dept", "999"}).exitCode, 1);
}

namespace {

struct LoopCase {
    const char* name;
    const char* dept;
    const char* loop;   // the loop the message names
};

// The message writes each loop from the first department of its cycle: D1 hangs under C1, so its
// message names the C1 and C2 loop, not D1.
const LoopCase kLoopCases[] = {
    {"two_departments_each_others_parent", "C1", "C1 → C2 → C1"},
    {"its_own_parent", "S1", "S1 → S1"},
    {"under_a_loop", "D1", "C1 → C2 → C1"},
};

// Departments whose parents loop (C1 and C2 each other's parent, S1 its own) and one hanging
// under the loop: none is in the tree, each has a receipt of April 2020.
class LoopedDepartment : public CheckStatusCli, public ::testing::WithParamInterface<LoopCase> {
protected:
    LoopedDepartment()
    {
        using namespace schema;
        // Inserts a department with its parent row; no parent given here is null, so none of these
        // chains reaches the root.
        const auto dept = [&](const QString& code, const QString& parent) {
            f.insert(dept::table, {{dept::code, code}, {dept::name, QStringLiteral("循环") + code}});
            f.insert(deptParent::table, {{deptParent::dept, code}, {deptParent::parent, parent}});
        };
        dept(QStringLiteral("C1"), QStringLiteral("C2"));
        dept(QStringLiteral("C2"), QStringLiteral("C1"));
        dept(QStringLiteral("S1"), QStringLiteral("S1"));
        dept(QStringLiteral("D1"), QStringLiteral("C1"));
        // C2 gets no receipt; each case's department has one of April 2020, numbered R followed by
        // its code.
        for (const char* code : {"C1", "S1", "D1"}) {
            ReceiptSpec s;
            s.dept = QString::fromLatin1(code);
            s.number = QStringLiteral("R") + s.dept;
            s.issued = QStringLiteral("2020-04-10");
            receipts.addReceipt(s);
        }
    }

    // Builds each command's arguments for April 2020: export adds a category and an output file in
    // the fixture's folder, confirm adds a user and --yes, and status asks for one month ending
    // 202004.
    QStringList commandLine(const QString& command, const QString& dept) const
    {
        if (command == QLatin1String("status"))
            return {command, "--dept", dept, "--end", "202004", "--months", "1"};
        QStringList arguments = {command, "--dept", dept, "--period", "202004"};
        if (command == QLatin1String("export"))
            arguments << "--category" << "uninvoiced" << "--out" << f.folder() + QStringLiteral("/报表.xlsx");
        if (command == QLatin1String("confirm"))
            arguments << "--user" << "10002" << "--yes";
        return arguments;
    }
};

} // namespace

// Every command refuses such a department with the one message, which names the loop to mend;
// nothing is listed, written or stamped.
TEST_P(LoopedDepartment, IsRefusedByEveryCommand)
{
    const LoopCase& c = GetParam();
    const QString dept = QString::fromLatin1(c.dept);
    const QString message = QStringLiteral("部门 %1 不在部门树中（上级部门循环：%2）").arg(dept, QString::fromUtf8(c.loop));
    // Each command must exit 1 with exactly the message and one newline on stderr and print
    // nothing on stdout.
    for (const char* command : {"stats", "filed", "sql", "check", "export", "confirm", "status"}) {
        SCOPED_TRACE(command);
        const CliResult result = runCli(QStringList{"--sqlite", f.path()} + commandLine(command, dept), {},
                                        kNoStore + QStringList{"QUORANT_PASSWORD=x"});
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        EXPECT_EQ(result.err, message + '\n');
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    // After every command ran: no report file exists and no receipt has a 报税日期, so neither export
    // nor confirm wrote anything.
    EXPECT_FALSE(QFile::exists(f.folder() + QStringLiteral("/报表.xlsx")));
    EXPECT_EQ(f.count(schema::receipt::table, QStringLiteral("报税日期 Is Not Null")), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopedDepartment, ::testing::ValuesIn(kLoopCases), CaseNamed());

namespace {

struct RefusedValueCase {
    const char* name;
    LineSpec line;
};

// Each case puts one bad value in an otherwise ordinary line: an empty rate or tax, an amount that
// isn't a number, or a tax of 9e15.
const RefusedValueCase kRefusedValueCases[] = {
    {"empty_rate", {QStringLiteral("物业费"), QStringLiteral("100.00"), QStringLiteral(""), QStringLiteral("5.66")}},
    {"empty_tax", {QStringLiteral("物业费"), QStringLiteral("100.00"), QStringLiteral("0.06"), QStringLiteral("")}},
    {"amount_not_a_number", {QStringLiteral("物业费"), QStringLiteral("一百"), QStringLiteral("0.06"), QStringLiteral("5.66")}},
    {"tax_out_of_range", {QStringLiteral("物业费"), QStringLiteral("100.00"), QStringLiteral("0.06"), 9e15}},
};

class RefusedValue : public CheckStatusCli, public ::testing::WithParamInterface<RefusedValueCase> {};

} // namespace

// A value the statistics refuse stops the check too, with the same message and exit code: a
// script that gates the filing on check never passes a month the statistics can't list.
TEST_P(RefusedValue, StopsTheCheckAsItStopsTheStatistics)
{
    add(QStringLiteral("U1"), QStringLiteral("2020-04-10"));
    ReceiptSpec s;
    s.number = QStringLiteral("BAD");
    s.issued = QStringLiteral("2020-04-11");
    // Receipt BAD carries only the case's line, next to the valid U1.
    s.lines = {GetParam().line};
    receipts.addReceipt(s);
    const CliResult stats = cli({"stats", "--dept", "100", "--period", "202004"});
    ASSERT_EQ(stats.exitCode, 1) << stats.out.toStdString();
    // The statistics name the refused receipt by batch and number, B1/BAD.
    EXPECT_TRUE(stats.err.contains(QStringLiteral("B1/BAD"))) << stats.err.toStdString();
    const CliResult check = cli({"check", "--dept", "100", "--period", "202004"});
    EXPECT_EQ(check.exitCode, 1) << check.out.toStdString();
    // check must fail with the statistics' exact error text and print nothing, so the two refusals
    // can't be told apart.
    EXPECT_EQ(check.err, stats.err);
    EXPECT_TRUE(check.out.isEmpty()) << check.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedValue, ::testing::ValuesIn(kRefusedValueCases), CaseNamed());
