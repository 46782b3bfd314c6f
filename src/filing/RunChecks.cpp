/*
 * Decides whether a statistics run may go ahead, answering with the message of the first check
 * that fails.
 */
#include "filing/RunChecks.h"

RunStart checkRunStart(bool deptChosen, const QString& typeDisplayText, const QString& deptCode)
{
    if (!deptChosen)
        return {RunStart::Next::Refuse, systemMessage(criteriaMessage::noDeptChosen)};
    if (typeDisplayText.isEmpty())
        return {RunStart::Next::Refuse, systemMessage(criteriaMessage::noTypeChosen)};
    // Reached only when a department and a type are chosen; a department using the device filter
    // opens the POS panel instead of running.
    if (posGroups::usesDeviceFilter(deptCode))
        return {RunStart::Next::OpenPosPanel, std::nullopt};
    return {RunStart::Next::Run, std::nullopt};
}

std::optional<Message> checkPosPanelRun(bool groupChosen)
{
    if (!groupChosen)
        return systemMessage(criteriaMessage::noGroupChosen);
    return std::nullopt;
}

std::optional<Message> checkFilters(const Criteria& criteria)
{
    if (criteria.typeNames.isEmpty())
        return systemMessage(criteriaMessage::noTypeChosen);
    // An empty device list is refused only where the department uses the device filter.
    if (posGroups::usesDeviceFilter(criteria.deptCode) && criteria.deviceSerials.isEmpty())
        return systemMessage(QStringLiteral("所选POS机分组中没有POS机，请先在“POS机分组设置”中添加！"));
    return std::nullopt;
}
