/*
 * Reads and edits the POS device groups of one department through a PosGroups object that holds a
 * borrowed database reference. deviceSerials lists the serials found on that department's
 * receipts, members and groupsOfDevices read the grouping table, and add and remove change it
 * inside a write-locked transaction. The free functions in posGroups work on these results without
 * the database; inOtherGroups, for example, takes the map from groupsOfDevices to warn about
 * serials already grouped elsewhere. Each statement is built in its own method, so the same SQL
 * text serves for running and for display.
 */
#include "settings/PosGroups.h"

#include "db/Schema.h"

#include <algorithm>

namespace posGroups {
const QStringList& groupNames()
{
    static const QStringList names = {QStringLiteral("商务中心"), QStringLiteral("制证中心"),
                                      QStringLiteral("停车场"), QStringLiteral("Ostrel广场")};
    return names;
}

bool usesDeviceFilter(const QString& deptCode)
{
    return deptCode == kDeptCode;
}

bool admitsNoDevice(const QStringList& serials)
{
    for (const QString& serial : serials) {
        // Matches by substring, so a serial text such as "空1" also counts, not only "空" itself.
        if (serial.contains(kNoDevice))
            return true;
    }
    return false;
}
} // namespace posGroups

PosDepartment PosDepartment::fromText(const QString& text)
{
    // Splits at the first blank only: "210002 A B" gives code "210002" and name "A B", and text
    // without a blank is all code with an empty name.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {text, QString()};
    return {text.left(blank), text.mid(blank + 1)};
}

PosGroups::PosGroups(Database& db, PosDepartment department) : m_db(db), m_department(std::move(department)) {}

SqlText PosGroups::deviceSerialsStatement()
{
    return SqlText()
        .sql(QStringLiteral("select distinct 收款设备编号, "))
        .length(QStringLiteral("LEN(收款设备编号)"))
        .sql(QStringLiteral(" as cd"))
        .sql(QStringLiteral(" From 票据"))
        .sql(QStringLiteral(" Where (收款设备编号 Is Not Null Or  收款设备编号 Is Null)"))
        .sql(QStringLiteral(" And 开票部门编号 = "))
        .text(posGroups::kDeptCode)
        .sql(QStringLiteral(" "))
        .sql(QStringLiteral(" order by "))
        .length(QStringLiteral("LEN(收款设备编号)"))
        .sql(QStringLiteral(",收款设备编号"));
}

QStringList PosGroups::deviceSerials()
{
    QStringList serials;
    Rows rows = m_db.select(deviceSerialsStatement());
    while (rows.next()) {
        const QVariant serial = rows.value(schema::receipt::deviceSerial);
        // A NULL serial becomes "空", so the list holds only texts and carries the same text
        // admitsNoDevice looks for.
        serials << (serial.isNull() ? posGroups::kNoDevice : serial.toString());
    }
    return serials;
}

SqlText PosGroups::membersStatement(const QString& deptCode, const QString& group)
{
    return SqlText()
        .sql(QStringLiteral("Select * "))
        .sql(QStringLiteral(" From POS机分组设置 "))
        .sql(QStringLiteral(" Where 部门代号 = "))
        .text(deptCode)
        .sql(QStringLiteral(" And POS机组名称 = "))
        .text(group)
        .sql(QStringLiteral(" Order by "))
        .length(QStringLiteral("LEN(POS机SN)"))
        .sql(QStringLiteral(",POS机SN"));
}

std::vector<PosGroupMember> PosGroups::members(const QString& group)
{
    using namespace schema;
    std::vector<PosGroupMember> result;
    // Uses the department given at construction, while memberSerials takes any department code.
    Rows rows = m_db.select(membersStatement(m_department.code, group));
    while (rows.next())
        result.push_back({rows.value(posGroup::id).toLongLong(), rows.text(posGroup::serial)});
    return result;
}

QHash<QString, QStringList> PosGroups::groupsOfDevices()
{
    using namespace schema;
    QHash<QString, QStringList> groups;
    Rows rows = m_db.select(SqlText(QStringLiteral("Select POS机组名称, POS机SN From POS机分组设置 Where 部门代号 = "))
                                .text(m_department.code));
    // Keyed by serial: a serial stored in two groups ends up with both group names in its list.
    while (rows.next())
        groups[rows.text(posGroup::serial)] << rows.text(posGroup::group);
    const QStringList& order = posGroups::groupNames();
    for (QStringList& list : groups) {
        // Sorts each list by position in groupNames; a name outside that list has index -1 and so
        // comes before the four known groups.
        list.removeDuplicates();
        std::sort(list.begin(), list.end(),
                  [&order](const QString& a, const QString& b) { return order.indexOf(a) < order.indexOf(b); });
    }
    return groups;
}

QStringList posGroups::inOtherGroups(const QHash<QString, QStringList>& groupsOfDevices, const QStringList& serials,
                                     const QString& group)
{
    QStringList found;
    for (const QString& serial : serials) {
        // A serial missing from the map gives an empty list and no message; the given group is
        // removed, so a serial in 商务中心 and 制证中心 checked against 停车场 reports both names joined by
        // "、".
        QStringList others = groupsOfDevices.value(serial);
        others.removeAll(group);
        if (!others.isEmpty())
            found << QStringLiteral("POS机 %1 已在“%2”分组中").arg(serial, others.join(QStringLiteral("、")));
    }
    return found;
}

QStringList PosGroups::memberSerials(Database& db, const QString& deptCode, const QString& group)
{
    QStringList serials;
    Rows rows = db.select(membersStatement(deptCode, group));
    while (rows.next())
        serials << rows.text(schema::posGroup::serial);
    return serials;
}

SqlText PosGroups::lookupStatement(const QString& group, const QString& serial) const
{
    return SqlText()
        .sql(QStringLiteral("Select *"))
        .sql(QStringLiteral(" From POS机分组设置 "))
        .sql(QStringLiteral(" Where 部门代号 = "))
        .text(m_department.code)
        .sql(QStringLiteral(" And POS机组名称 = "))
        .text(group)
        .sql(QStringLiteral(" And POS机SN = "))
        .text(serial);
}

SqlText PosGroups::insertStatement(const QString& group, const QString& serial) const
{
    return SqlText()
        .sql(QStringLiteral("Insert Into POS机分组设置(部门代号, 部门名称, POS机组名称, POS机SN) Values("))
        .text(m_department.code)
        .sql(QStringLiteral(", "))
        .text(m_department.name)
        .sql(QStringLiteral(", "))
        .text(group)
        .sql(QStringLiteral(", "))
        .text(serial)
        .sql(QStringLiteral(")"));
}

SqlText PosGroups::deleteStatement(const QString& group, const QString& serial) const
{
    return SqlText()
        .sql(QStringLiteral("Delete From POS机分组设置 "))
        .sql(QStringLiteral(" Where 部门代号 ="))
        .text(m_department.code)
        .sql(QStringLiteral(" And POS机组名称 ="))
        .text(group)
        .sql(QStringLiteral(" And POS机SN ="))
        .text(serial);
}

int PosGroups::add(const QString& group, const QStringList& serials)
{
    // All lookups and inserts share one write-locked transaction; an exception from any statement
    // leaves commit unreached.
    Transaction transaction(m_db, Transaction::Lock::Writes);
    int added = 0;
    for (const QString& serial : serials) {
        Rows existing = m_db.select(lookupStatement(group, serial));
        const bool present = existing.next();
        // Closes the lookup's result before the insert runs on the same database.
        existing.finish();
        // A serial listed twice is inserted once, because the second lookup sees the row inserted
        // earlier in this transaction.
        if (!present) {
            m_db.execute(insertStatement(group, serial));
            ++added;
        }
    }
    transaction.commit();
    return added;
}

int PosGroups::remove(const QString& group, const QStringList& serials)
{
    Transaction transaction(m_db, Transaction::Lock::Writes);
    int removed = 0;
    // Adds up what each delete reports, so a serial that is not in the group adds nothing.
    for (const QString& serial : serials)
        removed += m_db.execute(deleteStatement(group, serial));
    transaction.commit();
    return removed;
}
