#include "db/ControlCharacters.h"

#include <algorithm>

bool isControlCharacter(char16_t c)
{
    // The ranges are U+0000–U+001F, U+007F–U+009F, and the two separators U+2028 and U+2029.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

namespace {

QString unicodeEscape(char16_t c)
{
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

QString escaped(char16_t c)
{
    switch (c) {
    case u'\r':
        return QStringLiteral("\\r");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c <= 0xff)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return unicodeEscape(c);
}

template <typename Escape>
QString replaceControls(const QString& text, Escape escape)
{
    // Text without any control character is returned as it is, without building a new string.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return isControlCharacter(c.unicode()); }))
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (QChar c : text) {
        if (isControlCharacter(c.unicode()))
            result += escape(c.unicode());
        else
            result += c;
    }
    return result;
}

} // namespace

QString escapeControlCharacters(const QString& text)
{
    return replaceControls(text, escaped);
}

QString escapeControlCharactersInJson(const QString& json)
{
    return replaceControls(json, unicodeEscape);
}
