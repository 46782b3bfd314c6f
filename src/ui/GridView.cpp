#include "ui/GridView.h"

#include "grid/GridCopy.h"
#include "grid/GridModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QToolTip>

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
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);   // arrows move inside; Tab goes on to the window's next control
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
    // A width the user drags becomes the model's, so that the next page keeps it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int pixels) {
        if (!m_applyingWidths && pixels > 0 && m_model.columnWidth(column) > 0) {
            m_widthsByHand.insert(column);
            m_model.setColumnWidth(column, std::max(1, m_scale.toTwips(pixels - (showGrid() ? 1 : 0))));
        }
    });
    connect(&model, &QAbstractItemModel::modelReset, this, &GridView::applyColumnWidths);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            highlightRow(index.row() + 1);
    });
    setScale(TwipsScale::of(*this));
}

void GridView::offerSorting()
{
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::sortRequested);
}

void GridView::showSort(int column, Qt::SortOrder order)
{
    horizontalHeader()->setSortIndicator(column == 0 ? -1 : column, order);
}

void GridView::setScale(const TwipsScale& scale)
{
    m_scale = scale;
    applyColumnWidths();
}

void GridView::showMeasuredWidth(int column, int twips)
{
    const QScopedValueRollback applying(m_applyingWidths, true);
    setColumnHidden(column, twips == 0);
    // The grid line takes a pixel of the section; the cell keeps the whole measured width.
    if (twips > 0)
        setColumnWidth(column, std::max(1, m_scale.toPixels(twips)) + (showGrid() ? 1 : 0));
}

void GridView::applyColumnWidth(int column, int twips)
{
    showMeasuredWidth(column, twips);
    giveWayToAmounts();
}

void GridView::applyColumnWidths()
{
    for (int column = 0; column < m_model.columnCountInGrid(); ++column)
        showMeasuredWidth(column, m_model.columnWidth(column));
    giveWayToAmounts();
}

// Columns wider together than the view: the widest measured text columns give way, down to a
// floor, so that the amounts at the right stay in sight (a narrowed cell shows its whole text as
// a tool tip). A width set by hand stays, and only the view narrows: the grid's measured widths,
// which the workbook takes, stay as they are.
void GridView::giveWayToAmounts()
{
    constexpr int kFloor = 60;
    const QScopedValueRollback applying(m_applyingWidths, true);
    const auto givesWay = [this](int column) {
        return !isColumnHidden(column) && !m_widthsByHand.contains(column)
               && (m_model.columnAlignment(column) & Qt::AlignLeft) && columnWidth(column) > kFloor;
    };
    for (int excess = horizontalHeader()->length() - viewport()->width(); excess > 0;) {
        int widest = -1;
        int next = kFloor;   // the width of the next widest, down to which the widest narrows first
        for (int column = 0; column < m_model.columnCountInGrid(); ++column) {
            if (!givesWay(column))
                continue;
            if (widest < 0 || columnWidth(column) > columnWidth(widest)) {
                next = widest < 0 ? next : std::max(next, columnWidth(widest));
                widest = column;
            } else {
                next = std::max(next, columnWidth(column));
            }
        }
        if (widest < 0)
            return;
        const int cut = std::min(excess, std::max(1, columnWidth(widest) - next));
        setColumnWidth(widest, columnWidth(widest) - cut);
        excess -= cut;
    }
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();   // a wider view gives the text columns their room back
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

QString GridView::selectedText() const
{
    std::vector<GridCell> cells;
    for (const QModelIndex& index : selectedIndexes())   // shown columns only
        cells.push_back({index.row() + 1, index.column()});
    std::vector<int> shown;
    for (int column = 0; column < m_model.columnCountInGrid(); ++column)
        if (!isColumnHidden(column))
            shown.push_back(column);
    return copiedText(m_model, cells, shown);
}

void GridView::copySelection() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QString GridView::cutOffText(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const QString text = index.data().toString();
    // A cell shows one line: a text over several is cut off however wide the column.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QFont cellFont = font();
    if (m_model.isRowBold(index.row() + 1))
        cellFont.setBold(true);
    constexpr int kCellPadding = 6;   // the style's text margins on both sides
    const int needed = QFontMetrics(cellFont).horizontalAdvance(text) + kCellPadding;
    return needed > columnWidth(index.column()) ? text : QString();
}

bool GridView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = cutOffText(indexAt(help->pos()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
    return true;
}

QList<int> GridView::columnWidthsTwips() const
{
    QList<int> widths;
    for (int column = 0; column < m_model.columnCountInGrid(); ++column)
        widths << m_model.columnWidth(column);
    return widths;
}

void GridView::restoreColumnWidthsTwips(const QList<int>& widths)
{
    constexpr int kWidest = 30000;   // twips; a remembered width beyond it is not believed
    if (widths.size() != m_model.columnCountInGrid())
        return;
    for (int column = 0; column < widths.size(); ++column) {
        if (m_model.columnWidth(column) > 0 && widths[column] > 0) {
            m_widthsByHand.insert(column);
            m_model.setColumnWidth(column, std::min(widths[column], kWidest));
        }
    }
}
