#pragma once
// What the statistics commands print: each category's rows and total, in either mode, as the
// JSON object of the command-line contract or as tables for people.
#include "filing/CategoryRows.h"

#include <QByteArray>
#include <QString>
#include <QTextStream>

struct StatsReport {
    QString dept;
    QString period;
    QueryMode mode = QueryMode::Pending;
    const CategoryLists& lists;
};

// One line: the contract's JSON object (amounts as numbers with two decimals, null for an
// empty filed cell), as UTF-8, written straight into one buffer.
QByteArray statsJson(const StatsReport& report);
// Readable tables with their totals (and the amount due in pending mode).
void printStatsTables(QTextStream& out, const StatsReport& report);
