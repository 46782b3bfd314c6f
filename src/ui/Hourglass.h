#pragma once
// The hourglass pointer of the result windows' long work, restored when the guard ends,
// also when the work ends in an exception.
#include <QApplication>
#include <QScopeGuard>

[[nodiscard]] inline auto showHourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}
