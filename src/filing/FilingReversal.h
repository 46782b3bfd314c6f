#pragma once
// Taking back a confirmation made by mistake: the confirmations that stamped a department's
// month (one per 报税日期 and filer, as one confirmation stamps all its receipts with one
// timestamp), who may reverse one, and the reversal itself, in one transaction that clears the
// stamp of exactly that confirmation's receipts.
#include "db/Database.h"
#include "db/Message.h"
#include "db/Money.h"
#include "session/SessionInfo.h"

#include <optional>
#include <vector>

struct FiledConfirmation {
    QString filedAt;     // 报税日期 "yyyy-MM-dd hh:mm:ss"
    QString filer;       // 报税人 "UserCode UserName"
    qint64 receipts = 0;
    Money tax;           // the taxed lines' tax, each rounded to two decimals
    bool operator==(const FiledConfirmation&) const = default;
};

// Oldest first. Throws DbError.
std::vector<FiledConfirmation> listConfirmations(Database& db, const QString& deptCode, const QString& period);

// The one with that timestamp (and filer, when given); nothing when none matches, or when
// several filers share it and none is named.
std::optional<FiledConfirmation> findConfirmation(const std::vector<FiledConfirmation>& confirmations,
                                                  const QString& filedAt, const QString& filer = QString());

// Its filer (by user code) or the maintenance login may reverse it; otherwise the refusal.
std::optional<Message> checkReversalRight(const FiledConfirmation& confirmation, const SessionInfo& session);

// The question before a reversal: department, month, filer, timestamp, count and tax.
QString reversalQuestion(const QString& deptCaption, const QString& period, const FiledConfirmation& confirmation);

// Clears 报税日期, 报税人 and 报税年月 of the department's receipts filed for the period with the
// confirmation's timestamp and filer, in one transaction. When the receipts that carry that stamp
// are no longer those the question named (another user reversed or stamped meanwhile), nothing is
// changed and DbError says so. Returns the receipts cleared.
qint64 reverseConfirmation(Database& db, const QString& deptCode, const QString& period,
                           const FiledConfirmation& confirmation);

// What the reversal log keeps: who, when, what, counts and tax, one line each.
struct ReversalRecord {
    QString at;          // when the reversal was made, "yyyy-MM-dd hh:mm:ss"
    QString by;          // the session's filer text
    QString deptCode;
    QString period;
    FiledConfirmation reversed;
};
QString reversalLogLine(const ReversalRecord& record);
// Appends the record's line to the log file (created with its folder); false when it can't.
bool appendReversalLog(const QString& path, const ReversalRecord& record);
// The records of a department's month in the log, oldest first; a line it can't read is skipped.
std::vector<ReversalRecord> readReversalLog(const QString& path, const QString& deptCode, const QString& period);
