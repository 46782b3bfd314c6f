/*
 * Checks how database settings and launcher connection strings become a connection target.
 * buildConnectionString writes settings as OLE DB text, and parseOleDbString reads such text into
 * pairs looked up by lower-case key. mapConnectionString and mapDbSettings turn either form into a
 * target: a SQLite engine with its file, or a SQL Server dialect with an ODBC string and the
 * password kept apart as secret. odbcValue braces ODBC values where needed, refused inputs get a
 * reason that leaves out the password, and hideConnectionPasswords masks braced PWD values in text
 * that is shown.
 */
#include "db/ConnectionString.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

// The whole built text is compared. Empty settings still produce every key, with catalog and
// source inside single quotes. The password is written as given, with no quoting, so "pa;ss"
// appears bare between its key and the next ";".
TEST(ConnectionString, BuiltFromSettingsExactly)
{
    EXPECT_EQ(buildConnectionString({}),
              QStringLiteral("Provider=SQLOLEDB.1;Password=;Persist Security Info=False;User ID=;"
                             "Initial Catalog='';Data Source=''"));

    DbSettings s;
    s.server = QStringLiteral("db01\\MIS");
    s.user = QStringLiteral("finance");
    s.password = QStringLiteral("pa;ss");
    s.database = QStringLiteral("Quorant");
    EXPECT_EQ(buildConnectionString(s),
              QStringLiteral("Provider=SQLOLEDB.1;Password=pa;ss;Persist Security Info=False;User ID=finance;"
                             "Initial Catalog='Quorant';Data Source='db01\\MIS'"));
}

// A database path holding ";" survives the round trip from build to map because the built text
// quotes it. The mapped target is the SQLite engine with exactly that file.
TEST(ConnectionString, EmbeddedEngineNamesTheFile)
{
    DbSettings s;
    s.engine = QStringLiteral("SQLite");
    s.database = QStringLiteral("/srv/demo;1.sqlite");
    const TargetResult mapped = mapConnectionString(buildConnectionString(s), QString());
    ASSERT_TRUE(mapped.target);
    EXPECT_EQ(mapped.target->engine, ConnectionTarget::Engine::SQLite);
    EXPECT_EQ(mapped.target->sqliteFile, s.database);
}

namespace {

// name labels the test through CaseNamed. text is parsed, and the value found under key, in lower
// case, must equal value.
struct LauncherCase {
    std::string_view name;
    const char* text;
    const char* key;
    const char* value;
};
// Quoted values lose their quotes and keep inner blanks and ";". A quote character inside quotes
// is written doubled, for example 'it''s' reads as it's. Blanks around keys and values are
// trimmed, keys match in any case, and an empty pair between two ";" is skipped.
const LauncherCase kLauncherCases[] = {
    {"catalog_quoted", "Provider=SQLOLEDB.1;Password=pw;User ID=sa;Initial Catalog='MIS';Data Source='srv'", "initial catalog", "MIS"},
    {"source_quoted", "Provider=SQLOLEDB.1;Password=pw;User ID=sa;Initial Catalog='MIS';Data Source='srv'", "data source", "srv"},
    {"keys_in_any_case_password", "  provider = SQLOLEDB.1 ; PASSWORD = pw ; user id = sa ", "password", "pw"},
    {"keys_in_any_case_user", "  provider = SQLOLEDB.1 ; PASSWORD = pw ; user id = sa ", "user id", "sa"},
    {"double_quoted_semicolon", "Password=\"a;b\";User ID=x", "password", "a;b"},
    {"doubled_single_quote", "Password='it''s';User ID=x", "password", "it's"},
    {"doubled_double_quotes", "Password=\"say \"\"hi\"\"\";User ID=x", "password", "say \"hi\""},
    {"blanks_inside_quotes", "Data Source = ' srv,1433 ' ;", "data source", " srv,1433 "},
    {"empty_pair", "Persist Security Info=False;;Initial Catalog=MIS", "initial catalog", "MIS"},
    {"single_pair", "Data Source=srv", "data source", "srv"},
};

class ConnectionStringLauncher : public ::testing::TestWithParam<LauncherCase> {};

// dataSource goes into Data Source='…', and driver is the ODBC driver name passed, empty for the
// FreeTDS path. server is a piece the resulting ODBC string must contain.
struct ServerCase {
    std::string_view name;
    const char* dataSource;
    const char* driver;
    const char* server;
};
// For example, "dbhost,1500" becomes SERVER=dbhost;PORT=1500; under FreeTDS but
// SERVER=tcp:dbhost,1500; under the Microsoft driver. A bare host gets port 1433, while a named
// instance (after a backslash) gets neither a port nor a tcp: prefix.
const ServerCase kServerCases[] = {
    {"freetds_host", "dbhost", "", "SERVER=dbhost;PORT=1433;"},
    {"freetds_host_and_port", "dbhost,1500", "", "SERVER=dbhost;PORT=1500;"},
    {"freetds_instance", "dbhost\\SQLEXPRESS", "", "SERVER=dbhost\\SQLEXPRESS;"},
    {"microsoft_host", "dbhost", "ODBC Driver 18 for SQL Server", "SERVER=tcp:dbhost,1433;"},
    {"microsoft_host_and_port", "dbhost,1500", "ODBC Driver 18 for SQL Server", "SERVER=tcp:dbhost,1500;"},
    {"microsoft_instance", "dbhost\\SQLEXPRESS", "ODBC Driver 18 for SQL Server", "SERVER=dbhost\\SQLEXPRESS;"},
    // A ";" in the data source stays inside the server's value.
    {"freetds_semicolon", "db;PWD=x", "", "SERVER={db;PWD=x};PORT=1433;"},
    {"microsoft_semicolon", "db;PWD=x,1500", "ODBC Driver 18 for SQL Server", "SERVER={tcp:db;PWD=x,1500};"},
    {"freetds_semicolon_in_instance", "db\\A;B", "", "SERVER={db\\A;B};"},
};

class ConnectionStringServers : public ::testing::TestWithParam<ServerCase> {};

} // namespace

// A key not found gives a default, empty value, so a parser that lost or renamed a key fails the
// comparison rather than crashing.
TEST_P(ConnectionStringLauncher, ParsesLauncherVariants)
{
    const LauncherCase& c = GetParam();
    const auto pairs = parseOleDbString(QString::fromUtf8(c.text));
    EXPECT_EQ(pairs.value(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringLauncher, ::testing::ValuesIn(kLauncherCases), CaseNamed());

TEST_P(ConnectionStringServers, MapsServersToOdbc)
{
    const ServerCase& c = GetParam();
    // The password p;w{d} is unquoted here, so only "p" is taken as the password. The user is
    // braced as UID={sa} even though it is plain, while the catalog MIS stays unbraced.
    const QString text = QStringLiteral("Provider=SQLOLEDB.1;Password=p;w{d};User ID=sa;Initial Catalog='MIS';"
                                        "Data Source='%1'").arg(QString::fromUtf8(c.dataSource));
    const TargetResult mapped = mapConnectionString(text, QString::fromUtf8(c.driver));
    ASSERT_TRUE(mapped.target) << c.dataSource;
    const QString odbc = mapped.target->odbcString;
    EXPECT_TRUE(odbc.contains(QString::fromUtf8(c.server))) << odbc.toStdString();
    EXPECT_TRUE(odbc.contains(QStringLiteral("DATABASE=MIS;")));
    EXPECT_TRUE(odbc.contains(QStringLiteral("UID={sa};")));
    // The unquoted password ends at its first ";", as the launcher's provider reads it.
    EXPECT_TRUE(odbc.contains(QStringLiteral("PWD={p};")));
    EXPECT_EQ(mapped.target->dialect, Dialect::SqlServer);
    // Only the empty-driver path must choose FreeTDS and append its TDS version and client
    // charset.
    if (QString::fromUtf8(c.driver).isEmpty()) {
        EXPECT_TRUE(odbc.startsWith(QStringLiteral("DRIVER={FreeTDS};")));
        EXPECT_TRUE(odbc.contains(QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringServers, ::testing::ValuesIn(kServerCases), CaseNamed());

// A value is braced only when it holds ";" or "}", or has a blank at an edge, and an inner "}" is
// doubled. The second argument forces braces on a plain value, as UID and PWD need.
TEST(ConnectionString, BracesReservedCharactersInOdbcValues)
{
    EXPECT_EQ(odbcValue(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(odbcValue(QStringLiteral("a;b")), QStringLiteral("{a;b}"));
    EXPECT_EQ(odbcValue(QStringLiteral("a}b")), QStringLiteral("{a}}b}"));
    EXPECT_EQ(odbcValue(QStringLiteral(" edge")), QStringLiteral("{ edge}"));
    EXPECT_EQ(odbcValue(QStringLiteral("x"), true), QStringLiteral("{x}"));
}

namespace {

// Each text must map to no target and give a non-empty error. Two of the texts carry the same
// password literal, so the check can catch it echoed in the error.
struct UnusableCase {
    std::string_view name;
    QString text;
};
// The cases are nothing at all, text with no key=value pair, pairs without a Provider, and a
// SQLite provider with no Data Source.
const UnusableCase kUnusableCases[] = {
    {"empty", QString()},
    {"no_pairs", QStringLiteral("garbage")},
    {"no_provider", QStringLiteral("Password=Secret42;User ID=sa")},
    {"file_engine_without_a_file", QStringLiteral("Provider=SQLite;Password=Secret42")},
};

class ConnectionStringUnusable : public ::testing::TestWithParam<UnusableCase> {};

} // namespace

TEST_P(ConnectionStringUnusable, SayWhyWithoutThePassword)
{
    const QString& text = GetParam().text;
    const TargetResult mapped = mapConnectionString(text, QString());
    EXPECT_FALSE(mapped.target) << text.toStdString();
    EXPECT_FALSE(mapped.error.isEmpty());
    EXPECT_FALSE(mapped.error.contains(QStringLiteral("Secret42")));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringUnusable, ::testing::ValuesIn(kUnusableCases), CaseNamed());

namespace {

struct DriverCase {
    std::string_view name;
    DbSettings settings;   // server, user, password, database, engine, driver
    QString odbc;
};
// This tail ends every FreeTDS string, while strings for the Microsoft driver have none.
const QString kTdsTail = QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
// Under FreeTDS, UID and PWD are always braced, DATABASE only when it holds ";", and a "}" is not
// doubled: pw} becomes {pw}}. The Microsoft driver doubles it, so Pa}ss becomes {Pa}}ss}. Quotes
// in the server or catalog pass through unbraced, and an instance gets no PORT.
const DriverCase kDriverCases[] = {
    {"semicolon_in_the_password", {"dbhost,1500", "sa", "ab;cd", "MIS", "", "FreeTDS"},
     "DRIVER={FreeTDS};SERVER=dbhost;PORT=1500;DATABASE=MIS;UID={sa};PWD={ab;cd};" + kTdsTail},
    {"edge_blanks_in_the_password", {"dbhost", "sa", "  pw  ", "MIS", "", "FreeTDS"},
     "DRIVER={FreeTDS};SERVER=dbhost;PORT=1433;DATABASE=MIS;UID={sa};PWD={  pw  };" + kTdsTail},
    {"quote_in_the_catalog_and_the_server", {"db'1", "sa", "pw", "O'Brien", "", "FreeTDS"},
     "DRIVER={FreeTDS};SERVER=db'1;PORT=1433;DATABASE=O'Brien;UID={sa};PWD={pw};" + kTdsTail},
    // FreeTDS takes a braced value as written, up to the first "};": no doubling.
    {"braces_and_equals_in_the_user", {"dbhost\\MIS", "fin}an{ce=1", "p'w\"", "a;b", "", "FreeTDS"},
     "DRIVER={FreeTDS};SERVER=dbhost\\MIS;DATABASE={a;b};UID={fin}an{ce=1};PWD={p'w\"};" + kTdsTail},
    {"braces_in_the_password_and_the_catalog", {"dbhost", "sa", "Pa}ss;1x{", "q;}x'y", "", "FreeTDS"},
     "DRIVER={FreeTDS};SERVER=dbhost;PORT=1433;DATABASE={q;}x'y};UID={sa};PWD={Pa}ss;1x{};" + kTdsTail},
    {"a_brace_at_the_end", {"dbhost", "sa", "pw}", "MIS", "", "FreeTDS"},
     "DRIVER={FreeTDS};SERVER=dbhost;PORT=1433;DATABASE=MIS;UID={sa};PWD={pw}};" + kTdsTail},
    {"microsoft_driver_doubles_the_brace", {"dbhost", "sa", "Pa}ss", "MIS", "", "ODBC Driver 18 for SQL Server"},
     "DRIVER={ODBC Driver 18 for SQL Server};SERVER=tcp:dbhost,1433;DATABASE=MIS;UID={sa};PWD={Pa}}ss};"},
    {"microsoft_driver", {"dbhost", "sa", "ab;cd", "O'Brien", "", "ODBC Driver 18 for SQL Server"},
     "DRIVER={ODBC Driver 18 for SQL Server};SERVER=tcp:dbhost,1433;DATABASE=O'Brien;UID={sa};PWD={ab;cd};"},
};

class ConnectionStringSettings : public ::testing::TestWithParam<DriverCase> {};

} // namespace

// secret must hold the password exactly as given, apart from its braced copy inside the ODBC
// string.
TEST_P(ConnectionStringSettings, ValuesReachTheDriverAsWritten)
{
    const DriverCase& c = GetParam();
    const TargetResult mapped = mapDbSettings(c.settings);
    ASSERT_TRUE(mapped.target) << mapped.error.toStdString();
    EXPECT_EQ(mapped.target->odbcString, c.odbc);
    EXPECT_EQ(mapped.target->secret, c.settings.password);
    EXPECT_EQ(mapped.target->dialect, Dialect::SqlServer);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringSettings, ::testing::ValuesIn(kDriverCases), CaseNamed());

// A SQLite path holding a quote, a ";" and a blank is kept unchanged as the file. Default
// settings, which have no server, map to no target at all.
TEST(ConnectionString, EmbeddedSettingsNameTheFileAndAServerIsNeeded)
{
    DbSettings embedded;
    embedded.engine = QStringLiteral("SQLite");
    embedded.database = QStringLiteral("/srv/O'Brien; demo.sqlite");
    const TargetResult file = mapDbSettings(embedded);
    ASSERT_TRUE(file.target);
    EXPECT_EQ(file.target->engine, ConnectionTarget::Engine::SQLite);
    EXPECT_EQ(file.target->sqliteFile, embedded.database);

    EXPECT_FALSE(mapDbSettings(DbSettings{}).target) << "no server";
}

// FreeTDS can't be given a value holding "};": such a value, the driver's name included, is
// refused with the reason rather than cut short where FreeTDS would cut it.
TEST(ConnectionString, TheDriverNameCannotAddAttributes)
{
    // A driver name containing "};" is refused both from settings and from a built string, with
    // "};" named in the reason. A password containing "};" is refused without being quoted. For a
    // SQLite ODBC provider the same name is written braced with its "}" doubled, as driver shows,
    // followed by the file and BigInt=1.
    const QString hostile = QStringLiteral("FreeTDS};SERVER=127.0.0.2;X={");
    const QString driver = QStringLiteral("DRIVER={FreeTDS}};SERVER=127.0.0.2;X={};");
    DbSettings settings{QStringLiteral("dbhost"), QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("MIS"),
                        QString(), hostile};
    const TargetResult fromSettings = mapDbSettings(settings);
    EXPECT_FALSE(fromSettings.target);
    EXPECT_TRUE(fromSettings.error.contains(QStringLiteral("};"))) << fromSettings.error.toStdString();
    EXPECT_FALSE(mapConnectionString(buildConnectionString(settings), hostile).target);
    settings.driver.clear();
    settings.password = QStringLiteral("a};b");
    const TargetResult password = mapDbSettings(settings);
    EXPECT_FALSE(password.target);
    EXPECT_FALSE(password.error.contains(QStringLiteral("a};b"))) << "the reason never shows the password";
    const QString sqliteOdbc =
        mapConnectionString(QStringLiteral("Provider=SQLiteODBC;Data Source='a.db'"), hostile).target.value().odbcString;
    EXPECT_EQ(sqliteOdbc, driver + QStringLiteral("Database=a.db;BigInt=1;"));
}

namespace {

// text goes through hideConnectionPasswords, and shown is what must come out of it.
struct HiddenCase {
    std::string_view name;
    const char* text;
    const char* shown;   // nullptr: the text unchanged
};
// Only braced PWD values are masked, with the key matched in any case and each rewritten as
// PWD={***}. A doubled or lone "}" inside the value is swallowed too, and a value never closed is
// masked to the end of the text. Unbraced PWD values and text without PWD come back unchanged.
const HiddenCase kHiddenCases[] = {
    // A driver's own text stays whole, however short or common the password.
    {"driver_message", "Unable to connect: Adaptive Server is unavailable or does not exist", nullptr},
    {"login_failed", "Login failed for user 'e'", nullptr},
    {"connection_string", "[FreeTDS] DRIVER={FreeTDS};SERVER=h;PORT=1433;UID={sa};PWD={se;c}}r=et};TDS_Version=7.4;",
     "[FreeTDS] DRIVER={FreeTDS};SERVER=h;PORT=1433;UID={sa};PWD={***};TDS_Version=7.4;"},
    {"any_case_twice", "pwd={a} and Pwd={b}}}", "PWD={***} and PWD={***}"},
    {"as_freetds_takes_it", "[FreeTDS] UID={sa};PWD={Pa}ss;1x{};TDS_Version=7.4;", "[FreeTDS] UID={sa};PWD={***};TDS_Version=7.4;"},
    {"never_closed", "cut off: PWD={never closed", "cut off: PWD={***}"},
    {"unbraced", "PWD=plain;", nullptr},   // the program always braces it
};

class ConnectionStringPasswords : public ::testing::TestWithParam<HiddenCase> {};

} // namespace

// Whole strings are compared, so masking too much or too little both fail.
TEST_P(ConnectionStringPasswords, OnlyThePasswordTheProgramPutInIsHidden)
{
    const HiddenCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(hideConnectionPasswords(text), c.shown ? QString::fromUtf8(c.shown) : text) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionStringPasswords, ::testing::ValuesIn(kHiddenCases), CaseNamed());
