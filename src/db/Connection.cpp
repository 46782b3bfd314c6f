/*
 * Turns a connection string, or the settings store, into an open Database. The target is first
 * mapped; then either the mapping error or a DbError thrown while opening becomes one information
 * message carrying the description. connectDatabase adds a second message on any failure.
 */
#include "db/Connection.h"

namespace {

ConnectOutcome openTarget(const TargetResult& mapped, const QString& connectionString)
{
    ConnectOutcome outcome;
    outcome.connectionString = connectionString;
    // Starts as the mapping error and is replaced by the DbError text when the open itself fails.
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

} // namespace

ConnectOutcome openConnection(const QString& connectionString, const QString& driverOverride)
{
    return openTarget(mapConnectionString(connectionString, driverOverride), connectionString);
}

ConnectOutcome connectDatabase(const QString& handedOver, const QString& /*secondText*/, const QSettings& store)
{
    const DbSettings settings = readDbSettings(store);
    // The settings' values go to the driver as they are; their OLE DB text is kept for display.
    ConnectOutcome outcome = handedOver.isEmpty()
                                 ? openTarget(mapDbSettings(settings), buildConnectionString(settings))
                                 : openConnection(handedOver, settings.driver);
    if (!outcome.ok())
        outcome.messages << Message{QStringLiteral("连接提示"), QStringLiteral("数据库连接失败!"),
                                    MessageIcon::Information};
    return outcome;
}
