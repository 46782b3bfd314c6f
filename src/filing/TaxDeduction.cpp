/*
 * Totals the tax of a deduction's receipts, and tests whether a receipt's filing month parses and
 * falls before the run's period.
 */
#include "filing/TaxDeduction.h"

#include "filing/Criteria.h"

Money TaxDeduction::receiptsTax() const
{
    Money sum;
    for (const DeductedReceipt& receipt : receipts)
        sum += receipt.tax;
    return sum;
}

bool filedBefore(const QString& filedMonth, const QString& period)
{
    const std::optional<ReportPeriod> month = parsePeriod(filedMonth.trimmed());
    return month && month->text() < period;
}
