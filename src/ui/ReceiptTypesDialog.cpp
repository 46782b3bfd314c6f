/*
 * Lists the receipt types in a read-only table bound to ReceiptTypesGrid's model, lets a click
 * tick a type, and saves the ticked types. load fills the grid from the database when the dialog
 * opens. Column widths come from the model in twips and are applied again at each model reset and
 * each width change. save writes m_grid.tickedTypes() and shows its confirmation only when the
 * write succeeded.
 */
#include "ui/ReceiptTypesDialog.h"

#include "db/Database.h"
#include "grid/TextWidth.h"
#include "ui/CenterInMainWindow.h"
#include "ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ReceiptTypesDialog::ReceiptTypesDialog(Database& db, Prompts& prompts, QWidget* mainWindow)
    : QDialog(mainWindow), m_db(db), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frm报税票据类型设置"));
    setWindowTitle(QStringLiteral("报税票据类型设置"));
    buildControls();
    resize(720, 520);
    centerInMainWindow(this, mainWindow);
    load();
}

void ReceiptTypesDialog::buildControls()
{
    auto* title = new QLabel(QStringLiteral("票据类型列表"), this);
    title->setObjectName(QStringLiteral("Label1"));

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("MSFlexGrid1"));
    m_view->setModel(&m_grid.model());
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing is off, so cells change only through cellClicked and the grid's own click handling.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    applyColumnWidths();
    connect(&m_grid.model(), &GridModel::columnWidthChanged, this, &ReceiptTypesDialog::applyColumnWidth);
    // A reset of the model (each load) gives the header its default widths back.
    connect(&m_grid.model(), &GridModel::modelReset, this, &ReceiptTypesDialog::applyColumnWidths);
    connect(m_view, &QTableView::clicked, this, &ReceiptTypesDialog::cellClicked);

    auto* note = new QLabel(QStringLiteral("说明：在票据类型的报税网格打勾，则表示该类型票据数据用于统计报税！"), this);
    note->setObjectName(QStringLiteral("Label2"));
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("Command1"));
    saveButton->setAutoDefault(false);
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("Command2"));
    closeButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &ReceiptTypesDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
}

void ReceiptTypesDialog::applyColumnWidths()
{
    for (int column = 0; column < m_grid.model().columnCountInGrid(); ++column)
        applyColumnWidth(column, m_grid.model().columnWidth(column));
}

void ReceiptTypesDialog::applyColumnWidth(int column, int twips)
{
    // A width of 0 hides the column. A positive width is turned into pixels by integer division,
    // so any remainder is dropped.
    m_view->setColumnHidden(column, twips == 0);
    if (twips > 0)
        m_view->setColumnWidth(column, twips / grid::kTwipsPerPixel);
}

void ReceiptTypesDialog::load()
{
    // If loading fails, the error is shown and the table keeps what it had.
    tellFailures(m_prompts, this, [&] { m_grid.show(receiptTypes::load(m_db)); });
}

// The tick flips in the 报税 column only; the clicked row is highlighted up to the column
// before it, so the red tick stays readable.
void ReceiptTypesDialog::cellClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    // The grid counts rows one higher than the view, so view row 0 is passed as row 1.
    m_grid.click(row + 1, index.column());
    const QAbstractItemModel* model = m_view->model();
    const QItemSelection highlight(model->index(row, 0), model->index(row, m_grid.highlightLastColumn()));
    // NoUpdate moves the current index without touching the selection. The next line then replaces
    // any earlier highlight with columns 0 through highlightLastColumn of this row.
    m_view->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->select(highlight, QItemSelectionModel::ClearAndSelect);
}

void ReceiptTypesDialog::save()
{
    // A failed write is already reported by tellFailures, so 设置已保存 appears only after success.
    if (!tellFailures(m_prompts, this, [&] { receiptTypes::save(m_db, m_grid.tickedTypes()); }))
        return;
    m_prompts.inform(this, systemMessage(QStringLiteral("设置已保存!")));
}
