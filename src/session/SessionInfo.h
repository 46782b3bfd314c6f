#pragma once
// Who works, and in which position: the ten texts every window reads.
#include <QString>
#include <QStringList>
#include <array>

struct SessionInfo {
    QString userCode;
    QString userName;
    QString deptCode;
    QString deptName;
    QString positionCode;
    QString positionName;
    QString deptCategoryCode;
    QString deptCategoryName;
    QString positionCategoryCode;
    QString positionCategoryName;

    static constexpr int kFieldCount = 10;

    // Fields in their fixed order (the launcher's order).
    std::array<QString*, kFieldCount> fields();
    std::array<const QString*, kFieldCount> fields() const;

    // Fields 1..n from the given texts, the rest left empty.
    static SessionInfo fromFields(const QStringList& values);
    SessionInfo trimmed() const;
    // 报税人: user code, one blank, user name.
    QString filer() const { return userCode + QLatin1Char(' ') + userName; }

    bool operator==(const SessionInfo&) const = default;
};
