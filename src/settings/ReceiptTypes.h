#pragma once
// The receipt types that count for the tax filing: every receipt type and every user-defined
// receipt format, with the stored choice (table 票据类型报税), and saving a new choice.
#include "db/Database.h"

#include <QString>
#include <vector>

struct ReceiptType {
    QString code;        // empty when the code is NULL
    QString name;
    QString category;    // "自定义" for a user-defined format
    bool fixedAmount = false;
    bool chosen = false; // stored in 票据类型报税

    bool operator==(const ReceiptType&) const = default;
};

namespace receiptTypes {

inline const QString kCustomCategory = QStringLiteral("自定义");

// Every type joined to its stored choice, in the order the database returns them.
SqlText loadStatement();
std::vector<ReceiptType> load(Database& db);

SqlText deleteStatement();
SqlText insertStatement(const ReceiptType& type);
// Replaces the stored choice by exactly these types (chosen or not), all or nothing: a
// failure keeps the previous choice and throws DbError.
void save(Database& db, const std::vector<ReceiptType>& types);

} // namespace receiptTypes
