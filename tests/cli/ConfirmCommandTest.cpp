/*
 * Tests the confirm, unfile and month-end commands against a demo database for demo::hotDept and
 * period 202410. The ConfirmCommand fixture builds a DemoCopy from fixed DemoOptions. It drives
 * confirm as demo::multiPositionEmployee, passing the password through QUORANT_PASSWORD rather
 * than the arguments. It reads results back by counting the rows stamped with a filer name. m_copy
 * is a member, so each test object constructs its own copy and starts from an unstamped month.
 * ConfirmCommandAnswer reuses the same fixture and feeds different answers on stdin.
 */
#include "support/CaseName.h"
#include "support/DemoCopy.h"
#include "support/FileQuery.h"
#include "support/RunCli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class ConfirmCommand : public ::testing::Test {
protected:
    // The fixed seed makes the same receipts every run, and endMonth matches the --period that
    // every command in these tests passes.
    static DemoOptions demoMonth()
    {
        DemoOptions options;
        options.receipts = 1500;
        options.seed = 3;
        options.endMonth = QStringLiteral("202410");
        return options;
    }

    // The input bytes go to stdin as the answer to the confirmation prompt. Callers that pass
    // --yes in extra give empty input. The default password is the one that logs in; a test passes
    // a wrong one to check the refusal.
    CliResult confirm(const QStringList& extra, const QByteArray& input, const QString& password = demo::multiPositionPassword)
    {
        QStringList arguments = {QStringLiteral("--sqlite"), m_db, QStringLiteral("confirm"), QStringLiteral("--dept"),
                                 demo::hotDept, QStringLiteral("--period"), QStringLiteral("202410"),
                                 QStringLiteral("--user"), demo::multiPositionEmployee};
        return runCli(arguments + extra, input, {QStringLiteral("QUORANT_PASSWORD=") + password});
    }

    // The filer is bound as a query parameter. Only 报税年月 202410 is counted, so stamps from any
    // other month never inflate the figure.
    int stampedBy(const QString& filer)
    {
        return countInFile(m_db, QStringLiteral("SELECT count(*) FROM 票据 WHERE 报税人 = ? AND 报税年月 = '202410'"), {filer});
    }

    // Members are initialised in declaration order, so m_copy must stay above m_db. Swapped, m_db
    // would read the path of a copy not yet constructed.
    DemoCopy m_copy{demoMonth()};
    const QString m_db = m_copy.path();
};

} // namespace

TEST_F(ConfirmCommand, AnsweredYesStampsEveryListedReceiptOnce)
{
    // Answering 是 on stdin confirms. The count printed in 本次报税 N 张 must equal the rows now stamped
    // with demo::filer, which is the name recorded rather than the employee code given to --user.
    const CliResult first = confirm({}, "是\n");
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("实际报税总额是："))) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("您确定要完成该部门报税操作吗？")));
    // 已被他人报税 0 张 holds because the copy is fresh, so no other filer has stamped any receipt of the
    // month.
    const QRegularExpression counts(QStringLiteral("本次报税 (\\d+) 张，已被他人报税 0 张。"));
    const auto match = counts.match(first.out);
    ASSERT_TRUE(match.hasMatch()) << first.out.toStdString();
    EXPECT_GT(match.captured(1).toInt(), 0);
    EXPECT_EQ(stampedBy(demo::filer), match.captured(1).toInt()) << "the main position's user code and name";

    // A second confirm finds nothing pending, which shows each receipt was stamped once and is
    // never listed again.
    const CliResult again = confirm({QStringLiteral("--yes")}, {});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("没有待报税的票据"))) << again.out.toStdString();
}

namespace {

// name becomes the test name through CaseNamed. answer is written to stdin as it stands, trailing
// newline included.
struct AnswerCase {
    const char* name;
    QByteArray answer;
};

// English yes is refused alongside n, and an empty answer means stdin ends before any reply is
// given.
const AnswerCase kAnswerCases[] = {
    {"no", QByteArray("n\n")},
    {"yes in English", QByteArray("yes\n")},
    {"no answer", QByteArray()},
};

// Inheriting the fixture as well as WithParamInterface gives every parameter its own demo copy and
// the confirm helper.
class ConfirmCommandAnswer : public ConfirmCommand, public ::testing::WithParamInterface<AnswerCase> {};

} // namespace

TEST_P(ConfirmCommandAnswer, AnythingButYesStampsNothing)
{
    const AnswerCase& c = GetParam();
    const CliResult result = confirm({}, c.answer);
    EXPECT_EQ(result.exitCode, 1) << c.answer.constData();
    EXPECT_TRUE(result.err.contains(QStringLiteral("已取消报税确认"))) << result.err.toStdString();
    EXPECT_EQ(stampedBy(demo::filer), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfirmCommandAnswer, ::testing::ValuesIn(kAnswerCases), CaseNamed());

// A wrong password exits 1. Leaving out --user is a usage error with exit 2, and it needs runCli
// directly because confirm() always adds --user.
TEST_F(ConfirmCommand, AWrongPasswordOrUsageStampsNothing)
{
    const CliResult wrong = confirm({QStringLiteral("--yes")}, {}, QStringLiteral("wrong"));
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("用户名或密码不正确"))) << wrong.err.toStdString();
    const CliResult noUser = runCli({QStringLiteral("--sqlite"), m_db, QStringLiteral("confirm"), QStringLiteral("--dept"),
                                     demo::hotDept, QStringLiteral("--period"), QStringLiteral("202410")});
    EXPECT_EQ(noUser.exitCode, 2);
    EXPECT_EQ(stampedBy(demo::filer), 0);
}

// A database whose 票据.ID is not a number everywhere: the refusal names the receipt, exit 1,
// nothing stamped.
TEST_F(ConfirmCommand, AListedReceiptWithoutANumericIdIsRefusedAndNothingIsStamped)
{
    // In SQLite, CREATE TABLE AS SELECT keeps the columns but not the original's constraints, so
    // the UPDATE can store a text ID. The UPDATE then prefixes X to the highest ID among the
    // department's unstamped 202410 receipts, exactly the kind that confirm lists. QString::arg
    // replaces only %1, so strftime's %Y and %m pass through unchanged.
    ASSERT_TRUE(execInFile(m_db, {QStringLiteral("CREATE TABLE 票据_loose AS SELECT * FROM 票据"),
                                  QStringLiteral("DROP TABLE 票据"),
                                  QStringLiteral("ALTER TABLE 票据_loose RENAME TO 票据"),
                                  QStringLiteral("UPDATE 票据 SET ID = 'X' || ID WHERE ID = (SELECT Max(ID) FROM 票据"
                                                 " WHERE 开票部门编号 = '%1' AND 报税日期 IS NULL"
                                                 " AND strftime('%Y%m', 开票日期) = '202410')")
                                      .arg(demo::hotDept)}));
    const CliResult result = confirm({QStringLiteral("--yes")}, {});
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("ID 不是数字"))) << result.err.toStdString();
    // The count is over every filer, so it shows the refusal is all-or-nothing: not one receipt of
    // the month is stamped.
    EXPECT_EQ(countInFile(m_db, QStringLiteral("SELECT count(*) FROM 票据 WHERE 报税年月 = '202410'")), 0);
}

// unfile lists the month's confirmations; another user is refused; the filer reverses hers,
// exactly her receipts lose the stamp, and the log (beside the settings) says who did it.
TEST_F(ConfirmCommand, UnfileReversesAConfirmationByItsFilerAndLogsIt)
{
    // A fresh config folder as XDG_CONFIG_HOME keeps the reversal log out of the machine's
    // settings and lets the test open it afterwards.
    QTemporaryDir config;
    const QString home = QStringLiteral("XDG_CONFIG_HOME=") + config.path();
    ASSERT_EQ(confirm({QStringLiteral("--yes")}, {}).exitCode, 0);
    const QStringList month = {QStringLiteral("--sqlite"), m_db, QStringLiteral("unfile"), QStringLiteral("--dept"),
                               demo::hotDept, QStringLiteral("--period"), QStringLiteral("202410")};
    const CliResult listed = runCli(month, {}, {home});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // MultilineOption lets ^ match at each listing line. The captured timestamp is reused below as
    // the --at value that picks the confirmation; the second capture is its receipt count.
    const QRegularExpression line(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  10002 李强\\s+(\\d+)"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(listed.out);
    ASSERT_TRUE(match.hasMatch()) << listed.out.toStdString();
    const int count = match.captured(2).toInt();
    ASSERT_EQ(stampedBy(demo::filer), count);
    const QStringList reverse = month + QStringList{QStringLiteral("--at"), match.captured(1), QStringLiteral("--yes")};

    // A user other than the filer is refused with 只有报税人本人, and the stamped count stays unchanged.
    const CliResult refused = runCli(reverse + QStringList{QStringLiteral("--user"), demo::singlePositionEmployee}, {},
                                     {home, QStringLiteral("QUORANT_PASSWORD=") + demo::singlePositionPassword});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("只有报税人本人"))) << refused.err.toStdString();
    EXPECT_EQ(stampedBy(demo::filer), count);

    const CliResult reversed = runCli(reverse + QStringList{QStringLiteral("--user"), demo::multiPositionEmployee}, {},
                                      {home, QStringLiteral("QUORANT_PASSWORD=") + demo::multiPositionPassword});
    ASSERT_EQ(reversed.exitCode, 0) << reversed.err.toStdString();
    EXPECT_TRUE(reversed.out.contains(QStringLiteral("已撤销 %1 张票据的报税。").arg(count))) << reversed.out.toStdString();
    EXPECT_EQ(stampedBy(demo::filer), 0);
    EXPECT_EQ(countInFile(m_db, QStringLiteral("SELECT count(*) FROM 票据 WHERE 报税年月 = '202410'")), 0);

    QFile log(config.filePath(QStringLiteral("Quorant2011/报税撤销记录.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The two-argument arg fills %1 and %2, and the following arg(count) fills the lowest
    // remaining marker, %3. The same name appears twice because the filer reversed her own
    // confirmation.
    EXPECT_TRUE(text.contains(QStringLiteral("\t10002 李强\t%1\t202410\t%2\t10002 李强\t%3\t").arg(demo::hotDept, match.captured(1)).arg(count)))
        << text.toStdString();
    const CliResult after = runCli(month, {}, {home});
    EXPECT_TRUE(after.out.contains(QStringLiteral("已撤销："))) << after.out.toStdString();

    // Repeating the same --at now fails with exit 1, since the reversed confirmation no longer
    // exists.
    const CliResult none = runCli(reverse + QStringList{QStringLiteral("--user"), demo::multiPositionEmployee}, {},
                                  {home, QStringLiteral("QUORANT_PASSWORD=") + demo::multiPositionPassword});
    EXPECT_EQ(none.exitCode, 1) << "the timestamp matches no confirmation now";
    EXPECT_TRUE(none.err.contains(QStringLiteral("没有报税日期为"))) << none.err.toStdString();
}

// month-end --confirm: departments with check problems are left alone unless
// --include-problems; exit 3 tells a script that problems were found.
TEST_F(ConfirmCommand, MonthEndConfirmsOnlyDepartmentsWithoutProblemsUnlessTold)
{
    QTemporaryDir out;
    const QStringList monthEnd = {QStringLiteral("--sqlite"), m_db, QStringLiteral("month-end"), QStringLiteral("--period"),
                                  QStringLiteral("202410"), QStringLiteral("--dept"), demo::hotDept, QStringLiteral("--out"),
                                  out.path(), QStringLiteral("--confirm"), QStringLiteral("--user"), demo::multiPositionEmployee,
                                  QStringLiteral("--yes")};
    const QStringList password = {QStringLiteral("QUORANT_PASSWORD=") + demo::multiPositionPassword};
    // Without --include-problems the department with check problems is held back. Nothing is
    // stamped, yet the run still writes 报税汇总_202410.xlsx and exits 3.
    const CliResult held = runCli(monthEnd, {}, password);
    EXPECT_EQ(held.exitCode, 3) << held.err.toStdString();
    EXPECT_TRUE(held.out.contains(QStringLiteral("核对："))) << held.out.toStdString();
    EXPECT_TRUE(held.out.contains(QStringLiteral("没有要报税确认的部门"))) << held.out.toStdString();
    EXPECT_EQ(stampedBy(demo::filer), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath(QStringLiteral("报税汇总_202410.xlsx"))));

    // With --include-problems the department is confirmed, but the exit code stays 3 because the
    // check problems were still found.
    const CliResult confirmed = runCli(monthEnd + QStringList{QStringLiteral("--include-problems")}, {}, password);
    EXPECT_EQ(confirmed.exitCode, 3) << confirmed.err.toStdString();
    const QRegularExpression counts(QStringLiteral("本次报税 (\\d+) 张，已被他人报税 0 张"));
    const QRegularExpressionMatch match = counts.match(confirmed.out);
    ASSERT_TRUE(match.hasMatch()) << confirmed.out.toStdString();
    EXPECT_GT(match.captured(1).toInt(), 0);
    EXPECT_EQ(stampedBy(demo::filer), match.captured(1).toInt());
}
