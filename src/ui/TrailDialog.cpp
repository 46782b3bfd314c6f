/*
 * Shows an ExchangeTrail as a read-only table with one row per entry, under a summary line that
 * counts receipts, broken links and loops. Receipt entries fill every column from their receipt.
 * Other entries carry only the running number and the note, coloured for a missing link or a loop.
 * openTrail reads the trail under a wait cursor and opens the dialog without blocking. offerTrail
 * connects a grid's double-click and context menu to openTrail through a callback that maps a row
 * to a receipt id.
 */
#include "ui/TrailDialog.h"

#include "db/Database.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/ScreenFit.h"
#include "ui/WaitCursor.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Count sizes every cell list and the table, and each enumerator is a position in kHeaders, so a
// new column needs a header at the same place.
enum Column { Number, Note, Id, Dept, Batch, Receipt, Issued, Exchanged, Tax, FiledMonth, Filer, FiledOn, Listed, Count };

const QStringList kHeaders = {QStringLiteral("序"),       QStringLiteral("链接"),     QStringLiteral("ID"),
                              QStringLiteral("部门"),     QStringLiteral("入库单编号"), QStringLiteral("票据编号"),
                              QStringLiteral("开票日期"), QStringLiteral("内换日期"), QStringLiteral("税额"),
                              QStringLiteral("报税年月"), QStringLiteral("报税人"),   QStringLiteral("报税日期"),
                              QStringLiteral("列入")};

const QColor kMissingColour(192, 0, 0);
const QColor kLoopColour(128, 96, 0);

QStringList receiptCells(const TrailReceipt& r)
{
    // Starts as Count empty strings, so every column gets an item even when the receipt leaves it
    // unfilled.
    QStringList cells(Count);
    // The kNoReceiptId sentinel shows as an empty ID cell, not as a number.
    cells[Id] = r.id == kNoReceiptId ? QString() : QString::number(r.id);
    cells[Dept] = r.deptCode + QLatin1Char(' ') + r.deptName;
    cells[Batch] = r.batchNo;
    cells[Receipt] = r.receiptNo;
    cells[Issued] = r.issuedOn;
    cells[Exchanged] = r.exchangedOn;
    // A tax value that could not be read shows the unreadable text instead of a zero amount.
    cells[Tax] = r.tax ? r.tax->toGroupedString() : QStringLiteral("无法读取");
    cells[FiledMonth] = r.filedMonth;
    cells[Filer] = r.filer;
    cells[FiledOn] = r.filedOn;
    cells[Listed] = trailListingText(r);
    return cells;
}

void fillRow(QTableWidget* table, int row, const ExchangeTrail& trail, const TrailEntry& entry)
{
    // Entries that are not receipts keep empty cells except the number and the note set below.
    QStringList cells(Count);
    if (entry.kind == TrailEntry::Kind::Receipt)
        cells = receiptCells(trail.receipts[std::size_t(entry.receipt)]);
    cells[Number] = QString::number(row + 1);
    cells[Note] = trailEntryNote(trail, entry);
    for (int column = 0; column < Count; ++column) {
        auto* item = new QTableWidgetItem(cells[column]);
        item->setToolTip(cells[column]);
        if (column == Tax || column == Id)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Missing links take kMissingColour, and every other non-receipt kind takes kLoopColour.
        // Receipt rows keep the default colour.
        if (entry.kind == TrailEntry::Kind::Missing)
            item->setForeground(kMissingColour);
        else if (entry.kind != TrailEntry::Kind::Receipt)
            item->setForeground(kLoopColour);
        // The receipt the trail was opened for is found by comparing its id with startId, and its
        // whole row is bold.
        if (entry.kind == TrailEntry::Kind::Receipt && trail.receipts[std::size_t(entry.receipt)].id == trail.startId) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        table->setItem(row, column, item);
    }
}

QString summaryText(const ExchangeTrail& trail)
{
    int missing = 0;
    int loops = 0;
    for (const TrailEntry& entry : trail.entries) {
        missing += entry.kind == TrailEntry::Kind::Missing ? 1 : 0;
        loops += entry.kind == TrailEntry::Kind::Loop ? 1 : 0;
    }
    // The count is of receipts, not entries, so missing-link and loop rows do not raise it.
    QString text = QStringLiteral("票据 ID %1：链条上 %2 张票据").arg(trail.startId).arg(trail.receipts.size());
    if (missing > 0)
        text += QStringLiteral("，%1 处链接指向票据表中没有的票据").arg(missing);
    if (loops > 0)
        text += QStringLiteral("，链条成环");
    // cutShort adds the note with kTrailLimit, telling the user the list stops there.
    if (trail.cutShort)
        text += QStringLiteral("；链条过长，只列出前 %1 张").arg(kTrailLimit);
    return text + QStringLiteral("。");
}

} // namespace

TrailDialog::TrailDialog(ExchangeTrail trail, QWidget* parent)
    : QDialog(parent), m_trail(std::move(trail)), m_table(new QTableWidget(int(m_trail.entries.size()), Count, this))
{
    setObjectName(QStringLiteral("frm换票链条"));
    setWindowTitle(QStringLiteral("换票链条 - 票据 ID %1").arg(m_trail.startId));
    auto* summary = new QLabel(summaryText(m_trail), this);
    summary->setObjectName(QStringLiteral("LabelTrail"));
    summary->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("GridTrail"));
    m_table->setHorizontalHeaderLabels(kHeaders);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int row = 0; row < int(m_trail.entries.size()); ++row)
        fillRow(m_table, row, m_trail, m_trail.entries[std::size_t(row)]);
    // Columns are sized to content first, because the width below sums these widths.
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_table, 1);
    // Wide enough for every column where the screen allows it.
    int width = m_table->verticalScrollBar()->sizeHint().width() + 2 * m_table->frameWidth();
    for (int column = 0; column < Count; ++column)
        width += m_table->columnWidth(column);
    resize(std::max(width + 2 * layout->contentsMargins().left(), 800), 420);
    fitToScreen(*this);
}

TrailDialog* openTrail(Database& db, Prompts& prompts, qint64 receiptId, QWidget* parent)
{
    std::optional<ExchangeTrail> trail;
    // tellFailures reports whether the read finished. *trail is used only when it did.
    const bool read = tellFailures(prompts, parent, [&] {
        const WaitCursor hourglass;
        trail = loadExchangeTrail(db, receiptId);
    });
    if (!read)
        return nullptr;
    auto* dialog = new TrailDialog(std::move(*trail), parent);
    // The dialog deletes itself when closed, so a caller must not keep the returned pointer past
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void offerTrail(GridView& grid, Database& db, Prompts& prompts, ReceiptOfRow receiptOf)
{
    QWidget* window = grid.window();
    // db and prompts are captured by reference and must outlive the grid's connections. The window
    // is taken once, when the trail is offered.
    auto open = [&db, &prompts, window, receiptOf](int viewRow) {
        if (const std::optional<qint64> id = receiptOf(viewRow))
            openTrail(db, prompts, *id, window);
    };
    // The grid is the connection context, so both handlers disconnect when the grid is destroyed.
    QObject::connect(&grid, &QAbstractItemView::doubleClicked, &grid, [open](const QModelIndex& index) { open(index.row()); });
    grid.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&grid, &QWidget::customContextMenuRequested, &grid, [&grid, open, receiptOf](const QPoint& at) {
        const QModelIndex index = grid.indexAt(at);
        // Rows with no receipt, such as a totals row, get no menu at all.
        if (!index.isValid() || !receiptOf(index.row()))
            return;
        QMenu menu(&grid);
        QAction* trail = menu.addAction(QStringLiteral("换票链条…"));
        // exec blocks until the menu closes. Dismissing it returns no action, so nothing opens.
        if (menu.exec(grid.viewport()->mapToGlobal(at)) == trail)
            open(index.row());
    });
}
