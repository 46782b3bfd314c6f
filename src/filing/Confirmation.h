#pragma once
// Stamping the listed receipts as filed: 报税日期, 报税人, 报税年月.
#include "db/Database.h"
#include "filing/CategoryRows.h"

#include <QDateTime>
#include <QList>
#include <functional>

// The question before stamping: department caption, period, the amount due (two decimals), "元".
QString confirmationPrompt(const QString& deptCaption, const QString& year, const QString& month, Money due);

// The distinct receipt IDs of every data row of the lists, every page, in list order
// (a receipt with several taxed lines is listed several times; the totals rows are skipped).
// A data row without a numeric ID is refused (DbError naming the receipt) before anything is written.
QList<qint64> listedReceiptIds(const QList<const CategoryRows*>& lists);
// The same of a run's three lists.
QList<qint64> listedReceiptIds(const CategoryLists& lists);

struct FilingStamp {
    QString filer;    // UserCode + " " + UserName
    QString period;   // yyyymm as it stands at the click
    QDateTime at;     // local time of the click
};

// Both counted in the confirmation's transaction, after its stamps.
struct ConfirmationResult {
    int stamped = 0;        // receipts stamped now
    int alreadyFiled = 0;   // listed receipts someone else had filed meanwhile (left as they were)
                            // stamped + alreadyFiled = the distinct IDs listed that still exist
};

inline constexpr int kConfirmChunk = 2000;

// After each chunk: the receipts sent so far, of all.
using ConfirmationProgress = std::function<void(qsizetype sent, qsizetype total)>;

// Stamps the receipts in one transaction, in chunked updates that touch only receipts still
// unfiled. Any failure rolls everything back and throws DbError; a cancel of the token the
// database watches, up to the commit, rolls back and throws Cancelled.
ConfirmationResult confirmFiling(Database& db, const QList<qint64>& receiptIds, const FilingStamp& stamp,
                                 int chunkSize = kConfirmChunk, const ConfirmationProgress& progress = {});

// The final message: caption, period, "月报税确认完成！", then the counts on a new line.
QString confirmationDoneMessage(const QString& deptCaption, const QString& year, const QString& month,
                                const ConfirmationResult& result, const QString& lineBreak = QStringLiteral("\r\n"));
