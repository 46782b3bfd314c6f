/*
 * Maps the OLE DB connection text, or the settings, to a connection target. mapConnectionString
 * parses the text into lower-cased keys and picks a target by Provider: a SQLite file opened
 * directly, a SQLite file through ODBC, or otherwise SQL Server through an ODBC string.
 * mapDbSettings reaches the same targets straight from the settings values. ODBC values are quoted
 * the way each driver reads them, either through odbcValue or freeTdsValue.
 * hideConnectionPasswords masks the PWD values that the builder always writes in braces.
 */
#include "db/ConnectionString.h"

#include <algorithm>

QString buildConnectionString(const DbSettings& s)
{
    // The SQLite form carries only the file, in single quotes.
    if (s.engine.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Provider=SQLite;Data Source='") + s.database + QLatin1Char('\'');
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + s.password
         + QStringLiteral(";Persist Security Info=False;User ID=") + s.user
         + QStringLiteral(";Initial Catalog='") + s.database
         + QStringLiteral("';Data Source='") + s.server + QLatin1Char('\'');
}

QMap<QString, QString> parseOleDbString(const QString& text)
{
    QMap<QString, QString> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        // A fragment with no "=" before its ";" is skipped whole; for example,
        // "junk;Provider=SQLite" keeps only provider.
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A fragment without "=": skip it.
            if (semicolon < 0)
                break;
            i = semicolon + 1;
            continue;
        }
        // Keys are lower-cased, so lookups use "provider", "data source" and the like.
        const QString key = text.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('"'))) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    // A doubled quote stands for one; for example, 'it''s' gives it's.
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Anything between the closing quote and the next ";" is not part of the value.
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            // An unquoted value runs to the next ";" and is trimmed; for example, " x ;" gives
            // "x".
            value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end + 1;
        }
        // An empty key is dropped, and a repeated key keeps its last value, since QMap::insert
        // replaces.
        if (!key.isEmpty())
            pairs.insert(key, value);
    }
    return pairs;
}

static bool needsBraces(const QString& value, bool alwaysBraced)
{
    static const QString reserved = QStringLiteral(";{}=");
    // Braces are needed when forced, when the value has blanks at either edge, or when it contains
    // any of ; { } =.
    return alwaysBraced || value != value.trimmed()
        || std::any_of(value.begin(), value.end(), [](QChar c) { return reserved.contains(c); });
}

QString odbcValue(const QString& value, bool alwaysBraced)
{
    if (!needsBraces(value, alwaysBraced))
        return value;
    QString escaped = value;
    // Inside the braces "}" is doubled; for example, "a}b" becomes "{a}}b}".
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString freeTdsValue(const QString& value, bool alwaysBraced)
{
    // FreeTDS gets the braces without any doubling; a value containing "};" is refused earlier, in
    // sqlServerTarget.
    return needsBraces(value, alwaysBraced) ? QLatin1Char('{') + value + QLatin1Char('}') : value;
}

QString hideConnectionPasswords(const QString& text)
{
    static const QString key = QStringLiteral("PWD={");
    QString result;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(key, from, Qt::CaseInsensitive)) {
        result += QStringView(text).mid(from, at - from);
        result += QStringLiteral("PWD={***}");
        const qsizetype start = at + key.size();
        // Where the value ends for most drivers (the first "}" not doubled) or for FreeTDS (the
        // first "}" before a ";", a blank or the end): whichever is later, so that neither
        // reading shows a piece of it.
        qsizetype doubled = start;
        // Skips each "}}" pair and stops at the first single "}".
        while (doubled < text.size()) {
            if (text[doubled] == QLatin1Char('}')) {
                if (doubled + 1 < text.size() && text[doubled + 1] == QLatin1Char('}')) {
                    doubled += 2;
                    continue;
                }
                break;
            }
            ++doubled;
        }
        qsizetype asWritten = start;
        // Stops at the first "}" that is followed by ";", a blank or the end of the text.
        while (asWritten < text.size()
               && !(text[asWritten] == QLatin1Char('}')
                    && (asWritten + 1 == text.size() || text[asWritten + 1] == QLatin1Char(';')
                        || text[asWritten + 1].isSpace())))
            ++asWritten;
        // Resumes after the later of the two ends. In "PWD={x}y};" the first reading stops after x
        // and the second before ";", so "y" is hidden too and the result is "PWD={***};". The min
        // covers a brace that is never closed.
        from = std::min(std::max(doubled, asWritten) + 1, text.size());
    }
    result += QStringView(text).mid(from);
    return result;
}

static QString defaultDriver()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ODBC Driver 18 for SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

struct ServerAddress {
    QString host;
    QString port;
    QString instance;
};

// The instance is split off at the backslash before the port is split at the comma. For example,
// "srv\SQLEXPRESS" gives host srv and instance SQLEXPRESS, and "tcp:srv,1500" gives host srv and
// port 1500.
static ServerAddress splitServer(const QString& dataSource)
{
    ServerAddress address;
    QString rest = dataSource.trimmed();
    const qsizetype backslash = rest.indexOf(QLatin1Char('\\'));
    if (backslash >= 0) {
        address.instance = rest.mid(backslash + 1).trimmed();
        rest = rest.left(backslash);
    }
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        address.port = rest.mid(comma + 1).trimmed();
        rest = rest.left(comma);
    }
    address.host = rest.trimmed();
    if (address.host.startsWith(QStringLiteral("tcp:"), Qt::CaseInsensitive))
        address.host = address.host.mid(4);
    return address;
}

// The SQL Server values of a connection, wherever they come from.
struct SqlServerLogin {
    QString server;
    QString database;
    QString user;
    QString password;
};

static bool isFreeTds(const QString& driver)
{
    return driver.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive);
}

// Every value, the driver's name included, is an ODBC value: none can start an attribute. It is
// written as the driver reads it: FreeTDS takes a value in braces as it stands, up to the first
// "};", where other drivers undo a doubled "}".
static QString sqlServerOdbcString(const SqlServerLogin& login, const QString& driver)
{
    const ServerAddress server = splitServer(login.server);
    const bool freeTds = isFreeTds(driver);
    const auto value = [freeTds](const QString& text, bool alwaysBraced = false) {
        return freeTds ? freeTdsValue(text, alwaysBraced) : odbcValue(text, alwaysBraced);
    };
    // When no port is given, 1433 is used.
    const QString port = server.port.isEmpty() ? QStringLiteral("1433") : server.port;
    QString result = QStringLiteral("DRIVER=%1;").arg(value(driver, true));
    // A named instance is addressed as host\instance with no port; FreeTDS gets a separate PORT
    // key; other drivers get "tcp:host,port".
    if (!server.instance.isEmpty())
        result += QStringLiteral("SERVER=%1;").arg(value(server.host + QLatin1Char('\\') + server.instance));
    else if (freeTds)
        result += QStringLiteral("SERVER=%1;PORT=%2;").arg(value(server.host), value(port));
    else
        result += QStringLiteral("SERVER=%1;").arg(value(QStringLiteral("tcp:") + server.host + QLatin1Char(',') + port));
    result += QStringLiteral("DATABASE=%1;").arg(value(login.database));
    // UID and PWD are always braced, which is what lets hideConnectionPasswords find "PWD={".
    result += QStringLiteral("UID=%1;").arg(value(login.user, true));
    result += QStringLiteral("PWD=%1;").arg(value(login.password, true));
    if (freeTds)
        result += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;");
    return result;
}

static TargetResult sqlServerTarget(const SqlServerLogin& login, const QString& driverOverride)
{
    // An empty server is refused before the driver is chosen; the error text never holds the
    // password.
    if (login.server.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("未指定数据库服务器")};
    const QString driver = driverOverride.isEmpty() ? defaultDriver() : driverOverride;
    if (isFreeTds(driver)) {
        // Under FreeTDS, any of the five values containing "};" is refused, since that driver
        // would end the braced value there.
        for (const QString& text : {driver, login.server, login.database, login.user, login.password}) {
            if (text.contains(QStringLiteral("};")))
                return {std::nullopt, QStringLiteral("连接设置中有含“};”的值（驱动程序、服务器、数据库、用户或密码），"
                                                     "FreeTDS 无法照原样传递，请更改该值")};
        }
    }
    ConnectionTarget target;
    target.secret = login.password;
    target.odbcString = sqlServerOdbcString(login, driver);
    return {target, {}};
}

static TargetResult sqliteTarget(const QString& file, const QString& secret)
{
    if (file.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("未指定数据库文件")};
    ConnectionTarget target;
    target.secret = secret;
    target.engine = ConnectionTarget::Engine::SQLite;
    target.dialect = Dialect::SQLite;
    target.sqliteFile = file;
    return {target, {}};
}

TargetResult mapConnectionString(const QString& oleDbString, const QString& driverOverride)
{
    const QMap<QString, QString> pairs = parseOleDbString(oleDbString);
    const QString provider = pairs.value(QStringLiteral("provider")).trimmed();
    const QString dataSource = pairs.value(QStringLiteral("data source"));
    const QString password = pairs.value(QStringLiteral("password"));

    // The provider is compared ignoring case.
    if (provider.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
        return sqliteTarget(dataSource, password);
    if (provider.compare(QStringLiteral("SQLiteODBC"), Qt::CaseInsensitive) == 0) {
        // The SQLite file through its ODBC driver: the ODBC code path with the SQLite dialect.
        if (dataSource.trimmed().isEmpty())
            return {std::nullopt, QStringLiteral("未指定数据库文件")};
        ConnectionTarget target;
        target.secret = password;
        target.dialect = Dialect::SQLite;
        // BigInt: INTEGER columns as 64-bit, else the driver cuts receipt IDs to 32 bits.
        target.odbcString = QStringLiteral("DRIVER=%1;Database=%2;BigInt=1;")
                                .arg(odbcValue(driverOverride.isEmpty() ? QStringLiteral("SQLite3") : driverOverride, true),
                                     odbcValue(dataSource));
        return {target, {}};
    }
    // Only a string with no pairs at all is rejected; any other provider, or a missing one
    // alongside other pairs, is treated as SQL Server.
    if (provider.isEmpty() && pairs.isEmpty())
        return {std::nullopt, QStringLiteral("连接字符串无法识别")};
    return sqlServerTarget({dataSource, pairs.value(QStringLiteral("initial catalog")),
                            pairs.value(QStringLiteral("user id")), password},
                           driverOverride);
}

TargetResult mapDbSettings(const DbSettings& s)
{
    // The Engine setting decides between the two paths, ignoring case, just as
    // buildConnectionString does.
    if (s.engine.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
        return sqliteTarget(s.database, s.password);
    return sqlServerTarget({s.server, s.database, s.user, s.password}, s.driver);
}
