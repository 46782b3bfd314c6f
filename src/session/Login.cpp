/*
 * Runs a login press: field checks, connecting, the maintenance-account shortcut, the credential
 * query and the position list, gathered into a LoginOutcome that says what the dialog does next.
 * attemptLogin opens a fresh connection and delegates to loginOnConnection, which also serves a
 * connection already open. A single position logs in at once; several are returned untrimmed for
 * the user to choose, and applyPosition trims the chosen one.
 */
#include "session/Login.h"

#include "db/Schema.h"

QString positionLine(const QString& deptName, const QString& positionName, bool isMain)
{
    // E.g. "财务部", "出纳" and a main position give "财务部 出纳(主要)".
    return deptName + QLatin1Char(' ') + positionName
         + (isMain ? QStringLiteral("(主要)") : QStringLiteral("(兼职)"));
}

std::optional<Message> checkLoginFields(const QString& user, const QString& password)
{
    // The user name is checked first, so with both fields empty only its message is returned.
    if (user.isEmpty())
        return Message{QString(), QStringLiteral("用户名不能为空!"), MessageIcon::Information};
    if (password.isEmpty())
        return Message{QString(), QStringLiteral("密码不能为空!"), MessageIcon::Information};
    return std::nullopt;
}

bool isMaintenanceLogin(const QString& user, const QString& password, const MaintenanceAccount& account)
{
    // With an empty stored password this is false whatever was typed.
    return !account.password.isEmpty() && user == account.user && password == account.password;
}

bool credentialsMatch(Database& db, const QString& user, const QString& password)
{
    SqlText statement(QStringLiteral("Select * From 员工档案 Where 工号 ="));
    // The user goes in as typed and the password trimmed, the same forms the loop below compares
    // against.
    statement.text(user).sql(QStringLiteral(" and 帐号密码=")).text(password.trimmed());
    Rows rows = db.select(statement);
    // A server's case-insensitive collation, and T-SQL's comparison that ignores trailing
    // blanks, match more than the typed text: only an exact match logs in.
    bool found = false;
    // Every returned row is read; one exact match on both fields is enough.
    while (rows.next())
        found = found || (rows.text(schema::employee::code) == user && rows.text(schema::employee::password) == password.trimmed());
    return found;
}

static SqlText positionStatement(const QString& user)
{
    SqlText statement;
    // Joins the employee's position assignments to positions, departments and their categories,
    // keeping only rows where the employee's 离职日期 and the assignment's 离岗日期 are null.
    statement.sql(QStringLiteral("Select 员工档案.姓名,职能部门类别.部门类别代号,职能部门类别.部门类别名称,岗位类别.岗位类别编号,岗位类别名称,"))
        .sql(QStringLiteral(" 职能部门new.职能部门编号 , 职能部门new.职能部门名称, 岗位信息new.岗位代号, 岗位信息new.岗位名称,"))
        .sql(QStringLiteral(" 岗位员工new.主要岗位 From 岗位员工new"))
        .sql(QStringLiteral(" Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号"))
        .sql(QStringLiteral(" Inner joIn 职能部门new on 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"))
        .sql(QStringLiteral(" Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"))
        .sql(QStringLiteral(" Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"))
        .sql(QStringLiteral(" Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号"))
        .sql(QStringLiteral(" Where 岗位员工new.员工代号="))
        .text(user)
        .sql(QStringLiteral(" and 员工档案.离职日期 is null AND (岗位员工new.离岗日期 IS NULL)"));
    return statement;
}

QList<PositionChoice> loadPositions(Database& db, const QString& user)
{
    using namespace schema;
    QList<PositionChoice> choices;
    Rows rows = db.select(positionStatement(user));
    while (rows.next()) {
        PositionChoice choice;
        SessionInfo& s = choice.session;
        s.userCode = user;
        s.userName = rows.text(employee::name);
        s.deptCode = rows.text(dept::code);
        s.deptName = rows.text(dept::name);
        s.positionCode = rows.text(position::code);
        s.positionName = rows.text(position::name);
        s.deptCategoryCode = rows.text(deptCategory::code);
        s.deptCategoryName = rows.text(deptCategory::name);
        s.positionCategoryCode = rows.text(positionCategory::code);
        s.positionCategoryName = rows.text(positionCategory::name);
        // NULL counts as a secondary position.
        choice.isMain = rows.value(assignment::isMain).toInt() != 0;
        // The line is built from the untrimmed fields, so any padding read from them shows in the
        // list.
        choice.line = positionLine(s.deptName, s.positionName, choice.isMain);
        choices << choice;
    }
    return choices;
}

SessionInfo applyPosition(const PositionChoice& choice)
{
    return choice.session.trimmed();
}

SessionInfo maintenanceSession()
{
    SessionInfo session;
    session.userCode = QStringLiteral("超级用户");
    return session;
}

LoginOutcome loginOnConnection(Database& db, const QString& user, const QString& password,
                               const MaintenanceAccount& account, const QString& errorTitle)
{
    LoginOutcome outcome;
    // The maintenance account is checked before any query, so it logs in without touching the
    // database.
    if (isMaintenanceLogin(user, password, account)) {
        outcome.result = LoginOutcome::Result::LoggedIn;
        outcome.session = maintenanceSession();
        return outcome;
    }
    try {
        if (!credentialsMatch(db, user, password)) {
            outcome.messages << Message{QString(), QStringLiteral("用户名或密码不正确,请重新输入!"),
                                        MessageIcon::Information};
            return outcome;
        }
        outcome.positions = loadPositions(db, user);
    } catch (const DbError& error) {
        // An error without a code shows as "0" followed by one blank and the error text.
        const QString number = error.code().isEmpty() ? QStringLiteral("0") : error.code();
        outcome.messages << Message{errorTitle, number + QLatin1Char(' ') + error.text(), MessageIcon::Information};
        return outcome;
    }
    // Matching credentials with no current position still refuse the login, with no icon on the
    // message.
    if (outcome.positions.isEmpty()) {
        outcome.messages << Message{QString(), QStringLiteral("对不起，您没有岗位，请选择系统管理员"), MessageIcon::None};
        return outcome;
    }
    if (outcome.positions.size() == 1) {
        outcome.result = LoginOutcome::Result::LoggedIn;
        outcome.session = applyPosition(outcome.positions.first());
        return outcome;
    }
    // The session stays empty until the user picks one of outcome.positions.
    outcome.result = LoginOutcome::Result::ChoosePosition;
    return outcome;
}

LoginOutcome attemptLogin(const QString& user, const QString& password, const QSettings& store,
                          const QString& errorTitle)
{
    // Empty fields are refused before any connection is opened.
    if (const auto refusal = checkLoginFields(user, password)) {
        LoginOutcome outcome;
        outcome.messages << *refusal;
        return outcome;
    }
    ConnectOutcome connection = connectDatabase(QString(), QString(), store);
    if (!connection.ok()) {
        LoginOutcome outcome;
        outcome.result = LoginOutcome::Result::ConnectionFailed;
        outcome.messages = connection.messages;
        return outcome;
    }
    LoginOutcome outcome = loginOnConnection(*connection.db, user, password, readMaintenanceAccount(store), errorTitle);
    // The connection goes with every outcome from here, refused or not.
    outcome.db = std::move(connection.db);
    return outcome;
}
