#include "filing/Confirmation.h"

#include <QSet>
#include <algorithm>

QString confirmationPrompt(const QString& deptCaption, const QString& year, const QString& month, Money due)
{
    return deptCaption + QStringLiteral("\r\n") + year + QStringLiteral("年") + month
         + QStringLiteral("月实际报税总额是：") + QStringLiteral("\r\n") + due.toString() + QStringLiteral("元")
         + QStringLiteral("\r\n") + QStringLiteral("您确定要完成该部门报税操作吗？");
}

QList<qint64> listedReceiptIds(const QList<const CategoryRows*>& lists)
{
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const CategoryRows* list : lists) {
        for (int i = 0; i < list->dataRowCount(); ++i) {
            const ListRow& row = list->rows[std::size_t(i)];
            if (row.receiptId == kNoReceiptId)
                throw DbError(QStringLiteral("票据 %1/%2 的 ID 不是数字，无法报税确认，未盖任何报税戳")
                                  .arg(row.batchNo, row.receiptNo));
            const qint64 id = row.receiptId;
            if (!seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        }
    }
    return ids;
}

static SqlText stampStatement(const FilingStamp& stamp, const QList<qint64>& ids)
{
    SqlText statement(QStringLiteral("Update 票据 Set "));
    statement.sql(QStringLiteral(" 报税日期 = ")).text(stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .sql(QStringLiteral(", "))
        .sql(QStringLiteral(" 报税人 = ")).text(stamp.filer)
        .sql(QStringLiteral(", "))
        .sql(QStringLiteral(" 报税年月 = ")).text(stamp.period)
        .sql(QStringLiteral(" Where ID In (")).integerList(ids)
        .sql(QStringLiteral(") And 报税日期 is null"));
    return statement;
}

// The listed receipts that carry this confirmation's stamp now, each ID once: a duplicated ID
// stamps several rows but is one listed receipt.
static SqlText stampedCountStatement(const FilingStamp& stamp, const QList<qint64>& ids)
{
    SqlText statement(QStringLiteral("Select Count(Distinct ID) As 张数 From 票据 Where ID In ("));
    statement.integerList(ids)
        .sql(QStringLiteral(") And 报税日期 = ")).text(stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .sql(QStringLiteral(" And 报税人 = ")).text(stamp.filer)
        .sql(QStringLiteral(" And 报税年月 = ")).text(stamp.period);
    return statement;
}

static int stampChunk(Database& db, const QList<qint64>& ids, const FilingStamp& stamp)
{
    if (db.execute(stampStatement(stamp, ids)) == 0)
        return 0;
    Rows rows = db.select(stampedCountStatement(stamp, ids));
    const int stamped = rows.next() ? rows.value(0).toInt() : 0;
    rows.finish();
    return std::min(stamped, int(ids.size()));
}

ConfirmationResult confirmFiling(Database& db, const QList<qint64>& receiptIds, const FilingStamp& stamp,
                                 int chunkSize, const ConfirmationProgress& progress)
{
    ConfirmationResult result;
    if (receiptIds.isEmpty())
        return result;
    Transaction transaction(db);
    for (qsizetype first = 0; first < receiptIds.size(); first += chunkSize) {
        result.stamped += stampChunk(db, receiptIds.mid(first, chunkSize), stamp);
        if (progress)
            progress(std::min(first + chunkSize, receiptIds.size()), receiptIds.size());
    }
    transaction.commit();
    result.alreadyFiled = int(receiptIds.size()) - result.stamped;
    return result;
}

QString confirmationDoneMessage(const QString& deptCaption, const QString& year, const QString& month,
                                const ConfirmationResult& result, const QString& lineBreak)
{
    return deptCaption + year + QStringLiteral("年") + month + QStringLiteral("月报税确认完成！") + lineBreak
         + QStringLiteral("本次报税 %1 张，已被他人报税 %2 张。").arg(result.stamped).arg(result.alreadyFiled);
}
