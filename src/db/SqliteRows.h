#pragma once
// A read through SQLite's own statement calls on the connection Qt opened (QSqlDriver::handle()):
// prepared, bound and stepped here, the values handed over as SQLite holds them.
#include "db/DirectRows.h"
#include "db/SqlText.h"

#include <memory>

// connection: the sqlite3* of the connection. Throws DbError with the texts Qt's driver gives
// ("Unable to execute statement: …"), unscrubbed.
std::unique_ptr<RowSource> sqliteRows(void* connection, const SqlText::Prepared& prepared);
