#pragma once
// The one family of failures that the logic throws and the programs tell. The kind says who
// failed, and so how each program words it (the windows in ui/FailureMessages, quorant-cli in
// its main); the text is the failing part's own, the code its own number where it gives one.
// A subclass only names its kind for the callers that catch it by type: it adds no data, so a
// copy of the base (as BackgroundJob keeps one) loses nothing.
#include <QString>
#include <stdexcept>

enum class ErrorKind {
    Database,         // a statement or connection failed
    Workbook,         // a workbook could not be written
    Pdf,              // a PDF could not be assembled
    MissingReceipt,   // no receipt with the ID asked for
    Usage,            // quorant-cli was called wrongly
    Command,          // a quorant-cli command could not do its job; the text says why
    Cancelled,        // the user cancelled; whatever had begun is undone
    Other,            // any other exception, its own text kept
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& text, const QString& code = QString())
        : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text), m_code(code) {}
    ErrorKind kind() const { return m_kind; }
    const QString& text() const { return m_text; }
    // The failing part's own error number, empty when it gives none.
    const QString& code() const { return m_code; }

private:
    ErrorKind m_kind;
    QString m_text;
    QString m_code;
};

// A failed statement or connection, carrying the database's own text (never a password).
class DbError : public Error {
public:
    explicit DbError(const QString& text, const QString& code = QString()) : Error(ErrorKind::Database, text, code) {}
};
