#pragma once
// A demo database for a test that changes it: each set of options is generated once per test
// program, and every DemoCopy is a fresh copy of it in a folder of its own.
#include "db/DemoDatabase.h"

#include <QTemporaryDir>

class DemoCopy {
public:
    explicit DemoCopy(const DemoOptions& options);

    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
