/*
 * Tests login checks against a fixture database holding departments, positions, employees and
 * their assignments. loginOnConnection returns a LoginOutcome whose result is LoggedIn, Refused or
 * ChoosePosition, with messages, the session, or the positions to choose from. applyPosition turns
 * a choice into a trimmed session. Maintenance login comes from QSettings, and attemptLogin checks
 * empty fields first, then opens the configured connection. The parameterised cases cover
 * trimming, exact matching, ended positions and quote-laden input.
 */
#include "db/Schema.h"
#include "session/Login.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace schema;

namespace {

// Employees: 1001 one position, 1002 two (main and secondary), 1003 left, 1004 assignment ended,
// " 1005" a code with a leading blank.
class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.insert(deptCategory::table, {{deptCategory::code, "D1"}, {deptCategory::name, QStringLiteral("管理部门")}});
        f.insert(positionCategory::table, {{positionCategory::code, "P1"}, {positionCategory::name, QStringLiteral("财务类")}});
        f.insert(dept::table, {{dept::code, "100"}, {dept::name, QStringLiteral("财务部")}, {dept::category, "D1"}});
        // The department name ends with a blank. The position list shows it as stored, and
        // applyPosition trims it.
        f.insert(dept::table, {{dept::code, "210002"}, {dept::name, QStringLiteral("Brenmoor管理处 ")}, {dept::category, "D1"}});
        position("C1", QStringLiteral("出纳"), "100");
        position("C2", QStringLiteral("会计"), "210002");
        employee("1001", QStringLiteral("张三"), "pw1");
        employee("1002", QStringLiteral("李四"), "pw2");
        employee("1003", QStringLiteral("王五"), "pw3", QStringLiteral("2020-01-01"));
        employee("1004", QStringLiteral("赵六"), "pw4");
        employee(" 1005", QStringLiteral("钱七"), "pw5");
        assign("1001", "C1", 1);
        assign("1002", "C1", 1);
        // A null isMain marks 1002's second position as secondary.
        assign("1002", "C2", QVariant());
        assign("1003", "C1", 1);
        // An end date on the assignment leaves 1004 with no position, like an employee who has
        // left.
        assign("1004", "C1", 1, QStringLiteral("2021-05-01"));
        assign(" 1005", "C1", 0);
    }

    // A null left date means the employee is still employed.
    void employee(const char* code, const QString& name, const char* password, const QVariant& left = {})
    {
        f.insert(employee::table, {{employee::code, code}, {employee::name, name}, {employee::password, password},
                                   {employee::leftOn, left}});
    }
    void position(const char* code, const QString& name, const char* deptCode)
    {
        f.insert(position::table, {{position::code, code}, {position::name, name}, {position::dept, deptCode},
                                   {position::category, "P1"}});
    }
    void assign(const char* employee, const char* position, const QVariant& isMain, const QVariant& ended = {})
    {
        f.insert(assignment::table, {{assignment::employee, employee}, {assignment::position, position},
                                     {assignment::isMain, isMain}, {assignment::endedOn, ended}});
    }
    LoginOutcome login(const QString& user, const QString& password)
    {
        // The second argument is the built-in account pair. The last argument becomes the title of
        // every message, which ADatabaseErrorIsReportedWithItsText checks.
        return loginOnConnection(f.db(), user, password, {QStringLiteral("qz"), QStringLiteral("plumoraketix4862")},
                                 QStringLiteral("quorant"));
    }

    FixtureDb f;
};

} // namespace

namespace {

using R = LoginOutcome::Result;
const QString kWrong = QStringLiteral("用户名或密码不正确,请重新输入!");
const QString kNoPosition = QStringLiteral("对不起，您没有岗位，请选择系统管理员");

struct LoginCase {
    std::string_view name;
    QString user, password;
    R result;
    QString message;
};
const LoginCase kLoginCases[] = {
    {"one_position", "1001", "pw1", R::LoggedIn, {}},
    {"password_trimmed", "1001", "  pw1 ", R::LoggedIn, {}},
    {"password_case_differs", "1001", "PW1", R::Refused, kWrong},   // exact, on a case-insensitive server too
    {"user_trailing_blank", "1001 ", "pw1", R::Refused, kWrong},    // T-SQL's = ignores trailing blanks; the login doesn't
    {"user_leading_blank", " 1001", "pw1", R::Refused, kWrong},     // the user name is not trimmed
    {"stored_code_has_a_leading_blank", "1005", "pw5", R::Refused, kWrong},
    {"leading_blank_as_stored", " 1005", "pw5", R::LoggedIn, {}},
    {"two_positions", "1002", "pw2", R::ChoosePosition, {}},
    {"employee_left", "1003", "pw3", R::Refused, kNoPosition},
    {"assignment_ended", "1004", "pw4", R::Refused, kNoPosition},
    {"built_in_account", "qz", "plumoraketix4862", R::LoggedIn, {}},
    {"built_in_account_upper_case", "QZ", "plumoraketix4862", R::Refused, kWrong},   // checked against the database
    {"built_in_account_trailing_blank", "qz", "plumoraketix4862 ", R::Refused, kWrong},
    {"injection_in_both", "' or '1'='1", "' or '1'='1", R::Refused, kWrong},
    {"injection_comment", "1001' --", "x", R::Refused, kWrong},
    {"injection_like", "1001", "' or 帐号密码 like '%", R::Refused, kWrong},
};

class LoginButton : public LoginFixture, public ::testing::WithParamInterface<LoginCase> {};

} // namespace

TEST_P(LoginButton, CasesOfTheLoginButton)
{
    const LoginCase& c = GetParam();
    SCOPED_TRACE((c.user + QStringLiteral(" / ") + c.password).toStdString());
    const LoginOutcome outcome = login(c.user, c.password);
    EXPECT_EQ(outcome.result, c.result);
    // An empty expected message means the outcome must carry no messages. Otherwise it carries
    // exactly one.
    if (c.message.isEmpty()) {
        EXPECT_TRUE(outcome.messages.isEmpty());
    } else {
        ASSERT_EQ(outcome.messages.size(), 1);
        EXPECT_EQ(outcome.messages[0].text, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginButton, ::testing::ValuesIn(kLoginCases), CaseNamed());

TEST_F(LoginFixture, OnePositionFillsTheSessionTrimmed)
{
    const LoginOutcome outcome = login(QStringLiteral("1001"), QStringLiteral("pw1"));
    ASSERT_EQ(outcome.result, LoginOutcome::Result::LoggedIn);
    // The order is employee, department, position, department category and position category, each
    // a code followed by its name.
    const SessionInfo expected{"1001", QStringLiteral("张三"), "100", QStringLiteral("财务部"), "C1", QStringLiteral("出纳"),
                               "D1", QStringLiteral("管理部门"), "P1", QStringLiteral("财务类")};
    EXPECT_EQ(outcome.session, expected);
}

TEST_F(LoginFixture, SeveralPositionsAreListedWithTheirRecords)
{
    const LoginOutcome outcome = login(QStringLiteral("1002"), QStringLiteral("pw2"));
    ASSERT_EQ(outcome.positions.size(), 2);
    QStringList lines;
    for (const PositionChoice& choice : outcome.positions)
        lines << choice.line;
    // Sorted because the order in which positions come back is not part of the test.
    lines.sort();
    // Each line is the department name as stored, its trailing blank followed by the separating
    // blank, then the position and its main or secondary mark.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Brenmoor管理处  会计(兼职)"), QStringLiteral("财务部 出纳(主要)")}));
    for (const PositionChoice& choice : outcome.positions) {
        if (choice.session.positionCode == QStringLiteral("C2"))
            EXPECT_EQ(applyPosition(choice).deptName, QStringLiteral("Brenmoor管理处")) << "trimmed when applied";
    }
}

TEST_F(LoginFixture, TheMaintenanceAccountComesFromTheSettings)
{
    const MaintenanceAccount configured{QStringLiteral("admin"), QStringLiteral("s3cret")};
    EXPECT_TRUE(isMaintenanceLogin(QStringLiteral("admin"), QStringLiteral("s3cret"), configured));
    // A configured account replaces the built-in one, so the built-in pair is refused.
    EXPECT_FALSE(isMaintenanceLogin(QStringLiteral("qz"), QStringLiteral("plumoraketix4862"), configured));
    EXPECT_FALSE(isMaintenanceLogin(QStringLiteral("admin"), QString(), {QStringLiteral("admin"), QString()}))
        << "an empty password disables the account";

    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
    // With nothing stored, the account read from settings falls back to the built-in user name.
    EXPECT_EQ(readMaintenanceAccount(store).user, QStringLiteral("qz"));
    // These keys point the connection at the fixture's SQLite file, so attemptLogin can open a
    // real database for the maintenance account.
    store.setValue(QStringLiteral("DBConfig/Engine"), QStringLiteral("SQLite"));
    store.setValue(QStringLiteral("DBConfig/DBname"), f.path());
    store.setValue(QStringLiteral("Maintenance/User"), QStringLiteral("admin"));
    store.setValue(QStringLiteral("Maintenance/Password"), QStringLiteral("s3cret"));
    const LoginOutcome outcome = attemptLogin(QStringLiteral("admin"), QStringLiteral("s3cret"), store, QStringLiteral("quorant"));
    EXPECT_EQ(outcome.result, LoginOutcome::Result::LoggedIn);
    EXPECT_EQ(outcome.session, maintenanceSession());
    EXPECT_NE(outcome.db, nullptr);
}

TEST_F(LoginFixture, EmptyFieldsAreCheckedBeforeConnecting)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);   // no connection configured
    const LoginOutcome noUser = attemptLogin(QString(), QString(), store, QStringLiteral("quorant"));
    ASSERT_EQ(noUser.messages.size(), 1);
    EXPECT_EQ(noUser.messages[0].text, QStringLiteral("用户名不能为空!"));
    const LoginOutcome noPassword = attemptLogin(QStringLiteral("1001"), QString(), store, QStringLiteral("quorant"));
    EXPECT_EQ(noPassword.messages.value(0).text, QStringLiteral("密码不能为空!"));
    const LoginOutcome failed = attemptLogin(QStringLiteral("1001"), QStringLiteral("pw1"), store, QStringLiteral("quorant"));
    EXPECT_EQ(failed.result, LoginOutcome::Result::ConnectionFailed);
    // Both fields are filled, so validation passes, but no connection is configured. The attempt
    // fails with two messages.
    EXPECT_EQ(failed.messages.size(), 2);
}

TEST_F(LoginFixture, ADatabaseErrorIsReportedWithItsText)
{
    // Dropping a table the login query reads makes it fail. The error comes back as a Refused
    // outcome whose text names the table.
    f.exec(QStringLiteral("DROP TABLE 岗位类别"));
    const LoginOutcome outcome = login(QStringLiteral("1001"), QStringLiteral("pw1"));
    EXPECT_EQ(outcome.result, LoginOutcome::Result::Refused);
    ASSERT_EQ(outcome.messages.size(), 1);
    EXPECT_EQ(outcome.messages[0].title, QStringLiteral("quorant"));
    EXPECT_TRUE(outcome.messages[0].text.contains(QStringLiteral("岗位类别"))) << outcome.messages[0].text.toStdString();
}
