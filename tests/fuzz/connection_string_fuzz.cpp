// Connection strings: parsing is stable when the pairs are written back out, and the ODBC
// string a launcher's text maps to holds exactly the attributes the program writes, each value
// intact, whatever the text's values contain.
#include "FuzzSupport.h"
#include "db/ConnectionString.h"

#include <QList>
#include <utility>

namespace {

using Attributes = QList<std::pair<QString, QString>>;

// The pairs written back as OLE DB text, every value quoted.
QString oleDbText(const QMap<QString, QString>& pairs)
{
    QString text;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        QString value = it.value();
        // Doubling every quote inside the quoted value lets a value holding ";", "=" or a quote
        // come back whole, so for example a value x"y is written as a="x""y"; and must parse back
        // to x"y.
        value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        text += it.key() + QStringLiteral("=\"") + value + QStringLiteral("\";");
    }
    return text;
}

// Whatever the fuzzed text was, the parsed map must hold only non-empty, trimmed, lower-case keys,
// and its fully quoted rewrite must parse to the identical map, so the parser's reading is stable
// after one pass.
void checkParsed(const QMap<QString, QString>& pairs)
{
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        require(!it.key().isEmpty(), "no empty key");
        require(it.key() == it.key().trimmed(), "keys are trimmed");
        require(it.key() == it.key().toLower(), "keys are lower-cased");
    }
    require(parseOleDbString(oleDbText(pairs)) == pairs, "the pairs written back parse to the same pairs");
}

// ODBC's attribute syntax: KEY=value;… where a value in {…} may hold anything and doubles "}".
std::optional<Attributes> odbcAttributes(const QString& text)
{
    // Keys are taken raw and untrimmed, empty text gives an empty list, and any break from the
    // syntax gives nullopt; for example A={b}}c};B=d gives A with b}c, then B with d.
    Attributes attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        if (equals < 0)
            return std::nullopt;
        const QString key = text.mid(i, equals - i);
        // A ";" or "{" before the "=" means the previous value was not cleanly ended, so the text
        // is refused rather than read as a strange key.
        if (key.contains(QLatin1Char(';')) || key.contains(QLatin1Char('{')))
            return std::nullopt;
        i = equals + 1;
        QString value;
        if (i < n && text[i] == QLatin1Char('{')) {
            for (++i;; ++i) {
                if (i >= n)
                    return std::nullopt;
                if (text[i] == QLatin1Char('}')) {
                    // A doubled "}}" stands for one "}" inside the value; a single "}" closes it.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                        value += text[++i];
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i];
            }
            // After a closing brace only a ";" or the end of the text may follow.
            if (i < n && text[i] != QLatin1Char(';'))
                return std::nullopt;
        } else {
            // An unbraced value runs to the next ";" or the end, and may be empty.
            const qsizetype end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, (end < 0 ? n : end) - i);
            i = end < 0 ? n : end;
        }
        attributes.append({key, value});
        // At the end of the text this moves i past n, which still ends the loop, so a trailing ";"
        // is accepted.
        ++i;   // the ";"
    }
    return attributes;
}

// Order and duplicates are kept, so comparing key lists checks both the order and that no
// attribute appears twice.
QStringList keysOf(const Attributes& attributes)
{
    QStringList keys;
    for (const auto& attribute : attributes)
        keys << attribute.first;
    return keys;
}

// The first match wins; a missing key gives an empty string, which equals what QMap::value gives
// for a missing pair, so absent on both sides passes.
QString valueOf(const Attributes& attributes, const QString& key)
{
    for (const auto& attribute : attributes)
        if (attribute.first == key)
            return attribute.second;
    return {};
}

void checkSqlServer(const QMap<QString, QString>& pairs, const Attributes& odbc, bool freeTds)
{
    QStringList expected{QStringLiteral("DRIVER"), QStringLiteral("SERVER"), QStringLiteral("DATABASE"),
                         QStringLiteral("UID"), QStringLiteral("PWD")};
    // FreeTDS allows PORT only right after SERVER, and only when present, then appends TDS_Version
    // and ClientCharset: DRIVER, SERVER, PORT, DATABASE, UID, PWD, TDS_Version, ClientCharset.
    if (freeTds) {
        if (keysOf(odbc).contains(QStringLiteral("PORT")))
            expected.insert(2, QStringLiteral("PORT"));
        expected << QStringLiteral("TDS_Version") << QStringLiteral("ClientCharset");
    }
    require(keysOf(odbc) == expected, "the ODBC string holds exactly the program's attributes");
    require(valueOf(odbc, QStringLiteral("DATABASE")) == pairs.value(QStringLiteral("initial catalog")),
            "DATABASE is the catalog as given");
    require(valueOf(odbc, QStringLiteral("UID")) == pairs.value(QStringLiteral("user id")), "UID is the user as given");
    require(valueOf(odbc, QStringLiteral("PWD")) == pairs.value(QStringLiteral("password")), "PWD is the password as given");
}

void checkMapped(const QString& text, const QMap<QString, QString>& pairs, const QString& driver)
{
    const TargetResult mapped = mapConnectionString(text, driver);
    // An empty error exactly when there is a target, and a non-empty one exactly when there is
    // none.
    require(mapped.target.has_value() == mapped.error.isEmpty(), "a target or a reason, never both");
    if (!mapped.target)
        return;
    const ConnectionTarget& target = *mapped.target;
    require(target.secret == pairs.value(QStringLiteral("password")), "the secret is the password");
    if (target.engine == ConnectionTarget::Engine::SQLite) {
        require(target.sqliteFile == pairs.value(QStringLiteral("data source")), "the file is the data source");
        return;
    }
    const std::optional<Attributes> odbc = odbcAttributes(target.odbcString);
    require(odbc.has_value(), "the ODBC string is well formed");
    // An ODBC target whose dialect is SQLite must carry only the driver and the file.
    if (target.dialect == Dialect::SQLite) {
        require(keysOf(*odbc) == QStringList{QStringLiteral("DRIVER"), QStringLiteral("Database")},
                "the SQLite ODBC string holds a driver and a file");
        require(valueOf(*odbc, QStringLiteral("Database")) == pairs.value(QStringLiteral("data source")),
                "Database is the file as given");
        return;
    }
    // Here FreeTDS is recognised only by the exact driver name; checkSettings matches it
    // case-insensitively because there the name comes from the fuzzed text.
    checkSqlServer(pairs, *odbc, valueOf(*odbc, QStringLiteral("DRIVER")) == QStringLiteral("FreeTDS"));
}

// The same values as settings, with the text's "driver" value as the Driver setting: the
// ODBC string holds the program's attributes only, the driver's name among them as given.
void checkSettings(const QMap<QString, QString>& pairs)
{
    const QString driver = pairs.value(QStringLiteral("driver"));
    const DbSettings settings{pairs.value(QStringLiteral("data source")), pairs.value(QStringLiteral("user id")),
                              pairs.value(QStringLiteral("password")), pairs.value(QStringLiteral("initial catalog")),
                              QString(), driver};
    const TargetResult mapped = mapDbSettings(settings);
    require(mapped.target.has_value() == mapped.error.isEmpty(), "a target or a reason, never both");
    if (!mapped.target)
        return;
    const std::optional<Attributes> odbc = odbcAttributes(mapped.target->odbcString);
    require(odbc.has_value(), "the ODBC string is well formed");
    const QString named = valueOf(*odbc, QStringLiteral("DRIVER"));
    // An empty Driver setting must yield FreeTDS as the driver name.
    require(named == (driver.isEmpty() ? QStringLiteral("FreeTDS") : driver), "DRIVER is the setting as given");
    checkSqlServer(pairs, *odbc, named.contains(QStringLiteral("FreeTDS"), Qt::CaseInsensitive));
}

} // namespace

// Each input is checked four ways: the parse itself, mapping with no driver, mapping with a named
// SQL Server driver, and mapping the same values given as settings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    // The pairs parsed once here are the expected values for every later check.
    const QMap<QString, QString> pairs = parseOleDbString(text);
    checkParsed(pairs);
    checkMapped(text, pairs, QString());
    checkMapped(text, pairs, QStringLiteral("ODBC Driver 18 for SQL Server"));
    checkSettings(pairs);
    return 0;
}
