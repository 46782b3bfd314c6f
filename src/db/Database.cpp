/*
 * Opens a Qt SQL connection to SQLite or ODBC and runs each statement through it, counting
 * statements and their time in StatementStats. Reads go through send(), which either prepares a
 * QSqlQuery or, when a FreeTDS server's code page can't hold a bound text, executes an
 * odbc::Statement. The handle that send() registers as running is what interrupt() cancels from
 * another thread. Rows and DirectRows keep that handle and hand it back through finished() once
 * they run out, are finished or are destroyed. Failures become DbError with passwords hidden, and
 * a cancel seen at the failure is reported instead of the database error.
 */
#include "db/Database.h"

#include "db/OdbcBlockRows.h"
#include "db/SqliteRows.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QSqlRecord>
#include <QUrl>
#include <sql.h>
#include <sqlext.h>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace {
// Gives every connection a name no other connection in the process has; relaxed ordering is enough
// because only uniqueness matters.
QAtomicInt connectionCounter;

// SQLite keeps a count of its memory by default, behind one lock for the whole process: two
// connections reading on two threads (the run and the month check) then wait on each other at
// every allocation. Nothing here reads that count. Only possible before SQLite starts; where
// something opened SQLite first, the count stays on, which changes nothing but speed.
void stopSqliteMemoryCount()
{
    // Runs once per process, whichever thread opens the first SQLite connection.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

QString errorText(const QSqlError& error)
{
    // Prefers the database's text and prefixes the driver's text when that adds something: driver
    // "D" and database "E" give "D: E". When both are empty, the fixed message is used.
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text.isEmpty() ? QStringLiteral("未知的数据库错误") : text;
}
} // namespace

// The moved-from Rows is left without a handle, so its destructor does not unregister a statement
// the new owner still walks.
Rows::Rows(Rows&& other) noexcept
    : m_db(other.m_db), m_query(std::move(other.m_query)), m_wide(std::move(other.m_wide)),
      m_statement(std::exchange(other.m_statement, nullptr)), m_columns(std::move(other.m_columns))
{
}

Rows& Rows::operator=(Rows&& other) noexcept
{
    // Hands back any handle this Rows still held before taking over the other's.
    release();
    m_db = other.m_db;
    m_query = std::move(other.m_query);
    m_wide = std::move(other.m_wide);
    m_statement = std::exchange(other.m_statement, nullptr);
    m_columns = std::move(other.m_columns);
    return *this;
}

Rows::~Rows()
{
    release();
}

void Rows::release()
{
    // Clears the member before telling the Database, so a second call (finish, then the
    // destructor) does nothing.
    if (m_statement)
        m_db->finished(std::exchange(m_statement, nullptr));
}

bool Rows::next()
{
    // A cancel since the last row ends the walk here, before the driver is asked for more.
    m_db->checkCancelled();
    StatementClock clock(m_db->m_stats);
    if (m_wide) {
        try {
            if (m_wide->next())
                return true;
        } catch (const DbError& error) {
            // Checks again so that an error caused by the interrupt surfaces as Cancelled and not
            // as a database error.
            m_db->checkCancelled();
            throw DbError(m_db->scrub(error.text()), error.code());
        }
        finish();   // as the connection's one active result, released at its end
        return false;
    }
    if (m_query.next())
        return true;
    // The end of the rows and an error both make next() false from Qt; only a valid error other
    // than NoError throws, through fail().
    if (m_query.lastError().isValid() && m_query.lastError().type() != QSqlError::NoError)
        m_db->fail(m_query.lastError());
    // Unregisters the handle first, so interrupt() no longer targets the statement that finish()
    // is about to free.
    release();
    m_query.finish();
    return false;
}

int Rows::columnIndex(const QString& column)
{
    // Each name is searched once per Rows and then served from m_columns; an unknown column throws
    // DbError.
    auto it = m_columns.constFind(column);
    if (it != m_columns.constEnd())
        return *it;
    const int index = findColumn(columnNames(), column);
    if (index < 0)
        throw DbError(QStringLiteral("结果中没有列 %1").arg(column));
    m_columns.insert(column, index);
    return index;
}

QStringList Rows::columnNames()
{
    if (m_wide)
        return m_wide->columnNames();
    const QSqlRecord record = m_query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QVariant Rows::value(const QString& column)
{
    return value(columnIndex(column));
}

void Rows::finish()
{
    // Unregistering comes before the statements are finished, so a cancel arriving meanwhile
    // cannot reach a handle being freed. Calling finish() more than once is harmless.
    release();
    if (m_wide)
        m_wide->finish();
    m_query.finish();
}

Database::Database(QString connectionName, const ConnectionTarget& target)
    : m_connectionName(std::move(connectionName)), m_target(target), m_dialect(target.dialect)
{
}

std::unique_ptr<Database> Database::open(const ConnectionTarget& target)
{
    // Names run "quorant-0", "quorant-1" and so on, so several connections can live side by side
    // in QSqlDatabase's registry.
    const QString name = QStringLiteral("quorant-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    std::unique_ptr<Database> db(new Database(name, target));
    if (target.engine == ConnectionTarget::Engine::SQLite) {
        stopSqliteMemoryCount();
        db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Opened read-write but never created: a mistyped path must not become an empty database.
        db->m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(target.sqliteBusyTimeoutMs));
        // A relative path is made absolute before it becomes a file URL; FullyEncoded escapes
        // spaces and other special characters in the path.
        QUrl url = QUrl::fromLocalFile(QFileInfo(target.sqliteFile).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db->m_db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    } else {
        db->m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db->m_db.setDatabaseName(target.odbcString);
        db->m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=30"));
    }
    // isValid() is false when the driver plugin could not be loaded; a failure to open is reported
    // separately through fail().
    if (!db->m_db.isValid())
        throw DbError(QStringLiteral("数据库驱动不可用: %1")
                          .arg(target.engine == ConnectionTarget::Engine::SQLite ? "QSQLITE" : "QODBC"));
    if (!db->m_db.open())
        db->fail(db->m_db.lastError());
    if (target.engine == ConnectionTarget::Engine::SQLite) {
        // SQLite opens anything lazily; read the schema now so that a file that is not a
        // database fails here, as a connection failure.
        db->select(SqlText(QStringLiteral("select count(*) from sqlite_master"))).next();
        // The raw sqlite3* is kept only when Qt's handle carries exactly that type name. Otherwise
        // m_sqlite stays null, selectDirect() takes the send() path, and a cancel acts only at the
        // next check.
        const QVariant handle = db->m_db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            db->m_sqlite = *static_cast<sqlite3* const*>(handle.constData());
    } else {
        db->detectNarrowText();
    }
    return db;
}

void Database::detectNarrowText()
{
    // Qt's driver binds text as varchar in the server's code page for FreeTDS; only code pages
    // that hold every character (or Chinese, which the users write) may take that path.
    if (!odbc::driverName(m_db.driver()->handle()).contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive))
        return;
    Rows rows = select(SqlText(QStringLiteral(
        "Select COLLATIONPROPERTY(CONVERT(nvarchar(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')), 'CodePage')")));
    // When no row comes back, the code page is 0, which counts as narrow like every page other
    // than the three accepted here.
    const int codePage = rows.next() ? rows.value(0).toInt() : 0;
    // Frees the result so the connection can run the statements that follow.
    rows.finish();
    m_narrowText = codePage != 936 && codePage != 54936 && codePage != 65001;
}

std::unique_ptr<odbc::Statement> Database::wideStatement(const SqlText::Prepared& prepared)
{
    // This is off unless detectNarrowText found a narrow code page. Even then, only a statement
    // with a bound text that needs wide text gets its own ODBC statement.
    if (!m_narrowText)
        return nullptr;
    for (const QVariant& value : prepared.values) {
        if (value.typeId() == QMetaType::QString && odbc::needsWideText(value.toString()))
            return std::make_unique<odbc::Statement>(m_db.driver()->handle());
    }
    return nullptr;
}

void Database::runWide(odbc::Statement& statement, const SqlText::Prepared& prepared)
{
    // Counted and timed like the Qt path; errors keep their code but have their text scrubbed.
    ++m_stats.statements;
    StatementClock clock(m_stats);
    try {
        statement.execute(prepared.sql, prepared.values);
    } catch (const DbError& error) {
        throw DbError(scrub(error.text()), error.code());
    }
}

Database::~Database()
{
    // Detaches from the token first, so a later cancel cannot call interrupt() on a destroyed
    // Database.
    watch(nullptr);
    m_db.close();
    // Drops this object's copy of the connection before removeDatabase, which Qt warns about while
    // copies of the connection are still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString Database::scrub(const QString& text) const
{
    return hideConnectionPasswords(text);
}

void Database::fail(const QSqlError& error)
{
    // An interrupted statement fails; the cause is the cancel, not the database.
    checkCancelled();
    // The driver's native error code becomes the DbError code.
    throw DbError(scrub(errorText(error)), error.nativeErrorCode());
}

void Database::checkCancelled() const
{
    if (m_token)
        m_token->check();
}

void Database::watch(CancelToken* token)
{
    // The old token no longer points at this Database. The new token's interrupter runs
    // interrupt() on whichever thread cancels.
    if (m_token)
        m_token->setInterrupter({});
    m_token = token;
    if (m_token)
        m_token->setInterrupter([this] { interrupt(); });
}

void Database::interrupt()
{
    // On SQLite, sqlite3_interrupt makes the running step fail. On ODBC, SQLCancel is called on
    // the registered handle, under the mutex so it cannot race with finished() clearing it.
    if (m_sqlite) {
        sqlite3_interrupt(static_cast<sqlite3*>(m_sqlite));
        return;
    }
    const std::lock_guard lock(m_statementMutex);
    if (m_runningStatement)
        SQLCancel(static_cast<SQLHSTMT>(m_runningStatement));
}

void* Database::running(const QSqlQuery& query)
{
    void* statement = nullptr;
    // Only ODBC results expose an SQLHANDLE. For SQLite nothing is registered, but running() still
    // checks for a cancel.
    if (m_target.engine == ConnectionTarget::Engine::Odbc && query.result()) {
        const QVariant handle = query.result()->handle();
        if (handle.isValid() && handle.metaType() == QMetaType::fromType<SQLHANDLE>())
            statement = *static_cast<const SQLHANDLE*>(handle.constData());
    }
    return running(statement);
}

void* Database::running(void* statement)
{
    if (statement) {
        const std::lock_guard lock(m_statementMutex);
        m_runningStatement = statement;
    }
    // A cancel since the statement was prepared found nothing to end.
    if (m_token && m_token->isCancelled()) {
        // Unregisters the handle just set before throwing, so interrupt() is left no stale handle.
        finished(statement);
        throw Cancelled();
    }
    return statement;
}

void Database::finished(void* statement)
{
    const std::lock_guard lock(m_statementMutex);
    // A handle that another statement has since replaced is left registered.
    if (m_runningStatement == statement)
        m_runningStatement = nullptr;
}

QSqlQuery Database::prepare(const SqlText::Prepared& prepared)
{
    checkCancelled();
    QSqlQuery query(m_db);
    // Forward-only spares the driver from keeping rows for moving backwards. HighPrecision hands
    // numbers over as text, so decimal amounts are not rounded through double.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(prepared.sql))
        fail(query.lastError());
    // Values are bound by position, in the order Prepared lists them for the placeholders.
    for (qsizetype i = 0; i < prepared.values.size(); ++i)
        query.bindValue(int(i), prepared.values[i]);
    return query;
}

Database::SentRead Database::send(const SqlText::Prepared& prepared)
{
    SentRead sent;
    // The wide path executes first and registers its handle afterwards. The Qt path registers
    // before exec(), so a cancel during execution can reach the statement.
    if ((sent.wide = wideStatement(prepared))) {
        runWide(*sent.wide, prepared);
        sent.handle = running(sent.wide->handle());
        return sent;
    }
    sent.query = prepare(prepared);
    ++m_stats.statements;
    sent.handle = running(sent.query);
    StatementClock clock(m_stats);
    // On failure the handle is unregistered before fail() throws. On success it stays registered
    // for the Rows that walk the result.
    if (!sent.query.exec()) {
        finished(sent.handle);
        fail(sent.query.lastError());
    }
    return sent;
}

Rows Database::select(const SqlText& statement)
{
    SentRead sent = send(statement.prepared(m_dialect));
    return Rows(*this, std::move(sent.query), std::move(sent.wide), sent.handle);
}

DirectRows Database::selectDirect(const SqlText& statement)
{
    const SqlText::Prepared prepared = statement.prepared(m_dialect);
    // With a known SQLite handle, sqliteRows reads straight from the connection. No statement
    // handle is registered; a cancel ends the read through sqlite3_interrupt.
    if (m_sqlite) {
        checkCancelled();
        ++m_stats.statements;
        StatementClock clock(m_stats);
        try {
            return DirectRows(*this, sqliteRows(m_sqlite, prepared), QSqlQuery(), nullptr, nullptr);
        } catch (const DbError& error) {
            checkCancelled();
            throw DbError(scrub(error.text()), error.code());
        }
    }
    SentRead sent = send(prepared);
    // Block reads need the raw ODBC handle, so a result without one cannot be read this way.
    if (!sent.handle)
        throw DbError(QStringLiteral("数据库驱动没有给出语句句柄，无法读取结果"));
    std::unique_ptr<RowSource> source;
    try {
        source = odbc::blockRows(sent.handle);
    } catch (const DbError& error) {
        // Unregisters here, because no DirectRows will exist to do it.
        finished(sent.handle);
        throw DbError(scrub(error.text()), error.code());
    }
    return DirectRows(*this, std::move(source), std::move(sent.query), std::move(sent.wide), sent.handle);
}

int Database::execute(const SqlText& statement)
{
    const SqlText::Prepared prepared = statement.prepared(m_dialect);
    // The wide statement's row count is returned, and the statement is destroyed on leaving this
    // scope.
    if (std::unique_ptr<odbc::Statement> wide = wideStatement(prepared)) {
        runWide(*wide, prepared);
        return int(wide->rowsAffected());
    }
    QSqlQuery query = prepare(prepared);
    ++m_stats.statements;
    StatementClock clock(m_stats);
    void* handle = running(query);
    const bool done = query.exec();
    // Unregistered right after exec(), whether it succeeded or not, since a write leaves no rows
    // to walk.
    finished(handle);
    if (!done)
        fail(query.lastError());
    // The count is taken before finish() releases the query's result.
    const int changed = query.numRowsAffected();
    query.finish();
    return changed;
}

Transaction::Transaction(Database& db, Lock lock) : m_db(db)
{
    // Only Writes on SQLite begins with BEGIN IMMEDIATE. Every other case uses Qt's transaction().
    if (lock == Lock::Writes && m_db.driverName() == QStringLiteral("QSQLITE")) {
        // Qt's driver begins with a plain BEGIN; its commit and rollback end this one alike.
        QSqlQuery begin(m_db.m_db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            m_db.fail(begin.lastError());
        return;
    }
    if (!m_db.m_db.transaction())
        m_db.fail(m_db.m_db.lastError());
}

Transaction::~Transaction()
{
    // Rolls back when commit() was never reached or threw; the result of the rollback is not
    // checked.
    if (m_open)
        m_db.m_db.rollback();
}

void Transaction::commit()
{
    // A cancel up to this point undoes everything; after it the work stands.
    m_db.checkCancelled();
    if (!m_db.m_db.commit())
        m_db.fail(m_db.m_db.lastError());
    // Only a successful commit clears m_open. If commit() throws, the destructor still rolls back.
    m_open = false;
}
