#include "db/Dialect.h"

#include <QRegularExpression>

namespace dialect {

QString yearMonth(Dialect dialect, const QString& spelling)
{
    if (dialect == Dialect::SqlServer)
        return spelling;
    static const QRegularExpression convert(
        QStringLiteral("^\\s*convert\\s*\\(\\s*char\\s*\\(\\s*6\\s*\\)\\s*,(.*),\\s*112\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = convert.match(spelling);
    Q_ASSERT_X(match.hasMatch(), "dialect::yearMonth", "not a Convert(Char(6),X,112) piece");
    // The year and month as written. SQLite's own date functions turn a time zone ("+08:00")
    // into UTC, which can change the month, and read a number as a day count: here they only
    // check that the day exists (the "+0 days" makes 11-31 December's) and that the whole text
    // is a date. Anything else is NULL, a date of no month.
    return QStringLiteral("(Case When %1 Glob '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*'"
                          " And date(substr(%1,1,10),'+0 days') = substr(%1,1,10) And julianday(%1) Is Not Null"
                          " Then substr(%1,1,4) || substr(%1,6,2) End)")
        .arg(match.captured(1).trimmed());
}

QString concatenation(Dialect dialect, const QString& spelling)
{
    if (dialect == Dialect::SqlServer)
        return spelling;
    QString text = spelling;
    return text.replace(QStringLiteral(" + "), QStringLiteral(" || "));
}

QString length(Dialect dialect, const QString& spelling)
{
    if (dialect == Dialect::SqlServer)
        return spelling;
    static const QRegularExpression len(QStringLiteral("\\blen\\s*\\("),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text = spelling;
    return text.replace(len, QStringLiteral("length("));
}

} // namespace dialect
