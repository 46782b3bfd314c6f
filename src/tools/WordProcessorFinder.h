#pragma once
// Finding and starting the word processor of the PDF guide: Microsoft Word on Windows (its
// registered application path, then a search of drive C:), LibreOffice Writer elsewhere.
#include <QString>
#include <QStringList>

struct WordProcessor {
    QString program;        // full path; empty when none was found
    QStringList arguments;
    bool found() const { return !program.isEmpty(); }
};

namespace wordProcessor {

inline const QString kWordFileName = QStringLiteral("WINWORD.EXE");
inline const QString kSearchRoot = QStringLiteral("C:/");

// The message when none is found.
QString notFoundText();

// The first file of that name (letter case ignored) in the tree under root, depth first in
// name order; empty when there is none.
QString searchTree(const QString& root, const QString& fileName);

// LibreOffice Writer among the given folders (the PATH when empty): "lowriter", else
// "soffice --writer".
WordProcessor findWriterOnPath(const QStringList& folders = {});

// The platform's word processor, as described above.
WordProcessor find();

// Starts it without waiting; on Windows minimised with the focus. False when it can't start.
bool start(const WordProcessor& program);

} // namespace wordProcessor
