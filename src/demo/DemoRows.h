#pragma once
// Bulk inserts for the demo database. Into SQLite, rows gather in one JSON array, and a single
// statement inserts them all with the array as its one bound value: binding every value
// separately through the SQL layer costs several times what SQLite needs to store the row.
// Into a T-SQL database, rows gather in one multi-row INSERT with bound values, as many as a
// statement may hold: one round trip per row would cost far more than the rows.
#include "db/SqlText.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class Database;

// Where the demo rows go: a SQLite connection of the generator's own, or the program's
// connection to a T-SQL database.
class DemoTarget {
public:
    explicit DemoTarget(QSqlDatabase sqlite) : m_sqlite(std::move(sqlite)) {}
    explicit DemoTarget(Database& server) : m_server(&server) {}
    const QSqlDatabase& sqlite() const { return m_sqlite; }
    Database* server() const { return m_server; }
    void begin() const;   // throws DbError
    void commit() const;

private:
    QSqlDatabase m_sqlite;
    Database* m_server = nullptr;
};

class DemoRows {
public:
    DemoRows(const DemoTarget& target, const QString& table, const QStringList& columns);

    DemoRows& text(const QString& value);   // NULL when the text is null
    DemoRows& number(qint64 value);
    DemoRows& hundredths(qint64 value);     // 1234 -> 12.34
    DemoRows& null();
    // Ends the row; inserts what has gathered once there is enough.
    void endRow();
    // Inserts what has gathered. Throws DbError.
    void flush();

private:
    void separate();
    void flushToServer();

    Database* m_server = nullptr;
    QString m_insert;     // "INSERT INTO [table] (columns) VALUES " (T-SQL)
    SqlText m_values;
    QString m_decimal;
    int m_columns = 0;
    QSqlQuery m_query;
    QString m_json;
    int m_rows = 0;
    bool m_rowOpen = false;
};

// "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss", built without going through locale or time zone.
QString demoDateText(QDate date);
QString demoDateTimeText(QDate date, int secondOfDay);
