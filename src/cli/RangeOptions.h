#pragma once
// The month range of the commands that look at several months (status, trend): --end YYYYMM
// (default: last month) and --months N (1–120).
#include "filing/FilingStatus.h"

#include <QCommandLineParser>

void declareRange(QCommandLineParser& parser, int defaultMonths);
// Wrong usage (exit 2) for a month outside 1996–2079 or a count outside 1–120.
StatusRange readRange(const QCommandLineParser& parser, int defaultMonths);
