/*
 * Runs the Filed-mode queries and writes each category's rows straight into the window's grids,
 * ending each grid with a totals row. For each category, FiledRun builds the main statement and
 * any replacement statement before touching the grid. It then clears the grid to one row with
 * repainting paused and writes the main rows. It reads the replacement rows in full, looks up the
 * receipts they replaced in one call, and writes those rows too. Each row read overwrites
 * lastFiledDate, so after a run it holds the date of the last row read.
 */
#include "filing/FiledQuery.h"

#include "filing/CategoryGrid.h"
#include "filing/RowValues.h"
#include "filing/Statements.h"

namespace {

QString amountCell(ResultRows& rows, ResultColumn column)
{
    return moneyCell(rows.optionalAmount(column));
}

// Cells 1 to 6 and the amounts of a main row; the exchange cells of FIM/FSM rows in between.
QStringList mainRowCells(ResultRows& rows, TicketCategory category)
{
    // Column 0 is left empty here; writeRow fills it with the grid row number.
    QStringList cells = {QString(), rows.text(ResultColumn::BatchNo), rows.text(ResultColumn::ReceiptNo),
                         rows.date(ResultColumn::IssuedOn), rows.date(ResultColumn::PaidOn), rows.text(ResultColumn::Payer),
                         rows.text(ResultColumn::Item)};
    if (isExchangeCategory(category)) {
        cells << rows.date(ResultColumn::ExchangedOn) << rows.text(ResultColumn::ExchangeBatchNo)
              << rows.text(ResultColumn::ExchangeReceiptNo);
    }
    cells << amountCell(rows, ResultColumn::Amount) << amountCell(rows, ResultColumn::Rate) << amountCell(rows, ResultColumn::Tax)
          << amountCell(rows, ResultColumn::Income) << rows.text(ResultColumn::Id);
    return cells;
}

// A replacement row before its look-up: the replaced keys, the replacement's own date and keys.
QStringList replacementRowCells(ResultRows& rows)
{
    // These 15 cells are laid out like a FIM/FSM main row. Columns 1-2 hold the replaced keys,
    // columns 7-9 the replacement's own date and keys, and column 14 its ID. The replaced
    // receipt's details fill columns 3-6 and 10-13 after the look-up.
    QStringList cells(15);
    cells[1] = rows.text(ResultColumn::ReplacedBatchNo);
    cells[2] = rows.text(ResultColumn::ReplacedReceiptNo);
    cells[7] = rows.date(ResultColumn::IssuedOn);
    cells[8] = rows.text(ResultColumn::BatchNo);
    cells[9] = rows.text(ResultColumn::ReceiptNo);
    cells[14] = rows.text(ResultColumn::Id);
    return cells;
}

void fillReplacedLine(QStringList& cells, const std::optional<ReplacedLine>& line)
{
    // When no line is found for the keys, the row keeps only the replacement's cells and its
    // amounts stay empty.
    if (!line)
        return;
    cells[3] = line->issuedOn;
    cells[4] = line->paidOn;
    cells[5] = line->payer;
    cells[6] = line->item.value_or(QString());
    cells[10] = moneyCell(line->amount);
    cells[11] = moneyCell(line->rate);
    cells[12] = moneyCell(line->tax);
    cells[13] = moneyCell(line->income);
}

void writeRow(GridModel& grid, QStringList cells)
{
    const int row = grid.appendRow();
    // The number shown is the grid row index. Row 0 is the one kept by setGridRowCount(1), so the
    // first data row reads 1.
    cells[0] = QString::number(row);
    grid.setRowTexts(row, cells);
    grid.fitColumnsToRow(row);
}

// Holds the grid's repainting for the duration of a query, also when it fails.
class RepaintPause {
public:
    explicit RepaintPause(GridModel& grid) : m_grid(grid) { m_grid.suspendRepaint(); }
    ~RepaintPause() { m_grid.resumeRepaint(); }
    RepaintPause(const RepaintPause&) = delete;
    RepaintPause& operator=(const RepaintPause&) = delete;

private:
    GridModel& m_grid;
};

class FiledRun {
public:
    FiledRun(Database& db, const Criteria& criteria, FiledGrids& grids, LookupStrategy strategy)
        : m_db(db), m_criteria(criteria), m_grids(grids), m_strategy(strategy)
    {
    }

    void category(TicketCategory category)
    {
        // Built before the grid is touched: a refused statement (empty filter) leaves it as it was.
        const SqlText main = buildStatement(mainStatement(category, QueryMode::Filed), m_criteria);
        const auto replacementName = replacementStatement(category, QueryMode::Filed);
        const SqlText replacements = replacementName ? buildStatement(*replacementName, m_criteria) : SqlText();
        GridModel& grid = m_grids.grid(category);
        {
            RepaintPause pause(grid);
            // Only the first row is left, and the totals loop skips that row too.
            grid.setGridRowCount(1);
            mainRows(main, category, grid);
            if (replacementName)
                replacementRows(replacements, grid);
        }
        closeWithTotals(category, grid);
    }

private:
    void mainRows(const SqlText& statement, TicketCategory category, GridModel& grid)
    {
        ResultRows rows(m_db.select(statement));
        while (rows.next()) {
            writeRow(grid, mainRowCells(rows, category));
            m_grids.lastFiledDate = rows.date(ResultColumn::FiledOn);
        }
    }

    void replacementRows(const SqlText& statement, GridModel& grid)
    {
        std::vector<QStringList> pending;
        std::vector<ReplacedKey> keys;
        {
            // Read to the end before any look-up: one active result per connection.
            ResultRows rows(m_db.select(statement));
            while (rows.next()) {
                pending.push_back(replacementRowCells(rows));
                // The look-up keys are the replaced batch and receipt number, taken from the cells
                // just built.
                keys.push_back({pending.back()[1], pending.back()[2]});
                m_grids.lastFiledDate = rows.date(ResultColumn::FiledOn);
            }
        }
        // lines is indexed like keys, with one entry per pending row, so row i gets line i.
        const auto lines = lookupReplacedLines(m_db, keys, m_strategy);
        for (std::size_t i = 0; i < pending.size(); ++i) {
            fillReplacedLine(pending[i], lines[i]);
            writeRow(grid, std::move(pending[i]));
        }
    }

    // The totals row, summed from the cells' text (an empty cell counts 0).
    static void closeWithTotals(TicketCategory category, GridModel& grid)
    {
        // A grid with only its first row gets no totals row.
        if (grid.gridRowCount() <= 1)
            return;
        const AmountColumns columns = amountColumns(category);
        Money amount, tax, income;
        // Cells are summed as displayed: 12.50 plus an empty cell gives 12.50, and any text that
        // Money::parse rejects also counts as 0.
        auto cell = [&grid](int row, int column) { return Money::parse(grid.text(row, column)).value_or(Money()); };
        for (int row = 1; row < grid.gridRowCount(); ++row) {
            amount += cell(row, columns.amount);
            tax += cell(row, columns.tax);
            income += cell(row, columns.income);
        }
        QStringList cells(grid.columnCountInGrid());
        // The label sits in column 1, the batch number column of the rows above.
        cells[1] = QStringLiteral("合计");
        cells[columns.amount] = amount.toString();
        cells[columns.tax] = tax.toString();
        cells[columns.income] = income.toString();
        const int row = grid.appendRow();
        grid.setRowTexts(row, cells);
        grid.setRowBold(row);
        grid.fitColumnsToRow(row);
    }

    Database& m_db;
    const Criteria& m_criteria;
    FiledGrids& m_grids;
    LookupStrategy m_strategy;
};

} // namespace

FiledGrids::FiledGrids()
    : uninvoiced(categoryGridFormat(TicketCategory::Uninvoiced)),
      invoiced(categoryGridFormat(TicketCategory::Invoiced)),
      supplementary(categoryGridFormat(TicketCategory::Supplementary))
{
    for (GridModel* model : {&uninvoiced, &invoiced, &supplementary})
        model->centreAllHeaders();
}

GridModel& FiledGrids::grid(TicketCategory category)
{
    switch (category) {
    case TicketCategory::Uninvoiced:
        return uninvoiced;
    case TicketCategory::Invoiced:
        return invoiced;
    case TicketCategory::Supplementary:
        break;
    }
    // Supplementary, and any value the switch does not list, gets the third grid.
    return supplementary;
}

const GridModel& FiledGrids::grid(TicketCategory category) const
{
    // The const overload reuses the other one, so the category switch lives in one place.
    return const_cast<FiledGrids*>(this)->grid(category);
}

void queryFiled(Database& db, const Criteria& criteria, FiledGrids& grids, LookupStrategy strategy)
{
    FiledRun run(db, criteria, grids, strategy);
    // Categories run in kAllCategories order. A refused statement or a database error stops the
    // run, and the grids already written keep their rows.
    for (TicketCategory category : kAllCategories)
        run.category(category);
}
