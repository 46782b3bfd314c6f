/*
 * Opens the per-user settings store and reads the connection, maintenance, menu and contact values
 * from it. On Windows the store is a registry key in native format. Elsewhere it is an INI file in
 * a custom QSettings format, registered once, whose reader keeps values as written and undoes only
 * the key escaping that Qt's writer applies. Each reader wraps its lookup in beginGroup and
 * endGroup, so the store's current group is left unchanged, and missing keys give empty text or a
 * built-in default.
 */
#include "db/SettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <QIODevice>
#include <optional>

namespace {

// Keys as Qt's own INI writer escapes them: %XX and %UXXXX for other characters, \ for "/".
QString unescapedKey(const QString& text)
{
    // For example, "%41" gives "A", "%U00E9" gives é and "a\b" gives "a/b"; a % without enough hex
    // digits after it, as in "%G1", stays literal.
    QString key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\')) {
            key += QLatin1Char('/');
            continue;
        }
        if (c == QLatin1Char('%')) {
            const bool wide = text.mid(i + 1, 1) == QStringLiteral("U");
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const uint code = text.mid(i + 1 + (wide ? 1 : 0), digits).toUInt(&ok, 16);
            // The size test rejects a short tail such as a trailing "%4", which toUInt alone would
            // accept.
            if (ok && text.mid(i + 1 + (wide ? 1 : 0), digits).size() == digits) {
                key += QChar(char16_t(code));
                // Skips the digits and the U; the loop's ++i then steps past the last digit.
                i += digits + (wide ? 1 : 0);
                continue;
            }
        }
        key += c;
    }
    return key;
}

bool readPlainIni(QIODevice& device, QSettings::SettingsMap& map)
{
    QString group;
    // The whole file is read as UTF-8 and split on \n; trimming each line also drops the \r of a
    // Windows line end.
    const QStringList lines = QString::fromUtf8(device.readAll()).split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = unescapedKey(line.mid(1, line.size() - 2).trimmed());
            // [General] holds the top-level keys, as in Qt's own INI format, so its keys get no
            // group prefix.
            if (group.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
                group.clear();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines with no "=" or with an empty key are skipped.
        if (equals <= 0)
            continue;
        const QString key = unescapedKey(line.left(equals).trimmed());
        // Everything after the first "=" is the value, so "Svr=dbhost,1433" keeps its comma and a
        // value may itself contain "="; a repeated key replaces the earlier one.
        map.insert(group.isEmpty() ? key : group + QLatin1Char('/') + key, line.mid(equals + 1).trimmed());
    }
    // Always reports success; malformed lines are skipped rather than failing the read.
    return true;
}

bool writePlainIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    QString text;
    std::optional<QString> group;
    // A header is written whenever a key's group differs from the previous key's; keys with no
    // slash go under [General].
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString keyGroup = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
        if (group != keyGroup) {
            group = keyGroup;
            text += QStringLiteral("\n[%1]\n").arg(keyGroup);
        }
        // Keys and values are written as they are, with no escaping, which is how readPlainIni
        // reads them back.
        text += it.key().mid(slash + 1) + QLatin1Char('=') + it.value().toString() + QLatin1Char('\n');
    }
    // trimmed drops the newline before the first header; the result is false only when the write
    // fails.
    return device.write(text.trimmed().toUtf8() + '\n') >= 0;
}

} // namespace

QSettings::Format plainIniFormat()
{
    // The format is registered once per process, on the first call, and later calls reuse the same
    // format id.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), readPlainIni, writePlainIni);
    return format;
}

std::unique_ptr<QSettings> openSettingsStore()
{
#ifdef Q_OS_WIN
    // Where existing installations keep their connection settings.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quorant2011"),
        QSettings::NativeFormat);
#else
    // $XDG_CONFIG_HOME/Quorant2011/Quorant2011.conf
    return std::make_unique<QSettings>(plainIniFormat(), QSettings::UserScope, QStringLiteral("Quorant2011"),
                                       QStringLiteral("Quorant2011"));
#endif
}

QString programFilesFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorant2011");
#else
    // Opens the store only to ask for its file path, and returns that file's folder.
    return QFileInfo(openSettingsStore()->fileName()).absolutePath();
#endif
}

QString reversalLogPath()
{
    return programFilesFolder() + QStringLiteral("/报税撤销记录.log");
}

static QString readText(QSettings& store, const QString& group, const QString& key,
                        const QString& fallback = QString())
{
    // beginGroup and endGroup around the lookup leave the store's current group as it was.
    store.beginGroup(group);
    const QString value = store.value(key, fallback).toString();
    store.endGroup();
    return value;
}

DbSettings readDbSettings(QSettings& store)
{
    const QString group = QStringLiteral("DBConfig");
    DbSettings s;
    // Any missing key reads as an empty string.
    s.server = readText(store, group, QStringLiteral("Svr"));
    s.user = readText(store, group, QStringLiteral("UID"));
    s.password = readText(store, group, QStringLiteral("PWD"));
    s.database = readText(store, group, QStringLiteral("DBname"));
    s.engine = readText(store, group, QStringLiteral("Engine"));
    s.driver = readText(store, group, QStringLiteral("Driver"));
    return s;
}

MaintenanceAccount readMaintenanceAccount(QSettings& store)
{
    const QString group = QStringLiteral("Maintenance");
    // Both fields fall back to built-in defaults when the Maintenance keys are absent.
    return {readText(store, group, QStringLiteral("User"), QStringLiteral("qz")),
            readText(store, group, QStringLiteral("Password"), QStringLiteral("plumoraketix4862"))};
}

bool menuEntryEnabled(QSettings& store, const QString& entry)
{
    store.beginGroup(QStringLiteral("Menus"));
    // A missing entry reads as false, so a menu entry stays off unless the store switches it on.
    const bool enabled = store.value(entry, false).toBool();
    store.endGroup();
    return enabled;
}

QString contactAddress(QSettings& store)
{
    // Falls back to a built-in address when Contact/Url is not set.
    return readText(store, QStringLiteral("Contact"), QStringLiteral("Url"),
                    QStringLiteral("https://www.example.com/quorant"));
}
