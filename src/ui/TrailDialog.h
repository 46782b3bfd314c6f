#pragma once
// 换票链条: the exchange trail of a receipt, opened from a row of 已开票 or 补开票 (a double-click
// or the row's context menu) and from the examples of the 核对 tab. The trail is read by the
// logic (filing/ExchangeTrail); the dialog shows it, one line per entry.
#include "filing/ExchangeTrail.h"

#include <QDialog>
#include <functional>
#include <optional>

class Database;
class GridView;
class Prompts;
class QLabel;
class QTableWidget;

class TrailDialog : public QDialog {
    Q_OBJECT
public:
    TrailDialog(ExchangeTrail trail, QWidget* parent = nullptr);

    const ExchangeTrail& trail() const { return m_trail; }
    QTableWidget* table() const { return m_table; }

private:
    ExchangeTrail m_trail;
    QTableWidget* m_table;
};

// Reads the receipt's trail and shows it (deleted when closed); a receipt that is gone or a
// database error is told instead. The dialog, or nothing.
TrailDialog* openTrail(Database& db, Prompts& prompts, qint64 receiptId, QWidget* parent);

// The receipt a grid row (from 0) shows; nothing for the totals row or a row without a number.
using ReceiptOfRow = std::function<std::optional<qint64>(int viewRow)>;
// A double-click on a row of the grid, or "换票链条…" in its context menu, opens that row's trail.
void offerTrail(GridView& grid, Database& db, Prompts& prompts, ReceiptOfRow receiptOf);
