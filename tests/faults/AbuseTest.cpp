// Hostile strings through every input that reaches SQL or a path: nothing changes that should
// not, and nothing crashes.
#include "db/Connection.h"
#include "db/Schema.h"
#include "filing/Confirmation.h"
#include "filing/FilingStatus.h"
#include "filing/MonthCheck.h"
#include "filing/CriteriaDeptTree.h"
#include "grid/GridCopy.h"
#include "pages/FiledReport.h"
#include "pages/StatisticsRun.h"
#include "session/Login.h"
#include "settings/PosGroups.h"
#include "settings/ReceiptTypes.h"
#include "support/CaseName.h"
#include "support/ReceiptFixture.h"
#include "support/RunCli.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace schema;

namespace {

// One named input for the suites below; CaseNamed turns the name into the test's name. An empty
// text is replaced by hostileText with a string sized to the column.
struct HostileCase {
    const char* name;
    QString text;       // empty: a text as long as the column holds, ending in a quote
    bool nul = false;   // holds a NUL character, which not every engine stores
};

// Shared by the HostileText suite, by hostileStrings for the tests that take every case at once,
// and by typedTexts, which copies and extends it. Only nul_byte sets nul, and only long_text
// leaves text empty.
const HostileCase kHostileCases[] = {
    {"quote", QStringLiteral("'")},
    {"always_true", QStringLiteral("' or '1'='1")},
    {"drop_table", QStringLiteral("'; drop table 票据; --")},
    {"comments", QStringLiteral("x/* comment */y -- tail")},
    {"second_statement", QStringLiteral("a; delete from 票据开票数据")},
    {"look_alike_quotes", QStringLiteral("‘ or ’1’=’1 ＇；")},   // unicode look-alikes of quote and semicolon
    {"long_text", QString()},
    {"line_break", QStringLiteral("line\r\nbreak")},
    {"nul_byte", QStringLiteral("nul") + QChar(0) + QStringLiteral("byte"), true},
};

// For an empty text, this builds capacity - 1 letters plus a closing quote, capped at 10000
// letters. With capacity 255 that is 254 letters and a quote, which fills the column exactly. With
// capacity 1 << 20 it is 10000 letters and a quote, 10001 characters in all.
QString hostileText(const HostileCase& c, int capacity)
{
    return c.text.isEmpty() ? QString(qMin(10000, capacity - 1), QLatin1Char('Q')) + QLatin1Char('\'') : c.text;
}

// Keeps the order of kHostileCases and drops only the NUL case, and only when the engine cannot
// store a NUL.
QStringList hostileStrings(bool withNul, int capacity)
{
    QStringList strings;
    for (const HostileCase& c : kHostileCases) {
        if (withNul || !c.nul)
            strings << hostileText(c, capacity);
    }
    return strings;
}

// Each test starts from one receipt N1 issued in April 2020, type T1 chosen under 收据, and
// department 100. The CLI tests point --dept 100 at that department.
class Abuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReceiptSpec spec;
        spec.number = QStringLiteral("N1");
        spec.issued = QStringLiteral("2020-04-10");
        receipts.addReceipt(spec);
        receipts.chooseType(QStringLiteral("T1"), QStringLiteral("收据"));
        // Department 100 is the only department seeded here; DepartmentOutsideTheTree relies on
        // 999 being absent.
        f.insert(dept::table, {{dept::code, QStringLiteral("100")}, {dept::name, QStringLiteral("财务部")}});
    }
    // For the tests that feed every hostile text through one call instead of one case per test.
    QStringList hostileTexts() const { return hostileStrings(f.holdsNul(), f.textCapacity()); }
    // Every table still there with its rows.
    void expectIntact()
    {
        // Each receipt a test adds is expected to bring one receipt row, one billing line and one
        // batch row. A dropped or emptied table shows up here as a wrong count.
        EXPECT_EQ(f.count(receipt::table), 1 + m_extraReceipts);
        EXPECT_EQ(f.count(billingLine::table), 1 + m_extraReceipts);
        EXPECT_EQ(f.count(batch::table), 2 + m_extraReceipts);
    }
    FixtureDb f;
    ReceiptFixture receipts{f};
    // Tests must bump this after each receipt they add and keep in the database, or expectIntact
    // fails on the counts.
    int m_extraReceipts = 0;
};

// One hostile text in every input; the text with a NUL only where the engine stores one.
class HostileText : public Abuse, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override
    {
        // The base seeding runs first, so even a skipped case leaves the fixture in its usual
        // state.
        Abuse::SetUp();
        // GTEST_SKIP inside SetUp skips the test body, so the NUL case is reported as skipped, not
        // passed, on engines without NUL support.
        if (GetParam().nul && !f.holdsNul())
            GTEST_SKIP() << "this engine stores no NUL character";
    }
    // Uses the fixture's column capacity, so long_text fills the column it is written to.
    QString hostile() const { return hostileText(GetParam(), f.textCapacity()); }
};

} // namespace

TEST_P(HostileText, CriteriaFromTheWindowsAndTheCommandLine)
{
    const QString hostile = this->hostile();
    // Both passes put the hostile text in the type-name and serial lists. The first pass also uses
    // it as the department code; the second uses a plain code, so the lists are exercised with
    // both kinds of department.
    for (const QString& dept : {hostile, QStringLiteral("210002")}) {
        Criteria c;
        c.year = QStringLiteral("2020");
        c.month = QStringLiteral("04");
        c.deptCode = dept;
        c.typeNames = {hostile, QStringLiteral("收据")};
        c.deviceSerials = {hostile};
        StatisticsRun run;
        run.run(f.db(), c);
        // No receipt may match a hostile type or serial; a quote that rewrote the WHERE clause
        // into an always-true test would list N1 here.
        EXPECT_FALSE(run.hasListedRows());
        FiledReport filed;
        filed.run(f.db(), c);
        // The filed report's uninvoiced grid still holds exactly one row, whatever the criteria
        // carry.
        EXPECT_EQ(filed.grid(TicketCategory::Uninvoiced).gridRowCount(), 1);
        EXPECT_EQ(checkMonth(f.db(), c).scope.receipts, 0);
    }
    // The hostile text is given as the third argument, over the range built from 202004 and 12,
    // and must select no status rows.
    EXPECT_TRUE(loadFilingStatus(f.db(), *statusRange(QStringLiteral("202004"), 12), hostile).rows.empty());
    // The hostile text is used as both user and password; "' or '1'='1" must not turn the check
    // into a match.
    const LoginOutcome login = loginOnConnection(f.db(), hostile, hostile, {QStringLiteral("qz"), QStringLiteral("x")},
                                                 QStringLiteral("quorant"));
    EXPECT_EQ(login.result, LoginOutcome::Result::Refused);
    // Proves that none of the statements above dropped or deleted anything.
    expectIntact();
}

TEST_P(HostileText, ValuesReadFromTheDatabaseTravelAsValues)
{
    // Type names, payers, serials and filers that hold hostile text are found, listed, stamped
    // and stored exactly as they are.
    const QString hostile = this->hostile();
    // The hostile text becomes a stored type name, reached through batch B100, so it travels from
    // the database back into later queries as data.
    receipts.addType(QStringLiteral("T100"), hostile);
    receipts.addBatch(QStringLiteral("B100"), QStringLiteral("T100"));
    ReceiptSpec spec;
    spec.dept = QStringLiteral("210002");
    spec.batch = QStringLiteral("B100");
    spec.number = QStringLiteral("H100");
    spec.issued = QStringLiteral("2020-04-11");
    spec.payer = hostile;
    spec.device = hostile;
    const qint64 id = receipts.addReceipt(spec);
    // The receipt stays in the database, so expectIntact must expect one more row in each table.
    ++m_extraReceipts;

    Criteria c;
    c.year = QStringLiteral("2020");
    c.month = QStringLiteral("04");
    c.deptCode = QStringLiteral("210002");
    c.typeNames = {hostile};
    c.deviceSerials = {hostile};
    StatisticsRun run;
    run.run(f.db(), c);
    // ASSERT rather than EXPECT, because the next line indexes rows[0].
    ASSERT_EQ(run.pages(TicketCategory::Uninvoiced).rows().dataRowCount(), 1);
    EXPECT_EQ(run.pages(TicketCategory::Uninvoiced).rows().rows[0].payer, hostile);
    EXPECT_EQ(checkMonth(f.db(), c).at(CheckLine::Uninvoiced).tally.receipts, 1);

    // The hostile text is the filer, which confirmFiling writes into each listed receipt.
    const ConfirmationResult result = confirmFiling(f.db(), listedReceiptIds(run.lists()),
                                                    {hostile, QStringLiteral("202004"), QDateTime::currentDateTime()});
    EXPECT_EQ(result.stamped, 1);
    // The ID goes in through SqlText's integer(), not by pasting it into the statement text.
    Rows stamped = f.db().select(SqlText(QStringLiteral("Select 报税人 From 票据 Where ID =")).integer(id));
    ASSERT_TRUE(stamped.next());
    // The stored filer must equal the hostile text character for character, with nothing escaped,
    // cut or doubled.
    EXPECT_EQ(stamped.text(receipt::filedBy), hostile);
    stamped.finish();

    PosGroups groups(f.db(), PosDepartment::fromText(QStringLiteral("210002 Brenmoor管理处")));
    // The first add stores the serial and reports 1. The second finds it already there and reports
    // 0, which shows the serial is compared as a value. The remove then finds and deletes it.
    EXPECT_EQ(groups.add(QStringLiteral("商务中心"), {hostile}), 1);
    EXPECT_EQ(groups.add(QStringLiteral("商务中心"), {hostile}), 0);
    EXPECT_EQ(groups.remove(QStringLiteral("商务中心"), {hostile}), 1);
    expectIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileText, ::testing::ValuesIn(kHostileCases), CaseNamed());

// All the hostile texts are saved in one call; each must land as its own row.
TEST_F(Abuse, ChosenReceiptTypesAreSavedAndReadBackExactly)
{
    std::vector<ReceiptType> chosen;
    for (const QString& hostile : hostileTexts())
        chosen.push_back({hostile.left(20), hostile, hostile, false, true});
    receiptTypes::save(f.db(), chosen);
    // One row per chosen type: no text merged two rows, split one, or ended the statement early.
    EXPECT_EQ(f.count(filingType::table), int(chosen.size()));
    expectIntact();
}

namespace {

struct FileNameCase {
    const char* name;
    QString fileName;
};

// Names a program must use as file names without running them or splitting them at a quote,
// semicolon or line break.
const FileNameCase kFileNameCases[] = {
    {"quote and semicolon", QStringLiteral("it's; rm -rf x")},
    {"line break", QStringLiteral("line\r\nbreak")},
    {"parent folder", QStringLiteral("../escape")},
    {"curly and double quotes", QStringLiteral("‘引号’ \"double\"")},
};

class HostileFileName : public Abuse, public ::testing::WithParamInterface<FileNameCase> {};

} // namespace

// A hostile file name given to the export and watermark commands must produce a file at that exact
// path, with exit code 0.
TEST_P(HostileFileName, InTheExportAndWatermarkCommands)
{
    QImage scan(40, 30, QImage::Format_RGB888);
    scan.fill(Qt::white);
    const QString in = f.folder() + QStringLiteral("/scan.png");
    ASSERT_TRUE(scan.save(in));
    // For "../escape" the path resolves to the test folder itself. The existence checks below use
    // the same string, so they accept the file wherever that path leads.
    const QString out = f.folder() + QStringLiteral("/out/") + GetParam().fileName;
    // The out folder must exist first, or even a plain name would fail.
    QDir().mkpath(f.folder() + QStringLiteral("/out"));
    const CliResult exported = runCli({QStringLiteral("--sqlite"), f.path(), QStringLiteral("export"),
                                       QStringLiteral("--dept"), QStringLiteral("100"), QStringLiteral("--period"),
                                       QStringLiteral("202004"), QStringLiteral("--category"), QStringLiteral("uninvoiced"),
                                       QStringLiteral("--out"), out + QStringLiteral(".xlsx")});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(QFile::exists(out + QStringLiteral(".xlsx")));
    // The watermark command gets no --sqlite, because it works only on the image files.
    const CliResult stamped = runCli({QStringLiteral("watermark"), in, out + QStringLiteral(".png")});
    EXPECT_EQ(stamped.exitCode, 0) << stamped.err.toStdString();
    EXPECT_TRUE(QFile::exists(out + QStringLiteral(".png")));
    expectIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFileName, ::testing::ValuesIn(kFileNameCases), CaseNamed());

TEST_F(Abuse, TheDriverSettingCannotPointTheConnectionElsewhere)
{
    // Through the real driver manager: a driver name that closes its braces would otherwise
    // add a Database attribute of its own ahead of the program's.
    const QString elsewhere = f.folder() + QStringLiteral("/elsewhere.sqlite");
    // The closing brace, extra Database attribute and reopening brace try to break out of the
    // braces the program wraps around the driver name.
    const QString driver = QStringLiteral("SQLite3};Database=%1;X={").arg(elsewhere);
    const ConnectOutcome outcome =
        openConnection(QStringLiteral("Provider=SQLiteODBC;Data Source='%1'").arg(f.path()), driver);
    // The whole string must be taken as one driver name, which no installed driver has.
    EXPECT_FALSE(outcome.ok()) << "no driver has that name";
    // The connection must not have created or opened the file named in the injected attribute.
    EXPECT_FALSE(QFile::exists(elsewhere));
    expectIntact();
}

namespace {

CliResult cliOn(const FixtureDb& db, const QStringList& arguments)
{
    // XDG_CONFIG_HOME points at a folder that does not exist, so settings in the user's own config
    // folder cannot change what the CLI does.
    return runCli(QStringList{QStringLiteral("--sqlite"), db.path()} + arguments, {},
                  {QStringLiteral("XDG_CONFIG_HOME=/nonexistent-quorant-test")});
}

// The department seeded by the fixture and the month of every seeded receipt.
const QStringList kApril = {QStringLiteral("--dept"), QStringLiteral("100"), QStringLiteral("--period"), QStringLiteral("202004")};

// 票据 without its key, as another system's database may have it: IDs may repeat, be NULL or text.
void looseReceiptIds(FixtureDb& f)
{
    // In SQLite, CREATE TABLE ... AS SELECT copies the columns and rows but not the primary key or
    // other constraints. That is what lets the tests below give several rows the same ID, NULL, or
    // text.
    f.exec(QStringLiteral("CREATE TABLE 票据_loose AS SELECT * FROM 票据"));
    f.exec(QStringLiteral("DROP TABLE 票据"));
    // The copy takes back the original name, so the program's queries reach the keyless table.
    f.exec(QStringLiteral("ALTER TABLE 票据_loose RENAME TO 票据"));
}

} // namespace

TEST_F(Abuse, DatesThatAreNotDatesAreCountedAndReported)
{
    // Six values that are not dates in the expected form: other separators, no separators, a
    // one-digit day, a leading space, an empty string and an integer.
    for (const QVariant& bad : {QVariant(QStringLiteral("2020/04/02")), QVariant(QStringLiteral("20200402")),
                                QVariant(QStringLiteral("2020-04-2")), QVariant(QStringLiteral(" 2020-04-02")),
                                QVariant(QStringLiteral("")), QVariant(20200402)}) {
        ReceiptSpec spec;
        // m_extraReceipts counts up as receipts are added, so the numbers run D0 to D5 and none
        // repeats.
        spec.number = QStringLiteral("D%1").arg(m_extraReceipts);
        spec.issued = bad;
        receipts.addReceipt(spec);
        ++m_extraReceipts;
    }
    // A date followed by a time counts as readable; it is not among the six reported below.
    receipts.addReceipt({.number = QStringLiteral("OK"), .issued = QStringLiteral("2020-04-03 10:00:00")});
    ++m_extraReceipts;
    f.insert(dept::table, {{dept::code, QStringLiteral("200")}, {dept::name, QStringLiteral("空部门")}});
    for (const QString& command : {QStringLiteral("stats"), QStringLiteral("filed")}) {
        SCOPED_TRACE(command.toStdString());
        const CliResult result = cliOn(f, QStringList{command} + kApril);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // One line in all: a single summary for the department, not one line per bad receipt.
        EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
        // Six is the count of the bad values above; the seeded N1 and the OK receipt are read as
        // dates.
        EXPECT_TRUE(result.err.contains(QStringLiteral("部门 100 有 6 张票据的开票日期或内换日期不是可读的日期"))) << result.err.toStdString();
    }
    // Department 200 has no receipts, so the warning is given only for the department asked about.
    EXPECT_TRUE(cliOn(f, QStringList{QStringLiteral("stats"), QStringLiteral("--dept"), QStringLiteral("200"),
                                     QStringLiteral("--period"), QStringLiteral("202004")})
                    .err.isEmpty())
        << "other departments are not concerned";
    EXPECT_EQ(f.count(receipt::table), 1 + m_extraReceipts);
}

namespace {

struct AmountCase {
    const char* name;
    QVariant amount;
};

// Amounts that are not numbers, that use a thousands separator, that are too large, or that are
// too large to keep to the cent.
const AmountCase kAmountCases[] = {
    {"letters", QVariant(QStringLiteral("abc"))},
    {"thousands_separator", QVariant(QStringLiteral("1,234.50"))},
    {"huge_number", QVariant(1e300)},
    {"beyond_exact_cents", QVariant(9.3e16)},
    {"negative_in_exponent_form", QVariant(QStringLiteral("-9e15"))},
};

class InexactAmount : public Abuse, public ::testing::WithParamInterface<AmountCase> {};

} // namespace

TEST_P(InexactAmount, StopsTheRun)
{
    // The bad amount sits on the receipt's only line, in batch B1, which the error message below
    // must name.
    receipts.addReceipt({.number = QStringLiteral("BAD"), .issued = QStringLiteral("2020-04-05"),
                         .lines = {LineSpec{QStringLiteral("物业费"), GetParam().amount}}});
    const CliResult result = cliOn(f, QStringList{QStringLiteral("stats")} + kApril);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    // The message names the receipt as batch/number, so a user can find the row that stopped the
    // run.
    EXPECT_TRUE(result.err.contains(QStringLiteral("票据 B1/BAD 的金额"))) << result.err.toStdString();
    f.exec(QStringLiteral("DELETE FROM 票据 WHERE 票据编号 = 'BAD'"));
    f.exec(QStringLiteral("DELETE FROM 票据开票数据 WHERE 票据编号 = 'BAD'"));
    // With the bad receipt removed, the same command succeeds; so the failure came from that
    // receipt alone.
    EXPECT_EQ(cliOn(f, QStringList{QStringLiteral("stats")} + kApril).exitCode, 0);
    // BAD was never counted in m_extraReceipts and has been deleted, so the count is back to the
    // seeded one.
    EXPECT_EQ(f.count(receipt::table), 1 + m_extraReceipts);
}

INSTANTIATE_TEST_SUITE_P(Cases, InexactAmount, ::testing::ValuesIn(kAmountCases), CaseNamed());

TEST_F(Abuse, ConfirmationCountsComeFromDistinctIds)
{
    receipts.addReceipt({.number = QStringLiteral("N2"), .issued = QStringLiteral("2020-04-11")});
    receipts.addReceipt({.number = QStringLiteral("N3"), .issued = QStringLiteral("2020-04-12")});
    m_extraReceipts += 2;
    // The key is dropped only after the receipts are added, so they go in with their usual IDs
    // before being changed.
    looseReceiptIds(f);
    // N1 and N2 now share ID 7, and N3 has ID 8.
    f.exec(QStringLiteral("UPDATE 票据 SET ID = 7 WHERE 票据编号 IN ('N1', 'N2')"));
    f.exec(QStringLiteral("UPDATE 票据 SET ID = 8 WHERE 票据编号 = 'N3'"));

    StatisticsRun run;
    run.run(f.db(), april2020());
    const QList<qint64> listed = listedReceiptIds(run.lists());
    // Each ID is listed once, even though two rows carry 7.
    EXPECT_EQ(listed, (QList<qint64>{7, 8}));
    // ID 8 is filed by someone else after the listing, so the confirmation has to count it as
    // already filed.
    f.exec(QStringLiteral("UPDATE 票据 SET 报税日期 = '2020-05-01', 报税人 = 'other' WHERE ID = 8"));
    const ConfirmationResult result =
        confirmFiling(f.db(), listed, {QStringLiteral("1001 张三"), QStringLiteral("202004"), QDateTime::currentDateTime()});
    // Stamping ID 7 touches two rows, but counts as one receipt.
    EXPECT_EQ(result.stamped, 1) << "ID 7 is one listed receipt, however many rows carry it";
    EXPECT_EQ(result.alreadyFiled, 1);
    // Stamped and already filed together must account for every listed ID, here 1 + 1 = 2.
    EXPECT_EQ(result.stamped + result.alreadyFiled, listed.size());
    EXPECT_EQ(f.count(receipt::table), 1 + m_extraReceipts);
}

namespace {

struct LooseIdCase {
    const char* name;
    // Pasted into the UPDATE as SQL, so NULL is no value and the quoted forms are text.
    const char* id;   // as the UPDATE writes it
};

const LooseIdCase kLooseIdCases[] = {
    {"null", "NULL"},
    {"text", "'abc'"},
    {"empty_text", "''"},
};

class ReceiptWithoutNumericId : public Abuse, public ::testing::WithParamInterface<LooseIdCase> {};

} // namespace

TEST_P(ReceiptWithoutNumericId, IsRefusedBeforeAnythingIsStamped)
{
    looseReceiptIds(f);
    receipts.addReceipt({.number = QStringLiteral("N2"), .issued = QStringLiteral("2020-04-11")});
    ++m_extraReceipts;
    // The literal from the case goes straight into the statement; that is how a non-numeric ID
    // gets in.
    f.exec(QStringLiteral("UPDATE 票据 SET ID = %1 WHERE 票据编号 = 'N2'").arg(QString::fromLatin1(GetParam().id)));
    StatisticsRun run;
    run.run(f.db(), april2020());
    try {
        // Must throw DbError; reaching FAIL means the non-numeric ID was accepted.
        confirmFiling(f.db(), listedReceiptIds(run.lists()),
                      {QStringLiteral("1001 张三"), QStringLiteral("202004"), QDateTime::currentDateTime()});
        FAIL() << "a row without a numeric ID was accepted";
    } catch (const DbError& error) {
        // The error names the receipt by batch and number, since it has no usable ID to name it
        // by.
        EXPECT_TRUE(error.text().contains(QStringLiteral("B1/N2"))) << error.text().toStdString();
    }
    // No row at all has a filing date, not even N1; the refusal comes before any stamp.
    EXPECT_EQ(f.count(receipt::table, QStringLiteral("报税日期 IS NOT NULL")), 0);
    EXPECT_EQ(f.count(receipt::table), 1 + m_extraReceipts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiptWithoutNumericId, ::testing::ValuesIn(kLooseIdCases), CaseNamed());

namespace {

struct CommandCase {
    const char* name;
    QStringList command;
    bool writesAFile;   // given --out, a workbook in the test's folder
};

// Every command that takes --dept is refused the same way for a department missing from the tree.
const CommandCase kCommandCases[] = {
    {"stats", {QStringLiteral("stats")}, false},
    {"filed", {QStringLiteral("filed")}, false},
    {"sql", {QStringLiteral("sql")}, false},
    {"export", {QStringLiteral("export"), QStringLiteral("--category"), QStringLiteral("uninvoiced")}, true},
};

class DepartmentOutsideTheTree : public Abuse, public ::testing::WithParamInterface<CommandCase> {};

} // namespace

TEST_P(DepartmentOutsideTheTree, IsRefusedByTheCommand)
{
    const QStringList unknown = {QStringLiteral("--dept"), QStringLiteral("999"), QStringLiteral("--period"), QStringLiteral("202004")};
    QStringList command = GetParam().command;
    // Export gets an --out path so that its only fault is the department; the path is never
    // written.
    if (GetParam().writesAFile)
        command << QStringLiteral("--out") << f.folder() + QStringLiteral("/x.xlsx");
    const CliResult result = cliOn(f, command + unknown);
    EXPECT_EQ(result.exitCode, 1);
    // The whole stderr is compared: this one line and nothing else.
    EXPECT_EQ(result.err, QStringLiteral("部门 999 不在部门树中\n"));
    EXPECT_TRUE(result.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DepartmentOutsideTheTree, ::testing::ValuesIn(kCommandCases), CaseNamed());

TEST_F(Abuse, ControlCharactersNeverReachTheTerminalRaw)
{
    // The payer holds terminal escape sequences (clear screen, red text), a carriage return and a
    // line feed.
    const QString payer = QStringLiteral("\x1b[2J\x1b[31m清屏\rover\nline");
    receipts.addReceipt({.number = QStringLiteral("C1"), .issued = QStringLiteral("2020-04-12"), .payer = payer});
    ++m_extraReceipts;

    const CliResult table = cliOn(f, QStringList{QStringLiteral("stats"), QStringLiteral("--format"), QStringLiteral("table")} + kApril);
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    // The table view must write none of them raw.
    EXPECT_FALSE(table.out.contains(QChar(0x1b)) || table.out.contains(QLatin1Char('\r')));
    // They show as backslash escapes instead, so a reader can still see what the field holds.
    EXPECT_TRUE(table.out.contains(QStringLiteral("\\x1b[2J\\x1b[31m清屏\\rover\\nline"))) << table.out.toStdString();

    // Without --format the output is parsed as JSON below.
    const CliResult json = cliOn(f, QStringList{QStringLiteral("stats")} + kApril);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_FALSE(json.out.contains(QChar(0x1b)) || json.out.contains(QLatin1Char('\r')));
    const QJsonObject uninvoiced = QJsonDocument::fromJson(json.out.toUtf8())
                                        .object()[QStringLiteral("categories")][QStringLiteral("uninvoiced")]
                                        .toObject();
    bool found = false;
    // Decoding the JSON string must give back the exact payer, including the control characters
    // that JSON wrote escaped.
    for (const QJsonValue row : uninvoiced[QStringLiteral("rows")].toArray())
        found = found || row.toObject()[QStringLiteral("付款人")].toString() == payer;
    EXPECT_TRUE(found) << "JSON carries the text exactly, escaped as JSON does";

}

namespace {

struct ControlArgumentsCase {
    const char* name;
    QStringList arguments;
};

// Control characters in an argument's value, in an option's value and in the command name itself.
const ControlArgumentsCase kControlArgumentsCases[] = {
    {"in_the_period",
     {QStringLiteral("stats"), QStringLiteral("--dept"), QStringLiteral("100"), QStringLiteral("--period"),
      QStringLiteral("2020\r\n04\x1b[0m")}},
    {"in_the_format", QStringList{QStringLiteral("stats"), QStringLiteral("--format"), QStringLiteral("x\ny")} + kApril},
    {"in_the_command", {QStringLiteral("no\rsuch")}},
};

class ControlCharactersInArguments : public Abuse, public ::testing::WithParamInterface<ControlArgumentsCase> {};

} // namespace

TEST_P(ControlCharactersInArguments, NeverReachTheTerminalRaw)
{
    const CliResult result = cliOn(f, GetParam().arguments);
    // Exit code 2, the same as for the other refused arguments below.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    // The refusal may quote the bad argument, but only with ESC and CR not written raw.
    EXPECT_FALSE(result.err.contains(QChar(0x1b)) || result.err.contains(QLatin1Char('\r'))) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlCharactersInArguments, ::testing::ValuesIn(kControlArgumentsCases), CaseNamed());

namespace {

struct PageSizeCase {
    const char* name;
    const char* pageSize;
    const char* message;
};

// Too small, small enough to need 1001 sheets, and not a number; each message fragment must appear
// in the refusal.
const PageSizeCase kPageSizeCases[] = {
    {"below_the_least", "99", "--page-size 需要不小于 100 的整数"},
    {"a_thousand_and_one_sheets", "100", "会写出 1001 个工作表"},
    {"not_a_number", "x", "--page-size"},
};

class PageSize : public Abuse, public ::testing::WithParamInterface<PageSizeCase> {};

} // namespace

TEST_P(PageSize, SoSmallThatItMakesThousandsOfSheetsIsRefused)
{
    const PageSizeCase& c = GetParam();
    // One receipt with 100,001 taxed lines: 1,001 sheets of 100 rows.
    receipts.addReceipt({.number = QStringLiteral("MANY"), .issued = QStringLiteral("2020-04-13")});
    // The recursive query makes 100000 rows, each a copy of the same taxed line, all attached to
    // receipt MANY.
    f.exec(QStringLiteral("INSERT INTO 票据开票数据 (入库单编号, 票据编号, 项目, 金额, 税率, 税额) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                          "SELECT 'B1', 'MANY', '物业费', '1.00', '0.06', '0.06' FROM n"));
    const QString out = f.folder() + QStringLiteral("/pages.xlsx");
    const CliResult result = cliOn(f, QStringList{QStringLiteral("export"), QStringLiteral("--category"), QStringLiteral("uninvoiced"),
                                                  QStringLiteral("--page-size"), QString::fromLatin1(c.pageSize),
                                                  QStringLiteral("--out"), out} + kApril);
    // Refused as a bad argument (exit 2), before any writing starts.
    EXPECT_EQ(result.exitCode, 2) << c.pageSize;
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    // No workbook, not even a partial one, is left at the target.
    EXPECT_FALSE(QFile::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, PageSize, ::testing::ValuesIn(kPageSizeCases), CaseNamed());

namespace {

// The hostile texts, and the pattern syntax a find or filter could take for its own.
std::vector<HostileCase> typedTexts()
{
    // Copies the shared cases, so the additions below do not reach the other suites.
    std::vector<HostileCase> typed(std::begin(kHostileCases), std::end(kHostileCases));
    // Each addition means something in regular-expression syntax: a repeat, an unclosed class, an
    // escape.
    typed.push_back({"plus", QStringLiteral("a+")});
    typed.push_back({"bracket", QStringLiteral("[")});
    typed.push_back({"backslash", QStringLiteral("\\")});
    return typed;
}

// No fixture and no database: these tests work on lists, trees and grids in memory.
class TypedText : public ::testing::TestWithParam<HostileCase> {};

} // namespace

// Find, the tree filter and a copy take what the user typed or the database held as plain text:
// no pattern syntax, no row split by a cell's line breaks or tabs.
TEST_P(TypedText, FindFilterAndCopyTakeItLiterally)
{
    // The large capacity makes long_text 10000 letters and a quote.
    const QString hostile = hostileText(GetParam(), 1 << 20);
    CategoryRows list;
    list.rows.resize(2);
    // If the search or filter treated its input as a pattern, "a+" would match this payer; taken
    // as plain text, neither row contains it.
    list.rows[0].payer = QStringLiteral("a.*b");
    list.rows[1].payer = QStringLiteral("tab\there\r\nand\rmore\nlines");
    // The first department's name contains pattern syntax, so a filter that compiled the text
    // could match it by accident.
    const DeptTree tree = buildDeptTree({{"1", "总部(.*)", ""}, {"2", "分部", ""}});
    GridModel grid(QStringLiteral("<付款人  |"));
    grid.setGridRowCount(2);
    // No hostile text occurs in either payer, so a literal search must find nothing.
    EXPECT_EQ(findRow(list, hostile, 0), std::nullopt);
    EXPECT_TRUE(matchingDeptKeys(tree, hostile).isEmpty());
    // The hostile text goes into the second row's only cell.
    grid.setText(1, 0, hostile);
    const QString copied = copiedText(grid, {{1, 0}}, {0, 1});   // one cell, not the whole row
    // A single newline ends the one copied row. A line break inside the cell must not add a row
    // when pasted; with "line\r\nbreak" a raw copy would have two.
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 1) << "one pasted row";
    // No tab or carriage return may survive, or a paste would split the cell into columns or rows.
    EXPECT_FALSE(copied.contains(QLatin1Char('\t')));
    EXPECT_FALSE(copied.contains(QLatin1Char('\r')));
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedText, ::testing::ValuesIn(typedTexts()), CaseNamed());

TEST(AbuseText, APatternIsFoundAsWritten)
{
    CategoryRows list;
    list.rows.resize(2);
    list.rows[0].payer = QStringLiteral("a.*b");
    list.rows[1].payer = QStringLiteral("tab\there\r\nand\rmore\nlines");
    const DeptTree tree = buildDeptTree({{"1", "总部(.*)", ""}, {"2", "分部", ""}});
    // ".*" is found in row 0, where it is written literally; as a pattern it would match row 1
    // first.
    EXPECT_EQ(findRow(list, QStringLiteral(".*"), 0), 0) << "found as written, not as a pattern";
    // Only the key "$1" comes back, for the department whose name contains "(.*)" as written, not
    // 分部 as well, which the pattern would match.
    EXPECT_EQ(matchingDeptKeys(tree, QStringLiteral("(.*)")), QSet<QString>{QStringLiteral("$1")});
}
