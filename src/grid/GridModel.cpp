/*
 * Holds the header row and a flat row-major vector of data cells, with cell colours in a hash
 * keyed by row and column and bold rows in a set. Grid row 0 is the header and grid row r is view
 * row r - 1, so every signal to the view subtracts one. Writes emit change signals unless
 * repainting is suspended. suspendRepaint and resumeRepaint bracket a model reset instead, and
 * takeRows uses that bracket to swap in rows built elsewhere.
 */
#include "grid/GridModel.h"

#include "grid/TextWidth.h"

#include <QFont>

#include <stdexcept>

GridModel::GridModel(const QString& formatString, QObject* parent) : QAbstractTableModel(parent)
{
    // A segment with no prefix is left-aligned. The column and its header get the same alignment,
    // and the header text, blanks included, gives the starting width.
    QStringList segments = formatString.split(QLatin1Char('|'));
    for (const QString& segment : segments) {
        Qt::Alignment alignment = Qt::AlignLeft;
        QString header = segment;
        if (header.startsWith(QLatin1Char('^'))) {
            alignment = Qt::AlignHCenter;
            header.remove(0, 1);
        } else if (header.startsWith(QLatin1Char('<'))) {
            header.remove(0, 1);
        } else if (header.startsWith(QLatin1Char('>'))) {
            alignment = Qt::AlignRight;
            header.remove(0, 1);
        }
        m_headers << header;
        m_alignments.push_back(alignment | Qt::AlignVCenter);
        m_headerAlignments.push_back(alignment | Qt::AlignVCenter);
        m_widths.push_back(grid::headerWidthTwips(header));
    }
    m_columns = int(m_headers.size());
}

void GridModel::checkCell(int row, int column) const
{
    // Row may run from 0 (the header) to the last data row.
    if (row < 0 || row >= gridRowCount() || column < 0 || column >= m_columns)
        throw std::out_of_range("GridModel: no such cell");
}

std::size_t GridModel::cellIndex(int row, int column) const
{
    // Valid only for data rows: grid row 1 starts at index 0. For example, row 3, column 1 with 4
    // columns gives 2*4+1 = 9.
    return std::size_t(row - 1) * std::size_t(m_columns) + std::size_t(column);
}

void GridModel::setGridRowCount(int rows)
{
    // The header always remains, and wanted counts data rows only; for example, 5 grid rows means
    // 4 data rows.
    rows = std::max(rows, 1);
    const std::size_t wanted = std::size_t(rows - 1);
    if (wanted == m_rows)
        return;
    const bool notify = !repaintSuspended();
    if (wanted < m_rows) {
        if (notify)
            beginRemoveRows(QModelIndex(), int(wanted), int(m_rows) - 1);
        m_cells.resize(wanted * std::size_t(m_columns));
        m_rows = wanted;
        if (wanted == 0)
            m_styles.clear();
        else
            m_styles.removeIf([wanted](const auto& item) { return (item.key() >> 16) > wanted; });
        m_boldRows.removeIf([wanted](int row) { return std::size_t(row) > wanted; });
        if (notify)
            endRemoveRows();
    } else {
        if (notify)
            beginInsertRows(QModelIndex(), int(m_rows), int(wanted) - 1);
        m_cells.resize(wanted * std::size_t(m_columns));
        m_rows = wanted;
        if (notify)
            endInsertRows();
    }
}

int GridModel::appendRow()
{
    setGridRowCount(gridRowCount() + 1);
    return gridRowCount() - 1;
}

QString GridModel::text(int row, int column) const
{
    checkCell(row, column);
    // Header text comes from m_headers, so cellIndex is never reached for row 0.
    return row == 0 ? m_headers[column] : m_cells[cellIndex(row, column)];
}

void GridModel::setText(int row, int column, const QString& text)
{
    checkCell(row, column);
    if (row == 0) {
        m_headers[column] = text;
        if (!repaintSuspended())
            emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    m_cells[cellIndex(row, column)] = text;
    cellChanged(row, column);
}

void GridModel::setRowTexts(int row, const QStringList& texts)
{
    checkCell(row, 0);
    // The header row is refused, since cellIndex has no slot for it.
    if (row == 0)
        throw std::out_of_range("GridModel: setRowTexts on the header row");
    // Texts beyond the column count are ignored, and columns past the list are not written, so
    // they keep their text.
    const int count = std::min(int(texts.size()), m_columns);
    for (int column = 0; column < count; ++column)
        m_cells[cellIndex(row, column)] = texts[column];
    if (!repaintSuspended() && count > 0)
        emit dataChanged(index(row - 1, 0), index(row - 1, count - 1));
}

QColor GridModel::background(int row, int column) const
{
    return m_styles.value(styleKey(row, column)).background;
}

QColor GridModel::foreground(int row, int column) const
{
    return m_styles.value(styleKey(row, column)).foreground;
}

void GridModel::setBackground(int row, int column, const QColor& colour)
{
    checkCell(row, column);
    // operator[] creates the style entry on first use. The other colour stays invalid, which data
    // reports as no colour.
    m_styles[styleKey(row, column)].background = colour;
    cellChanged(row, column);
}

void GridModel::setForeground(int row, int column, const QColor& colour)
{
    checkCell(row, column);
    m_styles[styleKey(row, column)].foreground = colour;
    cellChanged(row, column);
}

void GridModel::setRowBold(int row)
{
    checkCell(row, 0);
    // The header row passes checkCell but is never marked bold.
    if (row < 1)
        return;
    m_boldRows.insert(row);
    if (!repaintSuspended())
        emit dataChanged(index(row - 1, 0), index(row - 1, m_columns - 1), {Qt::FontRole});
}

void GridModel::cellChanged(int row, int column)
{
    // Header cells signal nothing here; setText reports them through headerDataChanged instead.
    if (row > 0 && !repaintSuspended())
        emit dataChanged(index(row - 1, column), index(row - 1, column));
}

void GridModel::setColumnWidth(int column, int twips)
{
    checkCell(0, column);
    // Negative widths become 0. The signal goes out only on a real change, even while repainting
    // is suspended.
    twips = std::max(twips, 0);
    if (m_widths[column] == twips)
        return;
    m_widths[column] = twips;
    emit columnWidthChanged(column, twips);
}

void GridModel::setHeaderAlignment(int column, Qt::Alignment alignment)
{
    checkCell(0, column);
    m_headerAlignments[column] = alignment;
    if (!repaintSuspended())
        emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::centreAllHeaders()
{
    for (int column = 0; column < m_columns; ++column)
        setHeaderAlignment(column, Qt::AlignCenter);
}

void GridModel::suspendRepaint()
{
    // Nested suspensions share one reset: only the first begins it and only the last resume ends
    // it. A resume without a suspension is ignored.
    if (m_suspended++ == 0)
        beginResetModel();
}

void GridModel::resumeRepaint()
{
    if (m_suspended == 0)
        return;
    if (--m_suspended == 0)
        endResetModel();
}

void GridModel::fitColumnsToRow(int row)
{
    // Skips the last column, and widths only grow, so fitting never narrows a column.
    for (int column = 0; column < m_columns - 1; ++column) {
        const int wanted = grid::fittingWidthTwips(text(row, column));
        if (wanted > m_widths[column])
            setColumnWidth(column, wanted);
    }
}

void GridRows::append(const QStringList& texts)
{
    // Each call adds one full row of columns cells, empty where the texts run short, so rowCount
    // stays cells / columns.
    const std::size_t first = cells.size();
    cells.resize(first + std::size_t(columns));
    const int count = std::min(int(texts.size()), columns);
    for (int column = 0; column < count; ++column) {
        cells[first + std::size_t(column)] = texts[column];
        if (column < columns - 1)
            widths[std::size_t(column)] = std::max(widths[std::size_t(column)], grid::fittingWidthTwips(texts[column]));
    }
}

void GridModel::takeRows(GridRows rows)
{
    // The moved cells are indexed with m_columns, so rows of another width would misplace every
    // cell.
    if (rows.columns != m_columns)
        throw std::invalid_argument("GridModel: rows of another column count");
    // The reset bracket tells the view everything changed, so no per-row signals are needed.
    // Styles and bold rows are dropped because they belonged to the old rows.
    suspendRepaint();
    m_rows = std::size_t(rows.rowCount());
    m_cells = std::move(rows.cells);
    m_styles.clear();
    m_boldRows.clear();
    resumeRepaint();
    for (int column = 0; column < m_columns - 1; ++column) {
        if (rows.widths[std::size_t(column)] > m_widths[column])
            setColumnWidth(column, rows.widths[std::size_t(column)]);
    }
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // View row r is grid row r + 1.
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return m_cells[cellIndex(row, index.column())];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_alignments[index.column()]);
    case Qt::BackgroundRole: {
        const QColor colour = background(row, index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor colour = foreground(row, index.column());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::FontRole: {
        if (!isRowBold(row))
            return {};
        QFont bold;   // only the weight: the view's own font gives the rest
        bold.setBold(true);
        return bold;
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headers[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_headerAlignments[section]);
    return {};
}
