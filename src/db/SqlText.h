#pragma once
// A statement assembled from fixed pieces and values. It renders two forms from the same
// pieces: the statement that is executed, where every text and single number is a bound
// parameter and the numbers of an IN list are written out as digits, and the display text,
// where text values stand as quoted literals (each ' doubled) for people to read. Text never
// reaches the executed SQL in any other way.
#include "db/Dialect.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

class SqlText {
public:
    SqlText() = default;
    explicit SqlText(const QString& fixed) { sql(fixed); }

    SqlText& sql(const QString& fixed);                 // a fixed piece, as it stands
    SqlText& text(const QString& value);                // a text value: 'value'
    SqlText& integer(qint64 value);                     // a number: its digits
    SqlText& date(const QDate& value);                  // a day: '2024-11-01', bound as a date
    SqlText& textList(const QStringList& values);       // an IN list: 'a','b' (never empty)
    SqlText& integerList(const QList<qint64>& values);  // an IN list of numbers: 1,2
    SqlText& yearMonth(const QString& sqlServerSpelling);      // Convert(Char(6),X,112)
    SqlText& concatenation(const QString& sqlServerSpelling);  // A + B
    SqlText& length(const QString& sqlServerSpelling);         // LEN(X)
    SqlText& append(const SqlText& other);              // e.g. a sub-select

    struct Prepared {
        QString sql;
        QVariantList values;
    };
    Prepared prepared(Dialect dialect) const;
    QString display(Dialect dialect) const;

    bool isEmpty() const { return m_pieces.empty(); }

private:
    enum class Kind { Fixed, Text, Integer, Date, TextList, IntegerList, YearMonth, Concatenation, Length };
    struct Piece {
        Kind kind;
        QString text;
        QStringList list;
        QList<qint64> numbers;
        qint64 number = 0;
    };
    QString fixedPiece(const Piece& piece, Dialect dialect) const;

    std::vector<Piece> m_pieces;
};

// 'value' with every ' doubled: how a text value reads in the display form.
QString quotedLiteral(const QString& value);
