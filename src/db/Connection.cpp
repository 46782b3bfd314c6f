#include "db/Connection.h"

ConnectOutcome openConnection(const QString& connectionString, const QString& driverOverride)
{
    ConnectOutcome outcome;
    outcome.connectionString = connectionString;
    const TargetResult mapped = mapConnectionString(connectionString, driverOverride);
    QString description = mapped.error;
    if (mapped.target) {
        try {
            outcome.db = Database::open(*mapped.target);
            return outcome;
        } catch (const DbError& error) {
            description = error.text();
        }
    }
    outcome.messages << Message{QStringLiteral("信息文本"), QStringLiteral("错误信息：") + description,
                                MessageIcon::Information};
    return outcome;
}

ConnectOutcome connectDatabase(const QString& handedOver, const QString& /*secondText*/, QSettings& store)
{
    const DbSettings settings = readDbSettings(store);
    const QString connectionString = handedOver.isEmpty() ? buildConnectionString(settings) : handedOver;
    ConnectOutcome outcome = openConnection(connectionString, settings.driver);
    if (!outcome.ok())
        outcome.messages << Message{QStringLiteral("连接提示"), QStringLiteral("数据库连接失败!"),
                                    MessageIcon::Information};
    return outcome;
}
