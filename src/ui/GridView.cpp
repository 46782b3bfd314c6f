#include "ui/GridView.h"

#include "grid/GridModel.h"

#include <QHeaderView>

GridView::GridView(GridModel& model, QWidget* parent) : QTableView(parent), m_model(model)
{
    setModel(&model);
    // The widths are measured for a 9-point font with half-width Latin and full-width Chinese
    // characters (text width + 90 twips of margin); show the cells in such a font.
    QFont cellFont = font();
    cellFont.setFamilies({QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("Noto Sans Mono CJK SC"),
                          QStringLiteral("Noto Sans Mono CJK TC")});
    cellFont.setPointSize(9);
    setFont(cellFont);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One fixed height for every row: the view then never measures rows it does not show.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);

    connect(&model, &GridModel::columnWidthChanged, this, &GridView::applyColumnWidth);
    connect(&model, &QAbstractItemModel::modelReset, this, &GridView::applyColumnWidths);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            highlightRow(index.row() + 1);
    });
    setScale(TwipsScale::of(*this));
}

void GridView::setScale(const TwipsScale& scale)
{
    m_scale = scale;
    applyColumnWidths();
}

void GridView::applyColumnWidth(int column, int twips)
{
    setColumnHidden(column, twips == 0);
    // The grid line takes a pixel of the section; the cell keeps the whole measured width.
    if (twips > 0)
        setColumnWidth(column, std::max(1, m_scale.toPixels(twips)) + (showGrid() ? 1 : 0));
}

void GridView::applyColumnWidths()
{
    for (int column = 0; column < m_model.columnCountInGrid(); ++column)
        applyColumnWidth(column, m_model.columnWidth(column));
}

void GridView::paintRow(int row, const QColor& colour)
{
    for (int column = 1; column < m_model.columnCountInGrid(); ++column)
        m_model.setBackground(row, column, colour);
}

void GridView::highlightRow(int row)
{
    if (m_model.gridRowCount() <= 1 || row < 1 || row >= m_model.gridRowCount())
        return;
    if (m_highlightedRow != 0 && m_highlightedRow <= m_model.gridRowCount() - 1)
        paintRow(m_highlightedRow, QColor());
    m_highlightedRow = row;
    paintRow(row, kHighlightColour);
}
