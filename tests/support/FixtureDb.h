#pragma once
// A small database made by a test: every table of the management schema, empty, with helpers
// to add rows. A SQLite file in a temporary folder, or, when QUORANT_TEST_TSQL names a server,
// tables on that T-SQL server (see TsqlServer). Tests talk to it through the program's own
// Database class (a real connection, no mock).
#include "db/Database.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <utility>

class FixtureDb {
public:
    // receiptIdType: the T-SQL type of 票据.ID ("int" or "bigint"); SQLite's keys are 64-bit.
    explicit FixtureDb(const QString& receiptIdType = QStringLiteral("int"));
    ~FixtureDb();

    bool onTsql() const { return m_tsql; }
    // Whether a text may hold a NUL character (not on the T-SQL test engine).
    bool holdsNul() const;
    // How many characters a text column holds (SQLite's are unbounded).
    int textCapacity() const;
    // The SQLite file (empty on T-SQL).
    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // The OLE DB connection string of this database ("Provider=SQLite;Data Source='…'" for a file).
    QString connectionString() const;
    // The program's connection to this file (opened on first use).
    Database& db();

    using Values = std::initializer_list<std::pair<QString, QVariant>>;
    // Inserts a row; returns its ID (票据 gets the next free one unless the values give it).
    qint64 insert(const QString& table, Values values);
    qint64 insert(const QString& table, const QVariantMap& values);
    // Runs a statement of the test's own (set-up or checks) on a separate raw connection.
    void exec(const QString& statement);
    // The first column of the first row of a query, for checks.
    QVariant scalar(const QString& query);
    int count(const QString& table, const QString& where = QString());
    // Makes every later insert or update of a row whose column holds value fail with message.
    void refuseWrites(const QString& table, const QString& operation, const QString& column,
                      const QVariant& value, const QString& message);

private:
    qint64 insertOnTsql(const QString& table, QVariantMap values);

    bool m_tsql = false;
    QTemporaryDir m_dir;
    QString m_path;
    QString m_rawConnection;
    std::unique_ptr<Database> m_db;
};
