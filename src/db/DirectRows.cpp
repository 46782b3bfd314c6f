/*
 * Reads a many-row result as Cells from a RowSource, without a QVariant per value, and turns each
 * cell into text, an ISO date, an integer or Money. DirectRows owns the source together with the
 * query or wide ODBC statement it reads from. Like Rows, it keeps the registered statement handle
 * until next() runs out, finish() is called or the object is destroyed. Column names are matched
 * by findColumn, which Rows uses too. Readings whose rules only QVariant knows fall back to
 * variantOf.
 */
#include "db/DirectRows.h"

#include "db/Database.h"

#include <QDateTime>
#include <utility>

namespace {

// "yyyy-mm-dd" at the start, then nothing, a blank or "T"; checked by hand because this runs for
// every date of every listed row. Text: QStringView or QLatin1StringView.
template <typename Text>
bool startsWithIsoDate(Text text)
{
    // Wrapping each element as a QChar lets QStringView and QLatin1StringView compare alike.
    const auto at = [&text](qsizetype i) { return QChar(text[i]); };
    if (text.size() < 10 || at(4) != u'-' || at(7) != u'-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (at(i) < u'0' || at(i) > u'9')
            return false;
    }
    // "2000-01-02", "2000-01-02 10:00" and "2000-01-02T10:00" pass; "2000-1-02" and "2000-01-02Z"
    // do not.
    return text.size() == 10 || at(10) == u' ' || at(10) == u'T';
}

bool isAscii(const char* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        // Any byte from 0x80 up belongs to a multi-byte UTF-8 sequence, which then needs decoding.
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

QString utf8Text(const Cell& cell)
{
    return QString::fromUtf8(cell.utf8, cell.size);
}

QStringView utf16Text(const Cell& cell)
{
    return QStringView(cell.utf16, cell.size);
}

QDate dateOf(const Cell& cell)
{
    // Out-of-range parts give an invalid QDate, which formattedDate turns into empty text.
    return QDate(cell.stamp.year, cell.stamp.month, cell.stamp.day);
}

// The value as Qt's drivers hand it over, for the rare readings whose rules only QVariant knows.
QVariant variantOf(const Cell& cell)
{
    switch (cell.kind) {
    case Cell::Kind::Null:
        return {};
    case Cell::Kind::Integer:
        return cell.integer;
    case Cell::Kind::Real:
        return cell.real;
    case Cell::Kind::Utf8:
        return utf8Text(cell);
    case Cell::Kind::Bytes:
        // Bytes reuse the utf8 pointer and size for the raw data.
        return QByteArray(cell.utf8, cell.size);
    case Cell::Kind::Utf16:
        return utf16Text(cell).toString();
    case Cell::Kind::Timestamp:
        return QDateTime(dateOf(cell), QTime(cell.stamp.hour, cell.stamp.minute, cell.stamp.second, cell.stamp.msec));
    }
    return {};
}

QString formattedDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Years without exactly four digits use Qt's formatting; the path below always fills exactly
    // ten characters.
    if (date.year() < 1000 || date.year() > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    char text[10];
    int year = date.year();
    // Writes the year from its last digit backwards: 2005 puts '2', '0', '0', '5' into text[0] to
    // text[3].
    for (int i = 3; i >= 0; --i, year /= 10)
        text[i] = char('0' + year % 10);
    text[4] = text[7] = '-';
    text[5] = char('0' + date.month() / 10);
    text[6] = char('0' + date.month() % 10);
    text[8] = char('0' + date.day() / 10);
    text[9] = char('0' + date.day() % 10);
    return QString::fromLatin1(text, 10);
}

} // namespace

int findColumn(const QStringList& names, const QString& column)
{
    // An exact match wins. Otherwise the first name that, cut at its first NUL, equals the column
    // ignoring case or ends with "." plus the column counts: "t.Name" matches "name". If none
    // matches, the result is -1.
    int index = int(names.indexOf(column));
    for (int i = 0; index < 0 && i < names.size(); ++i) {
        QString name = names[i];
        name.truncate(name.indexOf(QChar(0)) < 0 ? name.size() : name.indexOf(QChar(0)));
        if (name.compare(column, Qt::CaseInsensitive) == 0
            || name.endsWith(QLatin1Char('.') + column, Qt::CaseInsensitive))
            index = i;
    }
    return index;
}

QString isoDateText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // "  2000-01-02 10:00 " gives "2000-01-02"; text that does not start with such a date is
    // returned trimmed.
    return startsWithIsoDate(QStringView(trimmed)) ? trimmed.left(10) : trimmed;
}

DirectRows::DirectRows(Database& db, std::unique_ptr<RowSource> source, QSqlQuery&& query,
                       std::unique_ptr<odbc::Statement> wide, void* statement)
    : m_db(&db), m_query(std::move(query)), m_wide(std::move(wide)), m_source(std::move(source)),
      m_statement(statement), m_names(m_source->columnNames())
{
}

DirectRows::DirectRows(DirectRows&& other) noexcept
    : m_db(other.m_db), m_query(std::move(other.m_query)), m_wide(std::move(other.m_wide)),
      m_source(std::move(other.m_source)), m_statement(std::exchange(other.m_statement, nullptr)),
      m_names(std::move(other.m_names))
{
}

DirectRows& DirectRows::operator=(DirectRows&& other) noexcept
{
    release();
    // Resets the source before the query and wide statement it reads from are replaced.
    m_source.reset();
    m_db = other.m_db;
    m_query = std::move(other.m_query);
    m_wide = std::move(other.m_wide);
    m_source = std::move(other.m_source);
    m_statement = std::exchange(other.m_statement, nullptr);
    m_names = std::move(other.m_names);
    return *this;
}

DirectRows::~DirectRows()
{
    release();
}

void DirectRows::release()
{
    if (m_statement)
        m_db->finished(std::exchange(m_statement, nullptr));
}

bool DirectRows::next()
{
    // A cancel since the last row ends the walk before the source is asked for more.
    m_db->checkCancelled();
    StatementClock clock(m_db->m_stats);
    try {
        if (m_source->next())
            return true;
    } catch (const DbError& error) {
        // An interrupted statement fails; the cause is the cancel, not the database.
        m_db->checkCancelled();
        throw DbError(m_db->scrub(error.text()), error.code());
    }
    // Running out finishes the read at once, which unregisters the handle and frees the connection
    // for its next statement.
    finish();
    return false;
}

int DirectRows::column(const QString& name) const
{
    // Searches m_names on every call, with no cache; resolve a column once and read by index.
    const int index = findColumn(m_names, name);
    if (index < 0)
        throw DbError(QStringLiteral("结果中没有列 %1").arg(name));
    return index;
}

QString DirectRows::text(int column) const
{
    const Cell value = cell(column);
    switch (value.kind) {
    case Cell::Kind::Null:
        return {};
    case Cell::Kind::Integer:
        return QString::number(value.integer);
    case Cell::Kind::Utf8:
    case Cell::Kind::Bytes:
        return utf8Text(value);
    case Cell::Kind::Utf16:
        return utf16Text(value).toString();
    case Cell::Kind::Real:
    case Cell::Kind::Timestamp:
        break;
    }
    // Real and timestamp cells take QVariant's own text form.
    return variantOf(value).toString();
}

QString DirectRows::date(int column) const
{
    const Cell value = cell(column);
    switch (value.kind) {
    case Cell::Kind::Null:
        return {};
    case Cell::Kind::Timestamp:
        return formattedDate(dateOf(value));
    case Cell::Kind::Utf8:
    case Cell::Kind::Bytes:
        // Only pure ASCII can be viewed as Latin-1 without decoding; other bytes go through text()
        // and isoDateText().
        if (isAscii(value.utf8, value.size)) {
            // The common case, without decoding: an ISO date text as SQLite keeps it.
            const QLatin1StringView bytes = QLatin1StringView(value.utf8, value.size).trimmed();
            return startsWithIsoDate(bytes) ? QString(bytes.left(10)) : QString(bytes);
        }
        break;
    case Cell::Kind::Integer:
    case Cell::Kind::Real:
    case Cell::Kind::Utf16:
        break;
    }
    // Integers, reals, UTF-16 and non-ASCII texts become text first and then get the same date
    // trimming.
    return isoDateText(text(column));
}

std::optional<qint64> DirectRows::integer(int column) const
{
    const Cell value = cell(column);
    if (value.kind == Cell::Kind::Integer)
        return value.integer;
    if (value.kind == Cell::Kind::Null)
        return std::nullopt;
    // Rare (an ID stored as text or a real number): read exactly as QVariant reads it.
    bool ok = false;
    const qint64 number = variantOf(value).toLongLong(&ok);
    // Text that is not a whole number gives no value rather than 0.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<Money> DirectRows::money(int column) const
{
    const Cell value = cell(column);
    switch (value.kind) {
    case Cell::Kind::Null:
        // NULL gives a default Money, while nullopt means the cell holds no amount at all.
        return Money();
    case Cell::Kind::Integer:
        return Money::fromUnits(value.integer);
    case Cell::Kind::Real:
        return Money::fromReal(value.real);
    case Cell::Kind::Utf8:
    case Cell::Kind::Bytes:
        // ASCII is parsed in place as Latin-1; any other UTF-8 is decoded first.
        if (isAscii(value.utf8, value.size))
            return Money::parse(QLatin1StringView(value.utf8, value.size));
        return Money::parse(utf8Text(value));
    case Cell::Kind::Utf16:
        return Money::parse(utf16Text(value));
    case Cell::Kind::Timestamp:
        break;
    }
    return std::nullopt;   // a date is no amount
}

void DirectRows::finish()
{
    release();
    // Finishes the source before the statements it reads from, then the wide statement and the
    // query.
    m_source->finish();
    if (m_wide)
        m_wide->finish();
    m_query.finish();
}
