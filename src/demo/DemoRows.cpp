/*
 * Gathers rows for one table and inserts them in bulk, either into SQLite as one JSON array or
 * into a T-SQL database as one multi-row INSERT. Callers add the values of a row one by one with
 * text, number, hundredths or null, end it with endRow, and call flush at the end; separate()
 * writes the brackets and commas between values. endRow inserts on its own once a batch is full.
 * Dates and times are formatted by hand through appendDigits.
 */
#include "demo/DemoRows.h"

#include "db/Database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// Both targets insert at least every thousand rows.
constexpr int rowsPerInsert = 1000;
// A T-SQL statement holds at most 2,100 parameters.
constexpr int valuesPerServerInsert = 2000;

void appendDigits(QString& out, qint64 value, int width)
{
    // Digits are stored least significant first, then copied out in reverse; 20 places hold any
    // qint64. The value must not be negative. With value 7 and width 2 the output is "07".
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 || n < width);
    while (n > 0)
        out += QChar(digits[--n]);
}
} // namespace

void DemoTarget::begin() const
{
    // With a server the transaction runs on its connection, otherwise on the generator's SQLite
    // connection.
    QSqlDatabase db = m_server ? m_server->handle() : m_sqlite;
    if (!db.transaction())
        throw DbError(db.lastError().text());
}

void DemoTarget::commit() const
{
    QSqlDatabase db = m_server ? m_server->handle() : m_sqlite;
    if (!db.commit())
        throw DbError(db.lastError().text());
}

DemoRows::DemoRows(const DemoTarget& target, const QString& table, const QStringList& columns)
    : m_server(target.server()), m_columns(int(columns.size())), m_query(target.sqlite())
{
    if (m_server) {
        // A T-SQL target prepares no statement: flushToServer sends this prefix with the gathered
        // values.
        m_insert = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES ").arg(table, columns.join(QStringLiteral("], [")));
        return;
    }
    QStringList quoted, values;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        quoted << QLatin1Char('"') + columns[i] + QLatin1Char('"');
        // Each column reads its value from the row array by position, so values must be added in
        // column order.
        values << QStringLiteral("json_extract(r,'$[%1]')").arg(i);
    }
    // Materialized, each row's text is made once; referenced straight from json_each it is
    // rendered again for every column.
    const QString sql = QStringLiteral("WITH incoming(r) AS MATERIALIZED (SELECT value FROM json_each(?)) "
                                       "INSERT INTO \"%1\" (%2) SELECT %3 FROM incoming")
                            .arg(table, quoted.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    if (!m_query.prepare(sql))
        throw DbError(m_query.lastError().text());
    m_json.reserve(256 * rowsPerInsert);
}

void DemoRows::separate()
{
    if (m_server) {
        // The first value of the first row opens "(", the first value of a later row opens ",(",
        // and every other value is preceded by a comma.
        m_values.sql(!m_rowOpen ? (m_rows == 0 ? QStringLiteral("(") : QStringLiteral(",(")) : QStringLiteral(","));
        m_rowOpen = true;
        return;
    }
    if (!m_rowOpen) {
        // The first row also opens the outer array that flush closes.
        m_json += m_rows == 0 ? QStringLiteral("[[") : QStringLiteral(",[");
        m_rowOpen = true;
    } else {
        m_json += QLatin1Char(',');
    }
}

DemoRows& DemoRows::text(const QString& value)
{
    if (value.isNull())
        return null();
    separate();
    if (m_server) {
        m_values.text(value);
        return *this;
    }
    m_json += QLatin1Char('"');
    const auto* const begin = reinterpret_cast<const char16_t*>(value.utf16());
    const char16_t* const end = begin + value.size();
    const char16_t* plainFrom = begin;
    for (const char16_t* c = begin; c != end; ++c) {
        // Runs of ordinary characters are copied in one piece; only control characters, quotes and
        // backslashes break a run.
        if (*c >= 0x20 && *c != u'"' && *c != u'\\')
            continue;
        m_json.append(QStringView(plainFrom, c));
        if (*c < 0x20) {
            m_json += QStringLiteral("\\u00");
            m_json += QLatin1Char("0123456789abcdef"[*c >> 4]);
            m_json += QLatin1Char("0123456789abcdef"[*c & 15]);
        } else {
            m_json += QLatin1Char('\\');
            m_json += QChar(*c);
        }
        plainFrom = c + 1;
    }
    m_json.append(QStringView(plainFrom, end));
    m_json += QLatin1Char('"');
    return *this;
}

DemoRows& DemoRows::number(qint64 value)
{
    separate();
    if (m_server) {
        m_values.integer(value);
        return *this;
    }
    if (value < 0) {
        m_json += QLatin1Char('-');
        value = -value;
    }
    appendDigits(m_json, value, 1);
    return *this;
}

DemoRows& DemoRows::hundredths(qint64 value)
{
    separate();
    // For a server the decimal text is built apart and bound as text; for SQLite it goes into the
    // JSON as a bare number. 1234 gives 12.34, 5 gives 0.05 and -250 gives -2.50.
    QString& out = m_server ? m_decimal : m_json;
    if (m_server)
        m_decimal.clear();
    if (value < 0) {
        out += QLatin1Char('-');
        value = -value;
    }
    appendDigits(out, value / 100, 1);
    out += QLatin1Char('.');
    appendDigits(out, value % 100, 2);
    if (m_server)
        m_values.text(m_decimal);
    return *this;
}

DemoRows& DemoRows::null()
{
    separate();
    if (m_server) {
        m_values.sql(QStringLiteral("NULL"));
        return *this;
    }
    m_json += QStringLiteral("null");
    return *this;
}

void DemoRows::endRow()
{
    m_rowOpen = false;
    if (m_server) {
        m_values.sql(QStringLiteral(")"));
        // A server batch also ends before the next row would pass 2000 values: with 17 columns it
        // flushes after 117 rows, since 118 rows would need 2006.
        if (++m_rows >= rowsPerInsert || (m_rows + 1) * m_columns > valuesPerServerInsert)
            flush();
        return;
    }
    m_json += QLatin1Char(']');
    if (++m_rows >= rowsPerInsert)
        flush();
}

void DemoRows::flushToServer()
{
    m_server->execute(SqlText(m_insert).append(m_values));
    m_values = SqlText();
    m_rows = 0;
}

void DemoRows::flush()
{
    // Flushing with nothing gathered does nothing, so callers may flush freely.
    if (m_rows == 0)
        return;
    if (m_server)
        return flushToServer();
    m_json += QLatin1Char(']');
    m_query.bindValue(0, m_json);
    if (!m_query.exec())
        throw DbError(m_query.lastError().text());
    // finish() releases the statement so it can be run again with the next array.
    m_query.finish();
    m_json.clear();
    m_json.reserve(256 * rowsPerInsert);
    m_rows = 0;
}

QString demoDateText(QDate date)
{
    int year, month, day;
    date.getDate(&year, &month, &day);
    QString text;
    // Room for the time that demoDateTimeText appends.
    text.reserve(19);
    appendDigits(text, year, 4);
    text += QLatin1Char('-');
    appendDigits(text, month, 2);
    text += QLatin1Char('-');
    appendDigits(text, day, 2);
    return text;
}

QString demoDateTimeText(QDate date, int secondOfDay)
{
    QString text = demoDateText(date);
    text += QLatin1Char(' ');
    appendDigits(text, secondOfDay / 3600, 2);
    text += QLatin1Char(':');
    // 59400 seconds gives 16:30:00.
    appendDigits(text, secondOfDay / 60 % 60, 2);
    text += QLatin1Char(':');
    appendDigits(text, secondOfDay % 60, 2);
    return text;
}
