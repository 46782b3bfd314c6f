#pragma once
// Texts shown on one line of a terminal: control characters written as escapes (\r, \n, \t,
// \x1b, \u2028) so that a stored text or an option value can neither break the line nor
// steer the terminal.
#include <QString>

// C0 controls, DEL, the C1 controls and the line and paragraph separators.
bool isControlCharacter(char16_t c);
QString escapeControlCharacters(const QString& text);
// The same characters in a JSON text, as JSON escapes ("\u001b"): the writer of the JSON text
// escaped those below U+0020, not DEL, the C1 controls and the line separators.
QString escapeControlCharactersInJson(const QString& json);
