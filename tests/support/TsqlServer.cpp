/*
 * Gives each test program of a T-SQL pass its own database on the server named by
 * QUORANT_TEST_TSQL. The singleton instance creates it once per process and drops it when
 * destroyed. Two named QODBC connections are kept: tsql-admin on master creates and drops the
 * database, and tsql-fixture uses it for tables and rows. freshTables truncates the tables again
 * while the receipt ID type is unchanged, and exec forgets that type after any statement that may
 * alter them. Statements pass through nationalLiterals, so string literals reach the server as
 * N'…'.
 */
#include "support/TsqlServer.h"

#include "db/ConnectionString.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <stdexcept>

namespace {

QString settingOr(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The OLE DB string of the server in QUORANT_TEST_TSQL with another catalog.
QString withCatalog(const QString& catalog)
{
    // Only the password, user id and data source are kept from the variable; the catalog is
    // replaced.
    const QMap<QString, QString> keys = parseOleDbString(qEnvironmentVariable("QUORANT_TEST_TSQL"));
    return QStringLiteral("Provider=SQLOLEDB.1;Password=%1;User ID=%2;Initial Catalog='%3';Data Source='%4'")
        .arg(keys.value(QStringLiteral("password")), keys.value(QStringLiteral("user id")), catalog,
             keys.value(QStringLiteral("data source")));
}

QSqlDatabase openRaw(const QString& name, const QString& oleDb)
{
    // The program's own mapping turns the OLE DB string into an ODBC one, and a string it can't
    // map throws.
    const TargetResult mapped = mapConnectionString(oleDb, QString());
    if (!mapped.target)
        throw std::runtime_error("QUORANT_TEST_TSQL: " + mapped.error.toStdString());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(mapped.target->odbcString);
    if (!db.open())
        throw std::runtime_error("QUORANT_TEST_TSQL: " + db.lastError().text().toStdString());
    return db;
}

void run(QSqlQuery& query, const QString& statement)
{
    // Forward-only is enough, since callers read at most the first row.
    query.setForwardOnly(true);
    if (!query.exec(statement))
        throw std::runtime_error(query.lastError().text().toStdString() + " in: " + statement.toStdString());
}

void runOn(const QString& connection, const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    run(query, statement);
}

} // namespace

QString nationalLiterals(const QString& statement)
{
    QString out;
    bool inLiteral = false;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QChar c = statement[i];
        // Inside a literal, two quotes are an escaped quote: they are copied and the literal stays
        // open.
        if (c == QLatin1Char('\'') && inLiteral && statement.mid(i + 1, 1) == QLatin1String("'")) {
            out += QLatin1String("''");   // a quote doubled inside the literal
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            const QChar before = i > 0 ? statement[i - 1] : QChar();
            // A quote gets an N only when it opens a literal not preceded by a letter, digit or
            // underscore, so SELECT 'a' becomes SELECT N'a' and N'a' stays as it is.
            if (!inLiteral && !before.isLetterOrNumber() && before != QLatin1Char('_'))
                out += QLatin1Char('N');
            inLiteral = !inLiteral;
        }
        out += c;
    }
    return out;
}

bool TsqlServer::requested()
{
    // Only the tsql_ entries of CTest set QUORANT_TSQL_PASS: the plain suite stays on SQLite
    // even where QUORANT_TEST_TSQL is exported.
    return qEnvironmentVariableIsSet("QUORANT_TSQL_PASS") && !qEnvironmentVariableIsEmpty("QUORANT_TEST_TSQL");
}

TsqlServer& TsqlServer::instance()
{
    // Created on first use and destroyed at program exit, which drops the database.
    static TsqlServer server;
    return server;
}

TsqlServer::TsqlServer()
{
    // A missing or empty catalog falls back to quorant, and the PID keeps programs running at once
    // apart: catalog quorant and PID 4242 give quorant_t4242.
    const QString base = parseOleDbString(qEnvironmentVariable("QUORANT_TEST_TSQL"))
                             .value(QStringLiteral("initial catalog"), QStringLiteral("quorant"));
    m_database = QStringLiteral("%1_t%2").arg(base.isEmpty() ? QStringLiteral("quorant") : base)
                     .arg(QCoreApplication::applicationPid());
    {
        // Only the handle ends with this scope; the connection stays registered, and the
        // destructor reaches it by name.
        QSqlDatabase admin = openRaw(QStringLiteral("tsql-admin"), withCatalog(QStringLiteral("master")));
        // Programs that start together create their databases together, and the test engine
        // may refuse one of them ("tuple concurrently updated"): try again.
        for (int attempt = 1;; ++attempt) {
            try {
                runOn(admin.connectionName(), QStringLiteral("DROP DATABASE IF EXISTS [%1]").arg(m_database));
                runOn(admin.connectionName(), QStringLiteral("CREATE DATABASE [%1]").arg(m_database));
                break;
            } catch (const std::runtime_error&) {
                if (attempt == 5)
                    throw;
                // Waits 300, 600, 900 and 1200 ms after the first four failures; the fifth failure
                // is rethrown.
                QThread::msleep(300 * attempt);
            }
        }
    }
    m_connectionString = withCatalog(m_database);
    m_connectionName = QStringLiteral("tsql-fixture");
    // The returned handle is dropped, and the connection is reached by name from then on.
    openRaw(m_connectionName, m_connectionString);
    // Text is taken to hold NUL unless the version string names Babelfish.
    m_holdsNul = !scalar(QStringLiteral("SELECT @@VERSION")).toString().contains(QLatin1String("Babelfish"));
}

TsqlServer::~TsqlServer()
{
    // The fixture connection is closed before the database it uses is dropped.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
    try {
        runOn(QStringLiteral("tsql-admin"), QStringLiteral("DROP DATABASE IF EXISTS [%1]").arg(m_database));
    } catch (const std::exception&) {
        // A database left behind goes with the test server; the next run of this PID drops it.
    }
    QSqlDatabase::database(QStringLiteral("tsql-admin"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("tsql-admin"));
}

QSqlDatabase TsqlServer::connection() const
{
    return QSqlDatabase::database(m_connectionName);
}

void TsqlServer::freshTables(const QString& receiptIdType)
{
    QSqlQuery query(connection());
    // An empty remembered type means the tables are unknown, so the first call always drops and
    // creates them.
    if (m_tablesReceiptIdType == receiptIdType) {
        // Emptied, not made again: the engine takes far longer over a table's definition than
        // over its rows. TRUNCATE also starts the identity columns again at 1.
        QStringList statements;
        for (const schema::Table& table : schema::allTables())
            statements << QStringLiteral("TRUNCATE TABLE [%1]").arg(table.name);
        // All the truncates go to the server as one batch.
        run(query, statements.join(QStringLiteral(";\n")));
        return;
    }
    // dropTables clears the remembered type first, so a creation that fails partway makes the next
    // call rebuild again.
    dropTables();
    SqlServerTypes types;
    types.text = textType();
    types.receiptId = receiptIdType;
    for (const QString& statement : sqlServerTableStatements(types))
        run(query, statement);
    m_tablesReceiptIdType = receiptIdType;
}

void TsqlServer::dropTables()
{
    m_tablesReceiptIdType.clear();
    QSqlQuery query(connection());
    for (const schema::Table& table : schema::allTables())
        run(query, QStringLiteral("DROP TABLE IF EXISTS [%1]").arg(table.name));
}

QString TsqlServer::textType()
{
    return settingOr("QUORANT_TEST_TSQL_TEXT", QStringLiteral("nvarchar"));
}

void TsqlServer::exec(const QString& statement)
{
    // Anything but rows read or written may have changed the tables: the next fixture makes them again.
    static const QRegularExpression rowsOnly(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|SELECT)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (!rowsOnly.match(statement).hasMatch())
        m_tablesReceiptIdType.clear();
    QSqlQuery query(connection());
    run(query, nationalLiterals(statement));
}

QVariant TsqlServer::scalar(const QString& statement)
{
    QSqlQuery query(connection());
    run(query, nationalLiterals(statement));
    return query.next() ? query.value(0) : QVariant();
}

QString TsqlServer::literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    // Bool becomes 1 or 0.
    case QMetaType::Bool:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits let the double read back as the same value.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        // Strings and any other types become N'…' with inner quotes doubled, so it's gives
        // N'it''s'.
        return QStringLiteral("N'%1'").arg(value.toString().replace(QLatin1Char('\''), QStringLiteral("''")));
    }
}
