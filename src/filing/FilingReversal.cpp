/*
 * Lists a department's filing confirmations for a month, checks who may reverse one, clears its
 * filing stamp in one transaction, and appends each reversal to a tab-separated log. A
 * confirmation is the group of receipts that share one filing timestamp and filer.
 * listConfirmations counts those receipts and sums their tax, and reverseConfirmation clears
 * exactly that group. The receipt count from the listing guards the clear against changes made in
 * between.
 */
#include "filing/FilingReversal.h"

#include "filing/RowValues.h"
#include "session/Login.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <map>
#include <set>

namespace {

// A timestamp as stored: SQL Server gives a date-time, SQLite the text it holds (matched as is).
QString storedTimestamp(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

SqlText stampedLinesStatement(const QString& deptCode, const QString& period)
{
    // The left join gives one row per invoicing line, so a receipt can come back several times;
    // the caller collects IDs in a set.
    SqlText s(QStringLiteral("Select 票据.ID, 票据.报税日期, 票据.报税人, 票据开票数据.税率, 票据开票数据.税额 From 票据"
                             " Left Join 票据开票数据 On 票据.票据编号 = 票据开票数据.票据编号"
                             " And 票据.入库单编号 = 票据开票数据.入库单编号"
                             " Where 票据.开票部门编号 = "));
    s.text(deptCode)
        .sql(QStringLiteral(" And 票据.报税年月 = "))
        .text(period)
        .sql(QStringLiteral(" And 票据.报税日期 Is Not Null"));
    return s;
}

// The receipts of one confirmation, and in `where` the stamp's own conditions.
void stampConditions(SqlText& s, const QString& deptCode, const QString& period, const FiledConfirmation& confirmation)
{
    s.sql(QStringLiteral(" Where 开票部门编号 = "))
        .text(deptCode)
        .sql(QStringLiteral(" And 报税年月 = "))
        .text(period)
        .sql(QStringLiteral(" And 报税日期 = "))
        .text(confirmation.filedAt)
        .sql(QStringLiteral(" And 报税人 = "))
        .text(confirmation.filer);
}

// One line of the log holds no tab or line break of its own.
QString logField(const QString& text)
{
    QString field = text;
    for (QChar& c : field) {
        // Tabs, line breaks and other control characters become blanks, so a field can never split
        // a record or a line.
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return field;
}

} // namespace

std::vector<FiledConfirmation> listConfirmations(Database& db, const QString& deptCode, const QString& period)
{
    struct Group {
        std::set<qint64> receipts;
        Money tax;
    };
    std::map<std::pair<QString, QString>, Group> groups;   // by timestamp, then filer
    Rows rows = db.select(stampedLinesStatement(deptCode, period));
    while (rows.next()) {
        // std::map groups rows that share both timestamp and filer, and orders the confirmations
        // by timestamp text, then by filer.
        Group& group = groups[{storedTimestamp(rows.value(QStringLiteral("报税日期"))), rows.text(QStringLiteral("报税人"))}];
        group.receipts.insert(receiptIdValue(rows.value(QStringLiteral("ID"))));
        const std::optional<Money> rate = Money::read(rows.value(QStringLiteral("税率")));
        // Tax is added only for lines with a non-null, nonzero rate. Lines taxed at 0 or without
        // invoicing data add nothing, though their receipts still count.
        if (!rows.isNull(QStringLiteral("税率")) && rate && !rate->isZero())
            group.tax += Money::fromVariant(rows.value(QStringLiteral("税额")));
    }
    std::vector<FiledConfirmation> confirmations;
    for (const auto& [key, group] : groups)
        confirmations.push_back({key.first, key.second, qint64(group.receipts.size()), group.tax});
    return confirmations;
}

std::optional<FiledConfirmation> findConfirmation(const std::vector<FiledConfirmation>& confirmations,
                                                  const QString& filedAt, const QString& filer)
{
    std::optional<FiledConfirmation> found;
    for (const FiledConfirmation& confirmation : confirmations) {
        // An empty filer matches any filer at that timestamp.
        if (confirmation.filedAt != filedAt || (!filer.isEmpty() && confirmation.filer != filer))
            continue;
        if (found)
            return std::nullopt;   // two filers at one second: the filer must be named
        found = confirmation;
    }
    return found;
}

std::optional<Message> checkReversalRight(const FiledConfirmation& confirmation, const SessionInfo& session)
{
    if (session == maintenanceSession())
        return std::nullopt;
    // The user code is compared with the filer's text up to its first blank, so a filer stored as
    // code, blank, name matches on its code.
    if (!session.userCode.isEmpty() && confirmation.filer.section(QLatin1Char(' '), 0, 0) == session.userCode)
        return std::nullopt;
    return systemMessage(QStringLiteral("只有报税人本人（%1）或系统维护人员可以撤销这次报税。").arg(confirmation.filer));
}

QString reversalQuestion(const QString& deptCaption, const QString& period, const FiledConfirmation& confirmation)
{
    // The period is yyyymm: the first four characters give the year and the rest give the month.
    return QStringLiteral("%1\n%2年%3月 %4 于 %5 报税的 %6 张票据（税额 %7 元）将恢复为未报税。\n您确定要撤销这次报税吗？")
        .arg(deptCaption, period.left(4), period.mid(4), confirmation.filer, confirmation.filedAt)
        .arg(confirmation.receipts)
        .arg(confirmation.tax.toString());
}

qint64 reverseConfirmation(Database& db, const QString& deptCode, const QString& period,
                           const FiledConfirmation& confirmation)
{
    Transaction transaction(db, Transaction::Lock::Writes);
    SqlText count(QStringLiteral("Select Count(Distinct ID) As 张数 From 票据"));
    stampConditions(count, deptCode, period, confirmation);
    Rows rows = db.select(count);
    // When no row comes back, the count reads as 0.
    const qint64 carried = rows.next() ? rows.value(0).toLongLong() : 0;
    // The result is finished before the update runs on the same connection.
    rows.finish();
    // A different count means the group changed since it was listed. Throwing here leaves the
    // transaction uncommitted before any update has run.
    if (carried != confirmation.receipts) {
        throw DbError(QStringLiteral("这次报税现有 %1 张票据，而不是询问时的 %2 张（其间有人撤销或报税），未做任何更改；请刷新后再试。")
                          .arg(carried)
                          .arg(confirmation.receipts));
    }
    // The same conditions that were counted select the receipts whose three stamp columns are
    // cleared.
    SqlText clear(QStringLiteral("Update 票据 Set 报税日期 = Null, 报税人 = Null, 报税年月 = Null"));
    stampConditions(clear, deptCode, period, confirmation);
    db.execute(clear);
    transaction.commit();
    return carried;
}

QString reversalLogLine(const ReversalRecord& record)
{
    const FiledConfirmation& reversed = record.reversed;
    return QStringList{logField(record.at), logField(record.by), logField(record.deptCode), logField(record.period),
                       logField(reversed.filedAt), logField(reversed.filer), QString::number(reversed.receipts),
                       reversed.tax.toString()}
        .join(QLatin1Char('\t'));
}

bool appendReversalLog(const QString& path, const ReversalRecord& record)
{
    // The log's folder is created first; any failure there, or in opening the file, returns false.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray line = (reversalLogLine(record) + QLatin1Char('\n')).toUtf8();
    // Returns true only when every byte was written and flushed.
    return file.write(line) == line.size() && file.flush();
}

std::vector<ReversalRecord> readReversalLog(const QString& path, const QString& deptCode, const QString& period)
{
    std::vector<ReversalRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return records;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        // Lines with other than eight fields, or from another department or month, are skipped;
        // the field order is the one reversalLogLine writes.
        if (fields.size() != 8 || fields[2] != deptCode || fields[3] != period)
            continue;
        // An unreadable tax reads as zero rather than dropping the record.
        const std::optional<Money> tax = Money::parse(fields[7]);
        records.push_back({fields[0], fields[1], fields[2], fields[3],
                           {fields[4], fields[5], fields[6].toLongLong(), tax.value_or(Money())}});
    }
    return records;
}
