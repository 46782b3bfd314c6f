// The windows' words for each kind of failure, from real failures of the logic: what the user
// reads in the message box.
#include "db/Database.h"
#include "export/WorkbookWriter.h"
#include "filing/ExchangeTrail.h"
#include "support/CaseName.h"
#include "support/FileBytes.h"
#include "support/FixtureDb.h"
#include "tools/PdfAssembly.h"
#include "ui/FailureMessages.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One case: a name for the generated test, a step that must throw, and the pattern the whole
// message text must match.
struct WordsCase {
    const char* name;
    std::function<void(FixtureDb& f)> fail;
    QString words;   // a pattern of the message's whole text, where the failing part's own words vary
};

// The cases cover a database error with its number, an export refused because its workbook is
// read-only, an image the PDF assembly cannot read, a receipt id that does not exist, and a plain
// standard exception whose text follows the description label.
const WordsCase kWordsCases[] = {
    {"a statement, with the database's number",
     [](FixtureDb& f) { f.db().select(SqlText(QStringLiteral("select * from 没有的表"))).next(); },
     QStringLiteral("错误码: \\d+ 错误描述: .*没有的表.*")},
    {"a workbook, as an export's failure",
     [](FixtureDb& f) {
         const QString target = f.folder() + QStringLiteral("/报表.xlsx");
         writeFileBytes(target, "earlier");
         // Leaving only the owner's read bit makes the writer's constructor throw on the existing
         // file.
         QFile::setPermissions(target, QFileDevice::ReadOwner);
         WorkbookWriter writer(target);
     },
     QStringLiteral("导出失败：文件只读")},
    {"a pdf", [](FixtureDb& f) { pdf::assemble({f.folder() + QStringLiteral("/没有的图片.png")}, f.folder() + QStringLiteral("/out.pdf")); },
     QStringLiteral("PDF生成失败：无法读取图片 没有的图片\\.png: .+")},
    {"a missing receipt", [](FixtureDb& f) { loadExchangeTrail(f.db(), 987654321); },
     QStringLiteral("票据 ID 987654321 不存在（可能已被删除），无法显示换票链条。")},
    {"an exception from outside the family", [](FixtureDb&) { throw std::invalid_argument("没有选择票据类型"); },
     QStringLiteral("错误描述: 没有选择票据类型")},
};

class FailureWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(FailureWords, EachKindInItsOwnWords)
{
    const WordsCase& c = GetParam();
    FixtureDb f;
    try {
        c.fail(f);
        // Reached only when the step did not throw.
        FAIL() << "no failure";
    } catch (const std::exception& error) {
        // Every kind shares the same title; only the text differs between them.
        const Message message = failureMessage(error);
        EXPECT_EQ(message.title, QStringLiteral("系统提示"));
        // anchoredPattern forces a match of the whole text. DotMatchesEverything lets .* cross
        // line breaks in a database's description.
        const QRegularExpression words(QRegularExpression::anchoredPattern(c.words),
                                       QRegularExpression::DotMatchesEverythingOption);
        EXPECT_TRUE(words.match(message.text).hasMatch()) << message.text.toStdString();
    }
}

// CaseNamed turns each case's name into the generated test's name.
INSTANTIATE_TEST_SUITE_P(Cases, FailureWords, ::testing::ValuesIn(kWordsCases), CaseNamed());

} // namespace
