/*
 * Builds an SQL statement as an ordered list of typed pieces and renders it in two ways. Each
 * builder call appends one piece and returns the same object, so calls can be chained. prepared()
 * and display() both walk the same pieces in order. The first puts a placeholder for each text,
 * number and date and collects their values in matching order; the second writes those values out
 * as literals for reading. Pieces that differ by dialect store only their SQL Server spelling and
 * are turned into the target dialect's form when the statement is rendered.
 */
#include "db/SqlText.h"

#include <stdexcept>

// Each ' is doubled before the text is wrapped, so O'Neil becomes 'O''Neil'.
QString quotedLiteral(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

SqlText& SqlText::sql(const QString& fixed)
{
    // The aggregate fills kind, text, list, numbers, number in that order; a fixed piece keeps its
    // SQL in text.
    m_pieces.push_back({Kind::Fixed, fixed, {}, {}, 0});
    return *this;
}

SqlText& SqlText::text(const QString& value)
{
    m_pieces.push_back({Kind::Text, value, {}, {}, 0});
    return *this;
}

SqlText& SqlText::integer(qint64 value)
{
    m_pieces.push_back({Kind::Integer, {}, {}, {}, value});
    return *this;
}

SqlText& SqlText::date(const QDate& value)
{
    // A date is kept as ISO text, so display() can quote it like any text; prepared() parses it
    // back to a QDate for binding.
    m_pieces.push_back({Kind::Date, value.toString(Qt::ISODate), {}, {}, 0});
    return *this;
}

SqlText& SqlText::textList(const QStringList& values)
{
    // The database rejects "in ()", and a statement with it would say nothing useful:
    // callers refuse such a run before building it.
    if (values.isEmpty())
        throw std::invalid_argument("SqlText: an IN list needs at least one value");
    m_pieces.push_back({Kind::TextList, {}, values, {}, 0});
    return *this;
}

SqlText& SqlText::integerList(const QList<qint64>& values)
{
    if (values.isEmpty())
        throw std::invalid_argument("SqlText: an IN list needs at least one value");
    // The values go into numbers, the fourth member, which the other builders leave empty.
    Piece piece{Kind::IntegerList, {}, {}, {}, 0};
    piece.numbers = values;
    m_pieces.push_back(std::move(piece));
    return *this;
}

// Only the SQL Server spelling is kept; fixedPiece() rewrites it when the statement is rendered,
// so one SqlText can render for any dialect.
SqlText& SqlText::yearMonth(const QString& spelling)
{
    m_pieces.push_back({Kind::YearMonth, spelling, {}, {}, 0});
    return *this;
}

SqlText& SqlText::concatenation(const QString& spelling)
{
    m_pieces.push_back({Kind::Concatenation, spelling, {}, {}, 0});
    return *this;
}

SqlText& SqlText::length(const QString& spelling)
{
    m_pieces.push_back({Kind::Length, spelling, {}, {}, 0});
    return *this;
}

SqlText& SqlText::append(const SqlText& other)
{
    // Other's pieces are copied in order, and its values stay values. A sub-select's parameters
    // therefore keep their place among the placeholders; other itself is left unchanged.
    m_pieces.insert(m_pieces.end(), other.m_pieces.begin(), other.m_pieces.end());
    return *this;
}

// Handles every piece that carries no value. Fixed pieces fall to the default branch and come back
// unchanged; the three dialect kinds go through the matching dialect function.
QString SqlText::fixedPiece(const Piece& piece, Dialect dialect) const
{
    switch (piece.kind) {
    case Kind::YearMonth:
        return dialect::yearMonth(dialect, piece.text);
    case Kind::Concatenation:
        return dialect::concatenation(dialect, piece.text);
    case Kind::Length:
        return dialect::length(dialect, piece.text);
    default:
        return piece.text;
    }
}

// Joins the numbers with commas and no spaces: {1, 22, -3} gives "1,22,-3". The reserve is only a
// size estimate.
static QString digitList(const QList<qint64>& numbers)
{
    QString digits;
    digits.reserve(numbers.size() * 8);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            digits += QLatin1Char(',');
        digits += QString::number(numbers[i]);
    }
    return digits;
}

// Each placeholder and its value are added in the same step, so the n-th ? always matches
// values[n-1]. For example, sql("a=").text("x").sql(" and b in (").textList({"p","q"}).sql(")")
// gives "a=? and b in (?,?)" with the values x, p, q.
SqlText::Prepared SqlText::prepared(Dialect dialect) const
{
    Prepared result;
    for (const Piece& piece : m_pieces) {
        switch (piece.kind) {
        case Kind::Text:
            result.sql += QLatin1Char('?');
            result.values << piece.text;
            break;
        case Kind::Integer:
            result.sql += QLatin1Char('?');
            result.values << piece.number;
            break;
        case Kind::Date:
            result.sql += QLatin1Char('?');
            result.values << QDate::fromString(piece.text, Qt::ISODate);
            break;
        case Kind::TextList:
            for (qsizetype i = 0; i < piece.list.size(); ++i) {
                // Only the first value of a list goes without a leading comma.
                result.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
                result.values << piece.list[i];
            }
            break;
        case Kind::IntegerList:
            // Written out: numbers we format cannot change the statement, and binding thousands
            // of values costs SQLite's driver time that grows with the square of their count.
            result.sql += digitList(piece.numbers);
            break;
        default:
            result.sql += fixedPiece(piece, dialect);
        }
    }
    return result;
}

// Walks the pieces in the same order as prepared(), but writes each value in place. Text and dates
// are quoted, so a date reads as '2024-11-01', and numbers are written as digits.
QString SqlText::display(Dialect dialect) const
{
    QString result;
    for (const Piece& piece : m_pieces) {
        switch (piece.kind) {
        case Kind::Text:
        case Kind::Date:
            result += quotedLiteral(piece.text);
            break;
        case Kind::Integer:
            result += QString::number(piece.number);
            break;
        case Kind::TextList: {
            QStringList quoted;
            for (const QString& value : piece.list)
                quoted << quotedLiteral(value);
            result += quoted.join(QLatin1Char(','));
            break;
        }
        case Kind::IntegerList:
            result += digitList(piece.numbers);
            break;
        default:
            result += fixedPiece(piece, dialect);
        }
    }
    return result;
}
