#pragma once
// Where the tests find the built command-line tool and their own files: read at run time from
// test-paths.txt, which the build writes beside the test programs.
#include <QString>

// The quorant-cli of this build.
QString builtCliPath();
// A file or folder under tests/ of the source tree ("cli/statements").
QString testSourcePath(const QString& relative);
