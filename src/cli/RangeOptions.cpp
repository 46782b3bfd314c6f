/*
 * Declares and reads the --end and --months options of the multi-month commands and turns them
 * into a StatusRange through statusRange, which also decides whether the values are in range.
 */
#include "cli/RangeOptions.h"

#include "cli/CliContext.h"

namespace {
const QString kEnd = QStringLiteral("end");
const QString kMonths = QStringLiteral("months");
} // namespace

void declareRange(QCommandLineParser& parser, int defaultMonths)
{
    parser.addOption({kEnd, QStringLiteral("最后一个月 YYYYMM（默认：上个月）"), QStringLiteral("YYYYMM")});
    parser.addOption({kMonths, QStringLiteral("月数（默认 %1）").arg(defaultMonths), QStringLiteral("N")});
}

StatusRange readRange(const QCommandLineParser& parser, int defaultMonths)
{
    // Without --end, the end month is the one defaultStatusRange picks for today.
    const QString end = parser.isSet(kEnd) ? parser.value(kEnd) : defaultStatusRange(QDate::currentDate()).endMonth;
    bool numeric = true;
    const int months = parser.isSet(kMonths) ? parser.value(kMonths).toInt(&numeric) : defaultMonths;
    // A non-numeric --months leaves `numeric` false and passes 0. That fails the same check as an
    // out-of-range count, so both give the same usage error.
    const std::optional<StatusRange> range = statusRange(end, numeric ? months : 0);
    if (!range)
        throw usageError(QStringLiteral("--end 需要 YYYYMM（1996–2079 年），--months 需要 1 到 120: %1 %2")
                             .arg(end, parser.value(kMonths)));
    return *range;
}
