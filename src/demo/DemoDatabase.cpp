/*
 * Generates the demo data, either into a new SQLite file or into an existing T-SQL database. Both
 * paths check the options, place the 24 months so that they end with the chosen month, and share
 * fillTables(): the organisation is written in one transaction, then the receipts. For a file, the
 * data goes into a temporary file next to the target through a separately named Qt connection,
 * with journaling and sync off. The schema comes first, then the rows, then the indexes; the
 * connection is closed and the file is renamed into place. For a server, CREATE TABLE statements
 * run first, then the rows and indexes, and finally a statistics refresh whose failure is recorded
 * rather than thrown.
 */
#include "demo/DemoDatabase.h"

#include "db/Database.h"
#include "demo/DemoOrganisation.h"
#include "demo/DemoReceipts.h"
#include "db/SchemaSetup.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

namespace {

// A connection of its own to the file being made, closed and removed when it goes.
class SqliteFile {
public:
    // A UUID-based name keeps this connection apart from every other Qt connection, the default
    // one included.
    explicit SqliteFile(const QString& path)
        : m_name(QStringLiteral("demo-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            throw DbError(db.lastError().text());
    }
    ~SqliteFile()
    {
        {
            // The inner scope destroys this handle before removeDatabase(), which Qt expects when
            // no copy of the connection is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    void exec(const QString& statement) const
    {
        QSqlQuery query(db());
        if (!query.exec(statement))
            throw DbError(query.lastError().text());
    }

private:
    QString m_name;
};

// The organisation and the receipts, in transactions of their own.
void fillTables(const DemoTarget& target, const DemoOptions& options, QDate firstMonth, DemoSummary& summary)
{
    target.begin();
    summary.departments = writeDemoDepartments(target, firstMonth);
    summary.employees = writeDemoEmployees(target, firstMonth);
    writeDemoPosGroups(target);
    writeDemoReceiptTypes(target);
    target.commit();
    writeDemoReceipts(target, options, firstMonth, summary);
}

void fill(const SqliteFile& file, const DemoOptions& options, QDate firstMonth, DemoSummary& summary)
{
    // Nothing to recover if the generation fails: the file is thrown away.
    file.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    file.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    QSqlDatabase db = file.db();
    createSchema(db);
    fillTables(DemoTarget(db), options, firstMonth, summary);
    // Indexes are made after the rows are in, so the inserts do not have to maintain them.
    createIndexes(db);
}

QDate endMonthOf(const DemoOptions& options)
{
    // Negative counts are refused before any file or table is made.
    if (options.receipts < 0 || options.hot < 0)
        throw DbError(QStringLiteral("票据数量不能为负数"));
    const QDate today = QDate::currentDate();
    // An empty month means the first day of the previous calendar month; a day in January gives
    // December of the year before.
    const QDate endMonth = options.endMonth.isEmpty() ? QDate(today.year(), today.month(), 1).addMonths(-1)
                                                      : parseYearMonth(options.endMonth);
    if (!endMonth.isValid())
        throw DbError(QStringLiteral("年月无效: %1").arg(options.endMonth));
    return endMonth;
}

DemoSummary summaryFor(QDate firstMonth, QDate endMonth)
{
    DemoSummary summary;
    summary.firstMonth = firstMonth.toString(QStringLiteral("yyyyMM"));
    summary.endMonth = endMonth.toString(QStringLiteral("yyyyMM"));
    return summary;
}

} // namespace

// Accepts exactly six ASCII digits. A month outside 1 to 12 makes QDate invalid, which
// endMonthOf() then reports.
QDate parseYearMonth(const QString& yyyymm)
{
    if (yyyymm.size() != 6)
        return {};
    for (QChar c : yyyymm)
        if (c < u'0' || c > u'9')
            return {};
    // The first four digits are the year and the last two the month.
    return QDate(yyyymm.left(4).toInt(), yyyymm.mid(4).toInt(), 1);
}

DemoSummary createDemoDatabase(const QString& path, const DemoOptions& options)
{
    const QDate endMonth = endMonthOf(options);
    // The path is checked up front; QFile::rename would not overwrite an existing file either.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在，不会覆盖: %1").arg(path));

    // Made under a temporary name and renamed at the end: no half-made demo database.
    QTemporaryFile partial(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!partial.open())
        throw DbError(QStringLiteral("无法创建文件 %1: %2").arg(path, partial.errorString()));
    // The file is closed so SQLite can open it by name. It stays on disk because the
    // QTemporaryFile object still owns it.
    partial.close();
    // The owner may read and write, and group and others may only read.
    partial.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);

    // 1 - 24 = -23: the end month and the 23 before it make the 24 months.
    const QDate firstMonth = endMonth.addMonths(1 - demo::months);
    DemoSummary summary = summaryFor(firstMonth, endMonth);
    {
        // Leaving this scope closes the SQLite connection before the file is renamed.
        SqliteFile file(partial.fileName());
        fill(file, options, firstMonth, summary);
    }
    // Until this point, any throw lets QTemporaryFile remove the partial file.
    if (!partial.rename(path))
        throw DbError(QStringLiteral("无法创建文件 %1: %2").arg(path, partial.errorString()));
    // The file now lives under the target path and must survive this object.
    partial.setAutoRemove(false);
    return summary;
}

DemoSummary createDemoTables(Database& server, const DemoOptions& options, const QString& textType)
{
    const QDate endMonth = endMonthOf(options);
    const QDate firstMonth = endMonth.addMonths(1 - demo::months);
    DemoSummary summary = summaryFor(firstMonth, endMonth);
    SqlServerTypes types;
    // Only the text type is chosen by the caller; the other members of SqlServerTypes keep their
    // defaults.
    types.text = textType;
    // CREATE TABLE fails on a table that is there already: nothing is overwritten.
    for (const QString& statement : sqlServerTableStatements(types))
        server.execute(SqlText(statement));
    fillTables(DemoTarget(server), options, firstMonth, summary);
    for (const QString& statement : indexStatements())
        server.execute(SqlText(statement));
    // A refused statistics refresh leaves the demo usable, so the failure goes into the summary
    // instead.
    try {
        server.execute(SqlText(QStringLiteral("EXEC sp_updatestats")));
    } catch (const DbError& error) {
        // The demo stands; only the first run may be slow.
        summary.statisticsFailure = error.text();
    }
    return summary;
}
