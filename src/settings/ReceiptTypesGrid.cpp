/*
 * Keeps the receipt-type choice in a grid model whose row 0 is the header and whose rows from 1
 * hold types. A tick is the text "√" in the 报税 cell, so isTicked, tickedTypes and tickExactly read
 * back the same cell texts that show and setTicked write.
 */
#include "settings/ReceiptTypesGrid.h"

#include <QSet>

const QString ReceiptTypesGrid::kFormat = QStringLiteral(
    "<序    |<票据类型代号    |<票据类型名称                            |^票据类别     |^定额发票  |^报税  |");
const QString ReceiptTypesGrid::kTick = QStringLiteral("√");
const QString ReceiptTypesGrid::kYes = QStringLiteral("是");
const QString ReceiptTypesGrid::kNo = QStringLiteral("否");

ReceiptTypesGrid::ReceiptTypesGrid() : m_model(kFormat)
{
    m_model.centreAllHeaders();
    // The Hidden column stays in the model but gets zero width.
    m_model.setColumnWidth(Hidden, 0);
}

void ReceiptTypesGrid::show(const std::vector<ReceiptType>& types)
{
    m_model.suspendRepaint();
    // Keeps only the header row, so each call replaces what was shown, and appendRow numbers the
    // types from 1.
    m_model.setGridRowCount(1);
    for (const ReceiptType& type : types) {
        const int row = m_model.appendRow();
        m_model.setRowTexts(row, {QString::number(row), type.code, type.name, type.category,
                                  type.fixedAmount ? kYes : kNo, type.chosen ? kTick : QString()});
        m_model.setForeground(row, Chosen, Qt::red);
    }
    m_model.resumeRepaint();
}

void ReceiptTypesGrid::click(int row, int column)
{
    // Row 0 is the header and is never toggled.
    if (row > 0 && column == Chosen)
        setTicked(row, !isTicked(row));
}

void ReceiptTypesGrid::setTicked(int row, bool ticked)
{
    m_model.setText(row, Chosen, ticked ? kTick : QString());
}

std::vector<ReceiptType> ReceiptTypesGrid::tickedTypes() const
{
    std::vector<ReceiptType> types;
    for (int row = 1; row < m_model.gridRowCount(); ++row) {
        if (!isTicked(row))
            continue;
        types.push_back({m_model.text(row, Code), m_model.text(row, Name), m_model.text(row, Category),
                         m_model.text(row, FixedAmount) == kYes, true});
    }
    return types;
}

QStringList ReceiptTypesGrid::tickExactly(const QStringList& codes)
{
    QSet<QString> unmatched(codes.cbegin(), codes.cend());
    const QSet<QString> wanted = unmatched;
    for (int row = 1; row < m_model.gridRowCount(); ++row) {
        const QString code = m_model.text(row, Code);
        setTicked(row, wanted.contains(code));
        // Removes every code found in some row, ticked or not, so only codes that match no row
        // remain; missing keeps the caller's order and lists a repeated code once, so [A, X, X]
        // with only A present gives [X].
        unmatched.remove(code);
    }
    QStringList missing;
    for (const QString& code : codes) {
        if (unmatched.contains(code) && !missing.contains(code))
            missing << code;
    }
    return missing;
}
