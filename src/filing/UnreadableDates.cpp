#include "filing/UnreadableDates.h"

#include "db/Schema.h"

namespace {

// Not null and not a date SQLite's date functions read back as the same day.
QString unreadable(const QString& column)
{
    const QString digits = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
    return QStringLiteral("(%1 Is Not Null And Not ((%1 Glob '%2' Or %1 Glob '%2[ T]*') "
                          "And date(substr(%1, 1, 10)) = substr(%1, 1, 10)))")
        .arg(column, digits);
}

} // namespace

int countUnreadableDates(Database& db, const QString& deptCode)
{
    if (db.dialect() != Dialect::SQLite)
        return 0;
    using namespace schema;
    SqlText statement(QStringLiteral("Select Count(*) As 张数 From %1 Where %2 = ").arg(receipt::table, receipt::dept));
    statement.text(deptCode).sql(QStringLiteral(" And (%1 Or %2)")
                                     .arg(unreadable(receipt::issuedOn), unreadable(receipt::exchangedOn)));
    Rows rows = db.select(statement);
    const int count = rows.next() ? rows.value(0).toInt() : 0;
    rows.finish();
    return count;
}

QString unreadableDatesNote(const QString& deptCode, int count)
{
    if (count == 0)
        return {};
    return QStringLiteral("注意：部门 %1 有 %2 张票据的开票日期或内换日期不是可读的日期（应为 YYYY-MM-DD），"
                          "它们不在任何月份的统计中")
        .arg(deptCode)
        .arg(count);
}
