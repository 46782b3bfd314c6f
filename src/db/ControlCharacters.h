#pragma once
// Texts shown on one line of a terminal: control characters written as escapes (\r, \n, \t,
// \x1b, \u2028) so that a stored text or an option value can neither break the line nor
// steer the terminal.
#include <QString>

QString escapeControlCharacters(const QString& text);
