#pragma once
// Connection strings: the OLE DB form the settings build and the launcher hands over, and the
// target it maps to (an ODBC connection for SQL Server, or the embedded SQLite engine).
#include "db/Dialect.h"
#include "db/SettingsStore.h"

#include <QMap>
#include <QString>
#include <optional>

// The string exactly as the program has always built it from the settings store (values as
// stored, nothing quoted or escaped). With Engine "SQLite": "Provider=SQLite;Data Source='FILE'".
QString buildConnectionString(const DbSettings& settings);

// Key=value pairs of an OLE DB connection string. Keys are lower-cased; blanks around keys and
// values are dropped; a value in ' or " may hold ";" and doubles its quote to stand for it.
QMap<QString, QString> parseOleDbString(const QString& text);

struct ConnectionTarget {
    enum class Engine { Odbc, SQLite };
    Engine engine = Engine::Odbc;
    Dialect dialect = Dialect::SqlServer;
    QString odbcString;   // the whole ODBC string, credentials included (ODBC only)
    QString sqliteFile;   // (SQLite only)
    QString secret;       // the password, so that no message ever shows it
    // How long a statement waits for another program's lock on the file (SQLite only).
    int sqliteBusyTimeoutMs = 10000;
};

struct TargetResult {
    std::optional<ConnectionTarget> target;
    QString error;   // why the string can't be used; never holds the password
};

// driverOverride: the "Driver" setting; empty means FreeTDS (Microsoft's driver on Windows).
TargetResult mapConnectionString(const QString& oleDbString, const QString& driverOverride);

// The settings store's values straight to their target, without the OLE DB text in between:
// a password with ";", edge blanks or a quote reaches the driver as written.
TargetResult mapDbSettings(const DbSettings& settings);
// The text with the value of every "PWD={…}" (the password where the program puts it into a
// connection string) shown as "PWD={***}". Anything else stays as it is: a driver's own text
// is not searched for the password, which would garble it and give a short password away.
QString hideConnectionPasswords(const QString& text);

// A value in ODBC's {…} quoting when it holds characters the ODBC string syntax reserves.
QString odbcValue(const QString& value, bool alwaysBraced = false);
