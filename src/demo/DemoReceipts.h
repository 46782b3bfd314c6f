#pragma once
// The seeded part of the demo database: receipt types, batches, receipts and billing lines.
#include "demo/DemoDatabase.h"

#include <QDate>
#include "demo/DemoRows.h"

#include <QSqlDatabase>

// Receipt types, user-defined formats and the 票据类型报税 preset (fixed).
void writeDemoReceiptTypes(const DemoTarget& db);

// demo::months of receipts from firstMonth, then the hot month, each month in its own
// transaction. Counts what it writes into summary. Throws DbError.
void writeDemoReceipts(const DemoTarget& db, const DemoOptions& options, QDate firstMonth, DemoSummary& summary);
