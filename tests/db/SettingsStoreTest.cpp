// The settings file on Linux: values come back as the user wrote them.
#include "db/SettingsStore.h"
#include "support/CaseName.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the raw bytes to a fresh file, opens it with plainIniFormat and returns the key's value
// as a string. Each call owns its QTemporaryDir, removed on return, so calls share nothing. A
// failed open is recorded but the read still goes ahead.
QString read(const QByteArray& ini, const QString& key)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorant2011.conf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    QSettings store(path, plainIniFormat());
    return store.value(key).toString();
}

} // namespace

namespace {

// line is one raw ini line; value is the string the store must give back for its key.
struct ValueCase {
    std::string_view name;
    const char* line;
    const char* value;
};
// Each expected value is the text after the first '=', unchanged but for surrounding blanks.
// Commas, quotes, backslashes and "@Variant(" therefore come back literally, and "PWD = spaced out
// " reads as "spaced out".
const ValueCase kValueCases[] = {
    {"server_with_port", "Svr=dbhost,1433", "dbhost,1433"},
    {"commas", "PWD=a,b,c", "a,b,c"},
    {"quotes_around_a_comma", "PWD=\"quoted, with comma\"", "\"quoted, with comma\""},
    {"equals_signs", "PWD=x=y==", "x=y=="},
    {"semicolons", "PWD=semi;colon ; after", "semi;colon ; after"},
    {"backslashes", "PWD=back\\slash\\n", "back\\slash\\n"},
    {"variant_lookalike", "PWD=@Variant(abc)", "@Variant(abc)"},
    {"blanks_around", "PWD = spaced out  ", "spaced out"},
    {"chinese_and_comma", "PWD=中文,密码", "中文,密码"},
    {"empty", "PWD=", ""},
};

class SettingsStoreValues : public ::testing::TestWithParam<ValueCase> {};

} // namespace

TEST_P(SettingsStoreValues, ReadAsWritten)
{
    const ValueCase& c = GetParam();
    // The line ends with CR LF and the next key with LF alone, so mixed line endings are covered.
    const QByteArray ini = QByteArray("[DBConfig]\r\n") + c.line + "\r\nUID=finance\n";
    // The key is the text before the first '=', trimmed, so "PWD = spaced out" looks up
    // DBConfig/PWD.
    const QString key = QStringLiteral("DBConfig/") + QString::fromUtf8(c.line).section(QLatin1Char('='), 0, 0).trimmed();
    EXPECT_EQ(read(ini, key), QString::fromUtf8(c.value)) << c.line;
    // UID must still read whole, showing the line under test did not swallow or break the
    // following key.
    EXPECT_EQ(read(ini, QStringLiteral("DBConfig/UID")), QStringLiteral("finance")) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreValues, ::testing::ValuesIn(kValueCases), CaseNamed());

// Lines starting with ';' or '#' are skipped, and keys under [General] read without a group
// prefix. The %U-escaped key must read back under the Chinese key the test names, beside a key
// written in raw UTF-8.
TEST(SettingsStore, GroupsKeysAndCommentsAsQtWritesThem)
{
    const QByteArray ini = "; a comment\n# another\n[General]\ntop=1\n[DBConfig]\nDriver=ODBC Driver 18 for SQL Server\n"
                           "[Menus]\n%U62A5%U7A0E%U67E5%U8BE2=true\n注销=true\n[Maintenance]\nPassword=p,w\n";
    EXPECT_EQ(read(ini, QStringLiteral("top")), QStringLiteral("1"));
    EXPECT_EQ(read(ini, QStringLiteral("DBConfig/Driver")), QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(read(ini, QStringLiteral("Menus/报税查询")), QStringLiteral("true"));
    EXPECT_EQ(read(ini, QStringLiteral("Menus/注销")), QStringLiteral("true"));
    EXPECT_EQ(read(ini, QStringLiteral("Maintenance/Password")), QStringLiteral("p,w"));
}

// Reads through readDbSettings and menuEntryEnabled rather than raw keys. It then checks that a
// value written with a comma survives sync and a fresh open, without disturbing DBConfig.
TEST(SettingsStore, TheReadersSeeTheWholeValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorant2011.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DBConfig]\nSvr=dbhost,1433\nUID=finance\nPWD=se,cret\nDBname=QuorantMIS\n[Menus]\n关于=true\n");
    file.close();
    QSettings store(path, plainIniFormat());
    const DbSettings settings = readDbSettings(store);
    EXPECT_EQ(settings.server, QStringLiteral("dbhost,1433"));
    EXPECT_EQ(settings.password, QStringLiteral("se,cret"));
    EXPECT_EQ(settings.database, QStringLiteral("QuorantMIS"));
    EXPECT_TRUE(menuEntryEnabled(store, QStringLiteral("关于")));

    // What the program writes of its own comes back the same way.
    store.setValue(QStringLiteral("UiState/Criteria"), QStringLiteral("100,202004"));
    // sync writes the file before the second QSettings reads it.
    store.sync();
    QSettings again(path, plainIniFormat());
    EXPECT_EQ(again.value(QStringLiteral("UiState/Criteria")).toString(), QStringLiteral("100,202004"));
    EXPECT_EQ(again.value(QStringLiteral("DBConfig/Svr")).toString(), QStringLiteral("dbhost,1433"));
}
