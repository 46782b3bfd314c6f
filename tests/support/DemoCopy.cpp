/*
 * Gives each test a private, writable copy of a generated demo database, and generates each set of
 * options only once per process. When QUORANT_TEST_DEMO_CACHE names a folder, that once becomes
 * once per ctest run, because the file is shared there. demoKey turns the options into a file
 * name, and generatedOnce remembers the generated path per key in a process-wide table.
 * generatedForTheRun makes shared files under a file lock and builds each under a .partial name,
 * renaming it when finished. The DemoCopy constructor copies that file into its own temporary
 * folder, and open connects the program's Database to the copy.
 */
#include "support/DemoCopy.h"

#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QHash>
#include <stdexcept>

namespace {

QString demoKey(const DemoOptions& options)
{
    // Every field of the options is in the key, so options that differ in any field give a
    // different file.
    return QStringLiteral("demo-r%1-s%2-e%3-h%4")
        .arg(options.receipts).arg(options.seed).arg(options.endMonth).arg(options.hot);
}

// Under ctest the demo databases of one run are kept in QUORANT_TEST_DEMO_CACHE for every test
// program; the first program that needs one makes it while the others wait at its lock.
QString generatedForTheRun(const QString& store, const QString& key, const DemoOptions& options)
{
    QDir().mkpath(store);
    const QString path = QDir(store).filePath(key + QStringLiteral(".sqlite"));
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // lock() blocks until the lock is free, so a second program waits here while the first one
    // generates.
    if (!lock.lock())
        throw std::runtime_error("cannot lock the demo database store");
    // Checked while holding the lock: a program that waited finds the finished file and skips
    // generating.
    if (!QFile::exists(path)) {
        const QString partial = path + QStringLiteral(".partial");
        QFile::remove(partial);
        createDemoDatabase(partial, options);
        if (!QFile::rename(partial, path))
            throw std::runtime_error("cannot keep the demo database in its store");
    }
    return path;
}

QString generatedOnce(const DemoOptions& options)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> made;
    const QString key = demoKey(options);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    const QString store = qEnvironmentVariable("QUORANT_TEST_DEMO_CACHE");
    QString path;
    if (store.isEmpty()) {
        path = folder.filePath(key + QStringLiteral(".sqlite"));
        createDemoDatabase(path, options);
    } else {
        path = generatedForTheRun(store, key, options);
    }
    made.insert(key, path);
    return path;
}

} // namespace

DemoCopy::DemoCopy(const DemoOptions& options) : m_path(m_dir.filePath(QStringLiteral("demo.sqlite")))
{
    if (!QFile::copy(generatedOnce(options), m_path))
        throw std::runtime_error("cannot copy the demo database");
}

std::unique_ptr<Database> DemoCopy::open() const
{
    ConnectOutcome outcome = openConnection(QStringLiteral("Provider=SQLite;Data Source='%1'").arg(m_path), QString());
    if (!outcome.ok())
        throw std::runtime_error("cannot open the demo database copy");
    return std::move(outcome.db);
}
