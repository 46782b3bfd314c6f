#pragma once
// The POS device groups of the one department that files by site: the device serials found
// on its receipts, and which serials belong to which of the four fixed groups
// (table POS机分组设置).
#include "db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace posGroups {

// The one department whose statistics are narrowed to a group of POS devices.
inline const QString kDeptCode = QStringLiteral("210002");
// The department as the window shows it: code, one blank, name.
inline const QString kDepartmentText = QStringLiteral("210002 Brenmoor管理处");
// The serial that stands for receipts taken without a device (NULL 收款设备编号).
inline const QString kNoDevice = QStringLiteral("空");

// "商务中心", "制证中心", "停车场", "Ostrel广场", in this order.
const QStringList& groupNames();
// True for department 210002 exactly (case-sensitive): only its runs take a device filter.
bool usesDeviceFilter(const QString& deptCode);
// True when the filter's text holds 空 anywhere, so the device test also admits NULL.
bool admitsNoDevice(const QStringList& serials);

inline const QString kTickSerialToAdd = QStringLiteral("请勾选要添加的POS机SN号!");
inline const QString kChooseGroup = QStringLiteral("请选择分组!");
inline const QString kTickSerialToRemove = QStringLiteral("请勾选要从组中移除的POS机!");
inline const QString kConfirmRemove = QStringLiteral("您确定要移除勾选的POS机吗?");
// "POS机 9 已在“商务中心”分组中" for each serial that is in a group other than the one given.
QStringList inOtherGroups(const QHash<QString, QStringList>& groupsOfDevices, const QStringList& serials,
                          const QString& group);

} // namespace posGroups

struct PosDepartment {
    QString code;
    QString name;
    // The code is the text before the first blank, the name the text after it (the tree's
    // node texts read the same way).
    static PosDepartment fromText(const QString& text);
};

struct PosGroupMember {
    qint64 id = 0;
    QString serial;
    bool operator==(const PosGroupMember&) const = default;
};

class PosGroups {
public:
    PosGroups(Database& db, PosDepartment department);

    const PosDepartment& department() const { return m_department; }

    // The department's device serials, shorter first, "空" for receipts without a device.
    QStringList deviceSerials();
    std::vector<PosGroupMember> members(const QString& group);
    // The groups each of the department's grouped serials is in, by serial, in the groups' order.
    QHash<QString, QStringList> groupsOfDevices();
    // Adds the serials not yet in the group, in one transaction; returns how many were added.
    int add(const QString& group, const QStringList& serials);
    // Removes the serials from the group, in one transaction; returns the rows removed.
    int remove(const QString& group, const QStringList& serials);

    // A group's serials of a department in (length, text) order; "空" among them as stored.
    static QStringList memberSerials(Database& db, const QString& deptCode, const QString& group);

    // The statements, for display and tests.
    static SqlText deviceSerialsStatement();
    static SqlText membersStatement(const QString& deptCode, const QString& group);
    SqlText lookupStatement(const QString& group, const QString& serial) const;
    SqlText insertStatement(const QString& group, const QString& serial) const;
    SqlText deleteStatement(const QString& group, const QString& serial) const;

private:
    Database& m_db;
    PosDepartment m_department;
};
