/*
 * Gives the ten session texts a fixed order through fields(), so fromFields and trimmed can work
 * on them by position in a loop instead of by name; both return a new value and leave the source
 * untouched.
 */
#include "session/SessionInfo.h"

std::array<QString*, SessionInfo::kFieldCount> SessionInfo::fields()
{
    return {&userCode, &userName, &deptCode, &deptName, &positionCode, &positionName,
            &deptCategoryCode, &deptCategoryName, &positionCategoryCode, &positionCategoryName};
}

std::array<const QString*, SessionInfo::kFieldCount> SessionInfo::fields() const
{
    return {&userCode, &userName, &deptCode, &deptName, &positionCode, &positionName,
            &deptCategoryCode, &deptCategoryName, &positionCategoryCode, &positionCategoryName};
}

SessionInfo SessionInfo::fromFields(const QStringList& values)
{
    SessionInfo info;
    auto targets = info.fields();
    // Stops at whichever list ends first: with 12 values the last two are ignored, and with 3
    // values fields 4 to 10 stay empty.
    for (int i = 0; i < kFieldCount && i < values.size(); ++i)
        *targets[i] = values[i];
    return info;
}

SessionInfo SessionInfo::trimmed() const
{
    SessionInfo copy = *this;
    for (QString* field : copy.fields())
        *field = field->trimmed();
    return copy;
}
