/*
 * Builds an empty test database of the full schema, either as a SQLite file in a temporary folder
 * or, when TsqlServer::requested, as fresh tables on the shared T-SQL server. On SQLite it keeps
 * two connections. A uniquely named raw QSQLITE one serves the test's own inserts, statements and
 * checks. The other is the program's Database, which db() opens on first use from
 * connectionString. On T-SQL every helper goes to TsqlServer's instance instead, and the
 * destructor releases the program's connection before the raw one.
 */
#include "support/FixtureDb.h"

#include "db/Connection.h"
#include "db/Schema.h"
#include "db/SchemaSetup.h"
#include "support/TsqlServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

FixtureDb::FixtureDb(const QString& receiptIdType) : m_tsql(TsqlServer::requested())
{
    if (m_tsql) {
        // Returning here leaves m_path empty and opens no raw connection, so every helper below
        // branches on m_tsql.
        TsqlServer::instance().freshTables(receiptIdType);
        return;
    }
    if (!m_dir.isValid())
        throw std::runtime_error("FixtureDb: no temporary folder");
    m_path = m_dir.filePath(QStringLiteral("fixture.sqlite"));
    // A UUID name lets several fixtures live at once without colliding in Qt's connection
    // registry.
    m_rawConnection = QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_rawConnection);
    raw.setDatabaseName(m_path);
    if (!raw.open())
        throw std::runtime_error(raw.lastError().text().toStdString());
    // A test's own writes need no durability; without this every insert waits for the disk.
    QSqlQuery(raw).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    // The tables are made before the program's connection is opened, so db() always sees the full
    // schema.
    createSchema(raw);
}

FixtureDb::~FixtureDb()
{
    // The program's connection is released first on both engines.
    m_db.reset();
    if (m_tsql)
        return;
    {
        // Fetched without opening it, inside its own scope so the handle is gone before
        // removeDatabase.
        QSqlDatabase raw = QSqlDatabase::database(m_rawConnection, false);
        raw.close();
    }
    QSqlDatabase::removeDatabase(m_rawConnection);
}

bool FixtureDb::holdsNul() const
{
    // SQLite always holds NUL; on T-SQL the server's own check decides.
    return !m_tsql || TsqlServer::instance().holdsNul();
}

int FixtureDb::textCapacity() const
{
    // On T-SQL the capacity is the declared text length of SqlServerTypes; SQLite reports INT_MAX
    // as unbounded.
    return m_tsql ? SqlServerTypes().textLength.toInt() : std::numeric_limits<int>::max();
}

QString FixtureDb::connectionString() const
{
    if (m_tsql)
        return TsqlServer::instance().connectionString();
    // QUORANT_TEST_ODBC=1 runs the same tests through QODBC and the SQLite ODBC driver, so that
    // the ODBC code path (binding, Unicode, forward-only reads, transactions) is exercised too.
    const QString provider = qEnvironmentVariableIntValue("QUORANT_TEST_ODBC") ? QStringLiteral("SQLiteODBC")
                                                                                : QStringLiteral("SQLite");
    // For a path /tmp/x/fixture.sqlite with QUORANT_TEST_ODBC unset this gives
    // Provider=SQLite;Data Source='/tmp/x/fixture.sqlite'.
    return QStringLiteral("Provider=%1;Data Source='%2'").arg(provider, m_path);
}

Database& FixtureDb::db()
{
    if (!m_db) {
        // Opened once and kept. A failure throws the first message's text, which is empty when
        // there are no messages.
        ConnectOutcome outcome = openConnection(connectionString(), QString());
        if (!outcome.ok())
            throw std::runtime_error(outcome.messages.value(0).text.toStdString());
        m_db = std::move(outcome.db);
    }
    return *m_db;
}

qint64 FixtureDb::insert(const QString& table, Values values)
{
    // Copied into a QVariantMap, which orders columns by name; a column given twice keeps its last
    // value.
    QVariantMap map;
    for (const auto& [column, value] : values)
        map.insert(column, value);
    return insert(table, map);
}

qint64 FixtureDb::insert(const QString& table, const QVariantMap& values)
{
    if (m_tsql)
        return insertOnTsql(table, values);
    QStringList columns, marks;
    // Column names and bind values come from the same map in the same key order, so each ? matches
    // its column.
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
    // On SQLite this is the rowid of the new row.
    return query.lastInsertId().toLongLong();
}

qint64 FixtureDb::insertOnTsql(const QString& table, QVariantMap values)
{
    TsqlServer& server = TsqlServer::instance();
    // For the receipt table a missing ID is one more than the largest present: IDs 4 and 9 give
    // 10, and an empty table gives 1.
    const bool givesId = table == schema::receipt::table;
    if (givesId && !values.contains(schema::receipt::id))
        values.insert(schema::receipt::id, server.scalar(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM [%1]").arg(table)));
    QStringList columns, literals;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QStringLiteral("[%1]").arg(it.key());
        // Values are written as text literals from TsqlServer::literal, not as bound parameters.
        literals << TsqlServer::literal(it.value());
    }
    server.exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), literals.join(QLatin1Char(','))));
    if (givesId)
        return values.value(schema::receipt::id).toLongLong();
    // posGroup's ID is read back with @@IDENTITY; every other table returns 0.
    return table == schema::posGroup::table ? server.scalar(QStringLiteral("SELECT @@IDENTITY")).toLongLong() : 0;
}

void FixtureDb::refuseWrites(const QString& table, const QString& operation, const QString& column,
                             const QVariant& value, const QString& message)
{
    // A string value is quoted; any other value goes in as its toLongLong number.
    const QString valueLiteral = value.typeId() == QMetaType::QString ? quotedLiteral(value.toString())
                                                                       : QString::number(value.toLongLong());
    if (m_tsql) {
        // The trigger runs after the write and throws error 50000 with the message when any
        // inserted row matches. It is named after the operation alone, as is the SQLite one.
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 ON [%2] AFTER %1 AS IF EXISTS "
                            "(SELECT 1 FROM inserted WHERE [%3] = %4) THROW 50000, %5, 1;")
                 .arg(operation, table, column, valueLiteral, quotedLiteral(message)));
        return;
    }
    // SQLite's trigger fires before the write and aborts the statement with the message when the
    // new row's column equals the value.
    exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"%2\" WHEN NEW.\"%3\" = %4 "
                        "BEGIN SELECT RAISE(ABORT, %5); END")
             .arg(operation, table, column, valueLiteral, quotedLiteral(message)));
}

void FixtureDb::exec(const QString& statement)
{
    if (m_tsql)
        return TsqlServer::instance().exec(statement);
    QSqlQuery query(QSqlDatabase::database(m_rawConnection));
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
}

QVariant FixtureDb::scalar(const QString& statement)
{
    if (m_tsql)
        return TsqlServer::instance().scalar(statement);
    QSqlQuery query(QSqlDatabase::database(m_rawConnection));
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString());
    // A query returning no row gives a null QVariant.
    return query.next() ? query.value(0) : QVariant();
}

int FixtureDb::count(const QString& table, const QString& where)
{
    // An empty where adds no clause; count("t", "ID > 3") runs SELECT count(*) FROM "t" WHERE ID >
    // 3, and a null result counts as 0.
    return scalar(QStringLiteral("SELECT count(*) FROM \"%1\"%2")
                      .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toInt();
}
