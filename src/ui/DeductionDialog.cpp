/*
 * Shows the receipts behind a tax deduction in a closable dialog: a summary with their count and
 * total tax, then a read-only table with one row per receipt. The caption is appended to the
 * window title.
 */
#include "ui/DeductionDialog.h"

#include "filing/TaxDeduction.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QStringList cellsOf(const DeductedReceipt& receipt)
{
    // The order matches the table's headers, with the tax last.
    return {receipt.batchNo,     receipt.receiptNo,         receipt.issuedOn,       receipt.exchangedOn,
            receipt.exchangeReceiptNo, receipt.filedMonth, receipt.tax.toGroupedString()};
}

QTableWidget* receiptTable(const TaxDeduction& deduction, QWidget* parent)
{
    const QStringList headers{QStringLiteral("入库单编号"), QStringLiteral("票据编号"), QStringLiteral("开票日期"),
                              QStringLiteral("内换日期"), QStringLiteral("内换票据编号"), QStringLiteral("报税年月"),
                              QStringLiteral("税额")};
    // Rows come from the receipt count and columns from the header count; cellsOf gives exactly
    // seven cells to match.
    auto* table = new QTableWidget(int(deduction.receipts.size()), int(headers.size()), parent);
    table->setObjectName(QStringLiteral("DeductionTable"));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QStringList cells = cellsOf(deduction.receipts[std::size_t(row)]);
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Only the last column, the tax, is right-aligned.
            if (column == cells.size() - 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
    return table;
}

QString summaryText(const TaxDeduction& deduction)
{
    QString text = QStringLiteral("本月换票、本月前已报税的票据 %1 张，税额 %2 元。")
                       .arg(deduction.receipts.size())
                       .arg(deduction.receiptsTax().toGroupedString());
    // When the deduction was taken earlier, the total is still shown, but the note states that
    // 0.00 is deducted this time.
    if (deduction.takenEarlier)
        text += QStringLiteral("\n") + kDeductionTakenEarlierNote + QStringLiteral("，本次抵减 0.00 元。");
    return text;
}

} // namespace

DeductionDialog::DeductionDialog(const TaxDeduction& deduction, const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DeductionDialog"));
    setWindowTitle(QStringLiteral("换票抵减明细 ") + caption);
    // The dialog frees itself once closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* summary = new QLabel(summaryText(deduction), this);
    summary->setObjectName(QStringLiteral("DeductionSummary"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close carries the reject role, so it ends the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    // Stretch 1 gives the table all the extra height.
    layout->addWidget(receiptTable(deduction, this), 1);
    layout->addWidget(buttons);
    resize(760, 360);
}
