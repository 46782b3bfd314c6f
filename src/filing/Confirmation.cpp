/*
 * Builds the confirmation prompt and the final message, collects the receipt IDs of the listed
 * rows, and stamps those receipts as filed. listedReceiptIds runs first and refuses a row without
 * a numeric ID before anything is written. confirmFiling then sends chunked updates and counts the
 * outcome inside one transaction. confirmationDoneMessage reports the stamped and already-filed
 * counts that confirmFiling returns.
 */
#include "filing/Confirmation.h"

#include <QSet>
#include <algorithm>

// The department caption, the period with its total, and the question each take their own line,
// separated by CRLF.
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
        // The loop stops at dataRowCount, which is one less than the row count, so the totals row
        // at the end is skipped.
        for (int i = 0; i < list->dataRowCount(); ++i) {
            const ListRow& row = list->rows[std::size_t(i)];
            // Throwing here, before any ID is returned, means one unreadable ID stops the whole
            // confirmation.
            if (row.receiptId == kNoReceiptId)
                throw DbError(QStringLiteral("票据 %1/%2 的 ID 不是数字，无法报税确认，未盖任何报税戳")
                                  .arg(row.batchNo, row.receiptNo));
            const qint64 id = row.receiptId;
            // The set drops repeats while the list keeps first-seen order. For example, rows with
            // IDs 7, 7 and 3 give [7, 3].
            if (!seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        }
    }
    return ids;
}

QList<qint64> listedReceiptIds(const CategoryLists& lists)
{
    QList<const CategoryRows*> all;
    for (const CategoryRows& list : lists.lists)
        all << &list;
    return listedReceiptIds(all);
}

static SqlText stampStatement(const FilingStamp& stamp, const QList<qint64>& ids)
{
    SqlText statement(QStringLiteral("Update 票据 Set "));
    // The stamp time is written to the second in this format. filedCountStatement formats it the
    // same way, so its equality test matches the value written here.
    statement.sql(QStringLiteral(" 报税日期 = ")).text(stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .sql(QStringLiteral(", "))
        .sql(QStringLiteral(" 报税人 = ")).text(stamp.filer)
        .sql(QStringLiteral(", "))
        .sql(QStringLiteral(" 报税年月 = ")).text(stamp.period)
        .sql(QStringLiteral(" Where ID In (")).integerList(ids)
        .sql(QStringLiteral(") And 报税日期 is null"));
    return statement;
}

// Of the listed receipts, how many carry this confirmation's stamp and how many are filed at
// all, each ID once (a duplicated ID stamps several rows but is one listed receipt).
static SqlText filedCountStatement(const FilingStamp& stamp, const QList<qint64>& ids)
{
    // The inner query groups by ID, and each Max yields 0 or 1 per ID. The outer sums therefore
    // count each ID once, even if several rows share it.
    SqlText statement(QStringLiteral("Select Sum(本次) As 本次, Sum(已报) As 已报 From (Select ID,"
                                     " Max(Case When 报税日期 = "));
    statement.text(stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .sql(QStringLiteral(" And 报税人 = ")).text(stamp.filer)
        .sql(QStringLiteral(" And 报税年月 = ")).text(stamp.period)
        .sql(QStringLiteral(" Then 1 Else 0 End) As 本次, Max(Case When 报税日期 Is Not Null Then 1 Else 0 End) As 已报"
                            " From 票据 Where ID In ("))
        .integerList(ids)
        .sql(QStringLiteral(") Group By ID) 票"));
    return statement;
}

// Counted after every stamp, in the same transaction: the stamps hold the receipts they took,
// and a receipt filed by another stays filed, so both counts are of one state of the database,
// whatever happened between the run and the confirmation (a receipt deleted meanwhile is in
// neither).
static void countFiled(Database& db, const QList<qint64>& receiptIds, const FilingStamp& stamp, int chunkSize,
                       ConfirmationResult& result)
{
    int filed = 0;
    // Chunks follow mid(first, chunkSize). With 4500 IDs and chunks of 2000, the counts run over
    // 2000, 2000 and then 500 IDs.
    for (qsizetype first = 0; first < receiptIds.size(); first += chunkSize) {
        Rows rows = db.select(filedCountStatement(stamp, receiptIds.mid(first, chunkSize)));
        if (rows.next()) {
            result.stamped += rows.value(QStringLiteral("本次")).toInt();
            filed += rows.value(QStringLiteral("已报")).toInt();
        }
        rows.finish();
    }
    // Every stamped receipt is also filed, so the difference is the receipts filed before this
    // confirmation. For example, 9 IDs that still exist, all filed, 7 of them stamped now, give 2
    // already filed.
    result.alreadyFiled = filed - result.stamped;
}

ConfirmationResult confirmFiling(Database& db, const QList<qint64>& receiptIds, const FilingStamp& stamp,
                                 int chunkSize, const ConfirmationProgress& progress)
{
    ConfirmationResult result;
    // With no IDs there is nothing to stamp, so the call returns zero counts without opening a
    // transaction.
    if (receiptIds.isEmpty())
        return result;
    // Stamping and counting share this transaction, so the counts see this run's own stamps. If
    // anything throws before commit, none of the stamps are kept.
    Transaction transaction(db);
    for (qsizetype first = 0; first < receiptIds.size(); first += chunkSize) {
        db.execute(stampStatement(stamp, receiptIds.mid(first, chunkSize)));
        if (progress)
            progress(std::min(first + chunkSize, receiptIds.size()), receiptIds.size());
    }
    countFiled(db, receiptIds, stamp, chunkSize, result);
    transaction.commit();
    return result;
}

QString confirmationDoneMessage(const QString& deptCaption, const QString& year, const QString& month,
                                const ConfirmationResult& result, const QString& lineBreak)
{
    return deptCaption + year + QStringLiteral("年") + month + QStringLiteral("月报税确认完成！") + lineBreak
         + QStringLiteral("本次报税 %1 张，已被他人报税 %2 张。").arg(result.stamped).arg(result.alreadyFiled);
}
