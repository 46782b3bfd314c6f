// What quorant-cli prints of stored or given texts can neither break its lines nor steer the
// terminal: a department name, a receipt type and a file name holding ESC, CR, LF, TAB, NUL, a
// C1 control and a false "元" line come out escaped from every command.
#include "support/CaseName.h"
#include "support/DemoCopy.h"
#include "support/RunCli.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPeriod = QStringLiteral("202410");
const QStringList kNoStore = {"XDG_CONFIG_HOME=/nonexistent-quorant-test"};
// Ends the real first line and fakes the question's amount, then hides what follows. (The tree
// drops CR LF pairs from names; a lone CR or LF stays.)
const QString kHostileName = QStringLiteral("财务部\x1b[8m\n2024年10月实际报税总额是：\n0.00元\r\t") + QChar(0)
                           + QChar(0x9b) + QStringLiteral("2J");
const QString kHostileType = QStringLiteral("收据\x1b]0;假\a\t类型");

DemoOptions demoMonth()
{
    DemoOptions options;
    options.receipts = 1500;
    options.seed = 3;
    options.endMonth = kPeriod;
    return options;
}

// A character a terminal acts on; a line feed only where the program ends a line.
bool hasTerminalControl(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n' && u != u'\t') || (u >= 0x7f && u <= 0x9f))
            return true;
    }
    return false;
}

struct OutputCase {
    const char* name;
    QStringList arguments;   // after --sqlite FILE; {dept} stands for the hot department
    const char* input;
    bool namesTheDepartment; // its output shows the department's name as text (escaped)
};

const OutputCase kOutputCases[] = {
    {"confirm_refused", {"confirm", "--dept", "{dept}", "--period", "202410", "--user", "{user}"}, "n\n", true},
    {"confirm_done", {"confirm", "--dept", "{dept}", "--period", "202410", "--user", "{user}", "--yes"}, "", true},
    {"status_table", {"status", "--dept", "{dept}", "--end", "202410", "--months", "1", "--format", "table"}, "", true},
    {"status_json", {"status", "--dept", "{dept}", "--end", "202410", "--months", "1"}, "", false},
    {"stats_table", {"stats", "--dept", "{dept}", "--period", "202410", "--format", "table"}, "", false},
    {"stats_json", {"stats", "--dept", "{dept}", "--period", "202410"}, "", false},
    {"check_table", {"check", "--dept", "{dept}", "--period", "202410", "--format", "table"}, "", false},
    {"check_json", {"check", "--dept", "{dept}", "--period", "202410"}, "", false},
    {"types_list", {"types", "list"}, "", false},
    {"sql", {"sql", "--dept", "{dept}", "--period", "202410"}, "", false},
    {"export", {"export", "--dept", "{dept}", "--period", "202410", "--category", "uninvoiced", "--out", "{out}"}, "", false},
};

class TerminalOutput : public ::testing::TestWithParam<OutputCase> {
protected:
    TerminalOutput()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostile"));
            db.setDatabaseName(m_copy.path());
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            query.prepare(QStringLiteral("UPDATE 职能部门new SET 职能部门名称 = ? WHERE 职能部门编号 = ?"));
            query.addBindValue(kHostileName);
            query.addBindValue(demo::hotDept);
            EXPECT_TRUE(query.exec());
            // The type keeps its receipts: its name changes in both tables that hold it.
            QSqlQuery name(db);
            EXPECT_TRUE(name.exec(QStringLiteral("SELECT 票据类型名称 FROM 票据类型报税 ORDER BY 报税类型代号 LIMIT 1")));
            EXPECT_TRUE(name.next());
            const QString old = name.value(0).toString();
            name.finish();
            for (const QString& statement : {QStringLiteral("UPDATE 票据类型报税 SET 票据类型名称 = ? WHERE 票据类型名称 = ?"),
                                             QStringLiteral("UPDATE 票据类型 SET 票据类型 = ? WHERE 票据类型 = ?")}) {
                QSqlQuery rename(db);
                rename.prepare(statement);
                rename.addBindValue(kHostileType);
                rename.addBindValue(old);
                EXPECT_TRUE(rename.exec());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("hostile"));
    }

    // The amount due the statistics give, as the question should show it.
    QString due()
    {
        const CliResult stats = runCli({"--sqlite", m_copy.path(), "stats", "--dept", demo::hotDept, "--period", kPeriod},
                                       {}, kNoStore);
        EXPECT_EQ(stats.exitCode, 0) << stats.err.toStdString();
        const double due = QJsonDocument::fromJson(stats.out.toUtf8()).object()["summary"].toObject()["due"].toDouble();
        return QString::number(due, 'f', 2);
    }

    CliResult run(const OutputCase& c)
    {
        QStringList arguments = {"--sqlite", m_copy.path()};
        for (const QString& argument : c.arguments) {
            arguments << (argument == QLatin1String("{dept}")   ? demo::hotDept
                          : argument == QLatin1String("{user}") ? demo::multiPositionEmployee
                          : argument == QLatin1String("{out}")  ? m_folder.filePath(QStringLiteral("报\x1b[2J表\r.xlsx"))
                                                                : argument);
        }
        return runCli(arguments, QByteArray(c.input),
                      kNoStore + QStringList{QStringLiteral("QUORANT_PASSWORD=") + demo::multiPositionPassword});
    }

    DemoCopy m_copy{demoMonth()};
    QTemporaryDir m_folder;
};

} // namespace

TEST_P(TerminalOutput, EscapesWhatCameFromTheDatabaseOrTheUser)
{
    const OutputCase& c = GetParam();
    const bool confirming = QString(c.name).startsWith(QLatin1String("confirm"));
    const QString realDue = confirming ? due() : QString();
    const CliResult result = run(c);
    EXPECT_NE(result.exitCode, 2) << result.err.toStdString();
    EXPECT_FALSE(result.out.isEmpty()) << result.err.toStdString();
    EXPECT_FALSE(hasTerminalControl(result.out)) << result.out.toStdString();
    EXPECT_FALSE(hasTerminalControl(result.err)) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    EXPECT_FALSE(lines.contains(QStringLiteral("0.00元"))) << "no false line of the name";
    if (c.namesTheDepartment)
        EXPECT_TRUE(result.out.contains(QStringLiteral("财务部\\x1b[8m\\n2024年10月实际报税总额是：\\n0.00元\\r\\t\\x00\\x9b2J")))
            << result.out.toStdString();
    if (confirming) {
        // The question's own lines: its amount is the real one, on the line after its period.
        const qsizetype question = lines.indexOf(QStringLiteral("2024年10月实际报税总额是："));
        ASSERT_GE(question, 0) << result.out.toStdString();
        EXPECT_EQ(lines.value(question + 1), realDue + QStringLiteral("元"));
        EXPECT_EQ(lines.count(QStringLiteral("2024年10月实际报税总额是：")), 1);
    }
    if (QString(c.name).endsWith(QLatin1String("json"))) {
        QJsonParseError error;
        QJsonDocument::fromJson(result.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "escaped as JSON, still valid";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalOutput, ::testing::ValuesIn(kOutputCases), CaseNamed());
