// stderr carries the tool's own lines only: one line per error, none of Qt's warnings.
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
