#pragma once
// The rows of a read taken straight from the engine's own interface: SQLite's statement calls on
// the connection Qt opened, or ODBC's bound columns fetched a block at a time. Each value is
// handed over as the typed rows want it (text, date, whole number, exact amount), with no
// QVariant per value. For the reads whose rows run into tens of thousands (the categories, their
// look-ups, the month check); every other read goes through Rows.
#include "db/Money.h"

#include <QSqlQuery>
#include <QStringList>
#include <memory>
#include <optional>

class Database;
namespace odbc {
class Statement;
}

// One value as the engine hands it over, valid until the engine's next row.
struct Cell {
    // Utf8: a text (a decimal's text is ASCII); Bytes: a blob, read as UTF-8 text.
    enum class Kind { Null, Integer, Real, Utf8, Bytes, Utf16, Timestamp };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    const char* utf8 = nullptr;       // Utf8, Bytes: the bytes
    const char16_t* utf16 = nullptr;  // Utf16: the characters
    qsizetype size = 0;               // bytes or characters
    struct {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    } stamp;                          // Timestamp
};

// What an engine's reader gives: column names, rows one at a time, and the cells of the current one.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList columnNames() const = 0;
    // False after the last row; a failure throws DbError with the engine's text (not yet scrubbed).
    virtual bool next() = 0;
    virtual Cell cell(int column) const = 0;
    // Ends the result, so that the connection may run the next statement.
    virtual void finish() = 0;
};

// The position of a result column by name, -1 when there is none. Some ODBC drivers pad a name
// with NULs or label a qualified column "table.column"; those match too, letter case aside.
int findColumn(const QStringList& names, const QString& column);

// "yyyy-mm-dd" of a text that starts with an ISO date (SQLite keeps dates as text); any other
// text trimmed, as it stands.
QString isoDateText(const QString& text);

// The rows of one read, walked once from first to last, with the values of the current row read
// the way Rows and QVariant read them (same texts, same amounts, same errors). They belong to the
// Database that read them and must not outlive it.
class DirectRows {
public:
    DirectRows(DirectRows&& other) noexcept;
    DirectRows& operator=(DirectRows&& other) noexcept;
    ~DirectRows();

    // Checks for a cancel before every row, as Rows does.
    bool next();
    // The position of a column, DbError when the result has none of that name.
    int column(const QString& name) const;

    bool isNull(int column) const { return cell(column).kind == Cell::Kind::Null; }
    // The value as text, empty for NULL.
    QString text(int column) const;
    // "yyyy-mm-dd" for a date, or isoDateText() of a text; empty for NULL.
    QString date(int column) const;
    // The whole number the value holds; nothing for NULL or anything else.
    std::optional<qint64> integer(int column) const;
    // As Money::read(): 0 for NULL, nothing for a value that is not an amount or is out of range.
    std::optional<Money> money(int column) const;

    // Releases the result early, so that the connection may run the next statement.
    void finish();

private:
    friend class Database;
    DirectRows(Database& db, std::unique_ptr<RowSource> source, QSqlQuery&& query,
               std::unique_ptr<odbc::Statement> wide, void* statement);
    Cell cell(int column) const { return m_source->cell(column); }
    void release();

    Database* m_db;
    // The statement's owners outlive the reader that fetches from their handle.
    QSqlQuery m_query;
    std::unique_ptr<odbc::Statement> m_wide;
    std::unique_ptr<RowSource> m_source;
    void* m_statement = nullptr;   // the driver's statement handle while it may be cancelled
    QStringList m_names;
};
