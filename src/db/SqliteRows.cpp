/*
 * Reads rows through SQLite's C interface, behind the RowSource interface. The constructor
 * compiles the UTF-8 statement, binds the collected values to its parameters in order and records
 * the column names. next() then steps through the result, and cell() describes the current row's
 * column by pointing into SQLite's own buffers. finish() finalizes the statement, and the
 * destructor calls it as well. Every failure goes through fail(), which takes the connection's
 * message, finalizes the statement and throws DbError with SQLite's result code as its second
 * text.
 */
#include "db/SqliteRows.h"

#include "db/Database.h"

#include <sqlite3.h>

namespace {

class SqliteRows : public RowSource {
public:
    SqliteRows(sqlite3* connection, const SqlText::Prepared& prepared) : m_connection(connection)
    {
        const QByteArray sql = prepared.sql.toUtf8();
        // The byte length is passed, so no terminating NUL is needed. The tail pointer is not
        // requested, so only the first statement in the text is compiled.
        const int prepareResult = sqlite3_prepare_v2(m_connection, sql.constData(), int(sql.size()), &m_statement, nullptr);
        if (prepareResult != SQLITE_OK)
            fail("Unable to execute statement", prepareResult);
        bind(prepared.values);
        // Column names are available once the statement is prepared, before any step, and are read
        // only this once.
        for (int i = 0; i < sqlite3_column_count(m_statement); ++i)
            m_names << QString::fromUtf8(sqlite3_column_name(m_statement, i));
    }
    ~SqliteRows() override { finish(); }

    QStringList columnNames() const override { return m_names; }

    bool next() override
    {
        // After finish() the statement is null, so further calls simply report no more rows.
        if (!m_statement)
            return false;
        const int result = sqlite3_step(m_statement);
        if (result == SQLITE_ROW)
            return true;
        // SQLITE_DONE ends the rows normally; any other result is an error, reported with the code
        // sqlite3_reset gives back for the failed step.
        if (result != SQLITE_DONE)
            fail("Unable to fetch row", sqlite3_reset(m_statement));
        return false;
    }

    Cell cell(int column) const override
    {
        Cell cell;
        // SQLITE_TEXT falls to the default branch. The pointers set below stay valid only until
        // the next step or finish(). Bytes are asked for after the text or blob, so the size is
        // that of the form just fetched.
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            cell.kind = Cell::Kind::Integer;
            cell.integer = sqlite3_column_int64(m_statement, column);
            break;
        case SQLITE_FLOAT:
            cell.kind = Cell::Kind::Real;
            cell.real = sqlite3_column_double(m_statement, column);
            break;
        case SQLITE_BLOB:
            cell.kind = Cell::Kind::Bytes;
            // A zero-length blob may give a null pointer; its size is then 0.
            cell.utf8 = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
            cell.size = sqlite3_column_bytes(m_statement, column);
            break;
        default:
            cell.kind = Cell::Kind::Utf8;
            cell.utf8 = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
            cell.size = sqlite3_column_bytes(m_statement, column);
            break;
        }
        return cell;
    }

    void finish() override
    {
        // sqlite3_finalize ignores a null statement, and resetting the pointer means a later
        // finish() or the destructor does not finalize twice.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }

private:
    // As Qt's driver binds: a null text as NULL, numbers as integers, everything else as text.
    void bind(const QVariantList& values)
    {
        for (int i = 0; i < int(values.size()); ++i) {
            const QVariant& value = values[i];
            int result = SQLITE_OK;
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
                // SQLite counts parameters from 1, hence i + 1.
                result = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
                break;
            default: {
                // Every other type, the QDate that prepared() supplies included, is bound as
                // QVariant::toString() text. SQLITE_TRANSIENT makes SQLite copy the local string,
                // and the length is in bytes: two per UTF-16 unit.
                const QString text = value.toString();
                result = text.isNull() ? sqlite3_bind_null(m_statement, i + 1)
                                       : sqlite3_bind_text16(m_statement, i + 1, text.utf16(),
                                                             int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
                break;
            }
            }
            if (result != SQLITE_OK)
                fail("Unable to bind parameters", result);
        }
    }

    [[noreturn]] void fail(const char* step, int code)
    {
        // The message is read before finish(), so finalizing the statement cannot replace it.
        const QString text = QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_connection));
        finish();
        throw DbError(text, QString::number(code));
    }

    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
    QStringList m_names;
};

} // namespace

std::unique_ptr<RowSource> sqliteRows(void* connection, const SqlText::Prepared& prepared)
{
    // The caller's handle is used as it stands; the returned object does not close it.
    return std::make_unique<SqliteRows>(static_cast<sqlite3*>(connection), prepared);
}
