#pragma once
// A workbook that could not be written: a number (the writing library's error code, or the
// system's) and a text for the user.
#include <QString>
#include <stdexcept>

class WorkbookError : public std::runtime_error {
public:
    WorkbookError(int code, const QString& description)
        : std::runtime_error(description.toStdString()), m_code(code), m_description(description) {}
    int code() const { return m_code; }
    const QString& description() const { return m_description; }

private:
    int m_code;
    QString m_description;
};
