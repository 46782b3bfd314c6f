/*
 * Runs one SQL statement through the ODBC API on the connection Qt opened, binding every parameter
 * itself so that text travels as UTF-16 (SQL_C_WCHAR). execute prepares the statement, binds the
 * values into member buffers, executes, and then describes the result columns. next fetches one
 * row and reads each column with SQLGetData into a QVariant whose type follows the column's SQL
 * type. finish closes the cursor and drops the column types, after which next returns false; the
 * destructor finishes and then frees the handle. Every driver failure goes through fail, which
 * throws DbError with the joined diagnostic records and the first SQLSTATE.
 */
#include "db/OdbcStatement.h"

#include "db/Database.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <QDateTime>
#include <sql.h>
#include <sqlext.h>

// bind hands the long long elements of m_lengths to the driver as SQLLEN indicators, so the two
// types must have the same size.
static_assert(sizeof(SQLLEN) == sizeof(long long), "length buffers are SQLLEN");
// Texts are kept as std::u16string and passed as SQLWCHAR buffers in both directions, which needs
// the two code unit types to be the same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text travels as UTF-16");

namespace odbc {

namespace {

SQLHANDLE handleOf(const QVariant& connectionHandle)
{
    // The QVariant from QSqlDriver::handle() carries the SQLHANDLE value itself; an invalid
    // variant yields a null handle.
    return connectionHandle.isValid() ? *static_cast<const SQLHANDLE*>(connectionHandle.constData()) : nullptr;
}

SQLWCHAR* wide(std::u16string& text)
{
    return reinterpret_cast<SQLWCHAR*>(text.data());
}

// Reads diagnostic records 1, 2, … until SQLGetDiagRecW stops succeeding, and joins their messages
// with spaces. length reports the full message size, so a message longer than the buffer is cut at
// 1023 characters. With no record at all, the fixed text "ODBC error" is returned.
QString diagnostics(SQLSMALLINT type, SQLHANDLE handle, QString* state = nullptr)
{
    QStringList texts;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR sqlState[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, sqlState, &native, message, 1024, &length)))
            break;
        texts << QString::fromUtf16(reinterpret_cast<const char16_t*>(message), qMin<int>(length, 1023));
        // Only the first record's SQLSTATE, which is always five characters, goes to state.
        if (state && record == 1)
            *state = QString::fromUtf16(reinterpret_cast<const char16_t*>(sqlState), 5);
    }
    return texts.isEmpty() ? QStringLiteral("ODBC error") : texts.join(QLatin1Char(' '));
}

// Chooses how read fetches a column: bit and the small integer types as int, bigint as 64-bit,
// floating types as double, timestamps as QDateTime and dates as QDate. Every other type, decimal
// and numeric included, is read as text, so an amount such as 12.3400 keeps every digit instead of
// passing through a double.
QMetaType::Type resultType(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
        return QMetaType::Int;
    case SQL_BIGINT:
        return QMetaType::LongLong;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType::Double;
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
        return QMetaType::QDateTime;
    case SQL_TYPE_DATE:
        return QMetaType::QDate;
    default:
        return QMetaType::QString;   // texts, and decimals as exact text
    }
}

} // namespace

QString driverName(const QVariant& connectionHandle)
{
    SQLWCHAR name[256] = {};
    SQLSMALLINT length = 0;
    // SQLGetInfoW reports the length in bytes, so it is divided into characters. The 512-byte
    // buffer holds at most 255 characters plus the terminator, hence the clamp. A failed call
    // gives an empty string.
    if (!SQL_SUCCEEDED(SQLGetInfoW(handleOf(connectionHandle), SQL_DRIVER_NAME, name, sizeof name, &length)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(length / sizeof(SQLWCHAR), 255));
}

bool needsWideText(const QString& text)
{
    // Any code unit above 0x7f counts, so the surrogate pair of a character outside the BMP also
    // returns true.
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return true;
    }
    return false;
}

Statement::Statement(const QVariant& connectionHandle)
{
    SQLHANDLE statement = nullptr;
    SQLHANDLE connection = handleOf(connectionHandle);
    // On failure the connection's diagnostics are thrown, and no object exists that needs
    // destroying.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement)))
        throw DbError(diagnostics(SQL_HANDLE_DBC, connection));
    m_handle = statement;
}

Statement::~Statement()
{
    // finish runs before the free so that any open cursor is closed and the parameter bindings are
    // reset.
    finish();
    SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}

void Statement::fail(short result) const
{
    QString state;
    const QString text = diagnostics(SQL_HANDLE_STMT, m_handle, &state);
    // An invalid handle leaves no diagnostic records, so a fixed text takes their place; the
    // SQLSTATE, empty in that case, is passed either way.
    throw DbError(result == SQL_INVALID_HANDLE ? QStringLiteral("ODBC: invalid handle") : text, state);
}

void Statement::execute(const QString& sql, const QVariantList& values)
{
    // text owns the UTF-16 copy while SQLPrepareW runs. The length is given in characters, so no
    // terminator is needed.
    std::u16string text = sql.toStdU16String();
    SQLRETURN result = SQLPrepareW(m_handle, wide(text), SQLINTEGER(text.size()));
    if (!SQL_SUCCEEDED(result))
        fail(result);
    // Parameters are bound after prepare and before execute. The driver reads the bound buffers
    // during SQLExecute, which is why bind keeps them in members rather than in locals.
    bind(values);
    result = SQLExecute(m_handle);
    // SQL_NO_DATA is what ODBC 3 returns when a searched UPDATE or DELETE touches no row, and it
    // is not treated as an error.
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA)
        fail(result);
    // Describing after every execute replaces the previous statement's columns, so next reads only
    // the new result.
    describe();
}

void Statement::bind(const QVariantList& values)
{
    const size_t count = size_t(values.size());
    // All three buffers are sized once, before any bind, and are never resized afterwards.
    // SQLBindParameter keeps the addresses of m_texts[i]'s data, m_numbers[i] and m_lengths[i],
    // and a reallocation would move them before SQLExecute reads them.
    m_texts.assign(count, {});
    m_numbers.assign(count, 0);
    m_lengths.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const QVariant& value = values[qsizetype(i)];
        // Parameter i uses slot i of each vector; only one of m_texts[i] and m_numbers[i] is
        // filled for it.
        SQLLEN* length = reinterpret_cast<SQLLEN*>(&m_lengths[i]);
        SQLRETURN result;
        if (value.typeId() == QMetaType::QDate) {
            // The driver reads the canonical text "yyyy-mm-dd" whatever the server's date format.
            m_texts[i] = value.toDate().toString(Qt::ISODate).toStdU16String();
            *length = SQLLEN(m_texts[i].size() * sizeof(SQLWCHAR));
            // Column size 10 is the length of "yyyy-mm-dd". The buffer length is in bytes, for
            // example 20 for those 10 UTF-16 units.
            result = SQLBindParameter(m_handle, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_TYPE_DATE, 10, 0,
                                      wide(m_texts[i]), *length, length);
        } else if (value.typeId() == QMetaType::QString || value.isNull()) {
            // A null of any type other than QDate lands in this branch, because the date test
            // comes first, and is sent as a null text parameter.
            m_texts[i] = value.toString().toStdU16String();
            // A column size may not be zero, so an empty or null text still declares 1 character.
            const SQLULEN characters = qMax<SQLULEN>(1, m_texts[i].size());
            // ASCII goes as varchar (any code page holds it, and varchar indexes stay seekable).
            const SQLSMALLINT sqlType = needsWideText(value.toString()) ? (characters > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR)
                                                                        : (characters > 8000 ? SQL_LONGVARCHAR : SQL_VARCHAR);
            *length = value.isNull() ? SQL_NULL_DATA : SQLLEN(m_texts[i].size() * sizeof(SQLWCHAR));
            // Non-ASCII text over 4000 characters, or ASCII text over 8000, is declared as a long
            // type, because those are the largest sizes SQL Server's nvarchar(n) and varchar(n)
            // accept. For example, a 5000-character Chinese text goes as SQL_WLONGVARCHAR and a
            // 5000-character ASCII text as SQL_VARCHAR. The C type stays SQL_C_WCHAR in every
            // case, so the driver always converts from UTF-16.
            result = SQLBindParameter(m_handle, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, sqlType, characters, 0,
                                      wide(m_texts[i]), SQLLEN(m_texts[i].size() * sizeof(SQLWCHAR)), length);
        } else {
            // Every other value, bool and double included, goes through toLongLong and is sent as
            // a bigint. m_lengths[i] stays 0 for this fixed-size type.
            m_numbers[i] = value.toLongLong();
            result = SQLBindParameter(m_handle, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                      &m_numbers[i], 0, length);
        }
        if (!SQL_SUCCEEDED(result))
            fail(result);
    }
}

void Statement::describe()
{
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_handle, &columns)))
        columns = 0;
    m_names.clear();
    m_types.clear();
    for (SQLUSMALLINT column = 1; column <= columns; ++column) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        const SQLRETURN result = SQLDescribeColW(m_handle, column, name, 256, &nameLength, &type, &size, &digits, &nullable);
        if (!SQL_SUCCEEDED(result))
            fail(result);
        // nameLength counts the characters of the full name, so the clamp keeps a longer name to
        // what fits in the 256-unit buffer.
        m_names << QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(nameLength, 255));
        m_types.push_back(type);
    }
}

qint64 Statement::rowsAffected() const
{
    SQLLEN rows = 0;
    // Returns -1 when SQLRowCount fails.
    return SQL_SUCCEEDED(SQLRowCount(m_handle, &rows)) ? qint64(rows) : -1;
}

bool Statement::next()
{
    // m_row is cleared first, so value() gives an invalid QVariant once next has returned false.
    m_row.clear();
    // No described columns means there is no result set, or finish has already run.
    if (m_types.empty())
        return false;
    const SQLRETURN result = SQLFetch(m_handle);
    if (result == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(result))
        fail(result);
    // Every column in order: some drivers read a row's columns only forwards.
    for (int column = 0; column < int(m_types.size()); ++column)
        m_row << read(column);
    return true;
}

QVariant Statement::read(int column)
{
    // ODBC numbers columns from 1, while m_types and m_row count from 0.
    const SQLUSMALLINT number = SQLUSMALLINT(column + 1);
    const QMetaType::Type type = resultType(m_types[size_t(column)]);
    SQLLEN indicator = 0;
    SQLRETURN result = SQL_SUCCESS;
    QVariant value;
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        SQLBIGINT number64 = 0;
        // Integers are always fetched as SQL_C_SBIGINT. For bit, tinyint, smallint and int they
        // are then narrowed to int, a range those types never exceed.
        result = SQLGetData(m_handle, number, SQL_C_SBIGINT, &number64, 0, &indicator);
        value = type == QMetaType::Int ? QVariant(int(number64)) : QVariant(qlonglong(number64));
        break;
    }
    case QMetaType::Double: {
        double real = 0;
        result = SQLGetData(m_handle, number, SQL_C_DOUBLE, &real, 0, &indicator);
        value = real;
        break;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        SQL_TIMESTAMP_STRUCT stamp = {};
        result = SQLGetData(m_handle, number, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof stamp, &indicator);
        const QDate date(stamp.year, stamp.month, stamp.day);
        value = type == QMetaType::QDate
            ? QVariant(date)
            : QVariant(QDateTime(date, QTime(stamp.hour, stamp.minute, stamp.second, int(stamp.fraction / 1000000))));
        break;
    }
    default: {
        QString text;
        SQLWCHAR buffer[2048];
        do {
            // Text arrives in pieces of at most 2048 UTF-16 units, one of which holds the
            // terminator. While the value is longer than the buffer, the driver answers
            // SQL_SUCCESS_WITH_INFO with the bytes left (or SQL_NO_TOTAL) and fills 2047
            // characters; the last piece answers SQL_SUCCESS with its exact byte count. For
            // example, 5000 characters read as 10000 bytes left giving 2047, then 5906 giving
            // 2047, then 1812 giving 906, for 5000 in total.
            result = SQLGetData(m_handle, number, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
            if (!SQL_SUCCEEDED(result) || indicator == SQL_NULL_DATA)
                break;
            const SQLLEN available = indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer)
                ? SQLLEN(sizeof buffer - sizeof(SQLWCHAR)) : indicator;
            text += QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), available / SQLLEN(sizeof(SQLWCHAR)));
        } while (result == SQL_SUCCESS_WITH_INFO);
        // SQL_NO_DATA means there is nothing more to read from this column, which is not an error.
        if (result == SQL_NO_DATA)
            result = SQL_SUCCESS;
        value = text;
        break;
    }
    }
    if (!SQL_SUCCEEDED(result))
        fail(result);
    // A NULL column becomes a null QVariant that still carries the column's type.
    return indicator == SQL_NULL_DATA ? QVariant(QMetaType(type)) : value;
}

void Statement::finish()
{
    if (m_handle) {
        // SQL_CLOSE discards any pending result so that the connection can run the next statement;
        // SQL_RESET_PARAMS drops the bindings to this object's buffers.
        SQLFreeStmt(m_handle, SQL_CLOSE);
        SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
    }
    // Clearing the types makes next return false until the next execute describes a new result.
    m_types.clear();
}

} // namespace odbc
