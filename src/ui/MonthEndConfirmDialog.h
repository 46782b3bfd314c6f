#pragma once
// 批量报税确认: the departments of the last batch export with their amount due and check
// problems, each with a tick (ticked unless it has problems or nothing to stamp).
#include "export/MonthEnd.h"

#include <QDialog>

class QTableWidget;

class MonthEndConfirmDialog : public QDialog {
    Q_OBJECT
public:
    MonthEndConfirmDialog(const std::vector<MonthEndResult>& results, QWidget* parent = nullptr);

    // The ticked units, in the table's order.
    std::vector<const MonthEndResult*> ticked() const;
    QTableWidget* table() const { return m_table; }

private:
    const std::vector<MonthEndResult>& m_results;
    QTableWidget* m_table;
};
