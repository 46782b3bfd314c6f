#pragma once
// Receipts whose 开票日期 or 内换日期 the database does not hold as a date ('2026/11/02',
// '20261102', '2026-11-2', a day number, empty): no month's statement matches them, so they
// would vanish from every month without a word. SQL Server keeps these columns as dates; on
// SQLite a date is 'YYYY-MM-DD' text, with an optional time (and time zone) after a blank or "T".
#include "db/Database.h"

// How many receipts of the department have such a date (0 on SQL Server).
int countUnreadableDates(Database& db, const QString& deptCode);

// The one-line note about them; empty when there are none.
QString unreadableDatesNote(const QString& deptCode, int count);
