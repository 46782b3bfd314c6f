#pragma once
// The T-SQL server the database tests run on when QUORANT_TEST_TSQL names one (an OLE DB
// connection string, as the launcher hands over). Each test program gets a database of its
// own on it, so that programs may run side by side; each fixture gets empty tables.
// QUORANT_TEST_TSQL_TEXT chooses the text columns' type ("varchar", default "nvarchar").
#include "db/SchemaSetup.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class TsqlServer {
public:
    // True in the T-SQL pass (QUORANT_TSQL_PASS, set by CTest's tsql_ entries) with QUORANT_TEST_TSQL set.
    static bool requested();
    // The one server of this program; its database is made on first use and dropped at exit.
    static TsqlServer& instance();
    ~TsqlServer();

    // "Provider=SQLOLEDB.1;…;Initial Catalog='this program's database';…"
    QString connectionString() const { return m_connectionString; }
    // The test engine (PostgreSQL underneath) can't hold a NUL character in a text; SQL Server can.
    bool holdsNul() const { return m_holdsNul; }
    // Empty tables for the next fixture: made once per program and emptied for each fixture;
    // made again when 票据.ID is to have another type or a test's own statement may have
    // changed them (a dropped table, a trigger).
    void freshTables(const QString& receiptIdType);
    void dropTables();
    // "varchar" or "nvarchar", as QUORANT_TEST_TSQL_TEXT says.
    static QString textType();

    // Runs a statement of the test's own; its '…' literals are sent as N'…' so that Chinese
    // reaches the server whatever its collation.
    void exec(const QString& statement);
    QVariant scalar(const QString& statement);
    // A literal for an INSERT of the fixture: N'text', digits, or NULL.
    static QString literal(const QVariant& value);

private:
    TsqlServer();
    QSqlDatabase connection() const;

    QString m_connectionName;
    QString m_database;
    QString m_connectionString;
    bool m_holdsNul = true;
    // The type of 票据.ID the tables were made with; empty when they are to be made again.
    QString m_tablesReceiptIdType;
};

// '…' literals of a statement written as N'…' (literals already prefixed are left alone).
QString nationalLiterals(const QString& statement);
