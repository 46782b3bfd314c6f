#include "support/DemoCopy.h"

#include "db/Connection.h"

#include <QFile>
#include <QHash>
#include <stdexcept>

namespace {

QString generatedOnce(const DemoOptions& options)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> made;
    const QString key = QStringLiteral("demo-r%1-s%2-e%3-h%4")
                            .arg(options.receipts).arg(options.seed).arg(options.endMonth).arg(options.hot);
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    const QString path = folder.filePath(key + QStringLiteral(".sqlite"));
    createDemoDatabase(path, options);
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
