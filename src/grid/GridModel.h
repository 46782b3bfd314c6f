#pragma once
// A grid of text cells with one fixed header row (row 0), as the result grids and the
// receipt-type grid use it: the logic writes and reads it by grid row and column, a QTableView
// shows it. Storage is flat; there is no object per cell.
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <vector>

// Data rows written apart from a model, on any thread, and taken in by it at once.
struct GridRows {
    GridRows() = default;
    explicit GridRows(int columnCount) : columns(columnCount), widths(std::size_t(columnCount), 0) {}
    int columns = 0;
    std::vector<QString> cells;   // row-major
    std::vector<int> widths;      // twips each column needs to fit its cells; the last stays 0
    int rowCount() const { return columns > 0 ? int(cells.size() / std::size_t(columns)) : 0; }
    // Appends a row (columns beyond the list stay empty), fitting the widths as
    // GridModel::fitColumnsToRow does.
    void append(const QStringList& texts);
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // "^序 |<票据入库单  |…|": "|" separates columns, "^" centres, "<" left, ">" right; the
    // header text with its trailing blanks sets the initial width; an empty last segment makes
    // a column without header.
    explicit GridModel(const QString& formatString, QObject* parent = nullptr);

    // --- the grid operations, by grid row (0 = header) ---
    int gridRowCount() const { return int(m_rows) + 1; }
    int columnCountInGrid() const { return m_columns; }
    // 1 empties the grid (widths stay); one more appends an empty row.
    void setGridRowCount(int rows);
    int appendRow();   // returns the new row's grid row number
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    // Writes a whole data row at once (columns beyond the list stay empty).
    void setRowTexts(int row, const QStringList& texts);
    QColor background(int row, int column) const;
    QColor foreground(int row, int column) const;
    void setBackground(int row, int column, const QColor& colour);  // invalid colour: default
    void setForeground(int row, int column, const QColor& colour);
    // A whole data row in bold (the totals row); emptying the grid forgets it.
    void setRowBold(int row);
    bool isRowBold(int row) const { return m_boldRows.contains(row); }
    int columnWidth(int column) const { return m_widths.at(column); }   // twips; 0 hides
    void setColumnWidth(int column, int twips);
    Qt::Alignment columnAlignment(int column) const { return m_alignments.at(column); }
    Qt::Alignment headerAlignment(int column) const { return m_headerAlignments.at(column); }
    void setHeaderAlignment(int column, Qt::Alignment alignment);
    void centreAllHeaders();
    // Writes made while suspended appear together when repainting resumes.
    void suspendRepaint();
    void resumeRepaint();
    bool repaintSuspended() const { return m_suspended > 0; }
    // Widens every column but the last (hidden) one to fit the row: text width + 90 twips.
    void fitColumnsToRow(int row);
    // Replaces the data rows with rows written elsewhere and widens the columns to fit them;
    // the same as writing and fitting them row by row, in one step.
    void takeRows(GridRows rows);

    // --- QAbstractTableModel: the data rows (view row r = grid row r + 1) ---
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void columnWidthChanged(int column, int twips);

private:
    struct CellStyle {
        QColor background;
        QColor foreground;
    };
    std::size_t cellIndex(int row, int column) const;
    quint64 styleKey(int row, int column) const { return (quint64(row) << 16) | quint64(column); }
    void checkCell(int row, int column) const;
    void cellChanged(int row, int column);

    int m_columns = 0;
    std::size_t m_rows = 0;            // data rows
    QStringList m_headers;
    std::vector<QString> m_cells;      // data rows, row-major
    std::vector<int> m_widths;
    std::vector<Qt::Alignment> m_alignments;
    std::vector<Qt::Alignment> m_headerAlignments;
    QHash<quint64, CellStyle> m_styles;
    QSet<int> m_boldRows;
    int m_suspended = 0;
};
