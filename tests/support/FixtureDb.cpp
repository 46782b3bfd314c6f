#include "support/FixtureDb.h"

#include "db/Connection.h"
#include "db/SchemaSetup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>
#include <stdexcept>

FixtureDb::FixtureDb()
{
    if (!m_dir.isValid())
        throw std::runtime_error("FixtureDb: no temporary folder");
    m_path = m_dir.filePath(QStringLiteral("fixture.sqlite"));
    m_rawConnection = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_rawConnection);
    raw.setDatabaseName(m_path);
    if (!raw.open())
        throw std::runtime_error(raw.lastError().text().toStdString());
    // A test's own writes need no durability; without this every insert waits for the disk.
    QSqlQuery(raw).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    createSchema(raw);
}

FixtureDb::~FixtureDb()
{
    m_db.reset();
    {
        QSqlDatabase raw = QSqlDatabase::database(m_rawConnection, false);
        raw.close();
    }
    QSqlDatabase::removeDatabase(m_rawConnection);
}

QString FixtureDb::connectionString() const
{
    // QUORANT_TEST_ODBC=1 runs the same tests through QODBC and the SQLite ODBC driver, so that
    // the ODBC code path (binding, Unicode, forward-only reads, transactions) is exercised too.
    const QString provider = qEnvironmentVariableIntValue("QUORANT_TEST_ODBC") ? QStringLiteral("SQLiteODBC")
                                                                                : QStringLiteral("SQLite");
    return QStringLiteral("Provider=%1;Data Source='%2'").arg(provider, m_path);
}

Database& FixtureDb::db()
{
    if (!m_db) {
        ConnectOutcome outcome = openConnection(connectionString(), QString());
        if (!outcome.ok())
            throw std::runtime_error(outcome.messages.value(0).text.toStdString());
        m_db = std::move(outcome.db);
    }
    return *m_db;
}

qint64 FixtureDb::insert(const QString& table, Values values)
{
    QVariantMap map;
    for (const auto& [column, value] : values)
        map.insert(column, value);
    return insert(table, map);
}

qint64 FixtureDb::insert(const QString& table, const QVariantMap& values)
{
    QStringList columns, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
    }
    QSqlQuery query(QSqlDatabase::database(m_rawConnection));
    query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                      .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error(query.lastError().text().toStdString());
    return query.lastInsertId().toLongLong();
}

void FixtureDb::exec(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_rawConnection));
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
}

QVariant FixtureDb::scalar(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_rawConnection));
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
    return query.next() ? query.value(0) : QVariant();
}

int FixtureDb::count(const QString& table, const QString& where)
{
    return scalar(QStringLiteral("SELECT count(*) FROM \"%1\"%2")
                      .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toInt();
}
