/*
 * Tests how a database connection is opened from a connection string or from the settings store,
 * and how a failure is reported. Success is checked through openConnection on a fixture SQLite
 * file. Failures go through connectDatabase with settings written into a throwaway INI file, and
 * each must give exactly two messages in a fixed order, as expectTwoFailureMessages checks. A
 * FreeTDS case checks that the password text never reaches a message. An opt-in pass against a
 * live T-SQL server checks that braces, semicolons and quotes in a password and a database name
 * survive both mapDbSettings and mapConnectionString unchanged.
 */
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/TsqlServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the fixed shape of a failed connect. The first message has the fixed title, and its text
// starts with the error prefix and has at least one more character after it. The second is the
// fixed notice with the Information icon. When mustNotShow is non-empty, no message text may
// contain it; the default empty string turns that check off.
void expectTwoFailureMessages(const ConnectOutcome& outcome, const QString& mustNotShow = QString())
{
    EXPECT_FALSE(outcome.ok());
    // ASSERT rather than EXPECT, so the index reads below never run on a list of another size.
    ASSERT_EQ(outcome.messages.size(), 2);
    EXPECT_EQ(outcome.messages[0].title, QStringLiteral("信息文本"));
    EXPECT_TRUE(outcome.messages[0].text.startsWith(QStringLiteral("错误信息：")));
    EXPECT_GT(outcome.messages[0].text.size(), QStringLiteral("错误信息：").size()) << "a description follows";
    EXPECT_EQ(outcome.messages[1], (Message{QStringLiteral("连接提示"), QStringLiteral("数据库连接失败!"),
                                            MessageIcon::Information}));
    if (!mustNotShow.isEmpty()) {
        for (const Message& message : outcome.messages)
            EXPECT_FALSE(message.text.contains(mustNotShow)) << message.text.toStdString();
    }
}

// A settings store backed by an INI file inside its own temporary folder. dir is declared first,
// so the folder exists before store is built from its path. It is also destroyed last, after
// QSettings has written any pending changes in its destructor.
struct SettingsFile {
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("Quorant2011.conf")), QSettings::IniFormat};
};

} // namespace

TEST(Connection, OpensAnExistingSqliteFile)
{
    FixtureDb fixture;
    // The second argument is empty; success means an open database, no messages and the SQLite
    // dialect.
    ConnectOutcome outcome = openConnection(fixture.connectionString(), QString());
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome.messages.isEmpty());
    EXPECT_EQ(outcome.db->dialect(), Dialect::SQLite);
}

namespace {

// A database file that cannot be opened, made in the given folder.
struct FailureCase {
    std::string_view name;
    QString (*target)(const QTemporaryDir& dir);
};
// Three ways a SQLite path fails to open: a file that does not exist, a 4096-byte file of 'x' that
// is not an SQLite file, and the temporary folder itself.
const FailureCase kFailureCases[] = {
    {"missing_file", [](const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("missing.sqlite")); }},
    {"garbage_file",
     [](const QTemporaryDir& dir) {
         const QString garbage = dir.filePath(QStringLiteral("garbage.sqlite"));
         QFile file(garbage);
         // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a lambda
         // that returns a QString; a failed open still returns the path.
         EXPECT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(QByteArray(4096, 'x'));
         return garbage;
     }},
    {"folder", [](const QTemporaryDir& dir) { return dir.path(); }},
};

class ConnectionFailures : public ::testing::TestWithParam<FailureCase> {};

} // namespace

TEST_P(ConnectionFailures, GiveBothMessagesInOrder)
{
    QTemporaryDir dir;
    const QString path = GetParam().target(dir);
    // Recorded first so the check below can see that the attempt left the path as it found it:
    // missing_file must still be missing, and the other two must still be present.
    const bool existed = QFileInfo::exists(path);
    SettingsFile settings;
    settings.store.setValue(QStringLiteral("DBConfig/Engine"), QStringLiteral("SQLite"));
    settings.store.setValue(QStringLiteral("DBConfig/DBname"), path);
    // Both strings are empty, so the outcome rests on the Engine and DBname keys just written.
    expectTwoFailureMessages(connectDatabase(QString(), QString(), settings.store));
    EXPECT_EQ(QFileInfo::exists(path), existed) << "a mistyped path must not create a database";
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionFailures, ::testing::ValuesIn(kFailureCases), CaseNamed());

TEST(Connection, AbsentSettingsFailWithBothMessages)
{
    SettingsFile settings;
    const ConnectOutcome outcome = connectDatabase(QString(), QString(), settings.store);
    // With no keys in the store, the assembled string still carries every field, each one empty.
    EXPECT_EQ(outcome.connectionString,
              QStringLiteral("Provider=SQLOLEDB.1;Password=;Persist Security Info=False;User ID=;"
                             "Initial Catalog='';Data Source=''"));
    expectTwoFailureMessages(outcome);
}

TEST(Connection, FreeTdsAgainstAClosedPortFailsWithoutShowingThePassword)
{
    // Nothing listens on port 1 of the loopback address: the login is refused at once.
    const QString handedOver = QStringLiteral(
        "Provider=SQLOLEDB.1;Password=Sekr3t;x;Persist Security Info=False;User ID=sa;"
        "Initial Catalog='MIS';Data Source='127.0.0.1,1'");
    SettingsFile settings;
    // The password text is passed as mustNotShow, so any message that quotes the handed-over
    // string fails the test.
    expectTwoFailureMessages(connectDatabase(handedOver, QString(), settings.store), QStringLiteral("Sekr3t"));
}

// On the T-SQL engine through FreeTDS: a login whose password holds "}", ";" and "{", and a
// database whose name holds ";", "}" and "'", open as written, from the settings as from the
// launcher's string.
TEST(ConnectionOnTsql, BracesAndSemicolonsReachTheDriverAsWritten)
{
    if (!TsqlServer::requested())
        GTEST_SKIP() << "needs the T-SQL pass (QUORANT_TEST_TSQL)";
    TsqlServer& server = TsqlServer::instance();
    const QString password = QStringLiteral("Pa}ss;1x{");
    const QString catalog = QStringLiteral("q;}x'y");
    const QString login = QStringLiteral("quorant_braces");
    // Create Login sits inside Exec('...'), so the password's quotes are doubled there. The
    // existence check lets the test rerun against the same server.
    server.exec(QStringLiteral("If Not Exists (Select 1 From sys.server_principals Where name = '%1')"
                               " Exec('Create Login %1 With Password = ''%2''')").arg(login, password));
    server.exec(QStringLiteral("Alter Server Role sysadmin Add Member %1").arg(login));
    // The apostrophe in the name is doubled in both literals, and the brackets let ';' and '}'
    // stand inside the Create Database name.
    server.exec(QStringLiteral("If Db_Id('q;}x''y') Is Null Exec('Create Database [q;}x''y]')"));

    // The server address comes from the same OLE DB string that turned this pass on.
    const QString dataSource = parseOleDbString(qEnvironmentVariable("QUORANT_TEST_TSQL")).value(QStringLiteral("data source"));
    const TargetResult fromSettings = mapDbSettings({dataSource, login, password, catalog, QString(), QString()});
    // The launcher form single-quotes the password and the catalog and doubles the apostrophe, so
    // q;}x'y becomes 'q;}x''y'.
    const QString launcherString = QStringLiteral("Provider=SQLOLEDB.1;Password='%1';User ID=%2;Initial Catalog='%3';Data Source='%4'")
                                       .arg(password, login, QString(catalog).replace(QStringLiteral("'"), QStringLiteral("''")), dataSource);
    const TargetResult handedOver = mapConnectionString(launcherString, QString());
    // Both mappings must give a target that opens as the new login on the new database; Db_Name
    // and Suser_Name read back what the server actually used.
    for (const TargetResult* mapped : {&fromSettings, &handedOver}) {
        ASSERT_TRUE(mapped->target) << mapped->error.toStdString();
        const std::unique_ptr<Database> db = Database::open(*mapped->target);
        Rows rows = db->select(SqlText(QStringLiteral("Select Cast(Db_Name() As nvarchar(64)) As 库, Cast(Suser_Name() As nvarchar(64)) As 用户")));
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.text(QStringLiteral("库")), catalog);
        EXPECT_EQ(rows.text(QStringLiteral("用户")), login);
    }
}
