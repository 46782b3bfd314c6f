/*
 * Runs a test's own queries on a SQLite file through a short-lived QSQLITE connection. onFile
 * opens a uniquely named connection, hands it to the work, then closes and removes it. countInFile
 * gives -1 when the file won't open, the query fails or it returns no row. execInFile stops at the
 * first statement that fails.
 */
#include "support/FileQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

namespace {

// Runs work on a connection of its own to the file, closed and removed after.
template <typename Work>
void onFile(const QString& path, Work work)
{
    // A fresh UUID name keeps concurrent or nested calls from sharing one registered connection.
    const QString name = QStringLiteral("file-query-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open())
            work(db);
        db.close();
    }
    // Runs after the handle's scope has ended, since Qt warns when a connection still in use is
    // removed.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

int countInFile(const QString& path, const QString& countQuery, const QVariantList& values)
{
    int count = -1;
    onFile(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(countQuery);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (query.exec() && query.next())
            count = query.value(0).toInt();
    });
    return count;
}

bool execInFile(const QString& path, const QStringList& statements)
{
    bool done = false;
    onFile(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        done = std::all_of(statements.begin(), statements.end(),
                           [&query](const QString& statement) { return query.exec(statement); });
    });
    return done;
}
