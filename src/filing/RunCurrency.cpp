/*
 * Compares the lists the controls pick, with the POS group from the last run or panel pick,
 * against the run on show.
 */
#include "filing/RunCurrency.h"

void RunCurrency::runStarts(const Criteria& criteria)
{
    m_pickedGroup = criteria.posGroup;
    m_changed = false;
}

void RunCurrency::groupPicked(const QString& group)
{
    m_pickedGroup = group;
}

void RunCurrency::update(const Criteria& picked, const std::optional<Criteria>& ran)
{
    Criteria now = picked;
    now.posGroup = m_pickedGroup;
    m_runShown = ran.has_value();
    m_changed = ran && !listsTheSame(now, *ran);
}
