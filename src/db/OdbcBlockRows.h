#pragma once
// The rows of an executed ODBC statement, fetched a block at a time into bound columns
// (SQL_ATTR_ROW_ARRAY_SIZE): whole numbers as 64-bit integers, dates as timestamps, decimals and
// floating numbers as the driver's exact text (SQL_C_CHAR, never through a double), texts as
// UTF-16. A result with a text column of unbounded size (varchar(max), text) is read a row at a
// time with SQLGetData instead, so that no value is ever cut.
#include "db/DirectRows.h"

#include <memory>

namespace odbc {

// statement: an SQLHSTMT with a result; its owner keeps it until the rows are finished. Throws
// DbError with the driver's diagnostics, unscrubbed.
std::unique_ptr<RowSource> blockRows(void* statement);

} // namespace odbc
