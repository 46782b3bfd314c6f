#pragma once
// The per-user settings store of the connection: application "Quorant2011", group "DBConfig".
// The program reads it and never writes it.
#include <QSettings>
#include <QString>
#include <memory>

struct DbSettings {
    QString server;      // "Svr"
    QString user;        // "UID"
    QString password;    // "PWD"
    QString database;    // "DBname" (the file path with Engine "SQLite")
    QString engine;      // "Engine": "SQLite" selects the embedded engine
    QString driver;      // "Driver": the ODBC driver name, when not the default
};

struct MaintenanceAccount {
    QString user;
    QString password;    // empty: the account is disabled
};

// The store where the classic application-settings facility keeps these values on this system.
// On Linux an INI file read with plainIniFormat().
std::unique_ptr<QSettings> openSettingsStore();

// INI files whose values read as written: the text after the key's "=", blanks around it
// dropped, nothing split at commas, unquoted or unescaped ("Svr=dbhost,1433" is
// "dbhost,1433"). Groups in [ ], comment lines start with ";" or "#". Values are written back
// as plain text.
QSettings::Format plainIniFormat();

// The folder of the program's own files (the reversal log): beside the connection settings file
// ($XDG_CONFIG_HOME/Quorant2011) on Linux, the user's application data folder on Windows.
QString programFilesFolder();
// The log of reversed filings, a file of its own in that folder.
QString reversalLogPath();

DbSettings readDbSettings(QSettings& store);
MaintenanceAccount readMaintenanceAccount(QSettings& store);
// Switched-off menu entries an administrator switched on (group "Menus"); default off.
bool menuEntryEnabled(QSettings& store, const QString& entry);
// The address 联系我们 opens (group "Contact", key "Url").
QString contactAddress(QSettings& store);
