#pragma once
// Where the criteria come from in the database: the configured receipt types, the department
// tree and a POS group's devices. Database errors arrive as DbError.
#include "db/Database.h"
#include "settings/PosGroups.h"
#include "filing/CriteriaDeptTree.h"

#include <QStringList>
#include <vector>

SqlText receiptTypesStatement();
// The 票据类型名称 of 票据类型报税 in 报税类型代号 order; empty when no type is configured.
QStringList loadReceiptTypeNames(Database& db);

SqlText departmentTreeStatement();
std::vector<DeptTreeEntry> loadDepartments(Database& db);

// The group's POS机SN in (length, text) order; "空" among them as stored (settings/PosGroups).
inline QStringList loadGroupDevices(Database& db, const QString& deptCode, const QString& groupName)
{
    return PosGroups::memberSerials(db, deptCode, groupName);
}
