#pragma once
// Object names of the windows' controls. A member of a control array takes the array's name,
// an underscore and its index: Label1 index 7 is "Label1_7", Image2 index 3 is "Image2_3".
#include <QString>

inline QString arrayMember(const QString& arrayName, int index)
{
    return arrayName + QLatin1Char('_') + QString::number(index);
}
