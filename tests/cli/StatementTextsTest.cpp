// The SQL Server texts that `quorant-cli sql` prints, compared byte for byte with the case folders
// of tests/statements: each holds `arguments` (the criteria, one argument a line) and a file
// <label>.sql per statement of either mode, the text as the command prints it. A changed text is
// a visible diff there, and a new statement is one new file per case. QUORANT_WRITE_GOLDEN=1
// writes the texts as they are now instead of comparing (then read the diff).
#include "support/CaseName.h"
#include "support/FixtureDb.h"
#include "support/RunCli.h"
#include "support/TestPaths.h"

#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The case folders under tests/statements.
const char* const kCases[] = {"ordinary_department", "department_210002_group"};

const QStringList kModes = {"pending", "filed"};

// No settings store of the machine's: the connection comes from --sqlite.
const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the criteria of the cases need: both departments in the tree, the two receipt types
// chosen for filing, and department 210002's group 制证中心 with a device and the empty one.
class StatementTexts : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        using namespace schema;
        fx = new FixtureDb;
        fx->insert(dept::table, {{dept::code, "100001"}, {dept::name, "财务部"}});
        fx->insert(dept::table, {{dept::code, "210002"}, {dept::name, "Brenmoor管理处"}});
        for (const auto& [code, name] : {std::pair{"01", "增值税发票"}, std::pair{"02", "收据"}}) {
            fx->insert(filingType::table, {{filingType::code, code}, {filingType::name, name}});
            fx->insert(receiptType::table, {{receiptType::code, code}, {receiptType::name, name}});
        }
        for (const char* serial : {"ZZ01", "空"})
            fx->insert(posGroup::table, {{posGroup::dept, "210002"}, {posGroup::group, "制证中心"}, {posGroup::serial, serial}});
    }
    static void TearDownTestSuite()
    {
        delete fx;
        fx = nullptr;
    }

    static inline FixtureDb* fx = nullptr;
};

} // namespace

TEST_P(StatementTexts, AreTheCaseFoldersFiles)
{
    const QDir folder(testSourcePath(QStringLiteral("statements/") + QString::fromUtf8(GetParam())));
    const QByteArray argumentsFile = readFile(folder.filePath("arguments"));
    ASSERT_FALSE(argumentsFile.isEmpty()) << "no arguments in " << folder.path().toStdString();
    const QStringList arguments = QString::fromUtf8(argumentsFile).split('\n', Qt::SkipEmptyParts);
    const bool write = qEnvironmentVariableIntValue("QUORANT_WRITE_GOLDEN") == 1;

    QStringList printed;
    for (const QString& mode : kModes) {
        const CliResult result = runCli(QStringList{"--sqlite", fx->path(), "sql"} + arguments + QStringList{"--mode", mode},
                                        {}, kNoStore);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        for (const QString& line : result.out.split('\n', Qt::SkipEmptyParts)) {
            const qsizetype tab = line.indexOf('\t');
            ASSERT_GT(tab, 0) << "not <label><TAB><statement>: " << line.toStdString();
            const QString label = line.left(tab);
            const QByteArray text = line.mid(tab + 1).toUtf8() + '\n';
            const QString golden = folder.filePath(label + ".sql");
            printed << label;
            if (write) {
                QFile file(golden);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << golden.toStdString();
                file.write(text);
                continue;
            }
            ASSERT_TRUE(QFile::exists(golden)) << label.toStdString() << " has no golden text: " << golden.toStdString()
                                               << " (QUORANT_WRITE_GOLDEN=1 writes it)";
            EXPECT_EQ(readFile(golden).toStdString(), text.toStdString()) << golden.toStdString();
        }
    }
    // A golden file whose statement the command no longer prints would compare nothing.
    for (const QString& file : folder.entryList({"*.sql"}, QDir::Files))
        EXPECT_TRUE(printed.contains(QFileInfo(file).completeBaseName())) << file.toStdString() << " is printed by no mode";
}

INSTANTIATE_TEST_SUITE_P(Cases, StatementTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<const char*>& info) { return testCaseName(info.param, info.index); });
