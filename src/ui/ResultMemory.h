#pragma once
// What a result window remembers between sessions in the program's own settings group: per
// user the period, department and POS group of the last run, and the grids' column widths.
// It hands back only values that still make sense; the window checks what depends on the data.
#include "ui/UiStateStore.h"
#include "filing/Criteria.h"

#include <QList>
#include <optional>

class ResultMemory {
public:
    ResultMemory(QSettings& store, const QString& windowName, const QString& user);

    // A period on the lists, or none.
    std::optional<ReportPeriod> period() const;
    QString department() const;
    QString posGroup() const;
    QList<int> columnWidths(const QString& gridName) const;

    void rememberRun(const ReportPeriod& period, const QString& deptCode);
    void rememberPosGroup(const QString& group);
    void rememberColumnWidths(const QString& gridName, const QList<int>& widths);

private:
    QString criteriaKey(const QString& name) const;

    UiStateStore m_state;
    QString m_window;
    QString m_user;
};
