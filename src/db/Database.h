#pragma once
// The one connection to the management database, and how statements travel over it:
// every statement is a SqlText (values bound), reads are forward-only, writes that belong
// together run in a Transaction.
#include "db/Cancel.h"
#include "db/ConnectionString.h"
#include "db/DirectRows.h"
#include "db/Error.h"
#include "db/OdbcStatement.h"
#include "db/SqlText.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <memory>
#include <mutex>

class Database;

// The rows of one read, walked once from first to last. They belong to the Database that read
// them and must not outlive it.
class Rows {
public:
    Rows(Rows&& other) noexcept;
    Rows& operator=(Rows&& other) noexcept;
    ~Rows();

    bool next();
    QVariant value(const QString& column);
    QVariant value(int position) { return m_wide ? m_wide->value(position) : m_query.value(position); }
    // Text of a column, empty for NULL.
    QString text(const QString& column) { return value(column).toString(); }
    bool isNull(const QString& column) { return value(column).isNull(); }
    int columnIndex(const QString& column);
    // Releases the result early, so that the connection may run the next statement.
    void finish();

private:
    friend class Database;
    Rows(Database& db, QSqlQuery&& query, std::unique_ptr<odbc::Statement> wide, void* statement)
        : m_db(&db), m_query(std::move(query)), m_wide(std::move(wide)), m_statement(statement) {}
    QStringList columnNames();
    void release();

    Database* m_db;
    QSqlQuery m_query;
    std::unique_ptr<odbc::Statement> m_wide;   // a statement whose text had to travel as UTF-16
    void* m_statement = nullptr;               // the driver's statement handle while it may be cancelled
    QHash<QString, int> m_columns;
};

struct StatementStats {
    qint64 statements = 0;   // statements sent
    qint64 nanoseconds = 0;  // time spent inside them, reading their rows included
};

// Adds the time of its scope to the statements' time.
class StatementClock {
public:
    explicit StatementClock(StatementStats& stats) : m_stats(stats) { m_timer.start(); }
    ~StatementClock() { m_stats.nanoseconds += m_timer.nsecsElapsed(); }
    StatementClock(const StatementClock&) = delete;
    StatementClock& operator=(const StatementClock&) = delete;

private:
    StatementStats& m_stats;
    QElapsedTimer m_timer;
};

class Database {
public:
    // Opens the target; throws DbError with the driver's description on failure.
    static std::unique_ptr<Database> open(const ConnectionTarget& target);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Dialect dialect() const { return m_dialect; }
    QString driverName() const { return m_db.driverName(); }

    Rows select(const SqlText& statement);
    // The same read, its values taken straight from the engine (no QVariant per value): for
    // reads of many rows.
    DirectRows selectDirect(const SqlText& statement);
    // Executes a write; returns the number of rows it changed.
    int execute(const SqlText& statement);
    StatementStats& stats() { return m_stats; }

    QSqlDatabase& handle() { return m_db; }
    // What it was opened with: a worker opens its own connection from it (a connection
    // belongs to the thread that opened it).
    const ConnectionTarget& target() const { return m_target; }
    // From now on a cancel of the token ends the running statement and fails the next one with
    // Cancelled (a transaction then rolls back); nullptr stops watching.
    void watch(CancelToken* token);
    // The database's error text with the connection string's password value hidden.
    QString scrub(const QString& text) const;

private:
    friend class Rows;
    friend class DirectRows;
    friend class Transaction;
    Database(QString connectionName, const ConnectionTarget& target);
    // A read sent through Qt's driver, or through the ODBC API when its text values need UTF-16.
    struct SentRead {
        QSqlQuery query;
        std::unique_ptr<odbc::Statement> wide;
        void* handle = nullptr;   // registered as running
    };
    SentRead send(const SqlText::Prepared& prepared);
    QSqlQuery prepare(const SqlText::Prepared& prepared);
    // A statement for the ODBC API's own UTF-16 binding, when its text values need it (else null).
    std::unique_ptr<odbc::Statement> wideStatement(const SqlText::Prepared& prepared);
    void runWide(odbc::Statement& statement, const SqlText::Prepared& prepared);
    void detectNarrowText();
    [[noreturn]] void fail(const QSqlError& error);
    void checkCancelled() const;
    // The statement that a cancel ends (ODBC: SQLCancel needs the statement handle).
    void* running(const QSqlQuery& query);
    void* running(void* statement);
    void finished(void* statement);
    void interrupt();

    QString m_connectionName;
    QSqlDatabase m_db;
    ConnectionTarget m_target;
    Dialect m_dialect;
    StatementStats m_stats;
    // Qt binds text in the server's code page (FreeTDS), and that page can't hold all of it.
    bool m_narrowText = false;
    CancelToken* m_token = nullptr;
    void* m_sqlite = nullptr;   // the SQLite connection handle
    std::mutex m_statementMutex;
    void* m_runningStatement = nullptr;
};

// Begins a transaction; commit() ends it, and leaving the scope without commit rolls it back.
// A transaction that reads before it writes takes the write lock at once (Writes): on SQLite a
// read lock can't be turned into a write lock while another writer waits, and the busy time-out
// does not help then; taken first, the lock waits out the other writer.
class Transaction {
public:
    enum class Lock { OnFirstWrite, Writes };
    explicit Transaction(Database& db, Lock lock = Lock::OnFirstWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_open = true;
};
