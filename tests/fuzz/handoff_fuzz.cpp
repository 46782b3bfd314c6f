// The launcher's hand-off: whatever the command line holds, a hand-off is either refused or
// made of the text's own pieces, nothing trimmed or lost.
#include "FuzzSupport.h"
#include "startup/Handoff.h"

namespace {

const QString kTokenMark = QStringLiteral("【】");
const QString kFieldMark = QStringLiteral("{}");

QStringList sessionFields(const SessionInfo& session)
{
    QStringList list;
    for (const QString* field : session.fields())
        list << *field;
    return list;
}

void checkAccepted(const QString& text, const Handoff& handoff)
{
    const qsizetype firstMark = text.indexOf(kTokenMark);
    require(firstMark >= 0, "a hand-off has a token mark");
    const QString head = text.left(firstMark);
    const QString joined = sessionFields(handoff.session).join(kFieldMark);
    require(head.startsWith(joined), "the session fields are the first token's leading elements");
    require(head.size() == joined.size() || head.mid(joined.size()).startsWith(kFieldMark),
            "the tenth field ends at an element mark or at the token's end");
    for (const QString& field : sessionFields(handoff.session))
        require(!field.contains(kFieldMark) && !field.contains(kTokenMark), "a field holds no mark");
    require(!handoff.connectionString.contains(kTokenMark) && !handoff.thirdText.contains(kTokenMark),
            "a token holds no mark");
    require(text.mid(firstMark + kTokenMark.size())
                .startsWith(handoff.connectionString + kTokenMark + handoff.thirdText),
            "the second and third tokens follow the first as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);

    // The arguments as the system splits them at blanks come back as the same text.
    require(argumentText(text.split(QLatin1Char(' '))) == text, "arguments joined at blanks give the text back");

    // A Windows command line loses its program path and nothing of what follows it.
    const QString afterPath = withoutProgramPath(text);
    require(text.endsWith(afterPath), "the arguments are the command line's own end");
    require(afterPath.isEmpty() || (afterPath[0] != QLatin1Char(' ') && afterPath[0] != QLatin1Char('\t')),
            "no blank before the first argument");
    if (!text.startsWith(QLatin1Char(' ')) && !text.startsWith(QLatin1Char('\t')))
        require(withoutProgramPath(QStringLiteral("quorant.exe ") + text) == text, "a text after a plain path comes back whole");

    const std::optional<Handoff> handoff = parseHandoff(text);
    const bool wellFormed = !text.isEmpty() && text.count(kTokenMark) >= 2
                         && text.left(text.indexOf(kTokenMark)).count(kFieldMark) >= SessionInfo::kFieldCount - 1;
    require(handoff.has_value() == wellFormed, "a hand-off exactly when the text has the launcher's format");
    if (handoff)
        checkAccepted(text, *handoff);
    return 0;
}
