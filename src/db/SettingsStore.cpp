#include "db/SettingsStore.h"

std::unique_ptr<QSettings> openSettingsStore()
{
#ifdef Q_OS_WIN
    // Where existing installations keep their connection settings.
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Quorant2011"),
        QSettings::NativeFormat);
#else
    // $XDG_CONFIG_HOME/Quorant2011/Quorant2011.conf
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Quorant2011"), QStringLiteral("Quorant2011"));
#endif
}

static QString readText(QSettings& store, const QString& group, const QString& key,
                        const QString& fallback = QString())
{
    store.beginGroup(group);
    const QString value = store.value(key, fallback).toString();
    store.endGroup();
    return value;
}

DbSettings readDbSettings(QSettings& store)
{
    const QString group = QStringLiteral("DBConfig");
    DbSettings s;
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
    return {readText(store, group, QStringLiteral("User"), QStringLiteral("qz")),
            readText(store, group, QStringLiteral("Password"), QStringLiteral("plumoraketix4862"))};
}

bool menuEntryEnabled(QSettings& store, const QString& entry)
{
    store.beginGroup(QStringLiteral("Menus"));
    const bool enabled = store.value(entry, false).toBool();
    store.endGroup();
    return enabled;
}

QString contactAddress(QSettings& store)
{
    return readText(store, QStringLiteral("Contact"), QStringLiteral("Url"),
                    QStringLiteral("https://www.example.com/quorant"));
}
