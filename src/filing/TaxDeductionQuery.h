#pragma once
// Reading the deduction of the amount due (statement D) for a run's criteria.
#include "db/Database.h"
#include "filing/CategoryRows.h"
#include "filing/Criteria.h"

// Pending: a month whose receipts already carry its filing deducts nothing again. Filed: the
// deduction that month's filing took. Throws DbError, and DbError naming the receipt for a tax
// that is not an amount.
TaxDeduction queryTaxDeduction(Database& db, const Criteria& criteria, QueryMode mode);
