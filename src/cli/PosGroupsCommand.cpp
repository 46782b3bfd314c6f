// pos-groups: the POS device groups of department 210002, as the POS-group dialog keeps them.
#include "cli/Commands.h"
#include "db/ControlCharacters.h"
#include "settings/PosGroups.h"

namespace {

// Shown for an unknown action, or for list or devices given extra arguments.
const QString kUsage = QStringLiteral(
    "用法: quorant-cli pos-groups list [--group NAME] | devices | add --group NAME SERIAL... | remove --group NAME SERIAL...");

void declare(QCommandLineParser& parser)
{
    parser.addPositionalArgument(QStringLiteral("ACTION"),
                                 QStringLiteral("list: 列出组成员; devices: 列出部门的POS机; add / remove: 加入或移出组"));
    parser.addPositionalArgument(QStringLiteral("SERIAL"), QStringLiteral("POS机序列号（add, remove; \"空\" 表示无设备）"),
                                 QStringLiteral("[SERIAL...]"));
    parser.addOption({QStringLiteral("group"), QStringLiteral("分组: %1").arg(posGroups::groupNames().join(QStringLiteral(", "))),
                      QStringLiteral("NAME")});
}

// --group must be exactly one of posGroups::groupNames(); any other value is wrong usage.
QString chosenGroup(const QCommandLineParser& parser)
{
    const QString group = parser.value(QStringLiteral("group"));
    if (!posGroups::groupNames().contains(group))
        throw usageError(posGroups::kChooseGroup);
    return group;
}

// With --group, lists only that group; otherwise lists every group in groupNames order. Each
// member is one tab-separated line: group, id, serial.
int list(CliContext& context, PosGroups& groups, const QCommandLineParser& parser)
{
    const QStringList names = parser.isSet(QStringLiteral("group")) ? QStringList{chosenGroup(parser)} : posGroups::groupNames();
    for (const QString& name : names) {
        for (const PosGroupMember& member : groups.members(name))
            context.out() << name << '\t' << member.id << '\t' << escapeControlCharacters(member.serial) << '\n';
    }
    return 0;
}

// The dialog only offers serials found on the department's receipts; so does the command.
void requireKnownSerials(PosGroups& groups, const QStringList& serials)
{
    const QStringList known = groups.deviceSerials();
    QStringList unknown;
    for (const QString& serial : serials) {
        if (!known.contains(serial))
            unknown << serial;
    }
    if (!unknown.isEmpty())
        throw commandError(QStringLiteral("部门 %1 的票据中没有这些POS机: %2")
                               .arg(groups.department().code, unknown.join(QStringLiteral(", "))));
}

// An empty serial list is wrong usage, with the dialog's own message for adding or removing. Only
// adding checks serials against the department's devices; removing passes any serial to
// groups.remove.
int change(CliContext& context, PosGroups& groups, const QString& action, const QStringList& serials,
           const QCommandLineParser& parser)
{
    const bool adding = action == QLatin1String("add");
    if (serials.isEmpty())
        throw usageError(adding ? posGroups::kTickSerialToAdd : posGroups::kTickSerialToRemove);
    const QString group = chosenGroup(parser);
    if (adding) {
        requireKnownSerials(groups, serials);
        const int added = groups.add(group, serials);
        // The serials not added are reported as already in the group. For example, 3 serials with
        // 2 added prints "已添加 2 台, 1 台已在组中".
        context.out() << QStringLiteral("%1: 已添加 %2 台, %3 台已在组中").arg(group).arg(added).arg(serials.size() - added)
                      << Qt::endl;
    } else {
        const int removed = groups.remove(group, serials);
        context.out() << QStringLiteral("%1: 已移除 %2 台").arg(group).arg(removed) << Qt::endl;
    }
    return 0;
}

// Usage is checked before the database is touched. The action must be known, list and devices take
// no SERIAL, and add and remove need --group.
int run(CliContext& context, const QCommandLineParser& parser)
{
    const QStringList arguments = parser.positionalArguments();
    const QString action = arguments.value(0);
    const bool listing = action == QLatin1String("list") || action == QLatin1String("devices");
    const bool changing = action == QLatin1String("add") || action == QLatin1String("remove");
    if (!(listing || changing) || (listing && arguments.size() > 1))
        throw usageError(kUsage);
    if (changing && !parser.isSet(QStringLiteral("group")))
        throw usageError(posGroups::kChooseGroup);

    // Every action works on the one department given by posGroups::kDepartmentText.
    PosGroups groups(context.db(), PosDepartment::fromText(posGroups::kDepartmentText));
    if (action == QLatin1String("list"))
        return list(context, groups, parser);
    if (action == QLatin1String("devices")) {
        for (const QString& serial : groups.deviceSerials())
            context.out() << escapeControlCharacters(serial) << '\n';
        return 0;
    }
    // Everything after the action is taken as serials.
    return change(context, groups, action, arguments.mid(1), parser);
}

} // namespace

CliCommand posGroupsCommand()
{
    return {QStringLiteral("pos-groups"), QStringLiteral("POS机分组: list, devices, add, remove"), declare, run};
}
