#pragma once
// What the about box shows where the operating system has no system-information program:
// the versions of the program, Qt, the operating system and the database driver.
#include <QList>
#include <QPair>
#include <QString>

class Database;

using InformationLines = QList<QPair<QString, QString>>;   // label, value

// db may be null (no connection yet).
InformationLines systemInformation(Database* db);

// "1.0.0": major.minor.revision.
QString programVersion();

// The system-information program named in the machine-wide registry (Windows): the value "PATH"
// of "SOFTWARE\Microsoft\Shared Tools\MSINFO", else the folder in "MSINFO" of
// "SOFTWARE\Microsoft\Shared Tools Location" with "\MSINFO32.EXE" when that file exists.
// Empty when there is none, and always elsewhere.
QString systemInformationProgram();
