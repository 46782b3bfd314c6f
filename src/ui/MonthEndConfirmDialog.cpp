/*
 * Shows one table row per month-end result, with a tick, the department, the amount due and the
 * check problems, and reports back which rows are ticked. Rows follow the results vector index for
 * index, so ticked() maps each checked row back to the result at the same position. The dialog
 * keeps a reference to the caller's vector, which must outlive it and every pointer returned from
 * ticked().
 */
#include "ui/MonthEndConfirmDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Joins each problem as its title and receipt count, with any confirmation refusal added last;
// titles A with 3 and B with 1 give "A 3 张；B 1 张". No problems and no refusal give an empty
// string.
QString problemsText(const MonthEndResult& result)
{
    QStringList parts;
    for (const MonthEndProblem& problem : result.problems)
        parts << QStringLiteral("%1 %2 张").arg(problem.title).arg(problem.receipts);
    if (!result.confirmRefusal.isEmpty())
        parts << result.confirmRefusal;
    return parts.join(QStringLiteral("；"));
}

// Cells are read-only; the tick cell is made checkable on top of this, so only its check state can
// change.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

MonthEndConfirmDialog::MonthEndConfirmDialog(const std::vector<MonthEndResult>& results, QWidget* parent)
    : QDialog(parent), m_results(results), m_table(new QTableWidget(int(results.size()), 4, this))
{
    setObjectName(QStringLiteral("MonthEndConfirmDialog"));
    setWindowTitle(QStringLiteral("批量报税确认"));
    m_table->setObjectName(QStringLiteral("MonthEndConfirmTable"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("报税"), QStringLiteral("部门"), QStringLiteral("应报税额"), QStringLiteral("核对问题")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const MonthEndResult& result = results[std::size_t(row)];
        auto* tick = cell(QString());
        // A row that cannot be confirmed gets a disabled, unchecked tick that the user cannot
        // change.
        const bool offered = result.confirmable();
        tick->setFlags(offered ? tick->flags() | Qt::ItemIsUserCheckable : tick->flags() & ~Qt::ItemIsEnabled);
        // Confirmable rows start ticked unless they have problems.
        tick->setCheckState(offered && !result.hasProblems() ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, 0, tick);
        // The department code, a space, then the unit caption without its first three characters.
        m_table->setItem(row, 1, cell(result.unit.deptCode + QLatin1Char(' ') + result.unit.caption().mid(3)));
        // The amount due is shown, with digit grouping, only for confirmable rows.
        m_table->setItem(row, 2, cell(offered ? result.due.due.toGroupedString() : QString(), Qt::AlignRight | Qt::AlignVCenter));
        // A failed result shows its failure text instead of its problems.
        m_table->setItem(row, 3, cell(result.status == MonthEndStatus::Failed ? QStringLiteral("失败：") + result.failure
                                                                            : problemsText(result)));
    }
    m_table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("报税确认(&C)"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandConfirmTicked"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("勾选要报税确认的部门（有核对问题的部门默认不勾选）："), this));
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
    resize(820, 480);
}

std::vector<const MonthEndResult*> MonthEndConfirmDialog::ticked() const
{
    std::vector<const MonthEndResult*> chosen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // Pointers into the caller's vector, in row order.
        if (m_table->item(row, 0)->checkState() == Qt::Checked)
            chosen.push_back(&m_results[std::size_t(row)]);
    }
    return chosen;
}
