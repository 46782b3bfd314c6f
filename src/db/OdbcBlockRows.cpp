#include "db/OdbcBlockRows.h"

#include "db/Database.h"
#include "db/OdbcStatement.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <cstring>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace odbc {

namespace {

// Texts up to this many characters are bound (varchar(8000) is the widest bounded type); a
// longer or unbounded one is read with SQLGetData, a row at a time.
constexpr SQLULEN kWidestBoundText = 8000;
// About this much memory for a block of rows, and never more rows than this.
constexpr std::size_t kBlockBytes = 512 * 1024;
constexpr SQLULEN kMostRowsPerBlock = 1024;
// A decimal or floating number as text: sign, 38 digits, point, exponent, terminator.
constexpr SQLLEN kNumberTextBytes = 64;

enum class Reading { Integer, Timestamp, Number, Text };

Reading readingOf(SQLSMALLINT sqlType)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Reading::Integer;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATETIME:
    case SQL_TIMESTAMP:
        return Reading::Timestamp;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Reading::Number;
    default:
        return Reading::Text;
    }
}

struct Column {
    QString name;
    Reading reading = Reading::Text;
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLULEN size = 0;               // as described: characters of a text
    SQLLEN width = 0;               // bytes of one row's value
    SQLLEN terminator = 0;          // bytes the driver adds after a text
    std::vector<char> data;         // the block's values, row after row
    std::vector<SQLLEN> indicators; // their lengths in bytes, or SQL_NULL_DATA

    bool unbounded() const { return reading == Reading::Text && (size == 0 || size > kWidestBoundText); }
    const char* at(SQLULEN row) const { return data.data() + row * SQLULEN(width); }
};

class BlockRows : public RowSource {
public:
    explicit BlockRows(SQLHSTMT statement) : m_statement(statement)
    {
        describe();
        bool rowAtATime = false;
        for (const Column& column : m_columns)
            rowAtATime = rowAtATime || column.unbounded();
        if (!rowAtATime)
            bindBlock();
        if (!m_bound)
            allocate(1);
    }
    ~BlockRows() override { finish(); }

    QStringList columnNames() const override
    {
        QStringList names;
        for (const Column& column : m_columns)
            names << column.name;
        return names;
    }

    bool next() override
    {
        if (m_finished || m_columns.empty())
            return false;
        if (++m_row < m_fetched)
            return true;
        // SQLFetchScroll: for an application of ODBC 2 (Qt's default) SQLFetch fetches one row only.
        const SQLRETURN result = m_bound ? SQLFetchScroll(m_statement, SQL_FETCH_NEXT, 0) : SQLFetch(m_statement);
        if (result == SQL_NO_DATA)
            return false;
        if (!SQL_SUCCEEDED(result))
            fail(result);
        m_row = 0;
        if (m_bound) {
            checkBlock();
        } else {
            m_fetched = 1;
            readRow();
        }
        return m_fetched > 0;
    }

    Cell cell(int column) const override
    {
        const Column& c = m_columns[std::size_t(column)];
        const SQLULEN row = m_bound ? m_row : 0;
        const SQLLEN length = c.indicators[row];
        Cell cell;
        if (length == SQL_NULL_DATA)
            return cell;
        const char* value = c.at(row);
        switch (c.reading) {
        case Reading::Integer: {
            SQLBIGINT number = 0;
            std::memcpy(&number, value, sizeof number);
            cell.kind = Cell::Kind::Integer;
            cell.integer = number;
            break;
        }
        case Reading::Timestamp: {
            SQL_TIMESTAMP_STRUCT stamp;
            std::memcpy(&stamp, value, sizeof stamp);
            cell.kind = Cell::Kind::Timestamp;
            cell.stamp = {stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second,
                          int(stamp.fraction / 1000000)};
            break;
        }
        case Reading::Number:
            cell.kind = Cell::Kind::Utf8;
            cell.utf8 = value;
            cell.size = length;
            break;
        case Reading::Text:
            cell.kind = Cell::Kind::Utf16;
            cell.utf16 = reinterpret_cast<const char16_t*>(value);
            cell.size = length / SQLLEN(sizeof(SQLWCHAR));
            break;
        }
        return cell;
    }

    void finish() override
    {
        if (m_finished)
            return;
        m_finished = true;
        if (!m_bound)
            return;
        // The statement outlives these buffers: it must no longer point at them.
        SQLFreeStmt(m_statement, SQL_UNBIND);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    }

private:
    void describe()
    {
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(m_statement, &count)))
            count = 0;
        for (SQLUSMALLINT number = 1; number <= SQLUSMALLINT(count); ++number) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            Column column;
            const SQLRETURN result =
                SQLDescribeColW(m_statement, number, name, 256, &nameLength, &type, &column.size, &digits, &nullable);
            if (!SQL_SUCCEEDED(result))
                fail(result);
            column.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin<int>(nameLength, 255));
            column.reading = readingOf(type);
            switch (column.reading) {
            case Reading::Integer:
                column.cType = SQL_C_SBIGINT;
                column.width = sizeof(SQLBIGINT);
                break;
            case Reading::Timestamp:
                column.cType = SQL_C_TYPE_TIMESTAMP;
                column.width = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
            case Reading::Number:
                // Exact: the driver's decimal text, as Qt's driver reads with high precision.
                column.cType = SQL_C_CHAR;
                column.terminator = 1;
                column.width = qMax(kNumberTextBytes, SQLLEN(column.size) + 8);
                break;
            case Reading::Text:
                column.cType = SQL_C_WCHAR;
                column.terminator = sizeof(SQLWCHAR);
                // A bound text holds the described number of characters; a text read row by row
                // starts from a moderate buffer and grows.
                column.width = SQLLEN((column.unbounded() ? 255 : column.size) + 1) * SQLLEN(sizeof(SQLWCHAR));
                break;
            }
            m_columns.push_back(std::move(column));
        }
    }

    void bindBlock()
    {
        std::size_t rowBytes = 0;
        for (const Column& column : m_columns)
            rowBytes += std::size_t(column.width) + sizeof(SQLLEN);
        SQLULEN rows = qBound<SQLULEN>(1, kBlockBytes / qMax<std::size_t>(rowBytes, 1), kMostRowsPerBlock);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)), 0);
        if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)))
            return;   // no block cursor: a row at a time
        // A driver may take a smaller block than asked for.
        SQLULEN taken = 0;
        if (SQL_SUCCEEDED(SQLGetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, &taken, 0, nullptr)) && taken >= 1)
            rows = qMin(rows, taken);
        m_blockRows = rows;
        m_status.assign(rows, SQL_ROW_SUCCESS);
        allocate(rows);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0);
        SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0);
        m_bound = true;
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            Column& column = m_columns[i];
            const SQLRETURN result = SQLBindCol(m_statement, SQLUSMALLINT(i + 1), column.cType, column.data.data(),
                                                column.width, column.indicators.data());
            if (!SQL_SUCCEEDED(result))
                fail(result);
        }
    }

    void allocate(SQLULEN rows)
    {
        for (Column& column : m_columns) {
            column.data.assign(std::size_t(rows * SQLULEN(column.width)), 0);
            column.indicators.assign(rows, SQL_NULL_DATA);
        }
    }

    // Every row of the block read, every text whole: a driver that sends more than it described
    // would otherwise cut a value without a word.
    void checkBlock()
    {
        for (SQLULEN row = 0; row < m_fetched; ++row) {
            if (m_status[row] == SQL_ROW_ERROR)
                fail(SQL_ERROR);
            for (const Column& column : m_columns) {
                if (column.reading != Reading::Text && column.reading != Reading::Number)
                    continue;
                const SQLLEN length = column.indicators[row];
                if (length == SQL_NO_TOTAL || length > column.width - column.terminator)
                    throw DbError(QStringLiteral("列 %1 的值长于数据库报告的宽度（%2），未能完整读取")
                                      .arg(column.name).arg(column.size));
            }
        }
    }

    // A row fetched without bound columns: each value with SQLGetData, in column order.
    void readRow()
    {
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            readValue(m_columns[i], SQLUSMALLINT(i + 1));
    }

    void readValue(Column& column, SQLUSMALLINT number)
    {
        SQLLEN& length = column.indicators[0];
        if (column.reading == Reading::Integer || column.reading == Reading::Timestamp) {
            const SQLRETURN result = SQLGetData(m_statement, number, column.cType, column.data.data(), column.width, &length);
            if (!SQL_SUCCEEDED(result))
                fail(result);
            return;
        }
        // A text in pieces until the driver has given all of it.
        SQLLEN filled = 0;
        for (;;) {
            SQLLEN indicator = 0;
            const SQLLEN buffer = SQLLEN(column.data.size()) - filled;
            const SQLRETURN result =
                SQLGetData(m_statement, number, column.cType, column.data.data() + filled, buffer, &indicator);
            if (result == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(result))
                fail(result);
            if (indicator == SQL_NULL_DATA) {
                length = SQL_NULL_DATA;
                return;
            }
            const SQLLEN room = buffer - column.terminator;
            if (indicator != SQL_NO_TOTAL && indicator <= room) {
                filled += indicator;
                break;
            }
            filled += room;
            const SQLLEN rest = indicator == SQL_NO_TOTAL ? SQLLEN(column.data.size()) : indicator - room;
            column.data.resize(std::size_t(filled + rest + column.terminator));
        }
        length = filled;
    }

    [[noreturn]] void fail(SQLRETURN result) const
    {
        QString state;
        const QString text = diagnostics(SQL_HANDLE_STMT, m_statement, &state);
        throw DbError(result == SQL_INVALID_HANDLE ? QStringLiteral("ODBC: invalid handle") : text, state);
    }

    SQLHSTMT m_statement;
    std::vector<Column> m_columns;
    std::vector<SQLUSMALLINT> m_status;
    SQLULEN m_blockRows = 1;
    SQLULEN m_fetched = 0;
    SQLULEN m_row = 0;
    bool m_bound = false;
    bool m_finished = false;
};

} // namespace

std::unique_ptr<RowSource> blockRows(void* statement)
{
    return std::make_unique<BlockRows>(static_cast<SQLHSTMT>(statement));
}

} // namespace odbc
