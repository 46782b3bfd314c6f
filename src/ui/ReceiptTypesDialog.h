#pragma once
// frm报税票据类型设置: ticking the receipt types that count for the filing, and saving the choice.
#include "settings/ReceiptTypesGrid.h"

#include <QDialog>

class Database;
class Prompts;
class QTableView;
class QModelIndex;

class ReceiptTypesDialog : public QDialog {
    Q_OBJECT
public:
    ReceiptTypesDialog(Database& db, Prompts& prompts, QWidget* mainWindow);

    const ReceiptTypesGrid& grid() const { return m_grid; }

private:
    void buildControls();
    void load();
    void cellClicked(const QModelIndex& index);
    void save();
    void applyColumnWidths();
    void applyColumnWidth(int column, int twips);

    Database& m_db;
    Prompts& m_prompts;
    ReceiptTypesGrid m_grid;
    QTableView* m_view = nullptr;
};
