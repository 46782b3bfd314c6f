// stderr carries the tool's own lines only: one line per error, none of Qt's warnings.
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/RunCli.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};
}

TEST(CliErrors, AFailedStatementIsOneLineOnStderr)
{
    FixtureDb fixture;
    fixture.exec("DROP TABLE 票据类型");
    const QString connection = QStringLiteral("Provider=SQLiteODBC;Data Source='%1'").arg(fixture.path());
    const CliResult result = runCli({"--connection", connection, "types", "list"}, {}, kNoStore);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("票据类型")) << result.err.toStdString();
}

// Every command's help is in Chinese, the parser's headings included.
TEST(CliErrors, EveryCommandsHelpSpeaksChinese)
{
    for (const char* command : {"demo-db", "stats", "filed", "sql", "confirm", "check", "status", "month-end", "unfile",
                                "trend", "trail", "export", "types", "pos-groups", "watermark", "pdf"}) {
        const CliResult help = runCli({QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("用法："))) << command << ": " << help.out.left(40).toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("选项："))) << command;
        for (const char* english : {"Usage", "Options", "options]", "Arguments"})
            EXPECT_FALSE(help.out.contains(QString::fromLatin1(english))) << command << ": " << english;
    }
}

TEST(CliErrors, QtsOwnWarningsStayOffStderr)
{
    // A cut-off JPEG still loads, and Qt's JPEG reader warns about it.
    QTemporaryDir dir;
    const QString whole = dir.filePath("whole.jpg");
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(whole, "JPEG"));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QFile cut(dir.filePath("cut.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(file.read(file.size() / 2));
    cut.close();

    const CliResult result = runCli({"watermark", cut.fileName(), dir.filePath("out.png")}, {}, kNoStore);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

namespace {

struct ConnectionSourceCase {
    const char* name;
    const char* option;        // --connection's value, "" for none; {file} is the database
    const char* environment;   // QUORANT_CONNECTION, "" for none
    bool warned;               // one line on stderr: the password is in the process list
};

const ConnectionSourceCase kConnectionSourceCases[] = {
    {"environment", "", "Provider=SQLite;Password=pw;Data Source='{file}'", false},
    {"option_with_a_password", "Provider=SQLite;Password=pw;Data Source='{file}'", "", true},
    {"option_without_a_password", "Provider=SQLite;Data Source='{file}'", "", false},
    {"option_before_the_environment", "Provider=SQLite;Data Source='{file}'", "Provider=SQLite;Data Source='/no/such.db'", false},
};

class ConnectionSource : public ::testing::TestWithParam<ConnectionSourceCase> {};

} // namespace

// The connection string may come from the environment, where no other user sees it; given on
// the command line with a password, it works and says once where the password shows.
TEST_P(ConnectionSource, EnvironmentOrOptionAndAWarningForAPasswordInTheArguments)
{
    const ConnectionSourceCase& c = GetParam();
    FixtureDb fixture;
    fixture.insert("票据类型", {{"票据类型代号", "01"}, {"票据类型", "收据"}});
    const auto withFile = [&](const char* text) { return QString::fromUtf8(text).replace("{file}", fixture.path()); };
    QStringList arguments;
    if (*c.option)
        arguments << "--connection" << withFile(c.option);
    QStringList environment = kNoStore;
    if (*c.environment)
        environment << QStringLiteral("QUORANT_CONNECTION=") + withFile(c.environment);
    const CliResult result = runCli(arguments + QStringList{"types", "list"}, {}, environment);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("收据")) << result.out.toStdString();
    if (c.warned) {
        EXPECT_EQ(result.err.count('\n'), 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("QUORANT_CONNECTION")) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("pw")) << "the warning never shows the password";
    } else {
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionSource, ::testing::ValuesIn(kConnectionSourceCases), CaseNamed());
