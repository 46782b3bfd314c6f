/*
 * Turns the table list from allTables() into DDL for two engines. createSchema runs CREATE TABLE
 * statements on an SQLite database, while sqlServerTableStatements only returns the SQL Server
 * statements for the caller to run. SQLite names are quoted with double quotes and SQL Server
 * names with brackets, and ColumnKind picks each column's type. Indexes come from indexStatements,
 * which is written in SQLite's quoting and run by createIndexes. Any failing statement throws
 * DbError and stops the run, leaving the tables created before it in place.
 */
#include "db/SchemaSetup.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString sqliteType(schema::ColumnKind kind)
{
    switch (kind) {
    case schema::ColumnKind::Key:
        // In SQLite, INTEGER PRIMARY KEY AUTOINCREMENT makes the column the rowid and never reuses
        // a number.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case schema::ColumnKind::Integer:
    case schema::ColumnKind::Flag:
        return QStringLiteral("INTEGER");
    case schema::ColumnKind::Amount:
        return QStringLiteral("DECIMAL(18,4)");
    case schema::ColumnKind::Date:
        return QStringLiteral("DATETIME");
    case schema::ColumnKind::Text:
        return QStringLiteral("TEXT");
    }
    // Reached only with a value outside the enum, since the switch covers every kind.
    return QStringLiteral("TEXT");
}

QString sqlServerType(const schema::Table& table, schema::ColumnKind kind, const SqlServerTypes& types)
{
    switch (kind) {
    case schema::ColumnKind::Key:
        // Only receipt's key takes its type from the caller (types.receiptId), still as the
        // primary key; every other Key column is an int identity starting at 1.
        return table.name == schema::receipt::table ? types.receiptId + QStringLiteral(" PRIMARY KEY")
                                                    : QStringLiteral("int IDENTITY(1,1) PRIMARY KEY");
    case schema::ColumnKind::Integer:
    case schema::ColumnKind::Flag:
        return QStringLiteral("int");
    case schema::ColumnKind::Amount:
        return QStringLiteral("decimal(18,4)");
    case schema::ColumnKind::Date:
        return QStringLiteral("datetime");
    case schema::ColumnKind::Text:
        break;
    }
    // Text columns take their type and their length from the caller, both as strings; for example,
    // text "nvarchar" with textLength "100" gives "nvarchar(100)".
    return QStringLiteral("%1(%2)").arg(types.text, types.textLength);
}

void run(QSqlDatabase& sqlite, const QString& statement)
{
    QSqlQuery query(sqlite);
    // Throws DbError with Qt's error text when the statement fails; statements that ran before it
    // are not rolled back.
    if (!query.exec(statement))
        throw DbError(query.lastError().text());
}

} // namespace

void createSchema(QSqlDatabase& sqlite)
{
    for (const schema::Table& table : schema::allTables()) {
        QStringList columns;
        for (const schema::Column& column : table.columns)
            columns << QStringLiteral("\"%1\" %2").arg(column.name, sqliteType(column.kind));
        // This is a plain CREATE TABLE, so it throws when the table already exists in the
        // database.
        run(sqlite, QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table.name, columns.join(QStringLiteral(", "))));
    }
}

QStringList sqlServerTableStatements(const SqlServerTypes& types)
{
    QStringList statements;
    for (const schema::Table& table : schema::allTables()) {
        QStringList columns;
        for (const schema::Column& column : table.columns)
            columns << QStringLiteral("[%1] %2").arg(column.name, sqlServerType(table, column.kind, types));
        // For example "CREATE TABLE [T] ([A] int, [B] datetime)"; the brackets allow names with
        // spaces or non-ASCII characters.
        statements << QStringLiteral("CREATE TABLE [%1] (%2)").arg(table.name, columns.join(QStringLiteral(", ")));
    }
    return statements;
}

void createIndexes(QSqlDatabase& sqlite)
{
    // Runs the statements in list order and stops at the first failure.
    for (const QString& statement : indexStatements())
        run(sqlite, statement);
}

// The first two indexes lead with receipt::dept followed by a date column; the others index the
// number pairs used to find a receipt or line.
QStringList indexStatements()
{
    using namespace schema;
    return {
        QStringLiteral("CREATE INDEX ix_receipt_dept_issued ON \"%1\" (\"%2\", \"%3\")")
            .arg(receipt::table, receipt::dept, receipt::issuedOn),
        QStringLiteral("CREATE INDEX ix_receipt_dept_exchanged ON \"%1\" (\"%2\", \"%3\")")
            .arg(receipt::table, receipt::dept, receipt::exchangedOn),
        QStringLiteral("CREATE INDEX ix_receipt_key ON \"%1\" (\"%2\", \"%3\")")
            .arg(receipt::table, receipt::receiptNo, receipt::batchNo),
        // The exchange trail follows links backwards: who replaced a receipt, who was exchanged for it.
        QStringLiteral("CREATE INDEX ix_receipt_replaced ON \"%1\" (\"%2\", \"%3\")")
            .arg(receipt::table, receipt::replacedReceiptNo, receipt::replacedBatchNo),
        QStringLiteral("CREATE INDEX ix_receipt_exchange ON \"%1\" (\"%2\", \"%3\")")
            .arg(receipt::table, receipt::exchangeReceiptNo, receipt::exchangeBatchNo),
        QStringLiteral("CREATE INDEX ix_line_key ON \"%1\" (\"%2\", \"%3\")")
            .arg(billingLine::table, billingLine::receiptNo, billingLine::batchNo),
        QStringLiteral("CREATE INDEX ix_batch_key ON \"%1\" (\"%2\")").arg(batch::table, batch::batchNo),
        QStringLiteral("CREATE INDEX ix_type_key ON \"%1\" (\"%2\")").arg(receiptType::table, receiptType::code),
    };
}
