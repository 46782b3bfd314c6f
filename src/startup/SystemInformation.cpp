/*
 * Gathers the label–value pairs of the about box and finds the Windows system-information program.
 * The database line probes the engine: SQLite reports its own version through a query, other
 * dialects have the DRIVER key read from the connection string, and any DbError falls back to the
 * driver name alone.
 */
#include "startup/SystemInformation.h"

#include "db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>

QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(QUORANT_VERSION_MAJOR).arg(QUORANT_VERSION_MINOR).arg(QUORANT_VERSION_PATCH);
}

static QString operatingSystem()
{
    return QStringLiteral("%1（%2 %3，%4）")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

// The ODBC driver named in the connection's DRIVER key; nothing else of the string is shown.
static QString odbcDriver(Database& db)
{
    // Takes the value after DRIVER= up to a ";" or "}", leading brace dropped, in any letter case:
    // "Driver={X Y};Server=s" gives "X Y".
    static const QRegularExpression driver(QStringLiteral("(?:^|;)\\s*DRIVER\\s*=\\s*\\{?([^;}]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return driver.match(db.handle().databaseName()).captured(1).trimmed();
}

static QString databaseDriver(Database* db)
{
    // Null means no connection and gives 未连接 without touching any database.
    if (!db)
        return QStringLiteral("未连接");
    QString engine;
    try {
        if (db->dialect() == Dialect::SQLite) {
            Rows rows = db->select(SqlText(QStringLiteral("select sqlite_version() as version")));
            if (rows.next())
                engine = QStringLiteral("SQLite ") + rows.text(QStringLiteral("version"));
        } else {
            engine = odbcDriver(*db);
        }
    } catch (const DbError&) {
        // The driver's name alone is still worth showing.
    }
    // An empty engine shows only the Qt driver name; otherwise the line reads driver name, " · ",
    // engine.
    return engine.isEmpty() ? db->driverName() : db->driverName() + QStringLiteral(" · ") + engine;
}

InformationLines systemInformation(Database* db)
{
    return {
        {QStringLiteral("程序"), QStringLiteral("Quorant系统 ") + programVersion()},
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion())},
        {QStringLiteral("操作系统"), operatingSystem()},
        {QStringLiteral("数据库驱动"), databaseDriver(db)},
    };
}

QString systemInformationProgram()
{
#ifdef Q_OS_WIN
    const QString root = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\");
    const QString path = QSettings(root + QStringLiteral("Shared Tools\\MSINFO"), QSettings::NativeFormat)
                             .value(QStringLiteral("PATH")).toString();
    // The first registry value wins whenever it holds any text; the file's existence is checked
    // only for the folder fallback.
    if (!path.isEmpty())
        return path;
    const QString folder = QSettings(root + QStringLiteral("Shared Tools Location"), QSettings::NativeFormat)
                               .value(QStringLiteral("MSINFO")).toString();
    if (!folder.isEmpty()) {
        const QString program = folder + QStringLiteral("\\MSINFO32.EXE");
        if (QFileInfo::exists(program))
            return program;
    }
#endif
    return QString();
}
