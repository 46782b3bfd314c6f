#pragma once
// A demo database for a test that changes it: each set of options is generated once per test
// program (once per ctest run, see DemoCopy.cpp), and every DemoCopy is a fresh copy of it in a
// folder of its own.
#include "db/Database.h"
#include "demo/DemoDatabase.h"

#include <QTemporaryDir>
#include <memory>

// A small demo database (3,000 receipts, 300 more in the hot department) up to endMonth: enough
// for every department and situation, quick to generate.
inline DemoOptions smallDemo(const QString& endMonth)
{
    return DemoOptions{3000, 7, endMonth, 300};
}

class DemoCopy {
public:
    explicit DemoCopy(const DemoOptions& options);

    const QString& path() const { return m_path; }
    // A connection to the copy, as the program opens an embedded database; throws when it fails.
    std::unique_ptr<Database> open() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};
