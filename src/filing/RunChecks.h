#pragma once
// The checks before a statistics run, for the window and for the runs without one.
#include "db/Message.h"
#include "filing/Criteria.h"

#include <QString>
#include <optional>

// What the run button leads to.
struct RunStart {
    enum class Next { Refuse, OpenPosPanel, Run };
    Next next = Next::Run;
    std::optional<Message> message;   // with Refuse
};

// The checks of "开始统计", in order: a department chosen, the type box filled; department
// 210002 opens the POS panel instead of running.
RunStart checkRunStart(bool deptChosen, const QString& typeDisplayText, const QString& deptCode);
// The POS panel's run button: a group must be chosen.
std::optional<Message> checkPosPanelRun(bool groupChosen);
// A run never sends an empty IN list: the types may have been unticked meanwhile, and a
// group may hold no device.
std::optional<Message> checkFilters(const Criteria& criteria);
