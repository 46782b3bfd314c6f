#pragma once
// Bulk inserts for the demo database. Rows gather in one JSON array, and a single statement
// inserts them all with the array as its one bound value: binding every value separately
// through the SQL layer costs several times what SQLite needs to store the row.
#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class DemoRows {
public:
    DemoRows(const QSqlDatabase& db, const QString& table, const QStringList& columns);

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

    QSqlQuery m_query;
    QString m_json;
    int m_rows = 0;
    bool m_rowOpen = false;
};

// "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss", built without going through locale or time zone.
QString demoDateText(QDate date);
QString demoDateTimeText(QDate date, int secondOfDay);
