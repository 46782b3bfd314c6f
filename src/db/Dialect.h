#pragma once
// The few places where SQL Server and SQLite spell a statement differently.
#include <QString>

enum class Dialect { SqlServer, SQLite };

namespace dialect {
// "Convert(Char(6),X,112)" in any of its spellings: the year and month of X as "yyyymm". On
// SQLite as the text is written ("yyyy-mm-dd", a time and a time zone may follow), NULL when
// it is not such a text.
QString yearMonth(Dialect dialect, const QString& sqlServerSpelling);
// "A + B" on texts.
QString concatenation(Dialect dialect, const QString& sqlServerSpelling);
// "LEN(X)" in any letter case.
QString length(Dialect dialect, const QString& sqlServerSpelling);
}
