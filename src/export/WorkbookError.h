#pragma once
// A workbook that could not be written: the writing library's error code (or the system's) and
// a text for the user.
#include "db/Error.h"

class WorkbookError : public Error {
public:
    WorkbookError(int code, const QString& description)
        : Error(ErrorKind::Workbook, description, QString::number(code)) {}
    // The code as the library or the system gave it.
    int code() const { return Error::code().toInt(); }
    const QString& description() const { return text(); }
};
