#pragma once
// The receipts a confirmation benchmark stamps, and the way it is measured against.
#include "BenchSupport.h"

#include "filing/Confirmation.h"

namespace bench {

inline QList<qint64> firstReceiptIds(Database& db, int count)
{
    QList<qint64> ids;
    Rows rows = db.select(SqlText(QStringLiteral("Select ID From 票据 Where 报税日期 is null Order by ID")));
    while (ids.size() < count && rows.next())
        ids << rows.value(0).toLongLong();
    rows.finish();
    return ids;
}

// The way without a transaction: one statement per row, each committed on its own.
inline void stampRowByRow(Database& db, const QList<qint64>& ids, const FilingStamp& stamp)
{
    for (qint64 id : ids) {
        SqlText statement(QStringLiteral("Update 票据 Set "));
        statement.sql(QStringLiteral(" 报税日期 = ")).text(stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .sql(QStringLiteral(",  报税人 = ")).text(stamp.filer)
            .sql(QStringLiteral(",  报税年月 = ")).text(stamp.period)
            .sql(QStringLiteral(" Where ID =")).integer(id);
        db.execute(statement);
    }
}

} // namespace bench
