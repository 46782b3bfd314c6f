#pragma once
// A text as a JSON string literal, written by hand for output of tens of thousands of rows: the
// same characters Qt's JSON writer gives (", \ and control characters escaped, a lone surrogate
// as \uXXXX, everything else as it stands), with DEL, the C1 controls and U+2028/9 as \uXXXX
// as every JSON document of the tool writes them.
#include <QByteArray>
#include <QString>

QString jsonStringLiteral(QStringView text);
// The same, appended to out.
void appendJsonStringLiteral(QString& out, QStringView text);
// The same in UTF-8, for a document written as bytes.
void appendJsonStringLiteral(QByteArray& out, QStringView text);
