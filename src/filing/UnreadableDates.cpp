/*
 * Counts a department's receipts, on SQLite only, whose issue or exchange date is present but
 * gives no month through the same month expression the statements use, and words a note about
 * them. SQL Server returns 0 at once.
 */
#include "filing/UnreadableDates.h"

#include "db/Schema.h"

int countUnreadableDates(Database& db, const QString& deptCode)
{
    if (db.dialect() != Dialect::SQLite)
        return 0;
    using namespace schema;
    // Exactly the dates the statements' month finds none in.
    SqlText statement(QStringLiteral("Select Count(*) As 张数 From %1 Where %2 = ").arg(receipt::table, receipt::dept));
    statement.text(deptCode)
        .sql(QStringLiteral(" And ((%1 Is Not Null And ").arg(receipt::issuedOn))
        .yearMonth(QStringLiteral("Convert(Char(6),%1,112)").arg(receipt::issuedOn))
        .sql(QStringLiteral(" Is Null) Or (%1 Is Not Null And ").arg(receipt::exchangedOn))
        .yearMonth(QStringLiteral("Convert(Char(6),%1,112)").arg(receipt::exchangedOn))
        .sql(QStringLiteral(" Is Null))"));
    Rows rows = db.select(statement);
    // A missing row reads as 0; the result set is finished before returning.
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
