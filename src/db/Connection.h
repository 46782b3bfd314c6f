#pragma once
// Opening the shared connection, with the messages the user sees when it can't be opened.
#include "db/Database.h"
#include "db/Message.h"

#include <QSettings>
#include <memory>

struct ConnectOutcome {
    std::unique_ptr<Database> db;   // null when the connection failed
    QString connectionString;       // the string it was opened with
    Messages messages;              // what to show, in order (empty on success)
    bool ok() const { return db != nullptr; }
};

// Opens a connection from an OLE DB connection string. On failure the message
// "错误信息：" + the description, titled "信息文本".
ConnectOutcome openConnection(const QString& connectionString, const QString& driverOverride);

// The string handed over at start-up when not empty, otherwise the one built from the settings
// store; then openConnection. A failure adds "数据库连接失败!" titled "连接提示".
// The second hand-off text is not used.
ConnectOutcome connectDatabase(const QString& handedOver, const QString& secondText, const QSettings& store);
