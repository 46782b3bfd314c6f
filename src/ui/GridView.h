#pragma once
// A result grid on screen: a QTableView over a GridModel with uniform row heights and the
// model's column widths (twips) in pixels. A click highlights the clicked data row.
#include "ui/ResultLayout.h"

#include <QColor>
#include <QTableView>

class GridModel;

inline const QColor kHighlightColour(224, 224, 224);

class GridView : public QTableView {
    Q_OBJECT
public:
    GridView(GridModel& model, QWidget* parent = nullptr);

    GridModel& gridModel() const { return m_model; }
    // The data row shown highlighted (grid row, 0 = none). It survives a new run; the colours
    // do not, because emptying the grid drops them.
    int highlightedRow() const { return m_highlightedRow; }
    // Colours grid row `row` as the highlighted one and gives the previous one back its colour.
    void highlightRow(int row);
    void setScale(const TwipsScale& scale);

private:
    void applyColumnWidth(int column, int twips);
    void applyColumnWidths();
    void paintRow(int row, const QColor& colour);

    GridModel& m_model;
    TwipsScale m_scale;
    int m_highlightedRow = 0;
};
