#pragma once
// The receipt-type grid: the working copy of the choice. It shows the types, flips a tick on
// a click in the 报税 column, and gives back the ticked rows for saving.
#include "grid/GridModel.h"
#include "settings/ReceiptTypes.h"

#include <vector>

class ReceiptTypesGrid {
public:
    enum Column { Number = 0, Code, Name, Category, FixedAmount, Chosen, Hidden };
    static const QString kFormat;
    static const QString kTick;   // "√"
    static const QString kYes;    // "是"
    static const QString kNo;     // "否"

    ReceiptTypesGrid();

    GridModel& model() { return m_model; }
    const GridModel& model() const { return m_model; }

    // Empties the grid and writes one row per type.
    void show(const std::vector<ReceiptType>& types);

    // A click on a cell: in the 报税 column the tick flips; anywhere the row is highlighted.
    void click(int row, int column);
    // The highlight runs from column 0 to this one, leaving the tick column outside.
    int highlightLastColumn() const { return m_model.columnCountInGrid() - 3; }

    bool isTicked(int row) const { return m_model.text(row, Chosen) == kTick; }
    void setTicked(int row, bool ticked);
    // The ticked rows as their cells read: code, name, category, 定额 "是" → fixed amount.
    std::vector<ReceiptType> tickedTypes() const;
    // Ticks exactly the rows whose code is in the list; returns the codes that match no row.
    QStringList tickExactly(const QStringList& codes);

private:
    GridModel m_model;
};
