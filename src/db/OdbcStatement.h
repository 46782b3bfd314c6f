#pragma once
// A statement run through the ODBC API itself on the connection Qt opened, with text values
// bound as UTF-16. Qt's ODBC driver binds text in the server's code page when the driver is
// FreeTDS, and a Latin code page can't hold Chinese; this path carries any text. ASCII values
// still travel as varchar, so that varchar columns keep their index seeks.
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <string>
#include <vector>

namespace odbc {

// The driver's own name (SQL_DRIVER_NAME) of an ODBC connection handle from QSqlDriver::handle().
QString driverName(const QVariant& connectionHandle);
// The driver's diagnostic records of a handle (SQL_HANDLE_STMT, …), joined; state, when given,
// takes the first record's SQLSTATE.
QString diagnostics(short handleType, void* handle, QString* state = nullptr);
// True when the text holds a character outside ASCII.
bool needsWideText(const QString& text);

// Errors are thrown as DbError with the driver's diagnostic text (the caller scrubs it).
class Statement {
public:
    explicit Statement(const QVariant& connectionHandle);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares, binds the values (QString or integer) and executes.
    void execute(const QString& sql, const QVariantList& values);
    qint64 rowsAffected() const;
    QStringList columnNames() const { return m_names; }
    // Moves to the next row; false after the last.
    bool next();
    QVariant value(int position) const { return m_row.value(position); }
    // Releases the result so that the connection may run the next statement.
    void finish();
    // The ODBC statement handle (SQLHSTMT), for reading its result in blocks.
    void* handle() const { return m_handle; }

private:
    void bind(const QVariantList& values);
    void describe();
    QVariant read(int column);
    [[noreturn]] void fail(short result) const;

    void* m_handle = nullptr;
    std::vector<std::u16string> m_texts;
    std::vector<long long> m_numbers;
    std::vector<long long> m_lengths;
    QStringList m_names;
    std::vector<short> m_types;
    QVariantList m_row;
};

} // namespace odbc
