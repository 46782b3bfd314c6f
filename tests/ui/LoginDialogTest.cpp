/*
 * Tests the login dialog through the Launcher. Starting without a hand-off shows the dialog, and
 * pressing OK then opens the main window, lists several positions to pick from, shows a refusal,
 * or ends the program when the database cannot be opened. Other tests cover a maintenance account
 * that enters with a session holding only its user code, Cancel ending the program, Enter moving
 * the focus, and a hand-off that either skips the login or shows its messages before it. The
 * fixture's prompts record message boxes, its store holds the settings, and the ended flag records
 * the launcher's end callback.
 */
#include "SessionFixture.h"

#include "startup/Startup.h"
#include "ui/Launcher.h"
#include "ui/LoginDialog.h"
#include "support/CaseName.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

using namespace sessiontest;

namespace {

class LoginFixture : public SessionFixture {
protected:
    // The program started without a hand-off: the login dialog first.
    LoginDialog* startWithoutHandoff()
    {
        // A default StartupDecision carries no hand-off, so the launcher shows the login dialog.
        launcher.start(StartupDecision());
        return launcher.loginDialog();
    }

    // Fills both fields and clicks OK, then runs deferred deletions. A dialog closed by the click
    // is therefore gone before the test asks the launcher for it.
    void press(LoginDialog* dialog, const QString& user, const QString& password)
    {
        child<QLineEdit>(dialog, QStringLiteral("TxtUser"))->setText(user);
        child<QLineEdit>(dialog, QStringLiteral("txtPassword"))->setText(password);
        child<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Sends press, release, double-click and release to the list's viewport at the item's centre,
    // the order a real double click produces. Releases carry no held buttons. Deferred deletions
    // run afterwards so the closed dialog is gone.
    static void doubleClick(QListWidget* list, int row)
    {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QWidget* viewport = list->viewport();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The list counts as shown if either the list or its prompt label is visible.
    static bool listShown(const LoginDialog* dialog)
    {
        return child<QListWidget>(dialog, QStringLiteral("List1"))->isVisible()
            || child<QLabel>(dialog, QStringLiteral("Label2"))->isVisible();
    }

    bool ended = false;
    // The launcher runs on the fixture's application with an empty second argument and no
    // background picture. Its end callback sets ended.
    Launcher launcher{*app, {}, [this] { ended = true; }, noBackground()};
};

} // namespace

TEST_F(LoginFixture, ShowsTheDialogWithItsVersionLabelAndNoList)
{
    LoginDialog* dialog = startWithoutHandoff();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->objectName(), QStringLiteral("frmLogin"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quorant系统"));
    EXPECT_EQ(child<QLabel>(dialog, QStringLiteral("Label1"))->text(), QStringLiteral("V1.0版"));
    EXPECT_EQ(child<QLabel>(dialog, QStringLiteral("Label2"))->text(), QStringLiteral("请您选择要登录的岗位"));
    EXPECT_EQ(child<QLineEdit>(dialog, QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(listShown(dialog));
    EXPECT_FALSE(launcher.mainWindow());
}

TEST_F(LoginFixture, OnePositionGoesStraightToTheMainWindow)
{
    LoginDialog* dialog = startWithoutHandoff();
    // Blanks around the password are accepted here, while a user name with a leading blank is
    // refused among the refusal cases.
    press(dialog, QStringLiteral("1001"), QStringLiteral(" pw1 "));

    ASSERT_TRUE(launcher.mainWindow());
    EXPECT_TRUE(launcher.mainWindow()->isVisible());
    EXPECT_FALSE(launcher.loginDialog());   // closed and gone
    EXPECT_TRUE(prompts.informed.isEmpty());
    EXPECT_TRUE(app->db);
    // An employee with one position gets a session filled from that position, with no choice
    // offered.
    const SessionInfo& s = app->session;
    EXPECT_EQ(s.userCode, QStringLiteral("1001"));
    EXPECT_EQ(s.userName, QStringLiteral("张三"));
    EXPECT_EQ(s.deptCode, QStringLiteral("100"));
    EXPECT_EQ(s.deptName, QStringLiteral("财务部"));
    EXPECT_EQ(s.positionCode, QStringLiteral("C1"));
    EXPECT_EQ(s.positionName, QStringLiteral("出纳"));
    EXPECT_EQ(s.deptCategoryName, QStringLiteral("管理部门"));
    EXPECT_EQ(s.positionCategoryName, QStringLiteral("财务类"));
}

TEST_F(LoginFixture, SeveralPositionsShowTheListAndADoubleClickGoesOn)
{
    LoginDialog* dialog = startWithoutHandoff();
    // This employee holds two positions, so OK shows the list instead of the main window.
    press(dialog, QStringLiteral("1002"), QStringLiteral("pw2"));

    auto* list = child<QListWidget>(dialog, QStringLiteral("List1"));
    EXPECT_TRUE(listShown(dialog));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("财务部 出纳(主要)"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Brenmoor管理处 会计(兼职)"));
    EXPECT_FALSE(launcher.mainWindow());
    // The session stays at its default until a position is chosen.
    EXPECT_EQ(app->session, SessionInfo());   // cleared by the press, not yet chosen

    // Row 1 picks the second, part-time position, whose department is 210002.
    doubleClick(list, 1);
    ASSERT_TRUE(launcher.mainWindow());
    EXPECT_TRUE(launcher.mainWindow()->isVisible());
    EXPECT_FALSE(launcher.loginDialog());
    EXPECT_EQ(app->session.userCode, QStringLiteral("1002"));
    EXPECT_EQ(app->session.userName, QStringLiteral("李四"));
    EXPECT_EQ(app->session.deptCode, QStringLiteral("210002"));
    EXPECT_EQ(app->session.positionName, QStringLiteral("会计"));
}

namespace {

const QString kWrongLogin = QStringLiteral("用户名或密码不正确,请重新输入!");
const QString kNoPosition = QStringLiteral("对不起，您没有岗位，请选择系统管理员");

struct RefusalCase {
    const char* name;
    QString user, password, text;
    MessageIcon icon;
};
// The refusals are: empty fields; a password in a different case; a user name with a leading
// blank; the maintenance name in capitals, so that name is case-sensitive; and employees who have
// left or whose assignment has ended. These last two get the no-position text with no icon.
const RefusalCase kRefusalCases[] = {
    {"empty_user", "", "pw1", QStringLiteral("用户名不能为空!"), MessageIcon::Information},
    {"empty_password", "1001", "", QStringLiteral("密码不能为空!"), MessageIcon::Information},
    {"password_in_another_case", "1001", "PW1", kWrongLogin, MessageIcon::Information},
    {"user_with_a_leading_blank", " 1001", "pw1", kWrongLogin, MessageIcon::Information},
    {"maintenance_account_in_capitals", "QZ", "plumoraketix4862", kWrongLogin, MessageIcon::Information},
    {"employee_who_has_left", "1003", "pw3", kNoPosition, MessageIcon::None},
    {"employee_whose_assignment_ended", "1004", "pw4", kNoPosition, MessageIcon::None},
};
class LoginRefusal : public LoginFixture, public ::testing::WithParamInterface<RefusalCase> {};

} // namespace

TEST_P(LoginRefusal, ShowsItsMessageAndKeepsTheDialog)
{
    const RefusalCase& c = GetParam();
    LoginDialog* dialog = startWithoutHandoff();
    press(dialog, c.user, c.password);
    ASSERT_EQ(prompts.informed.size(), 1);
    EXPECT_EQ(prompts.informed[0].text, c.text);
    // Every refusal leaves the dialog open, with no list, no main window and the program still
    // running.
    EXPECT_EQ(prompts.informed[0].icon, c.icon);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(listShown(dialog));
    EXPECT_FALSE(launcher.mainWindow());
    EXPECT_FALSE(ended);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginRefusal, ::testing::ValuesIn(kRefusalCases), CaseNamed());

TEST_F(LoginFixture, AConnectionThatCannotOpenEndsTheProgram)
{
    // The database setting points at a file that does not exist, so the login cannot connect.
    store->setValue(QStringLiteral("DBConfig/DBname"), dir.filePath(QStringLiteral("missing.sqlite")));
    LoginDialog* dialog = startWithoutHandoff();
    press(dialog, QStringLiteral("1001"), QStringLiteral("pw1"));

    // Two messages: the error detail first, then the connection failure. After them the program
    // ends.
    ASSERT_EQ(prompts.informed.size(), 2);
    EXPECT_EQ(prompts.informed[0].title, QStringLiteral("信息文本"));
    EXPECT_TRUE(prompts.informed[0].text.startsWith(QStringLiteral("错误信息：")));
    EXPECT_EQ(prompts.informed[1].text, QStringLiteral("数据库连接失败!"));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(launcher.loginDialog());
    EXPECT_FALSE(launcher.mainWindow());
}

namespace {

struct MaintenanceCase {
    const char* name;
    QString storedUser, storedPassword;   // empty: the shipped defaults
    QString user, password;
};
// One case uses the shipped default account; the other has an account stored in the settings.
const MaintenanceCase kMaintenanceCases[] = {
    {"shipped", {}, {}, QStringLiteral("qz"), QStringLiteral("plumoraketix4862")},
    {"moved", QStringLiteral("wartung"), QStringLiteral("s3cret"), QStringLiteral("wartung"), QStringLiteral("s3cret")},
};
class MaintenanceLogin : public LoginFixture, public ::testing::WithParamInterface<MaintenanceCase> {};

} // namespace

TEST_P(MaintenanceLogin, EntersWithoutAnEmployee)
{
    const MaintenanceCase& c = GetParam();
    // The settings are written only when a case supplies its own account.
    if (!c.storedUser.isEmpty()) {
        store->setValue(QStringLiteral("Maintenance/User"), c.storedUser);
        store->setValue(QStringLiteral("Maintenance/Password"), c.storedPassword);
    }
    LoginDialog* dialog = startWithoutHandoff();
    press(dialog, c.user, c.password);
    ASSERT_TRUE(launcher.mainWindow());
    EXPECT_TRUE(launcher.mainWindow()->isVisible());
    SessionInfo expected;
    // A maintenance session has only its user code set; every other field stays at its default.
    expected.userCode = QStringLiteral("超级用户");
    EXPECT_EQ(app->session, expected);
    EXPECT_FALSE(ended);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaintenanceLogin, ::testing::ValuesIn(kMaintenanceCases), CaseNamed());

// Once another account is stored, the shipped name is checked as an ordinary user and refused.
TEST_F(LoginFixture, AMovedMaintenanceAccountLeavesItsOldNameAnOrdinaryUserName)
{
    store->setValue(QStringLiteral("Maintenance/User"), QStringLiteral("wartung"));
    store->setValue(QStringLiteral("Maintenance/Password"), QStringLiteral("s3cret"));
    LoginDialog* dialog = startWithoutHandoff();
    press(dialog, QStringLiteral("qz"), QStringLiteral("plumoraketix4862"));
    EXPECT_EQ(prompts.informedTexts(), QStringList{kWrongLogin});
}

TEST_F(LoginFixture, CancelEndsTheProgram)
{
    LoginDialog* dialog = startWithoutHandoff();
    // Cancel ends the program without any message.
    child<QPushButton>(dialog, QStringLiteral("cmdCancel"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(launcher.loginDialog());
    EXPECT_FALSE(launcher.mainWindow());
    EXPECT_TRUE(prompts.informed.isEmpty());
}

TEST_F(LoginFixture, EnterMovesOnLikeTabAndEnteringTheUserHidesTheList)
{
    LoginDialog* dialog = startWithoutHandoff();
    // Activating the dialog makes setFocus take effect, so focusWidget reports the move.
    QApplication::setActiveWindow(dialog);
    auto* user = child<QLineEdit>(dialog, QStringLiteral("TxtUser"));
    auto* password = child<QLineEdit>(dialog, QStringLiteral("txtPassword"));
    // Returns whether the dialog accepted the Return key press.
    const auto enter = [](QWidget* target) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };

    user->setFocus();
    user->setText(QStringLiteral("1002"));
    EXPECT_TRUE(enter(user));
    EXPECT_EQ(QApplication::focusWidget(), password);
    password->setText(QStringLiteral("pw2"));
    EXPECT_TRUE(enter(password));
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(dialog, QStringLiteral("cmdOK")));
    EXPECT_FALSE(launcher.mainWindow());   // Enter in a field never presses 登录

    // Pressing OK as a user with two positions shows the list.
    child<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    EXPECT_TRUE(listShown(dialog));
    // Focusing the user field again hides the list and selects its text.
    user->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(listShown(dialog));
    EXPECT_EQ(user->selectedText(), QStringLiteral("1002"));
}

TEST_F(LoginFixture, AHandoffWhoseConnectionOpenedSkipsTheLogin)
{
    StartupDecision decision;
    decision.showMainWindow = true;
    decision.session.userCode = QStringLiteral("2001");
    decision.session.deptName = QStringLiteral("财务部 一科");
    // The connection is opened before start and moved into the decision. showMainWindow set to
    // true skips the login.
    ConnectOutcome connection = openConnection(f.connectionString(), QString());
    decision.db = std::move(connection.db);
    launcher.start(std::move(decision));

    EXPECT_FALSE(launcher.loginDialog());
    ASSERT_TRUE(launcher.mainWindow());
    EXPECT_TRUE(launcher.mainWindow()->isVisible());
    // The session from the hand-off is kept as given.
    EXPECT_EQ(app->session.deptName, QStringLiteral("财务部 一科"));
    EXPECT_TRUE(app->db);
}

TEST_F(LoginFixture, AFailedHandoffShowsItsMessagesThenTheLoginWithTheSessionKept)
{
    StartupDecision decision;
    decision.session.userCode = QStringLiteral("2001");
    // The two messages are shown in order, then the login, with the hand-off's user code kept.
    decision.messages << Message{QStringLiteral("信息文本"), QStringLiteral("错误信息：x"), MessageIcon::Information}
                      << Message{QStringLiteral("连接提示"), QStringLiteral("数据库连接失败!"), MessageIcon::Information};
    launcher.start(std::move(decision));

    EXPECT_EQ(prompts.informedTexts(), (QStringList{QStringLiteral("错误信息：x"), QStringLiteral("数据库连接失败!")}));
    ASSERT_TRUE(launcher.loginDialog());
    EXPECT_TRUE(launcher.loginDialog()->isVisible());
    EXPECT_EQ(app->session.userCode, QStringLiteral("2001"));
}
