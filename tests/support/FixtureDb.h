#pragma once
// A small SQLite database made by a test: every table of the management schema, empty, in a
// temporary folder, with helpers to add rows. Tests talk to it through the program's own
// Database class (a real connection, no mock).
#include "db/Database.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <utility>

class FixtureDb {
public:
    FixtureDb();
    ~FixtureDb();

    const QString& path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // "Provider=SQLite;Data Source='…'": the connection string of this file.
    QString connectionString() const;
    // The program's connection to this file (opened on first use).
    Database& db();

    using Values = std::initializer_list<std::pair<QString, QVariant>>;
    // Inserts a row; returns its rowid (the ID of tables with an ID key).
    qint64 insert(const QString& table, Values values);
    qint64 insert(const QString& table, const QVariantMap& values);
    // Runs a statement of the test's own (set-up or checks) on a separate raw connection.
    void exec(const QString& statement);
    // The first column of the first row of a query, for checks.
    QVariant scalar(const QString& query);
    int count(const QString& table, const QString& where = QString());

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_rawConnection;
    std::unique_ptr<Database> m_db;
};
