#include "db/JsonText.h"

#include "db/ControlCharacters.h"

#include <algorithm>

namespace {

void appendEscape(QString& out, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    out += QLatin1StringView("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(unit >> shift) & 0xf]);
}

bool needsEscape(char16_t unit)
{
    return isControlCharacter(unit) || unit == u'"' || unit == u'\\' || QChar::isSurrogate(unit);
}

} // namespace

QString jsonStringLiteral(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    appendJsonStringLiteral(out, text);
    return out;
}

void appendJsonStringLiteral(QString& out, QStringView text)
{
    // Most texts hold nothing to escape: written in one piece.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return needsEscape(c.unicode()); })) {
        const qsizetype at = out.size();
        out.resize(at + text.size() + 2);
        QChar* write = out.data() + at;
        *write++ = QLatin1Char('"');
        write = std::copy(text.begin(), text.end(), write);
        *write = QLatin1Char('"');
        return;
    }
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text.mid(i, 2);
            ++i;
            continue;
        }
        if (QChar::isSurrogate(unit)) {
            appendEscape(out, unit);
            continue;
        }
        switch (unit) {
        case u'"':
            out += QLatin1StringView("\\\"");
            break;
        case u'\\':
            out += QLatin1StringView("\\\\");
            break;
        case u'\b':
            out += QLatin1StringView("\\b");
            break;
        case u'\f':
            out += QLatin1StringView("\\f");
            break;
        case u'\n':
            out += QLatin1StringView("\\n");
            break;
        case u'\r':
            out += QLatin1StringView("\\r");
            break;
        case u'\t':
            out += QLatin1StringView("\\t");
            break;
        default:
            if (isControlCharacter(unit))
                appendEscape(out, unit);
            else
                out += QChar(unit);
            break;
        }
    }
    out += QLatin1Char('"');
}
