#pragma once
// A result grid on screen: a QTableView over a GridModel with uniform row heights and the
// model's column widths (twips) in pixels. A click highlights the clicked data row; a range of
// cells can be selected and copied (Ctrl+C) as tab-separated text; a cell cut off by its
// column shows its whole text as a tool tip.
#include "ui/ResultLayout.h"

#include <QColor>
#include <QSet>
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
    // The selected cells as a spreadsheet pastes them (with the header line for whole rows).
    QString selectedText() const;
    void copySelection() const;
    // The cell's whole text when its column is too narrow to show it, else empty.
    QString cutOffText(const QModelIndex& index) const;
    // The model's column widths (twips), which a user's drag of a column edge also sets.
    QList<int> columnWidthsTwips() const;
    // Remembered widths: ignored unless there is one per column; hidden columns stay hidden.
    void restoreColumnWidthsTwips(const QList<int>& widths);
    // A header click then asks for a sort (sortRequested) besides selecting the column.
    void offerSorting();
    // The header's sort mark; none for column 0 (the rows' own order).
    void showSort(int column, Qt::SortOrder order);

signals:
    void sortRequested(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMeasuredWidth(int column, int twips);
    void applyColumnWidth(int column, int twips);
    void applyColumnWidths();
    void giveWayToAmounts();
    void paintRow(int row, const QColor& colour);

    GridModel& m_model;
    TwipsScale m_scale;
    int m_highlightedRow = 0;
    bool m_applyingWidths = false;
    QSet<int> m_widthsByHand;   // columns whose width a user dragged or that came back remembered
};
