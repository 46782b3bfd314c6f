// The hand-written JSON string literal against Qt's own JSON writer and the tool's escaping, for every UTF-16 code unit
// and the surrogate cases.
#include "db/ControlCharacters.h"
#include "db/JsonText.h"
#include "support/CaseName.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Qt writes the text as a one-element array, ["…"], and dropping the first and last byte leaves
// the quoted literal: a gives "a". The result then gets the tool's own escaping of control
// characters.
QString qtLiteral(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return escapeControlCharactersInJson(QString::fromUtf8(array.mid(1, array.size() - 2)));
}

struct TextCase {
    const char* name;
    QString text;
};

// Builds a text from raw UTF-16 units, so lone and misordered surrogates can be written, which
// QString::fromUcs4 cannot do.
QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t unit : list)
        text += QChar(unit);
    return text;
}

const TextCase kTextCases[] = {
    {"empty", QString()},
    {"chinese", QStringLiteral("付款人\"王\"\\")},
    {"pair", QString::fromUcs4(U"a\U0001F600b")},
    {"lone_high_then_letter", units({0xd800, u'a'})},
    {"lone_high_at_the_end", units({u'a', 0xdbff})},
    {"low_before_high", units({0xdc00, 0xd800})},
    {"two_highs_then_low", units({0xd800, 0xd801, 0xdc00})},
    {"controls", units({0, 8, 9, 10, 12, 13, 0x1b, 0x1f, 0x7f, 0x9b, 0x2028})},
    {"runs_between_escapes", QString::fromUcs4(U"王\"a\U0001F600\n付款\\") + units({0xdc00}) + QStringLiteral("人")},
};

class JsonText : public ::testing::TestWithParam<TextCase> {};

} // namespace

TEST_P(JsonText, IsWhatQtsWriterWrites)
{
    EXPECT_EQ(jsonStringLiteral(GetParam().text), qtLiteral(GetParam().text));
}

TEST_P(JsonText, AsBytesIsThatInUtf8)
{
    // The "[" prefix checks that appendJsonStringLiteral adds after the bytes already there and
    // leaves them as they were.
    QByteArray bytes("[");
    appendJsonStringLiteral(bytes, GetParam().text);
    EXPECT_EQ(bytes, "[" + qtLiteral(GetParam().text).toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonText, ::testing::ValuesIn(kTextCases), CaseNamed());

TEST(JsonTextUnits, EveryCodeUnitAloneIsWhatQtsWriterWrites)
{
    // Tries all 65536 units alone, lone surrogates among them. ASSERT stops at the first unit that
    // differs and prints it in hex.
    for (char32_t unit = 0; unit <= 0xffff; ++unit) {
        const QString text{QChar(char16_t(unit))};
        ASSERT_EQ(jsonStringLiteral(text), qtLiteral(text)) << "U+" << std::hex << unsigned(unit);
    }
}

TEST(JsonTextUnits, EveryCodeUnitAloneAsBytesIsTheTextInUtf8)
{
    // Checks the byte form against the QString form rather than against Qt, since the previous
    // test already ties the QString form to Qt.
    for (char32_t unit = 0; unit <= 0xffff; ++unit) {
        const QString text{QChar(char16_t(unit))};
        QByteArray bytes;
        appendJsonStringLiteral(bytes, text);
        ASSERT_EQ(bytes, jsonStringLiteral(text).toUtf8()) << "U+" << std::hex << unsigned(unit);
    }
}
