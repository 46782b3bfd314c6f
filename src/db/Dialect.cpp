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
    return QStringLiteral("strftime('%Y%m',%1)").arg(match.captured(1).trimmed());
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
