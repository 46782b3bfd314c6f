#include "db/JsonText.h"

#include "db/ControlCharacters.h"

#include <algorithm>

namespace {

// The two outputs: UTF-16 text, and UTF-8 bytes written at a cursor into room made beforehand
// (the document of tens of thousands of rows is written this way).
struct Utf8Cursor {
    char* at;
};

void appendAscii(QString& out, QLatin1StringView ascii)
{
    out += ascii;
}

void appendAscii(Utf8Cursor& out, QLatin1StringView ascii)
{
    out.at = std::copy(ascii.begin(), ascii.end(), out.at);
}

void appendRun(QString& out, QStringView text)
{
    out += text;
}

// Every surrogate in a run is one of a pair.
void appendRun(Utf8Cursor& out, QStringView text)
{
    char* p = out.at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
        } else {
            if (QChar::isHighSurrogate(c)) {
                c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
                *p++ = char(0xf0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3f));
            } else {
                *p++ = char(0xe0 | (c >> 12));
            }
            *p++ = char(0x80 | ((c >> 6) & 0x3f));
        }
        *p++ = char(0x80 | (c & 0x3f));
    }
    out.at = p;
}

template <typename Out>
void appendEscape(Out& out, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    char escape[] = "\\u0000";
    for (int shift = 12, at = 2; shift >= 0; shift -= 4, ++at)
        escape[at] = digits[(unit >> shift) & 0xf];
    appendAscii(out, QLatin1StringView(escape, 6));
}

bool needsEscape(char16_t unit)
{
    return isControlCharacter(unit) || unit == u'"' || unit == u'\\' || QChar::isSurrogate(unit);
}

// The short escape of a unit that has one, else empty.
QLatin1StringView shortEscape(char16_t unit)
{
    struct ShortEscape {
        char16_t unit;
        const char* escape;
    };
    static constexpr ShortEscape kShortEscapes[] = {{u'"', "\\\""}, {u'\\', "\\\\"}, {u'\b', "\\b"}, {u'\f', "\\f"},
                                                    {u'\n', "\\n"}, {u'\r', "\\r"},  {u'\t', "\\t"}};
    for (const ShortEscape& known : kShortEscapes)
        if (known.unit == unit)
            return QLatin1StringView(known.escape);
    return {};
}

// Writes the text in runs between the units that need an escape (most texts are one run).
template <typename Out>
void appendLiteral(Out& out, QStringView text)
{
    appendAscii(out, QLatin1StringView("\""));
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (!needsEscape(unit))
            continue;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;   // a pair stands as it is
            continue;
        }
        appendRun(out, text.sliced(runStart, i - runStart));
        const QLatin1StringView escape = shortEscape(unit);
        if (escape.isEmpty())
            appendEscape(out, unit);
        else
            appendAscii(out, escape);
        runStart = i + 1;
    }
    appendRun(out, text.sliced(runStart));
    appendAscii(out, QLatin1StringView("\""));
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
    appendLiteral(out, text);
}

void appendJsonStringLiteral(QByteArray& out, QStringView text)
{
    // Room for the longest spelling, every unit as \uXXXX, then cut to what was written.
    const qsizetype start = out.size();
    out.resize(start + 6 * text.size() + 2);
    Utf8Cursor cursor{out.data() + start};
    appendLiteral(cursor, text);
    out.resize(cursor.at - out.constData());
}
