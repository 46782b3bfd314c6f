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
            const qint64 id = list->rows[std::size_t(i)].receiptId;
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

ConfirmationResult confirmFiling(Database& db, const QList<qint64>& receiptIds, const FilingStamp& stamp,
                                 int chunkSize, const ConfirmationProgress& progress)
{
    ConfirmationResult result;
    if (receiptIds.isEmpty())
        return result;
    Transaction transaction(db);
    for (qsizetype first = 0; first < receiptIds.size(); first += chunkSize) {
        result.stamped += db.execute(stampStatement(stamp, receiptIds.mid(first, chunkSize)));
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
