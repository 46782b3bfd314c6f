#include "support/FileQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

int countInFile(const QString& path, const QString& countQuery, const QVariantList& values)
{
    const QString name = QStringLiteral("file-query-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(countQuery);
            for (const QVariant& value : values)
                query.addBindValue(value);
            if (query.exec() && query.next())
                count = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}
