/*
 * Turns the shared criteria options into a Criteria in two stages. readCriteria checks the command
 * line alone, before any connection exists. completeCriteria then uses the database to confirm the
 * department, report unreadable dates, and fill in the types and the group's devices.
 * requireDepartment and departmentCaption both check the code against the department tree.
 */
#include "cli/CriteriaOptions.h"

#include "db/ControlCharacters.h"
#include "filing/CriteriaSources.h"
#include "filing/UnreadableDates.h"

namespace {
const QString kDept = QStringLiteral("dept");
const QString kPeriod = QStringLiteral("period");
const QString kType = QStringLiteral("type");
const QString kGroup = QStringLiteral("group");
} // namespace

void declareCriteria(QCommandLineParser& parser)
{
    parser.addOption({kDept, QStringLiteral("部门代号（必填，按原样使用）"), QStringLiteral("CODE")});
    parser.addOption({kPeriod, QStringLiteral("报税年月 YYYYMM（必填，1996–2079 年）"), QStringLiteral("YYYYMM")});
    // --types is accepted as another name; values() collects every repetition in order.
    parser.addOption({{kType, QStringLiteral("types")}, QStringLiteral("报税票据类型名称，可重复（默认：票据类型报税中的全部类型）"), QStringLiteral("NAME")});
    parser.addOption({kGroup, QStringLiteral("POS机分组名称（部门 210002 必填）"), QStringLiteral("NAME")});
}

CriteriaOptions readCriteria(const QCommandLineParser& parser, QueryMode mode)
{
    CriteriaOptions options;
    Criteria& c = options.criteria;
    c.deptCode = requiredValue(parser, kDept);
    const QString periodText = requiredValue(parser, kPeriod);
    const std::optional<ReportPeriod> period = parsePeriod(periodText);
    if (!period)
        throw usageError(QStringLiteral("--period 需要 YYYYMM（1996–2079 年，01–12 月）: %1").arg(periodText));
    c.year = period->year;
    c.month = period->month;
    c.typeNames = parser.values(kType);
    // An explicitly empty value such as --type= is refused, while an absent option leaves the list
    // empty for completeCriteria to fill.
    if (c.typeNames.contains(QString()))
        throw usageError(criteriaMessage::noTypeChosen);
    // The group is read and checked only for departments that filter by device, against the names
    // offered for this query mode.
    if (posGroups::usesDeviceFilter(c.deptCode)) {
        options.group = parser.value(kGroup);
        if (!posGroupNames(mode).contains(options.group))
            throw usageError(criteriaMessage::noGroupChosen);
    }
    return options;
}

DeptTreeEntry requireDepartment(Database& db, const QString& deptCode)
{
    const std::vector<DeptTreeEntry> entries = loadDepartments(db);
    // A code listed among the entries but unreachable in the tree (ended parent, loop) still falls
    // through to the error.
    if (containsDept(buildDeptTree(entries), deptCode)) {
        for (const DeptTreeEntry& entry : entries) {
            if (entry.code == deptCode)
                return entry;
        }
    }
    throw commandError(outsideTreeMessage(entries, deptCode));
}

Criteria completeCriteria(CliContext& context, CriteriaOptions options, CriteriaUse use)
{
    Criteria& c = options.criteria;
    // All four conditions must hold. For example, sql with --type given, no --sqlite or
    // --connection, and a department without a device filter never touches the database.
    const bool offline = use == CriteriaUse::StatementsOnly && !context.hasConnectionOption() && !c.typeNames.isEmpty()
                      && !posGroups::usesDeviceFilter(c.deptCode);
    if (!offline) {
        requireDepartment(context.db(), c.deptCode);
        const QString note = unreadableDatesNote(c.deptCode, countUnreadableDates(context.db(), c.deptCode));
        if (!note.isEmpty())
            context.err() << escapeControlCharacters(note) << Qt::endl;
    }
    // In the offline case the types are non-empty and the department has no device filter, so
    // neither block below calls db().
    if (c.typeNames.isEmpty()) {
        c.typeNames = loadReceiptTypeNames(context.db());
        if (c.typeNames.isEmpty())
            throw commandError(criteriaMessage::noTypeConfigured);
    }
    if (posGroups::usesDeviceFilter(c.deptCode)) {
        c.deviceSerials = loadGroupDevices(context.db(), c.deptCode, options.group);
        if (c.deviceSerials.isEmpty())
            throw commandError(QStringLiteral("POS机分组“%1”中没有POS机，请先在“POS机分组设置”中添加！").arg(options.group));
    }
    return c;
}

QString departmentCaption(Database& db, const Criteria& criteria, const QString& group)
{
    const DeptTreeEntry entry = requireDepartment(db, criteria.deptCode);
    // The group joins the label only for departments that filter by device.
    return deptLabelText(entry.name, posGroups::usesDeviceFilter(criteria.deptCode) ? group : QString());
}
