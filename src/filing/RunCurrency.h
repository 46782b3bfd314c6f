#pragma once
// Whether the criteria a result window's controls pick still list what its last run listed. The
// lists on show, and what acts on them (导出Excel, 报税确认, 撤销报税), answer that run only while
// they do; otherwise the window says so and waits for a new run.
#include "filing/Criteria.h"

#include <optional>

class RunCurrency {
public:
    // A run starts with these criteria: from now on the controls pick its lists, its POS group
    // included.
    void runStarts(const Criteria& criteria);
    // A group picked in the POS panel before its run: for the POS-group department the next
    // lists are that group's, whatever group the controls' criteria still name.
    void groupPicked(const QString& group);
    // Decides again from the criteria the controls pick now and those of the run on show (none
    // before the first run; a cancelled or failed run shows empty lists of its criteria).
    void update(const Criteria& picked, const std::optional<Criteria>& ran);

    // The controls pick other lists than the run on show.
    bool changed() const { return m_changed; }
    // A run is on show and the controls still pick its lists.
    bool current() const { return m_runShown && !m_changed; }

private:
    QString m_pickedGroup;
    bool m_runShown = false;
    bool m_changed = false;
};
