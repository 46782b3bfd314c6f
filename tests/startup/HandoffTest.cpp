/*
 * Tests parsing of the launcher's handoff text, the stripping of the program path from a Windows
 * command line, and the startup decision built on both. A handoff has fields joined by "{}"
 * followed by sections split by "【】". At least ten fields and three sections are needed, the
 * second section being the connection string and the third a free text; anything else parses to
 * nothing. decideStartup takes the connection from the handoff, or from the QSettings store when
 * that section is empty, and reports whether to show the main window, the database, messages, the
 * session and a version label. A seeded sweep of awkward texts checks that the parsers survive any
 * input.
 */
#include "startup/Handoff.h"
#include "startup/Startup.h"
#include "support/CaseName.h"
#include "support/FixtureDb.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// fields(3) gives "f1{}f2{}f3", so a test can see which position each value lands in.
QString fields(int count, const QString& sample = QStringLiteral("f"))
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << sample + QString::number(i);
    return list.join(QStringLiteral("{}"));
}

} // namespace

namespace {

struct ParseCase {
    std::string_view name;
    QString text;
    bool handoff;
    QStringList expectedFields;   // the first fields to check
    QString connection;
};
// Ten fields with inner blanks, to check that fields are not trimmed.
const QString kTenWithBlanks = QStringLiteral("0001{}张 三{}210002{}Brenmoor 管理处{}p1{}出纳{}c1{}类别{}pc{}岗位类别");
// An empty second section gives an empty connection, and an empty field between "{}{}" stays
// empty. Sections past the third and fields past the tenth are ignored. Two sections, nine fields
// or a plain option are rejected.
const ParseCase kParseCases[] = {
    {"empty", QString(), false, {}, {}},
    {"ten_fields_and_a_connection", fields(10) + QStringLiteral("【】Provider=SQLOLEDB.1;Data Source='s'【】"), true,
     {QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")}, QStringLiteral("Provider=SQLOLEDB.1;Data Source='s'")},
    {"empty_connection_and_a_third_text", fields(10) + QStringLiteral("【】【】x"), true, {QStringLiteral("f1")}, QString()},
    {"blanks_kept", kTenWithBlanks + QStringLiteral("【】 cs 【】"), true,
     {QStringLiteral("0001"), QStringLiteral("张 三"), QStringLiteral("210002"), QStringLiteral("Brenmoor 管理处")},
     QStringLiteral(" cs ")},
    {"an_empty_field", QStringLiteral("a{}{}c{}d{}e{}f{}g{}h{}i{}j【】【】"), true, {QStringLiteral("a"), QString(), QStringLiteral("c")}, QString()},
    {"eleven_fields_and_more_tokens", fields(11) + QStringLiteral("【】cs【】【】extra"), true, {QStringLiteral("f1")}, QStringLiteral("cs")},
    {"two_tokens", fields(10) + QStringLiteral("【】cs"), false, {}, {}},
    {"nine_fields", fields(9) + QStringLiteral("【】cs【】"), false, {}, {}},
    {"help_option", QStringLiteral("--help"), false, {}, {}},
};

class HandoffParsing : public ::testing::TestWithParam<ParseCase> {};

// Doubled and trailing blanks, quotes in a field and in the connection, and a third text of one
// blank, all of which must survive path stripping.
const QString kCommandLineHandoff =
    QStringLiteral("0001{}张  三 {}\"q\"{}{}e{}f{}g{}h{}i{}j【】Password=\"a  b\";Data Source='s'【】 ");

struct CommandLineCase {
    std::string_view name;
    QString commandLine;
    QString arguments;
};
// After a closing quote, text up to the next blank still belongs to the program, so "x rest" gives
// "rest". Blanks before the arguments are dropped but trailing ones kept, so "  y  " gives "y  ".
// An unclosed quote swallows the rest of the line.
const CommandLineCase kCommandLineCases[] = {
    {"quoted_path_with_blanks", QStringLiteral("\"C:\\Program Files\\Quorant\\quorant.exe\" ") + kCommandLineHandoff, kCommandLineHandoff},
    {"plain_path", QStringLiteral("C:\\Quorant\\quorant.exe ") + kCommandLineHandoff, kCommandLineHandoff},
    {"quotes_inside_the_path", QStringLiteral("C:\\\"Program Files\"\\quorant.exe \t  ") + kCommandLineHandoff, kCommandLineHandoff},
    {"tab_after_the_program", QStringLiteral("quorant.exe\t") + kCommandLineHandoff, kCommandLineHandoff},
    {"text_after_the_closing_quote", QStringLiteral("\"C:\\a b\\quorant.exe\"x rest"), QStringLiteral("rest")},
    {"blanks_inside_the_quotes", QStringLiteral("\"C:\\a b\\quorant.exe  x  \"  y  "), QStringLiteral("y  ")},
    {"quote_never_closes", QStringLiteral("\"C:\\a b\\quorant.exe x y"), QString()},
    {"program_only", QStringLiteral("quorant.exe"), QString()},
    {"program_and_blanks", QStringLiteral("quorant.exe   "), QString()},
    {"empty", QString(), QString()},
};

class HandoffCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

} // namespace

TEST_P(HandoffParsing, ParsesTheLauncherFormat)
{
    const ParseCase& c = GetParam();
    SCOPED_TRACE(c.text.toStdString());
    const auto parsed = parseHandoff(c.text);
    ASSERT_EQ(parsed.has_value(), c.handoff);
    if (!parsed)
        return;
    // fields() yields pointers in field order; only the listed leading fields are compared.
    const auto values = parsed->session.fields();
    for (int i = 0; i < c.expectedFields.size(); ++i)
        EXPECT_EQ(*values[i], c.expectedFields[i]) << "field " << i + 1;
    EXPECT_EQ(parsed->connectionString, c.connection);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandoffParsing, ::testing::ValuesIn(kParseCases), CaseNamed());

TEST_P(HandoffCommandLine, TheWindowsCommandLineLosesOnlyTheProgramPath)
{
    const CommandLineCase& c = GetParam();
    SCOPED_TRACE(c.commandLine.toStdString());
    EXPECT_EQ(withoutProgramPath(c.commandLine), c.arguments);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandoffCommandLine, ::testing::ValuesIn(kCommandLineCases), CaseNamed());

TEST(Handoff, TheArgumentsAfterAQuotedProgramPathKeepTheirBlanksAndQuotes)
{
    // userName and deptCode come from the second and third fields, keeping their blanks and quotes
    // unchanged.
    const auto parsed = parseHandoff(withoutProgramPath(kCommandLineCases[0].commandLine));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->session.userName, QStringLiteral("张  三 "));
    EXPECT_EQ(parsed->session.deptCode, QStringLiteral("\"q\""));
    EXPECT_EQ(parsed->connectionString, QStringLiteral("Password=\"a  b\";Data Source='s'"));
    EXPECT_EQ(parsed->thirdText, QStringLiteral(" "));
}

TEST(Handoff, ElevenElementsIgnoreTheEleventh)
{
    const auto parsed = parseHandoff(fields(11) + QStringLiteral("【】【】"));
    ASSERT_TRUE(parsed);
    // positionCategoryName takes field 10, so f11 is dropped.
    EXPECT_EQ(parsed->session.positionCategoryName, QStringLiteral("f10"));
}

TEST(Startup, HandoffWithAWorkingConnectionGoesToTheMainWindow)
{
    FixtureDb fixture;
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
    // A working connection string gives the main window, an open database, no messages, and a
    // session whose userCode is field 1.
    StartupDecision decision = decideStartup(fields(10) + QStringLiteral("【】") + fixture.connectionString() + QStringLiteral("【】"), store);
    EXPECT_TRUE(decision.showMainWindow);
    ASSERT_NE(decision.db, nullptr);
    EXPECT_TRUE(decision.messages.isEmpty());
    EXPECT_EQ(decision.session.userCode, QStringLiteral("f1"));
}

TEST(Startup, EmptyConnectionTokenUsesTheSettingsStore)
{
    FixtureDb fixture;
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("DBConfig/Engine"), QStringLiteral("SQLite"));
    store.setValue(QStringLiteral("DBConfig/DBname"), fixture.path());
    // With an empty connection section, the Engine and DBname values under DBConfig build a SQLite
    // provider string.
    StartupDecision decision = decideStartup(fields(10) + QStringLiteral("【】【】"), store);
    EXPECT_TRUE(decision.showMainWindow);
    EXPECT_EQ(decision.connectionString, QStringLiteral("Provider=SQLite;Data Source='%1'").arg(fixture.path()));
}

TEST(Startup, BrokenHandoffShowsBothMessagesThenTheLogin)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
    // A connection that fails keeps the login, yields two messages, the second being the failure
    // notice, and keeps the handed-over session.
    StartupDecision decision = decideStartup(fields(10) + QStringLiteral("【】Provider=SQLite;Data Source='/nonexistent/x.db'【】"), store);
    EXPECT_FALSE(decision.showMainWindow);
    EXPECT_EQ(decision.db, nullptr);
    ASSERT_EQ(decision.messages.size(), 2);
    EXPECT_EQ(decision.messages[1].text, QStringLiteral("数据库连接失败!"));
    EXPECT_EQ(decision.session.userCode, QStringLiteral("f1")) << "the handed-over session stays until the login";
    EXPECT_EQ(decision.versionLabel, QStringLiteral("V1.0版"));
}

TEST(Startup, NoArgumentsMeansNoConnectionAttempt)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
    // Neither an empty text nor one that is not a handoff tries to connect or shows a message; the
    // label then is the program's own.
    for (const QString& text : {QString(), QStringLiteral("a b c")}) {
        StartupDecision decision = decideStartup(text, store);
        EXPECT_FALSE(decision.showMainWindow);
        EXPECT_TRUE(decision.messages.isEmpty());
        EXPECT_EQ(decision.versionLabel, programVersionLabel());
    }
    // versionLabel writes major and minor as "V<major>.<minor>版", with the minor number unpadded.
    EXPECT_EQ(versionLabel(1, 0), QStringLiteral("V1.0版"));
    EXPECT_EQ(versionLabel(2, 13), QStringLiteral("V2.13版"));
}

TEST(Handoff, SurvivesArbitraryText)
{
    // A bounded sweep of awkward texts: nothing may crash, and a parse never invents fields.
    const QStringList pieces = {QStringLiteral("【】"), QStringLiteral("{}"), QStringLiteral("【"), QStringLiteral("】"),
                                QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("x"), QStringLiteral(" "),
                                QString(QChar(0)), QStringLiteral("'"), QStringLiteral("\r\n")};
    // A fixed seed makes every run sweep the same 5000 texts, each 0 to 39 pieces long.
    quint32 state = 7;
    for (int round = 0; round < 5000; ++round) {
        QString text;
        // The length is taken from the state left by the previous text, before this text's pieces
        // advance it.
        const int length = int(state % 40);
        for (int i = 0; i < length; ++i) {
            // One step of a 32-bit linear congruential generator, wrapping modulo 2^32 through
            // unsigned overflow.
            state = state * 1664525u + 1013904223u;
            // The upper bits choose the piece, because the low bits of such a generator repeat on
            // short cycles.
            text += pieces[int((state >> 16) % pieces.size())];
        }
        const auto parsed = parseHandoff(text);
        if (parsed)
            EXPECT_GE(text.count(QStringLiteral("【】")), 2);
        // The results are discarded; only the absence of a crash is checked.
        parseOleDbString(text);
        mapConnectionString(text, QString());
    }
}
